/*
 * Builds one long listing for the "Полное состояние" page. In order it holds the long status, the
 * short status, the device parameters, every table, registers 0–255 of cash and registers 0–255 of
 * operations. "Прервать" only sets FStop. Check2 pumps events so the click can arrive, then checks
 * the flag. A stop, a cash register failure and any EAbort surface as exceptions. FullEcrStatus
 * catches them and appends their text to what was listed so far. EnableButtons keeps the interrupt
 * button opposite to the rest.
 */
#include "testbench/pages/status/FullStatusPage.h"

#include "driver/Driver.h"
#include "testbench/pages/status/StatusListing.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/ReportMemo.h"
#include "testbench/shell/Translation.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

KASSIO_PAGE_FACTORY(TfmFullStatus)

namespace {

// Tables treats this result code as the end of the tables, but only when the first GetTableStruct
// of a table returns it.
constexpr int NoSuchTable = 93;

// " %3d.%-44s : %s"
QString RegisterLine(int number, const QString &name, const QString &value)
{
    // Register 5 named "X" with value "1" becomes "   5.X" padded to 44 characters, then " : 1".
    // leftJustified does not cut names longer than 44.
    return QLatin1Char(' ') + QStringLiteral("%1").arg(number, 3) + QLatin1Char('.') + name.leftJustified(44)
           + QStringLiteral(" : ") + value;
}

} // namespace

TfmFullStatus::TfmFullStatus()
{
    setObjectName(QStringLiteral("fmFullStatus"));
    setWindowTitle(KassioTest::tr("Полное состояние"));
    TPageForm form(this);
    Memo = form.Memo(TPageForm::TMemoPlace::Beside);
    form.Buttons();
    btnFullEcrStatus = form.Button("btnFullEcrStatus", KassioTest::tr("Получить"), QStringLiteral("GetECRStatus"))
                           .Call([this] { FullEcrStatus(); });
    // The click only sets the flag. The listing notices it at its next Check2, or at the flag test
    // in CashRegisters.
    btnInterrupt = form.Button("btnInterrupt", KassioTest::tr("Прервать")).Click([this] { FStop = true; });
    btnInterrupt->setEnabled(false);
    form.SaveButton("btnSaveToFile", KassioTest::tr("Сохранить"));
}

void TfmFullStatus::EnableButtons(bool Value)
{
    // Value is false while a listing runs, which is the only time the interrupt button is usable.
    TPage::EnableButtons(Value);
    btnInterrupt->setEnabled(!Value);
}

void TfmFullStatus::Check2(int Code)
{
    // Pending events run here, including the "Прервать" click and any other handler that may use
    // the same driver.
    QCoreApplication::processEvents();
    if (FStop)
        throw EListingStopped(KassioTest::tr("<Прервано пользователем>"));
    Check(Code);
}

void TfmFullStatus::FullEcrStatus()
{
    // The flag is cleared so that a stop from an earlier run does not end this listing at once.
    FStop = false;
    Memo->clear();
    TStatusListing L(TListingKind::Full, Memo);
    L.AddHeading(KassioTest::tr(" Полное состояние"));
    TDriver &d = *Driver();
    try {
        Check2(d.GetDeviceMetrics());
        Check2(d.GetECRStatus());
        d.ModelParamNumber = 28;
        Check2(d.ReadModelParamValue());
        TStatusCaps caps;
        // CashCore comes from comparing the value read for parameter 28 with true. FN comes from
        // the driver's capability call.
        caps.CashCore = d.ModelParamValue == QVariant(true);
        caps.FN = d.CapFN();
        L.AddLongStatus(d, caps);

        // The metrics are queried again before each section's status query.
        Check2(d.GetDeviceMetrics());
        Check2(d.GetShortECRStatus());
        L.AddShortStatus(d, caps);

        Check2(d.GetDeviceMetrics());
        L.AddDeviceMetrics(d);

        Tables(L);
        CashRegisters(L);
        OperationRegisters(L);
        L.AddSeparator();
        // The view jumps to the top only on success. After a stop or an error, the message is the
        // last line in the memo.
        Memo->moveCursor(QTextCursor::Start);
    } catch (const EListingStopped &e) {
        L.Add(e.Text());
    } catch (const EAbort &e) {
        L.Add(QString::fromUtf8(e.what()));
    }
}

