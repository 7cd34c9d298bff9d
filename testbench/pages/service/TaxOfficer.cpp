/*
 * Holds two tax-officer pages that run register commands only after the officer's consent from
 * ConfirmNI. TfmTaxOfficer fiscalizes the register, reads fiscalization parameters by number,
 * reads the range of dates and sessions, and prints fiscal reports over dates or sessions.
 * TfmTaxOfficer2 requests short reports over sessions or dates and reads activation parameters by
 * number. On both pages Officer wraps each driver call: it asks ConfirmNI, then runs the body in
 * RunFrame. Results are written back into the pickers used as input, or into read-only fields that
 * are cleared on failure.
 */
#include "testbench/pages/service/TaxOfficer.h"

#include "common/DateText.h"
#include "common/MessageBox.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

#include <climits>

KASSIO_PAGE_FACTORY(TfmTaxOfficer)
KASSIO_PAGE_FACTORY(TfmTaxOfficer2)

namespace {

// The tax officer's consent: at once when the tax password was entered
// already (or, on "НИ", when the model does not lock on a wrong one), else
// after a warning that a wrong password locks the register.
bool ConfirmNI(QWidget *parent, bool consultLock)
{
    TDriver &d = *Driver();
    // With consultLock set, a model without the lock capability needs no warning. TfmTaxOfficer2
    // passes false, so it never skips the warning for this reason.
    if (consultLock && !d.CapTaxPasswordLock())
        return true;
    // A password already entered as the tax one is not asked about again. Because the check
    // compares against Password, the warning returns once Password changes.
    if (d.EnteredTaxPassword == d.Password)
        return true;
    // Any answer other than Yes returns false, and the body then does not run.
    return ShowMessage(parent, TMessageKind::Warning, KassioTest::tr("Внимание!"),
                       KassioTest::tr("Будет введен пароль налогового инспектора (%1)\r\nВ случае ошибки принтер будет "
                                      "заблокирован до ввода правильного пароля.\r\nПродолжить?")
                           .arg(d.Password),
                       QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// Result fields are read-only: the page writes them and the user cannot type into them.
QLineEdit *Result(TPageForm &form, const char *name, const QString &label)
{
    return form.Edit(name, label).ReadOnly();
}

// Only the date part is shown, in DateLocale's short format; the time of day is dropped.
QString ShortDate(const QDateTime &date) { return DateLocale().toString(date.date(), QLocale::ShortFormat); }

} // namespace

TfmTaxOfficer::TfmTaxOfficer(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("НИ"));
    TPageForm form(this);
    form.Fields();
    // The password is a whole number: a '.' would only fail its conversion.
    edtNewPasswordTI = form.Edit("edtNewPasswordTI", KassioTest::tr("Новый пароль НИ:"), QStringLiteral("0"))
                           .Digits(100)
                           .Hint(QStringLiteral("NewPasswordTI"));
    // RNM and INN are sent to the driver as text, unlike the password, which is converted to a
    // number.
    edtRNM = form.Edit("edtRNM", KassioTest::tr("РНМ:"), QStringLiteral("0")).Number(100).Hint(QStringLiteral("RNM"));
    edtINN = form.Edit("edtINN", KassioTest::tr("ИНН:"), QStringLiteral("0")).Number(100).Hint(QStringLiteral("INN"));
    // This number selects the fiscalization whose parameters are read, and Fiscalize writes the
    // new number back into it.
    seRegistrationNumber = form.Spin("seRegistrationNumber", KassioTest::tr("Номер фискализации:"), 0, INT_MAX, 0);
    seRegistrationNumber->setToolTip(QStringLiteral("RegistrationNumber"));
    edtFreeRegistration = Result(form, "edtFreeRegistration", KassioTest::tr("Количество оставшихся фискализаций:"));
    edtSessionNumber = Result(form, "edtSessionNumber", KassioTest::tr("Номер смены перед фискализацией:"));
    edtDate = Result(form, "edtDate", KassioTest::tr("Дата фискализации:"));
    form.Fields();
    seFirstSessionNumber = form.Spin("seFirstSessionNumber", KassioTest::tr("Начальная смена:"), 0, INT_MAX, 0);
    seLastSessionNumber = form.Spin("seLastSessionNumber", KassioTest::tr("Конечная смена:"), 0, INT_MAX, 0);
    dtpFirstSessionDate = form.Date("dtpFirstSessionDate", KassioTest::tr("Начальная дата:"), QDate::currentDate());
    dtpLastSessionDate = form.Date("dtpLastSessionDate", KassioTest::tr("Конечная дата:"), QDate::currentDate());
    cbReportType = form.Combo("cbReportType", KassioTest::tr("Тип отчета:"),
                              {KassioTest::tr("короткий"), KassioTest::tr("длинный")});
    cbReportType->setToolTip(QStringLiteral("ReportType"));

    form.Band();
    form.Buttons(4);
    // Fiscalize runs its own warning and then goes through Officer, so this button uses Click
    // rather than Call.
    form.Button("btnFiscalization", KassioTest::tr("Фискализация"), QStringLiteral("Fiscalization")).Click([this] {
        Fiscalize();
    });
    form.Button("btnGetFiscalizationParameters", KassioTest::tr("Параметры фискализации"),
                QStringLiteral("GetFiscalizationParameters"))
        .Click([this] {
            // Every button on this page reaches the driver through Officer, so consent is given
            // before the frame starts.
            Officer([this] {
                TDriver &d = *Driver();
                d.RegistrationNumber = seRegistrationNumber->value();
                if (d.GetFiscalizationParameters() != 0) {
                    // Nothing of an earlier fiscalization stays as if it were this one.
                    for (QLineEdit *edit : {edtNewPasswordTI, edtRNM, edtINN, edtSessionNumber, edtDate})
                        edit->clear();
                    return;
                }
                // On success the inputs are filled from the driver, so the page shows that
                // fiscalization's password, RNM and INN.
                edtNewPasswordTI->setText(QString::number(d.NewPasswordTI));
                edtRNM->setText(GetRNM(d.RNM));
                edtINN->setText(GetINN(d.INN));
                edtSessionNumber->setText(QString::number(d.SessionNumber));
                edtDate->setText(ShortDate(d.Date));
            });
        });
    form.Button("btnGetRangeDatesAndSessions", KassioTest::tr("Получить диапазон дат и смен"),
                QStringLiteral("GetRangeDatesAndSessions"))
        .Click([this] {
            Officer([this] {
                // On success ReadRange copies the register's first and last sessions and dates
                // into the pickers, so a report can then cover exactly that range.
                if (Driver()->GetRangeDatesAndSessions() == 0)
                    ReadRange();
            });
        });
    form.Button("btnFiscalReportForDatesRange", KassioTest::tr("Отчёт по диапазону дат"),
                QStringLiteral("FiscalReportForDatesRange"))
        .Click([this] {
            Officer([this] {
                TDriver &d = *Driver();
                // Index 0 is "короткий" and any later index is "длинный", so the flag is true only
                // for the long report.
                d.ReportType = cbReportType->currentIndex() > 0;
                d.FirstSessionDate = dtpFirstSessionDate->date().startOfDay();
                d.LastSessionDate = dtpLastSessionDate->date().startOfDay();
                // The range reports also call ReadRange on success, putting back into the pickers
                // whatever range the driver then holds.
                if (d.FiscalReportForDatesRange() == 0)
                    ReadRange();
            });
        });
    form.Button("btnFiscalReportForSessionRange", KassioTest::tr("Отчёт по диапазону смен"),
                QStringLiteral("FiscalReportForSessionRange"))
        .Click([this] {
            Officer([this] {
                TDriver &d = *Driver();
                d.ReportType = cbReportType->currentIndex() > 0;
                d.FirstSessionNumber = seFirstSessionNumber->value();
                d.LastSessionNumber = seLastSessionNumber->value();
                if (d.FiscalReportForSessionRange() == 0)
                    ReadRange();
            });
        });
    form.Button("btnInterruptFullReport", KassioTest::tr("Прервать полный отчёт"), QStringLiteral("InterruptFullReport"))
        .Click([this] { Officer([] { Driver()->InterruptFullReport(); }); });
    form.Button("btnPrintOperationalTaxReport", KassioTest::tr("Оперативный отчет НИ"),
                QStringLiteral("PrintOperationalTaxReport"))
        .Click([this] { Officer([] { Driver()->PrintOperationalTaxReport(); }); });
}

void TfmTaxOfficer::Officer(const std::function<void()> &body)
{
    if (ConfirmNI(this, true))
        RunFrame(body);
}

// Copies the driver's range into the four pickers; only the date part of each range date is used.
void TfmTaxOfficer::ReadRange()
{
    const TDriver &d = *Driver();
    seFirstSessionNumber->setValue(d.FirstSessionNumber);
    seLastSessionNumber->setValue(d.LastSessionNumber);
    dtpFirstSessionDate->setDate(d.FirstSessionDate.date());
    dtpLastSessionDate->setDate(d.LastSessionDate.date());
}

void TfmTaxOfficer::Fiscalize()
{
    // The irreversibility warning appears only on models with the tax password lock and comes
    // before ConfirmNI, so such a model can ask twice: once about fiscalization, once about the
    // password.
    if (Driver()->CapTaxPasswordLock()
        && ShowMessage(this, TMessageKind::Warning, KassioTest::tr("Внимание!"),
                       KassioTest::tr("Фискализацию аппарата нельзя отменить.\r\nВы хотите продолжить?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    Officer([this] {
        TDriver &d = *Driver();
        // The password text is checked before it is converted and before any driver property is
        // set.
        CheckIntStr(edtNewPasswordTI->text(), KassioTest::tr("Новый пароль НИ"));
        d.NewPasswordTI = StrToInt(edtNewPasswordTI->text());
        d.RNM = edtRNM->text();
        d.INN = edtINN->text();
        // On failure only the result fields are cleared; the inputs keep what the user typed.
        if (d.Fiscalization() != 0) {
            for (QLineEdit *edit : {edtFreeRegistration, edtSessionNumber, edtDate})
                edit->clear();
            return;
        }
        // The number the fiscalization returns goes into the spin, so that fiscalization's
        // parameters can be read next without retyping it.
        seRegistrationNumber->setValue(d.RegistrationNumber);
        edtFreeRegistration->setText(QString::number(d.FreeRegistration));
        edtSessionNumber->setText(QString::number(d.SessionNumber));
        edtDate->setText(ShortDate(d.Date));
    });
}

TfmTaxOfficer2::TfmTaxOfficer2(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("НИ 2"));
    TPageForm form(this);
    form.Fields();
    // The ranges here start at 1, not at 0 as on the first page.
    seFirstSessionNumber = form.Spin("seFirstSessionNumber", KassioTest::tr("Начальная смена:"), 0, INT_MAX, 1);
    seLastSessionNumber = form.Spin("seLastSessionNumber", KassioTest::tr("Конечная смена:"), 0, INT_MAX, 1);
    dtpFirstSessionDate = form.Date("dtpFirstSessionDate", KassioTest::tr("Начальная дата:"), QDate::currentDate());
    dtpLastSessionDate = form.Date("dtpLastSessionDate", KassioTest::tr("Конечная дата:"), QDate::currentDate());
    seActivationNumber = form.Spin("seActivationNumber", KassioTest::tr("№ активизации:"), 0, INT_MAX, 1);
    // The activation number is sent through the driver's RegistrationNumber property.
    seActivationNumber->setToolTip(QStringLiteral("RegistrationNumber"));
    form.Fields();
    // edtSumms keeps the four sum fields in the order Summ1 to Summ4 that ShowReport fills.
    edtSumms = {Result(form, "edtSumm1", KassioTest::tr("Продажа:")), Result(form, "edtSumm2", KassioTest::tr("Покупка:")),
                Result(form, "edtSumm3", KassioTest::tr("Возврат продаж:")),
                Result(form, "edtSumm4", KassioTest::tr("Возврат покупок:"))};
    edtDate = Result(form, "edtDate", KassioTest::tr("Дата:"));
    edtSessionNumber = Result(form, "edtSessionNumber", KassioTest::tr("Номер смены:"));
    edtEKLZNumber = Result(form, "edtEKLZNumber", KassioTest::tr("Регистр. номер:"));

    form.Band();
    form.Buttons();
    form.Button("btnGetShortReportInSessionRange", KassioTest::tr("Запрос короткого отчета по диапазону смен"),
                QStringLiteral("GetShortReportInSessionRange"))
        .Click([this] {
            Officer([this] {
                TDriver &d = *Driver();
                d.FirstSessionNumber = seFirstSessionNumber->value();
                d.LastSessionNumber = seLastSessionNumber->value();
                // Success shows the range and the sums; failure clears every result field,
                // including the activation fields this request does not set.
                if (d.GetShortReportInSessionRange() == 0)
                    ShowReport();
                else
                    ClearResults();
            });
        });
    form.Button("btnGetShortReportInDatesRange", KassioTest::tr("Запрос короткого отчета по диапазону дат"),
                QStringLiteral("GetShortReportInDatesRange"))
        .Click([this] {
            Officer([this] {
                TDriver &d = *Driver();
                d.FirstSessionDate = dtpFirstSessionDate->date().startOfDay();
                d.LastSessionDate = dtpLastSessionDate->date().startOfDay();
                if (d.GetShortReportInDatesRange() == 0)
                    ShowReport();
                else
                    ClearResults();
            });
        });
    form.Button("btnReadEKLZActivizationParams", KassioTest::tr("Чтение параметров активизации ЭКЛЗ"),
                QStringLiteral("ReadEKLZActivizationParams"))
        .Click([this] {
            Officer([this] {
                TDriver &d = *Driver();
                d.RegistrationNumber = seActivationNumber->value();
                if (d.ReadEKLZActivizationParams() != 0)
                    return ClearResults();
                edtDate->setText(ShortDate(d.Date));
                edtSessionNumber->setText(QString::number(d.SessionNumber));
                edtEKLZNumber->setText(d.EKLZNumber);
            });
        });
}

void TfmTaxOfficer2::Officer(const std::function<void()> &body)
{
    // Passing false means the lock capability is not consulted here: the warning depends only on
    // whether the tax password was already entered.
    if (ConfirmNI(this, false))
        RunFrame(body);
}

// Writes back the range the register reported, then the four sums through AmountToStr.
void TfmTaxOfficer2::ShowReport()
{
    TDriver &d = *Driver();
    seFirstSessionNumber->setValue(d.FirstSessionNumber);
    seLastSessionNumber->setValue(d.LastSessionNumber);
    dtpFirstSessionDate->setDate(d.FirstSessionDate.date());
    dtpLastSessionDate->setDate(d.LastSessionDate.date());
    // Summ1 to Summ4 go to the sale, buy, sale return and buy return fields, in the order of their
    // labels.
    const qint64 summs[] = {d.Summ1, d.Summ2, d.Summ3, d.Summ4};
    for (int i = 0; i < 4; ++i)
        edtSumms[i]->setText(d.AmountToStr(summs[i]));
}

// Clears the seven result fields; the range and activation inputs keep their values.
void TfmTaxOfficer2::ClearResults()
{
    edtDate->clear();
    edtSessionNumber->clear();
    for (QLineEdit *edit : edtSumms)
        edit->clear();
    edtEKLZNumber->clear();
}
