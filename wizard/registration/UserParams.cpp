/*
 * Page for the organization name, operator, settlement address and place, sender e-mail and
 * cashier INN. FormShow fills the edits from the controller's registration record and reads any
 * empty name, operator, address or place from the register instead. Next validates the input,
 * writes every field back to the record and names TfmINN as the next page. The place warning and
 * the e-mail check apply only when the record's FFD is above FFD10New.
 */
#include "wizard/registration/UserParams.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/DataPageForm.h"
#include "wizard/registration/INN.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/WizardErrors.h"
#include "wizard/shell/WizardMessages.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

constexpr int FFD10New = 1;

// Returns the record's value unless it is empty, and only then reads from the register, so a
// user's earlier entry always wins.
QString orRead(const QString &value, int field)
{
    return !value.isEmpty() ? value : TableReadStr(18, 1, field);
}

} // namespace

TfmUserParams::TfmUserParams() : TParamPage(QStringLiteral("Настройки места установки ККТ"))
{
    auto *form = new QFormLayout(this);
    edtUser = AddFormEdit(form, "edtUser", QStringLiteral("Наименование организации:"));
    edtOperator = AddFormEdit(form, "edtOperator", QStringLiteral("Имя оператора:"));
    edtAddress = AddFormEdit(form, "edtAddress", QStringLiteral("Адрес расчетов:"));
    edtPaymentPlace = AddFormEdit(form, "edtPaymentPlace", QStringLiteral("Место расчетов:"), 256);
    edtSenderEmail = AddFormEdit(form, "edtSenderEmail", QStringLiteral("E-mail отправителя:"), 64);
    edtCashierINN = AddFormEdit(form, "edtCashierINN", QStringLiteral("ИНН кассира*:"), 64);
    AddFormLabel(form, "lbl5",
                 QStringLiteral("* Если нет необходимости передавать ИНН кассира, поле можно оставить пустым"));
    AddFormLabel(form, "lbl1", QStringLiteral("Укажите нужные настройки и нажмите  \"Далее\""));
}

void TfmUserParams::FormShow()
{
    const TRegParams &r = Controller().RegParams;
    TDisconnectOnExit disconnect;
    // On a first visit the empty record shows what the device holds; after a later Back the user's
    // own text comes back.
    edtUser->setText(orRead(r.User, 7));
    edtOperator->setText(orRead(r.Cashier, 8));
    edtAddress->setText(orRead(r.Address, 9));
    edtPaymentPlace->setText(!r.PayPlace.isEmpty() ? r.PayPlace : TableReadStrDef(18, 1, 14));
    // The e-mail has no register fallback and starts empty unless the record has one.
    edtSenderEmail->setText(r.SenderEmail);
}

void TfmUserParams::Next()
{
    TController &c = Controller();
    TRegParams &r = c.RegParams;
    RequireValue(edtUser->text(), QStringLiteral("Наименование организации"));
    RequireValue(edtOperator->text(), QStringLiteral("Имя оператора"));
    // Blank is judged on trimmed text, so an entry of spaces counts as empty here.
    const bool hasAddress = !edtAddress->text().trimmed().isEmpty();
    const bool hasPlace = !edtPaymentPlace->text().trimmed().isEmpty();
    // The address becomes required once either the address or the place is filled; leaving both
    // empty passes.
    if (hasAddress || hasPlace)
        RequireValue(edtAddress->text(), QStringLiteral("Адрес организации"));
    if (r.FFD > FFD10New) {
        // The condition reduces to an address without a place. Ok continues, while any other
        // answer hands an empty value to RequireValue under the place's name.
        if ((hasAddress || hasPlace) && !hasPlace
            && WizardMessage(this, TMessageKind::Warning,
                             QStringLiteral("Не введено место расчета\r\nПродолжить?\r\n"),
                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QStringLiteral("Внимание"))
                   != QMessageBox::Ok)
            RequireValue(QString(), QStringLiteral("Место расчетов"));
        CheckSenderEmail(edtSenderEmail->text());
    }
    // An empty cashier INN is accepted, as the note on the page says; a filled one must pass
    // INNPasses.
    if (!edtCashierINN->text().isEmpty() && !INNPasses(edtCashierINN->text()))
        throw EWizardError(QStringLiteral("Введен невалидный \"ИНН кассира\" !"));

    // The record is written only after every check, so a throw above leaves it unchanged.
    r.User = edtUser->text();
    r.Cashier = edtOperator->text();
    r.Address = edtAddress->text();
    r.PayPlace = edtPaymentPlace->text();
    r.SenderEmail = edtSenderEmail->text();
    r.CashierINN = edtCashierINN->text();
    c.SetNext<TfmINN>();
}
