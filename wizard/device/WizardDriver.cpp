/*
 * Wraps the one shared TKassio instance used by the wizard. Table reads and writes first select
 * the table, row and field on the driver, resolving logical tables 18, 19 and 24 through a model
 * parameter. They then run the call and turn any non-zero code into EWizardError through
 * CheckResult. CallWhileBusy retries calls the register answers as busy. The two device kinds,
 * told apart by model parameter 28, keep the FFD in different tables.
 */
#include "wizard/device/WizardDriver.h"

#include "common/Tlv.h"
#include "wizard/shell/WizardErrors.h"

#include <QElapsedTimer>
#include <QThread>

#include <memory>

namespace {

constexpr int NoSuchTable = 93;

std::unique_ptr<TKassio> &instance()
{
    // A function-local static: the pointer starts empty and the driver lives until
    // FreeWizardDriver or program end.
    static std::unique_ptr<TKassio> driver;
    return driver;
}

bool isBusy(int code)
{
    return code == 80 || code == 75;
}

void selectField(int table, int row, int field)
{
    TKassio &d = WizardDriver();
    // Resolving 18, 19 or 24 itself reads a model parameter from the register.
    d.TableNumber = ResolveTableNumber(table);
    d.RowNumber = row;
    d.FieldNumber = field;
}

// ReadTable of a field; false for code 93 when tolerant, other errors raise.
bool readField(int table, int row, int field, bool tolerant)
{
    selectField(table, row, field);
    const int code = WizardDriver().ReadTable();
    if (tolerant && code == NoSuchTable)
        return false;
    CheckResult(code);
    return true;
}

} // namespace

void CreateWizardDriver()
{
    if (instance())
        return;
    instance() = std::make_unique<TKassio>();
    instance()->OFDExchangeSuspended = true;
}

void FreeWizardDriver()
{
    instance().reset();
}

bool WizardDriverExists()
{
    return instance() != nullptr;
}

TKassio &WizardDriver()
{
    // Makes the instance on first use, so the reference returned always points to a driver.
    CreateWizardDriver();
    return *instance();
}

void CheckResult(int code)
{
    if (code == 0)
        return;
    throw EWizardError(QStringLiteral("Ошибка %1, %2").arg(code).arg(WizardDriver().ResultCodeDescription));
}

TDisconnectOnExit::~TDisconnectOnExit()
{
    // Existence is checked first, so that a disconnect at scope end does not create a driver.
    if (WizardDriverExists())
        WizardDriver().Disconnect();
}

int ResolveTableNumber(int table)
{
    int param = 0;
    switch (table) {
    case 18: param = 72; break;
    case 19: param = 73; break;
    case 24: param = 75; break;
    default: return table;
    }
    TKassio &d = WizardDriver();
    d.ModelParamNumber = param;
    CheckResult(d.ReadModelParamValue());
    // For table 19, for example, the value of model parameter 73 becomes the table number used;
    // other tables pass through unchanged.
    return d.ModelParamValue.toInt();
}

QString TableReadStr(int table, int row, int field)
{
    readField(table, row, field, false);
    return WizardDriver().ValueOfFieldString;
}

int TableReadInt(int table, int row, int field)
{
    readField(table, row, field, false);
    return WizardDriver().ValueOfFieldInteger;
}

QString TableReadStrDef(int table, int row, int field)
{
    return readField(table, row, field, true) ? WizardDriver().ValueOfFieldString : QString();
}

int TableReadIntDef(int table, int row, int field)
{
    return readField(table, row, field, true) ? WizardDriver().ValueOfFieldInteger : 0;
}

void TableWriteStr(int table, int row, int field, const QString &text)
{
    selectField(table, row, field);
    TKassio &d = WizardDriver();
    d.ValueOfFieldString = text;
    CheckResult(d.WriteTable());
}

int TableFieldSize(int table, int row, int field)
{
    selectField(table, row, field);
    TKassio &d = WizardDriver();
    CheckResult(d.GetFieldStruct());
    return d.FieldSize;
}

void TableWriteInt(int table, int row, int field, int value)
{
    selectField(table, row, field);
    TKassio &d = WizardDriver();
    CheckResult(d.GetFieldStruct());
    // A non-zero field type means a text field, so a value of 5 is then sent as the text "5".
    if (d.FieldType)
        d.ValueOfFieldString = QString::number(value);
    else
        d.ValueOfFieldInteger = value;
    CheckResult(d.WriteTable());
}

void TableWriteIntRow1(int table, int field, int value)
{
    // Unlike TableWriteInt, the field type is not asked; the value always goes as an integer into
    // row 1.
    selectField(table, 1, field);
    TKassio &d = WizardDriver();
    d.ValueOfFieldInteger = value;
    CheckResult(d.WriteTable());
}

bool ModelParam28NotTrue()
{
    TKassio &d = WizardDriver();
    d.ModelParamNumber = 28;
    // A failed read must not leave the previous parameter's value to decide.
    d.ModelParamValue = QVariant();
    d.ReadModelParamValue();
    const QVariant &v = d.ModelParamValue;
    // True unless the read gave a bool true; the empty variant left by a failed read counts as not
    // true.
    return !(v.typeId() == QMetaType::Bool && v.toBool());
}

bool UsesTable10()
{
    CheckResult(WizardDriver().GetDeviceMetrics());
    return ModelParam28NotTrue();
}

bool IsModel19()
{
    CheckResult(WizardDriver().GetDeviceMetrics());
    return WizardDriver().UModel == 19;
}

int ReadDeviceFFD()
{
    // The FFD is read from table 10 field 4 on table-10 devices, and from table 17 field 17
    // otherwise.
    return UsesTable10() ? TableReadInt(10, 1, 4) : TableReadInt(17, 1, 17);
}

void WriteDeviceFFD(int value)
{
    if (UsesTable10()) {
        // This kind stores "FFD 1.0 new" as 0.
        TableWriteInt(10, 1, 29, value == 1 ? 0 : value);
        return;
    }
    TableWriteInt(17, 1, 17, value);
    if (value > 0)
        TableWriteInt(17, 1, 3, 2);
}

void SendTagString(int tag, const QString &text)
{
    TKassio &d = WizardDriver();
    d.TagNumber = tag;
    d.TagValueStr = text;
    d.TagType = kassio::tlv::typecode::Text;
    CallWhileBusy(&TKassio::FNSendTag);
}

void SendTagByte(int tag, int value)
{
    TKassio &d = WizardDriver();
    d.TagNumber = tag;
    d.TagValueInt = value;
    d.TagType = kassio::tlv::typecode::Byte;
    CallWhileBusy(&TKassio::FNSendTag);
}

void CallWhileBusy(TKassioMethod method)
{
    TKassio &d = WizardDriver();
    QElapsedTimer clock;
    clock.start();
    int code = (d.*method)();
    // Another pause is taken only if it ends within the limit. With 50 ms pauses and a 3000 ms
    // limit, a call that keeps answering busy is repeated about 60 times, and one first seen busy
    // at 2960 ms is not repeated.
    while (isBusy(code) && clock.elapsed() + BusyPauseMs <= BusyWaitLimitMs) {
        QThread::msleep(BusyPauseMs);
        code = (d.*method)();
    }
    // The last code decides, so a register still busy at the limit raises an error with code 80 or
    // 75.
    CheckResult(code);
}
