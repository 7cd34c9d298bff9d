/*
 * Builds a modal dialog with one amount edit per payment number from first to last. When a
 * parameter key opens, it restores the edits from the settings, then parses them once without
 * raising. "OK" parses again under Guarded and closes only when every field holds an amount; the
 * destructor stores the edits again. Sums hands out the list from the last good parse, or raises
 * the message left by a failed one.
 */
#include "testbench/pages/receipt/ExPayments.h"

#include "driver/Helpers.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/SettingsWalker.h"
#include "testbench/shell/Translation.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

TExPaymentsDialog::TExPaymentsDialog(const char *formName, int first, int last, QWidget *parent)
    : QDialog(parent)
    , FFirst(first)
{
    setObjectName(QLatin1String(formName));
    setWindowTitle(KassioTest::tr("Доп. типы оплаты"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    layout->addLayout(fields);
    // TfmExPayments2 gets 12 edits, edtSumm5 to edtSumm16, and FSums starts with a zero for each.
    for (int n = first; n <= last; ++n) {
        auto *edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(QStringLiteral("edtSumm%1").arg(n));
        edit->setMaxLength(16);
        fields->addRow(KassioTest::tr("Сумма %1:").arg(n), edit);
        FEdits.append(edit);
        FSums.append(0);
    }
    auto *ok = new QPushButton(KassioTest::tr("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The message box shows the failure; the dialog stays open.
        Guarded(this, [this] {
            Parse(true);
            accept();
        });
    });
    if (auto key = OpenParamKey())
        LoadControlParams(objectName(), this, *key);
    Parse(false);
}

TExPaymentsDialog::~TExPaymentsDialog()
{
    if (auto key = OpenParamKey())
        SaveControlParams(objectName(), this, *key);
}

// On "OK" a failure keeps the sums accepted before (closing the dialog
// then sends those); at creation it leaves the field's message to raise.
bool TExPaymentsDialog::Parse(bool raise)
{
    // The sums are collected apart, so a failure midway leaves FSums as it was.
    QList<qint64> sums;
    for (int i = 0; i < FEdits.size(); ++i) {
        QLineEdit *edit = FEdits[i];
        try {
            // The name carries the payment number, not the index: the first edit of TfmExPayments
            // is "Summ3".
            sums.append(GetSumm(edit->text(), QStringLiteral("Summ%1").arg(FFirst + i)));
            edit->setStyleSheet({});
            edit->setToolTip({});
        } catch (const EKassioError &e) {
            edit->setStyleSheet(QStringLiteral("background-color: #ffd0d0"));
            edit->setToolTip(e.message());
            // Fields after the failing one are not parsed and keep the marks they had.
            if (raise)
                throw;
            FError = e.message();
            return false;
        }
    }
    FSums = sums;
    FError.clear();
    return true;
}

QList<qint64> TExPaymentsDialog::Sums() const
{
    if (!FError.isEmpty())
        throw EKassioError(FError);
    return FSums;
}

QLineEdit *TExPaymentsDialog::Field(int number) const
{
    // number is the payment number. On TfmExPayments2, Field(5) is the first edit, and Field(4)
    // and Field(17) are null.
    const int i = number - FFirst;
    return i >= 0 && i < FEdits.size() ? FEdits[i] : nullptr;
}
