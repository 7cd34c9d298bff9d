/*
 * Wizard page that takes the cashier's name and position before the FN archive is closed. The
 * constructor lays out a prompt and one edit. Next checks the edit, writes the text into the
 * register's table and names the close page as the next step.
 */
#include "wizard/registration/BeforeCloseFN.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/CloseFN.h"
#include "wizard/registration/PageControls.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/WizardErrors.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Table, row and field of the cashier name in the register's table. The same triple is used to ask
// the field's size and to write the name, so the two can't disagree.
constexpr int CashierTable = 2;
constexpr int AdministratorRow = 30;
constexpr int NameField = 2;

} // namespace

TfmBeforeCloseFN::TfmBeforeCloseFN() : TParamPage(QStringLiteral("Закрытие архива ФН"))
{
    lblSerialEntered = NamedLabel(this, "lblSerialEntered",
                                  QStringLiteral("Введите имя и должность кассира и нажмите \"Далее\", \r\nчтобы закрыть архив ФН"));
    lblCashier = NamedLabel(this, "lblCashier", QStringLiteral("Имя и должность кассира:"));
    edtCashier = new QLineEdit(this);
    edtCashier->setObjectName(QStringLiteral("edtCashier"));
    edtCashier->setMaxLength(64);
    auto *form = new QFormLayout;
    form->addRow(lblCashier, edtCashier);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSerialEntered);
    layout->addLayout(form);
    layout->addStretch();
}

void TfmBeforeCloseFN::Next()
{
    // Checked before any driver call, so an empty name fails without touching the register.
    if (edtCashier->text().isEmpty())
        throw EWizardError(QStringLiteral("Введите имя и должность кассира"));
    TDisconnectOnExit disconnect;
    // The edit takes more than most registers keep (21 characters): a longer
    // name would be refused with a bare "bad parameters", so the register's
    // own limit is named instead.
    const int size = TableFieldSize(CashierTable, AdministratorRow, NameField);
    // Example: with a 21-character field, a 30-character entry stops here and the message names
    // 21.
    if (edtCashier->text().size() > size)
        throw EWizardError(QStringLiteral("Имя и должность кассира: не более %1 символов (столько хранит ККТ)").arg(size));
    TableWriteStr(CashierTable, AdministratorRow, NameField, edtCashier->text());
    // Reached only when the name fits the register's field, after the write call.
    Controller().SetNext<TfmCloseFN>();
}
