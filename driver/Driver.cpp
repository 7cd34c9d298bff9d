/*
 * Holds the one process-wide TDriver, which is created on first use through an optional factory
 * and destroyed by FreeDriver. The TDriver helpers set the component's properties, call one method
 * and pass the code to Check. Check turns any non-zero code into EAbort, so callers chain steps
 * without testing each code. The rest covers table and model parameter reads, fiscal tags, amount
 * text, raw commands and font printing with line wrap and retries while the register is busy.
 */
#include "driver/Driver.h"

#include "common/Tlv.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>

namespace {

constexpr int kTagTypeByte = kassio::tlv::typecode::Byte;
constexpr int kTagTypeTime = kassio::tlv::typecode::UnixTime;
constexpr int kTagTypeString = kassio::tlv::typecode::Text;

constexpr int kBusyAttempts = 5;
constexpr unsigned long kBusyPauseMs = 50;

bool isBusy(int resultCode)
{
    // PrintPiece retries on these two codes only.
    return resultCode == 80 || resultCode == 75;
}

// A function-local static, so it exists before first use; it owns the driver until FreeDriver or
// program exit.
std::unique_ptr<TDriver> &instance()
{
    static std::unique_ptr<TDriver> driver;
    return driver;
}

TDriverFactory &factory()
{
    static TDriverFactory make;
    return make;
}

QString creationError()
{
    return QCoreApplication::translate("KassioTest", "Ошибка создания объекта драйвера: ");
}

} // namespace

const char *EAbort::what() const noexcept
{
    return "Operation aborted";
}

// Only the first call, or the first after FreeDriver, creates the driver; a factory set later
// takes effect only then. A throwing factory's message is wrapped in EKassioError, and a null
// result raises it too.
TDriver *Driver()
{
    auto &driver = instance();
    if (!driver) {
        try {
            driver = factory() ? factory()() : std::make_unique<TDriver>();
        } catch (const std::exception &e) {
            throw EKassioError(creationError() + QString::fromUtf8(e.what()));
        }
        if (!driver)
            throw EKassioError(creationError());
    }
    return driver.get();
}

void FreeDriver()
{
    instance().reset();
}

bool DriverExists()
{
    return instance() != nullptr;
}

// Negative and positive codes alike throw EAbort, with a fixed message and no code.
void Check(int ResultCode)
{
    if (ResultCode != 0)
        throw EAbort();
}

void SetDriverFactory(TDriverFactory make)
{
    factory() = std::move(make);
}

// Table numbers 18 and 19 go through CorrectTableNumber, which itself reads model parameters and
// may throw before ReadTable runs.
int TDriver::ReadTableInt(int Table, int Row, int Field)
{
    RowNumber = Row;
    TableNumber = CorrectTableNumber(Table);
    FieldNumber = Field;
    Check(ReadTable());
    return ValueOfFieldInteger;
}

QString TDriver::ReadTableStr(int Table, int Row, int Field)
{
    RowNumber = Row;
    TableNumber = CorrectTableNumber(Table);
    FieldNumber = Field;
    Check(ReadTable());
    return ValueOfFieldString;
}

// Unlike ReadTableInt, the table number is used uncorrected and any failing code returns Default
// instead of throwing.
int TDriver::ReadTableDef(int Table, int Row, int Field, int Default)
{
    RowNumber = Row;
    TableNumber = Table;
    FieldNumber = Field;
    return ReadTable() == 0 ? ValueOfFieldInteger : Default;
}

// The table number is used uncorrected here too.
void TDriver::WriteTableInt(int Table, int Row, int Field, int Value)
{
    TableNumber = Table;
    RowNumber = Row;
    FieldNumber = Field;
    ValueOfFieldInteger = Value;
    Check(WriteTable());
}

// Tables 18 and 19 become the integer values of model parameters 72 and 73; every other number
// passes through.
int TDriver::CorrectTableNumber(int Number)
{
    switch (Number) {
    case 18: return ReadIntParam(72);
    case 19: return ReadIntParam(73);
    default: return Number;
    }
}

int TDriver::ReadIntParam(int ParamID)
{
    ModelParamNumber = ParamID;
    Check(ReadModelParamValue());
    const QString text = ModelParamValue.toString();
    bool ok = false;
    // Blanks around the value are allowed: " 21 " gives 21, while "abc" throws with the text
    // quoted.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EKassioError(QCoreApplication::translate("KassioTest", "\"%1\" не является целым числом")
                               .arg(text));
    return value;
}

bool TDriver::ReadBoolParam(int ParamID)
{
    ModelParamNumber = ParamID;
    Check(ReadModelParamValue());
    // True only when the value compares equal to QVariant(true).
    return ModelParamValue == QVariant(true);
}

bool TDriver::IsModelType2()
{
    static constexpr std::array<int, 20> models = {16, 19, 20, 21, 27, 28, 29, 30, 32, 33,
                                                   34, 35, 36, 38, 39, 40, 41, 42, 45, 46};
    const int id = GetModelID();
    return std::find(models.begin(), models.end(), id) != models.end();
}

// Sets the properties only; the Add and Send helpers call the register afterwards.
void TDriver::SetStrTag(int Tag, const QString &Value)
{
    TagNumber = Tag;
    TagType = kTagTypeString;
    TagValueStr = Value;
}

