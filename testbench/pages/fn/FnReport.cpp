/*
 * Builds the text lines of the fiscal-drive report pages from the driver's last answer: date
 * formatting, the marking-server exchange status, and TFnReport blocks that decode bit fields and
 * one fiscal document into labelled lines. The TFnReport methods only append lines through the
 * report's own Add methods. They must therefore be called in the order the lines should appear,
 * after the driver has filled the fields they read.
 */
#include "testbench/pages/fn/FnReport.h"

#include "common/DateText.h"
#include "common/ReasonCodesDialog.h"

#include "driver/Helpers.h"
#include "driver/Kassio.h"
#include "testbench/pages/fn/FnCodes.h"
#include "testbench/shell/Translation.h"

#include <QLocale>
#include <QPlainTextEdit>

namespace {

// Two spaces mark lines that belong to the heading above them.
const QString Indent = QStringLiteral("  ");

// Names the notification exchange state; values other than 0..2 give the unknown text.
QString MessageStateText(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("нет активного обмена");
    case 1: return KassioTest::tr("начато чтение уведомления");
    case 2: return KassioTest::tr("ожидание квитанции на уведомление");
    default: return KassioTest::tr("неизвестное значение");
    }
}

} // namespace

QStringList KMServerExchangeStatusLines(const TKassio &d)
{
    // With neither a date nor a time from the driver, the line says that every notification has
    // its receipt instead of showing a date.
    const bool dated = d.Date.isValid() || d.Time.isValid();
    return {
        KassioTest::tr("Состояние передачи уведомлений   : ") + QString::number(d.MessageState) + QStringLiteral(", ")
            + MessageStateText(d.MessageState),
        KassioTest::tr("Количество уведомлений в очереди : ") + QString::number(d.MessageCount),
        KassioTest::tr("Номер текущего уведомления       : ") + QString::number(d.MessageNumber),
        KassioTest::tr("Дата и время текущего уведомления: ")
            + (dated ? DateTimeText(d.Date, d.Time) : KassioTest::tr("на все уведомления получена квитанция")),
        KassioTest::tr("Заполн. обл. хранения уведомлений  : ") + QString::number(d.FreeMemorySize) + QStringLiteral("%"),
    };
}

// An invalid value gives an empty string, so a missing date leaves the field blank. Otherwise the
// result is the short date of DateLocale followed by a 24-hour time with seconds.
QString DateTimeText(const QDateTime &Value)
{
    if (!Value.isValid())
        return {};
    const QLocale locale = DateLocale();
    return locale.toString(Value.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + Value.time().toString(QStringLiteral("hh:mm:ss"));
}

// Joins separate date and time fields. A missing time counts as midnight, while a missing date
// gives an empty string even when a time is set.
QString DateTimeText(const QDateTime &Date, const QDateTime &Time)
{
    if (!Date.isValid())
        return {};
    return DateTimeText(QDateTime(Date.date(), Time.isValid() ? Time.time() : QTime(0, 0)));
}

void TFnReport::AddLifeState(int Value)
{
    AddSeparator();
    AddLine(KassioTest::tr("Состояние фазы жизни"), HexCode(Value));
    AddSeparator();
    for (const TFnBit &bit : LifeStateBits())
        AddLine(Indent + BitName(bit), GetBitStr(Value, bit.bit));
    AddSeparator();
}

// Prints the raw value, then one indented yes/no line for each named bit, tested by its bit index.
void TFnReport::AddBitBlock(const QString &Heading, int Value, std::span<const TFnBit> Bits)
{
    AddLine(Heading, QString::number(Value));
    for (const TFnBit &bit : Bits)
        AddBool(Indent + BitName(bit), TestBit(Value, bit.bit));
}

void TFnReport::AddTaxSystem(int Value) { AddBitBlock(KassioTest::tr("Код сист. налогообложения"), Value, TaxSystemBits()); }
// The report names the modes and extra signs that FFD 1.05 knows; the
// fiscalization page has boxes for all eight of each.
void TFnReport::AddWorkMode(int Value)
{
    AddBitBlock(KassioTest::tr("Режим работы"), Value, WorkModeBits().first(6));
}

void TFnReport::AddWorkModeEx(int Value)
{
    AddBitBlock(KassioTest::tr("Расширенные признаки работы ККТ"), Value, WorkModeExBits().first(4));
}

void TFnReport::AddRegistrationReasonCodeEx(int Value)
{
    AddLine(KassioTest::tr("Код причины изменения сведений о ККТ"), UIntStr(Value));
    // The value is read as unsigned so bit 31 can be tested. Each reason in ReasonCodeList whose
    // bit is set adds a line; for example, Value 5 lists the reasons with bits 0 and 2.
    const auto bits = static_cast<quint32>(Value);
    for (const TReasonCode &reason : ReasonCodeList())
        if (bits & (1u << reason.bit))
            AddBool(Indent + WithoutReasonNumber(KassioTest::tr(reason.caption)), true);
}

void TFnReport::AddDocumentData(const TKassio &Driver)
{
    AddLine(KassioTest::tr("Дата"), DateTimeText(Driver.Date, Driver.Time));
    AddLine(KassioTest::tr("Номер ФД"), UIntStr(Driver.DocumentNumber));
    AddLine(KassioTest::tr("Фискальный признак"), UIntStr(Driver.FiscalSign));
    // Registration and re-registration documents share these lines.
    const auto addRegistration = [&] {
        AddLine(KassioTest::tr("ИНН"), Driver.INN);
        AddLine(KassioTest::tr("ИНН ОФД"), Driver.INNOFD);
        AddLine(KassioTest::tr("Рег. номер ККТ"), Driver.KKTRegistrationNumber);
        AddTaxSystem(Driver.TaxType);
        AddWorkMode(Driver.WorkMode);
        AddWorkModeEx(Driver.WorkModeEx);
    };
    switch (Driver.DocumentType) {
    case 1:
        addRegistration();
        break;
    case 2:
    case 5:
        AddLine(KassioTest::tr("Номер смены"), QString::number(Driver.SessionNumber));
        break;
    case 3:
    case 4:
    case 31: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        AddLine(KassioTest::tr("Тип операции"), QString::number(Driver.OperationType));
        // Summ1 holds ten-thousandths, shown with two decimals and no grouping: 1234567 prints as
        // 123.46 with the locale's decimal mark.
        AddLine(KassioTest::tr("Сумма операции"), locale.toString(static_cast<double>(Driver.Summ1) / 10000.0, 'f', 2));
        break;
    }
    case 6:
        AddLine(KassioTest::tr("ИНН"), Driver.INN);
        AddLine(KassioTest::tr("Рег. номер ККТ"), Driver.KKTRegistrationNumber);
        break;
    case 11:
        addRegistration();
        AddLine(KassioTest::tr("Код причины перерегистрации"), QString::number(Driver.RegistrationReasonCode));
        AddRegistrationReasonCodeEx(Driver.RegistrationReasonCodeEx);
        break;
    case 21:
        AddLine(KassioTest::tr("Кол-во неподтвержд. документов"), QString::number(Driver.DocumentCount));
        AddLine(KassioTest::tr("Дата 1-го неподтвержд. документа"), DateTimeText(Driver.Date2, Driver.Time2));
        break;
    // Other types, 41 among them, show only the date, number and fiscal sign.
    default:
        break;
    }
}
