// Device tables: structure, reading, writing and factory values.
#include "emulator/EmulatedRegister.h"

namespace emu {
namespace {

// Points into the model's table definitions. The pointers are filled by resolve and can be used
// only after it returns Ok.
struct FieldRef {
    const TableDef *table = nullptr;
    const FieldDef *field = nullptr;
};

// Resolves TableNumber/RowNumber/FieldNumber; 93 when any is out of range.
int resolve(Context &c, FieldRef &ref, bool needRow)
{
    // ref.table stays set even when a later check fails.
    ref.table = c.table(c.call.i(P::TableNumber));
    if (!ref.table)
        return code::NoSuchTable;
    const int field = c.call.i(P::FieldNumber);
    // Field numbers count from 1. A table of 3 fields accepts 1 to 3 and maps them to entries 0 to
    // 2. When needRow is false the row is not checked, so the structure queries need no row.
    if (field < 1 || field > static_cast<int>(ref.table->fields.size()))
        return code::NoSuchTable;
    const int row = c.call.i(P::RowNumber);
    if (needRow && (row < 1 || row > ref.table->rows))
        return code::NoSuchTable;
    ref.field = &ref.table->fields[static_cast<std::size_t>(field - 1)];
    return code::Ok;
}

void setFieldStruct(Context &c, const FieldDef &f)
{
    c.call.set(P::FieldName, f.name);
    c.call.set(P::FieldType, f.isText);
    c.call.set(P::FieldSize, f.size);
    // The bounds pass through quint32 and keep only their low 32 bits. A max of 4294967295 reports
    // as -1, and a min of -5 comes back as -5.
    c.call.set(P::MINValueOfField, static_cast<int>(static_cast<quint32>(f.min)));
    c.call.set(P::MAXValueOfField, static_cast<int>(static_cast<quint32>(f.max)));
}

int getTableStruct(Context &c)
{
    const TableDef *t = c.table(c.call.i(P::TableNumber));
    if (!t)
        return code::NoSuchTable;
    c.call.set(P::TableName, t->name);
    // Writes the row and field counts into the same parameters that the call used as its inputs.
    c.call.set(P::RowNumber, t->rows);
    c.call.set(P::FieldNumber, static_cast<int>(t->fields.size()));
    return code::Ok;
}

int getFieldStruct(Context &c)
{
    FieldRef ref;
    if (const int rc = resolve(c, ref, false))
        return rc;
    setFieldStruct(c, *ref.field);
    return code::Ok;
}

int readTable(Context &c)
{
    FieldRef ref;
    if (const int rc = resolve(c, ref, true))
        return rc;
    setFieldStruct(c, *ref.field);
    const QVariant v = c.tableValue(c.call.i(P::TableNumber), c.call.i(P::RowNumber), c.call.i(P::FieldNumber));
    if (ref.field->isText) {
        c.call.set(P::ValueOfFieldString, v.toString());
        c.call.set(P::ValueOfFieldInteger, 0);
    } else {
        // The integer output is cut to 32 bits the same way as the bounds. The string output
        // carries the full 64-bit value.
        c.call.set(P::ValueOfFieldInteger, static_cast<int>(static_cast<quint32>(v.toLongLong())));
        c.call.set(P::ValueOfFieldString, QString::number(v.toLongLong()));
    }
    return code::Ok;
}

int writeTable(Context &c)
{
    FieldRef ref;
    if (const int rc = resolve(c, ref, true))
        return rc;
    const int t = c.call.i(P::TableNumber), row = c.call.i(P::RowNumber), field = c.call.i(P::FieldNumber);
    // The service password is checked only for service fields of the service table. Other tables
    // and fields take any password.
    if (ref.table->name == serviceTableName() && isServiceField(field) && c.call.i(P::Password) != code::ServicePassword)
        return code::BadPassword; // the service settings take the service password only
    const FieldDef &f = *ref.field;
    if (f.isText) {
        const QString text = c.call.s(P::ValueOfFieldString);
        if (text.size() > f.size)
            return code::BadParameter;
        c.setTableValue(t, row, field, text);
    } else {
        // A number written as text (the table page does that) or as an integer.
        qint64 value = static_cast<quint32>(c.call.i(P::ValueOfFieldInteger));
        // The integer is first read as unsigned, so -1 sent for a field with min 0 becomes
        // 4294967295 and fails the range check. Only a field that allows negatives takes it
        // signed.
        if (f.min < 0)
            value = c.call.i(P::ValueOfFieldInteger);
        // A string set in this call, with no integer set, takes precedence over the integer.
        if (c.call.fresh(P::ValueOfFieldString) && !c.call.fresh(P::ValueOfFieldInteger)) {
            bool ok = false;
            value = c.call.s(P::ValueOfFieldString).trimmed().toLongLong(&ok);
            if (!ok)
                return code::BadParameter;
        }
        if (value < f.min || value > f.max)
            return code::BadParameter;
        c.setTableValue(t, row, field, value);
    }
    // Answers through readTable, so the outputs show the value as stored.
    return readTable(c);
}

int initTable(Context &c)
{
    // Removes every stored value of every table. Unlike the clearings in the settings handlers, it
    // does not check the mode.
    c.state.tableValues.clear();
    c.changed();
    return code::Ok;
}

} // namespace

void addTableHandlers(HandlerTable &t)
{
    t.add(MethodId::GetTableStruct, getTableStruct);
    t.add(MethodId::GetFieldStruct, getFieldStruct);
    t.add(MethodId::ReadTable, readTable);
    t.add(MethodId::WriteTable, writeTable);
    t.add(MethodId::InitTable, initTable);
}

} // namespace emu
