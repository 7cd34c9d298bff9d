/*
 * Runs the register's short or long IBM-printer status query and writes the answer as plain text
 * into the memo beside the buttons. After a call that returns 0, the page reads the result from
 * the driver's fields. StatusBytes copies the eight status bytes in order, and IbmStatusBytesBlock
 * and IbmBitDecoding turn them into text, using the ByteBits table for the bit meanings. Both
 * queries clear the memo first, so a failed call leaves it empty. The long query adds counters,
 * dates and cash before the same byte and flag output.
 */
#include "testbench/pages/other/IBMPrinter.h"

#include "common/DateText.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmIBMPrinter)

namespace {

// Frames each block of the output: the status byte list, and each decoded byte together with the
// end of the decoding.
const QString Separator = QStringLiteral("-------------------------------------");

// Meanings of bits 0..7 of the decoded bytes (1, 2, 3, 5, 7, 8).
const char *const ByteBits[8][8] = {
    {"Command complete", "Cash receipt right home position", "Left home position", "Document right home position",
     "Reserved. Always 0", "Ribbon cover open", "Cash receipt print error", "Command reject"},
    {"Document ready", "Document present under the front sensor", "Document present under the top sensor",
     "Reserved. Always equals 1", "Print buffer held", "Open throat position", "Buffer empty", "Buffer Full"},
    {"Memory sector is full", "Home error", "Document error", "Flash EPROM load error or MCT load error",
     "Reserved. Always equals 0", "User flash storage sector is full", "Firmware error", "Command complete"},
    {},
    {"Printer ID Request Address command", "EC Level", "MICR Read", "MCT Read", "User flash read",
     "Reserved. Defaults to 1", "Reserved", "Reserved"},
    {},
    {"Station selection low order bit", "Reserved", "Reserved", "Cash drawer status", "Print key pressed",
     "Reserved. Defaults to 1", "Station Selection high order bit", "Document feed error"},
    {"Fiscal offline mode", "Fiscal offline mode", "Fiscal offline mode", "Reserved", "Reserved", "Reserved",
     "Reserved", "Reserved"},
};

// A set bit shows "x" and a clear bit a space, so the bracketed column keeps one width.
QString Mark(bool set) { return set ? QStringLiteral("x") : QStringLiteral(" "); }

QString ByteLine(int number, int value)
{
    // Shows the byte in decimal and again in upper-case hex, wrapped in "0x" and "h". For example,
    // byte 3 holding 171 gives "…3: 171 = 0xABh".
    return QStringLiteral("%1 %2: %3 = 0x%4h")
        .arg(KassioTest::tr("Байт состояния"))
        .arg(number)
        .arg(value)
        .arg(QString::number(value, 16).toUpper());
}

QStringList BitLines(int number, int value)
{
    QStringList lines;
    for (int bit = 0; bit < 8; ++bit)
        lines << QStringLiteral("%1.%2 [%3] %4")
                     .arg(number)
                     .arg(bit)
                     .arg(Mark(value & (1 << bit)), QLatin1String(ByteBits[number - 1][bit]));
    return lines;
}

QString FlagLine(int flags, int bit, const QString &meaning)
{
    return QStringLiteral("[%1] %2").arg(Mark(flags & (1 << bit)), meaning);
}

QString ValueLine(const QString &value, const QString &label)
{
    // Pads the value to ten characters so the labels line up. A longer value is not cut, so for
    // example "42" becomes "42" followed by eight spaces and then the label.
    return QStringLiteral("%1 %2").arg(value.leftJustified(10, u' '), label);
}

// Zero-pads to two digits, so 5 becomes "05". Three-digit numbers stay as they are.
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

std::array<int, 8> StatusBytes(const TDriver &d)
{
    // Index 0 holds status byte 1, which lines up with the number - 1 indexing used elsewhere.
    return {d.IBMStatusByte1, d.IBMStatusByte2, d.IBMStatusByte3, d.IBMStatusByte4,
            d.IBMStatusByte5, d.IBMStatusByte6, d.IBMStatusByte7, d.IBMStatusByte8};
}

} // namespace

QStringList IbmStatusBytesBlock(const std::array<int, 8> &bytes)
{
    // The eight byte lines sit between two separators.
    QStringList lines{Separator};
    for (int i = 0; i < 8; ++i)
        lines << ByteLine(i + 1, bytes[static_cast<std::size_t>(i)]);
    lines << Separator;
    return lines;
}

QStringList IbmBitDecoding(const std::array<int, 8> &bytes)
{
    QStringList lines;
    // Each byte gets a separator and its value line. Byte 6 then gets a note instead of bits, byte
    // 4 gets nothing more, and every other byte gets its eight bit lines. A closing separator
    // follows the last byte.
    for (int number = 1; number <= 8; ++number) {
        const int value = bytes[static_cast<std::size_t>(number - 1)];
        lines << Separator << ByteLine(number, value);
        if (number == 6)
            lines << QStringLiteral("    Contains the current line count");
        else if (number != 4)
            lines << BitLines(number, value);
    }
    lines << Separator;
    return lines;
}