void TDriver::SetTimeTag(int Tag, const QDateTime &Value)
{
    TagNumber = Tag;
    TagType = kTagTypeTime;
    TagValueDateTime = Value;
}

void TDriver::BeginSTLVTag(int Tag)
{
    TagNumber = Tag;
    Check(FNBeginSTLVTag());
}

void TDriver::AddTagByte(int Tag, int Value)
{
    TagNumber = Tag;
    TagType = kTagTypeByte;
    TagValueInt = Value;
    Check(FNAddTag());
}

void TDriver::AddTagStr(int Tag, const QString &Value)
{
    SetStrTag(Tag, Value);
    Check(FNAddTag());
}

void TDriver::AddTagUnixTime(int Tag, const QDateTime &Value)
{
    SetTimeTag(Tag, Value);
    Check(FNAddTag());
}

void TDriver::SendSTLVTag(int Tag)
{
    TagNumber = Tag;
    Check(FNSendSTLVTag());
}

void TDriver::SendSTLVTagOperation(int Tag)
{
    TagNumber = Tag;
    Check(FNSendSTLVTagOperation());
}

void TDriver::SendTagStr(int Tag, const QString &Value)
{
    SetStrTag(Tag, Value);
    Check(FNSendTag());
}

void TDriver::SendTagStrOperation(int Tag, const QString &Value)
{
    SetStrTag(Tag, Value);
    Check(FNSendTagOperation());
}

void TDriver::SendTagUnixTime(int Tag, const QDateTime &Value)
{
    SetTimeTag(Tag, Value);
    Check(FNSendTag());
}

void TDriver::SendTagUnixTimeOperation(int Tag, const QDateTime &Value)
{
    SetTimeTag(Tag, Value);
    Check(FNSendTagOperation());
}

// Value is in ten-thousandths. Without PointPosition it is truncated toward zero: 123456 gives
// "12", -123456 gives "-12". With it, 123456 gives (123456+50)/100 = 1235, shown as "12" + decimal
// point + "35".
QString TDriver::AmountToStr(qint64 Value)
{
    if (!PointPosition)
        return QString::number(Value / 10000); // fraction dropped
    // Hundredths rounded half away from zero, in exact integer arithmetic.
    const bool negative = Value < 0;
    // Subtracting in unsigned arithmetic gives the magnitude even for the lowest qint64, where
    // signed negation would overflow.
    const quint64 magnitude = negative ? 0 - quint64(Value) : quint64(Value);
    const quint64 hundredths = (magnitude + 50) / 100;
    const QLocale locale;
    // A negative amount that rounds to zero hundredths, such as -49, prints without a sign.
    return (negative && hundredths != 0 ? locale.negativeSign() : QString())
           + QString::number(hundredths / 100) + locale.decimalPoint()
           + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

int TDriver::SendCommand(const QByteArray &Bytes)
{
    // The bytes go out as hex text in TransferBytes, and the overload below reads the answer back
    // from the same property.
    BinaryConversion = 1;
    TransferBytes = BytesToHex(Bytes);
    return ExchangeBytes();
}

int TDriver::SendCommand(const QByteArray &Bytes, QByteArray &Response)
{
    const int result = SendCommand(Bytes);
    Response = HexToBytes(TransferBytes);
    return result;
}

int TDriver::GetPrintStringWidth(int Font)
{
    // The guard restores Password when the function returns or when Check throws.
    struct PasswordGuard {
        TDriver &driver;
        int saved;
        ~PasswordGuard() { driver.Password = saved; }
    } guard{*this, Password};

    Password = SysAdminPassword;
    FontType = Font;
    Check(GetFontMetrics());
    // A zero character width would divide by zero; 40 is returned instead. Otherwise, for example,
    // 576 / 12 gives 48 characters.
    if (CharWidth == 0)
        return 40;
    return PrintWidth / CharWidth;
}

void TDriver::PrintText(const QString &Text, int Font)
{
    // Font 0 is printed by the register's own wrapping command, in one call.
    if (Font == 0) {
        StringForPrinting = Text;
        Check(PrintStringWithWrap());
        return;
    }

    // A width below one character could never shorten a line: such a line is
    // sent whole and the register decides.
    const int width = GetPrintStringWidth(Font);
    // The regex tries "\r\n" first, so a Windows break counts once: "a\r\nb\n" splits into "a",
    // "b" and "", and the empty last part is dropped.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = Text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a trailing break ends the last line, it adds none
    for (const QString &line : std::as_const(lines)) {
        if (line.isEmpty() || width < 1) {
            PrintPiece(line, Font);
            continue;
        }
        // Lines are cut into pieces of width characters: at width 48 a 100-character line gives
        // 48, 48 and 4.
        for (qsizetype pos = 0; pos < line.size(); pos += width)
            PrintPiece(line.mid(pos, width), Font);
    }
}

void TDriver::PrintPiece(const QString &Piece, int Font)
{
    StringForPrinting = Piece;
    int result = 0;
    int attempts = 0;
    // FontType is set before each attempt. Up to five attempts are made, with a 50 ms pause after
    // every busy result, including the last; Check then throws on whatever code remains.
    do {
        FontType = Font;
        result = PrintStringWithFont();
        ++attempts;
        if (isBusy(result))
            QThread::msleep(kBusyPauseMs);
    } while (isBusy(result) && attempts < kBusyAttempts);
    Check(result);
}