void TfmFullStatus::Tables(TStatusListing &L)
{
    L.AddHeading(KassioTest::tr(" ТАБЛИЦЫ:"));
    // There is no upper bound on table numbers. The loop ends only on a missing table or through
    // Check.
    for (int number = 1;; ++number) {
        bool missing = false;
        const int code = Table(L, number, missing);
        // Only a table that does not exist ends the tables; a 93 from inside
        // a table is a failure like any other.
        if (code == NoSuchTable && missing)
            return;
        // A code of 0 moves on to the next table. Any other code, including 93 after a table's
        // first call succeeded, goes to Check.
        Check(code);
    }
}

int TfmFullStatus::Table(TStatusListing &L, int Number, bool &Missing)
{
    TDriver &d = *Driver();
    // Passing 0 makes this only an interruption point, since the stop flag is the only thing that
    // can end it.
    Check2(0);
    d.TableNumber = Number;
    if (const int code = d.GetTableStruct()) {
        // Missing is set only here, so Tables can tell a table that does not exist from a failure
        // later in a table.
        Missing = true;
        return code;
    }
    const int rows = d.RowNumber;
    const int fields = d.FieldNumber;
    L.Add(QString());
    L.AddSeparator();
    L.Add(KassioTest::tr(" ТАБЛИЦА %1. %2. Рядов:%3 Полей:%4")
                  .arg(QString::number(d.TableNumber), d.TableName, QString::number(rows), QString::number(fields)));
    L.Add(KassioTest::tr(" Ряд.Поле. Наименование:Значение"));
    L.AddSeparator();
    // A failure of this second structure query is returned with Missing left false.
    if (const int code = d.GetTableStruct())
        return code;
    // The loop bounds come from the first structure query. A table with 0 rows prints only its
    // header.
    for (int row = 1; row <= rows; ++row) {
        for (int field = 1; field <= fields; ++field) {
            Check2(0);
            // Set after the message processing, which may run other handlers
            // on the same driver instance.
            d.TableNumber = Number;
            d.RowNumber = row;
            d.FieldNumber = field;
            if (const int code = d.GetFieldStruct())
                return code;
            const QString name = d.FieldName;
            if (const int code = d.ReadTable())
                return code;
            // Row 3, field 12 prints as " 03.12. " followed by the field name, a colon and the
            // value as text.
            L.Add(QStringLiteral(" %1.%2. ").arg(row, 2, 10, QLatin1Char('0')).arg(field, 2, 10, QLatin1Char('0'))
                      + name + QLatin1Char(':') + d.ValueOfFieldString);
        }
        L.AddSeparator();
    }
    return 0;
}

void TfmFullStatus::CashRegisters(TStatusListing &L)
{
    TDriver &d = *Driver();
    L.Add(QString());
    L.Add(KassioTest::tr(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    // This section has its own heading line: a space plus 54 dashes.
    L.Add(QLatin1Char(' ') + QString(54, QLatin1Char('-')));
    for (int number = 0; number <= 255; ++number) {
        if (FStop)
            throw EListingStopped(KassioTest::tr("<Прервано пользователем>"));
        d.RegisterNumber = number;
        // Here a driver failure is turned into EListingStopped carrying the result code and
        // description, so it ends up as a line of the listing. Events run at the end of each
        // register, and the next pass tests the flag.
        if (d.GetCashReg() != 0)
            throw EListingStopped(KassioTest::tr("<Прервано в результате ошибки: %1 %2>")
                                      .arg(QString::number(d.ResultCode), d.ResultCodeDescription));
        L.Add(RegisterLine(number, d.NameCashReg, d.AmountToStr(d.ContentsOfCashRegister)));
        QCoreApplication::processEvents();
    }
}

void TfmFullStatus::OperationRegisters(TStatusListing &L)
{
    TDriver &d = *Driver();
    L.AddHeading(KassioTest::tr(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
    for (int number = 0; number <= 255; ++number) {
        d.RegisterNumber = number;
        const int code = d.GetOperationReg();
        // Taken before Check2 lets other handlers use the driver; the count
        // is shown as a whole amount.
        const QString line = RegisterLine(number, d.NameOperationReg,
                                          d.AmountToStr(static_cast<qint64>(d.ContentsOfOperationRegister) * 10000));
        // The line is built even for a failed read, but it is added only if Check2 returns.
        Check2(code);
        L.Add(line);
    }
}