TfmIBMPrinter::TfmIBMPrinter(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Принтер IBM"));
    TPageForm form(this);
    form.Buttons();
    // Both queries go through Call with the driver method's name. Clearing uses Click, because it
    // touches only the memo.
    form.Button("btnShortRequest", KassioTest::tr("Краткий запрос"), QStringLiteral("GetShortIBMStatus")).Call([this] {
        ShortQuery();
    });
    form.Button("btnLongRequest", KassioTest::tr("Длинный запрос"), QStringLiteral("GetIBMStatus")).Call([this] {
        LongQuery();
    });
    form.Button("btnClear", KassioTest::tr("Очистить")).Click([this] { Memo->clear(); });
    // The memo is made after the buttons, which is safe because the lambdas read Memo only when
    // clicked.
    Memo = form.Memo(TPageForm::TMemoPlace::Beside);
}

void TfmIBMPrinter::ShortQuery()
{
    Memo->clear();
    TDriver *driver = Driver();
    // A nonzero result is a failure and nothing is written.
    if (driver->GetShortIBMStatus() != 0)
        return;
    const auto bytes = StatusBytes(*driver);
    // The short layout is the operator number, the byte block, the flags value with only bit 0
    // named, and then the bit decoding.
    QStringList lines{QStringLiteral("%1: %2").arg(KassioTest::tr("Номер оператора")).arg(driver->OperatorNumber)};
    lines << IbmStatusBytesBlock(bytes);
    lines << QStringLiteral("%1: %2").arg(KassioTest::tr("Флаги")).arg(driver->IBMFlags);
    lines << FlagLine(driver->IBMFlags, 0, KassioTest::tr("Буфер печати пуст"));
    lines << IbmBitDecoding(bytes);
    Memo->setPlainText(lines.join(u'\n'));
}

void TfmIBMPrinter::LongQuery()
{
    Memo->clear();
    TDriver *driver = Driver();
    if (driver->GetIBMStatus() != 0)
        return;
    const TDriver &d = *driver;
    // Dates and times are formatted through this locale: the date in short form and the time in
    // long form.
    const QLocale locale = DateLocale();
    QStringList lines{
        ValueLine(QString::number(d.OperatorNumber), KassioTest::tr("Номер оператора")),
        ValueLine(locale.toString(d.Date.date(), QLocale::ShortFormat), KassioTest::tr("Текущая дата")),
        ValueLine(locale.toString(d.Time.time(), QLocale::LongFormat), KassioTest::tr("Текущее время")),
        ValueLine(QString::number(d.SessionNumber), KassioTest::tr("Последняя закрытая смена")),
        ValueLine(QString::number(d.IBMDocumentNumber), KassioTest::tr("Номер документа")),
        ValueLine(QString::number(d.IBMLastSaleReceiptNumber), KassioTest::tr("Количество чеков продаж")),
        ValueLine(QString::number(d.IBMLastBuyReceiptNumber), KassioTest::tr("Количество чеков покупок")),
        ValueLine(QString::number(d.IBMLastReturnSaleReceiptNumber), KassioTest::tr("Количество чеков возврата продаж")),
        ValueLine(QString::number(d.IBMLastReturnBuyReceiptNumber), KassioTest::tr("Количество чеков возврата покупок")),
        ValueLine(QStringLiteral("%1.%2.%3").arg(TwoDigits(d.IBMSessionDay), TwoDigits(d.IBMSessionMonth),
                                                 TwoDigits(d.IBMSessionYear)),
                  KassioTest::tr("Дата начала открытой смены")),
        ValueLine(QStringLiteral("%1:%2:%3").arg(TwoDigits(d.IBMSessionHour), TwoDigits(d.IBMSessionMin),
                                                 TwoDigits(d.IBMSessionSec)),
                  KassioTest::tr("Время начала открытой смены")),
        ValueLine(driver->AmountToStr(d.Summ1), KassioTest::tr("Наличные в кассе")),
    };
    lines << IbmStatusBytesBlock(StatusBytes(d));
    lines << QStringLiteral("%1: %2").arg(KassioTest::tr("Флаги")).arg(d.IBMFlags);
    // QT_TRANSLATE_NOOP only marks the strings for extraction. KassioTest::tr translates them at
    // run time in the same context.
    const char *const flags[] = {QT_TRANSLATE_NOOP("KassioTest", "Сериализована"),
                                 QT_TRANSLATE_NOOP("KassioTest", "Фискализирована"),
                                 QT_TRANSLATE_NOOP("KassioTest", "Активизирована"),
                                 QT_TRANSLATE_NOOP("KassioTest", "Смена открыта"),
                                 QT_TRANSLATE_NOOP("KassioTest", "24 часа кончились")};
    // Flag bits 0..4 map in order onto the five names above.
    for (int bit = 0; bit < 5; ++bit)
        lines << FlagLine(d.IBMFlags, bit, KassioTest::tr(flags[bit]));
    lines << IbmBitDecoding(StatusBytes(d));
    Memo->setPlainText(lines.join(u'\n'));
}
