/*
 * Wizard page for the taxpayer's INN and the register's RNM. FormShow lets both be edited only on
 * first registration or with a new FN; otherwise it shows the values read from table 18. Next
 * checks the INN, requires an RNM, checks the RNM against the INN and the register's serial with a
 * warning, then stores both in RegParams and names the work mode page.
 */
#include "wizard/registration/INN.h"
#include "common/RegistrationNumber.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/DataPageForm.h"
#include "wizard/registration/WorkMode.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/WizardErrors.h"
#include "wizard/shell/WizardMessages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TfmINN::TfmINN() : TParamPage(QStringLiteral("Введите ИНН и РНМ ККТ"))
{
    auto *form = new QFormLayout(this);
    edtINN = AddFormEdit(form, "edtINN", QStringLiteral("ИНН:"));
    edtRNM = AddFormEdit(form, "edtRNM", QStringLiteral("РНМ:"), 20);
    // Digits only (backspace and moves keep working).
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    edtINN->setValidator(digits);
    edtRNM->setValidator(digits);
    lblInfo = AddFormLabel(form, "lblInfo",
                           QStringLiteral("Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!"));
    lblInfo->hide();
    AddFormLabel(form, "lbl2", QStringLiteral("Нажмите \"Далее\" для продолжения"));
}

void TfmINN::FormShow()
{
    const TController &c = Controller();
    const TRegParams &r = c.RegParams;
    // Editable only on first registration or with a new FN; in any other case lblInfo is shown.
    const bool editable = r.FirstTime || r.NewFN;
    lblInfo->setVisible(!editable);
    SetEditEnabled(edtINN, editable);
    SetEditEnabled(edtRNM, editable);
    edtINN->clear();
    edtRNM->clear();
    // Example: a legal-entity client is limited to 10 digits, any other client to 12.
    edtINN->setMaxLength(c.Yur ? 10 : 12);
    // On first registration nothing is read, so both edits stay empty.
    if (!r.FirstTime) {
        TDisconnectOnExit disconnect;
        // Table 18, row 1, fields 2 and 3, trimmed.
        edtINN->setText(TableReadStr(18, 1, 2).trimmed());
        edtRNM->setText(TableReadStr(18, 1, 3).trimmed());
    }
    if (editable) {
        edtINN->setFocus();
        edtINN->setCursorPosition(0);
    }
}

void TfmINN::Next()
{
    TController &c = Controller();
    const QString inn = edtINN->text();
    if (!INNPasses(inn))
        throw EWizardError(QStringLiteral("Введен некорректный ИНН!"));
    if (edtRNM->text().isEmpty())
        throw EWizardError(QStringLiteral("Введите РНМ!"));
    QString serial;
    {
        // Scoped so the register is released before the warning dialog below.
        TDisconnectOnExit disconnect;
        TKassio &d = WizardDriver();
        CheckResult(d.ReadSerialNumber());
        serial = d.SerialNumber;
    }
    // A mismatching RNM only warns: Ok goes on with it, any other answer aborts.
    if (!IsValidRNM(edtRNM->text().trimmed(), inn.trimmed(), serial.trimmed())
        && WizardMessage(this, TMessageKind::Warning,
                         QStringLiteral("Введен некорректный РНМ для данной ККТ\r\nВсе равно продолжить?"),
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, WarningTitle())
               != QMessageBox::Ok)
        throw EWizardAbort();
    // Stored as typed; trimming is used only for the RNM check.
    c.RegParams.INN = inn;
    c.RegParams.RNM = edtRNM->text();
    c.SetNext<TfmWorkMode>();
}
