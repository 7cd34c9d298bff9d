/*
 * Converts RegisterState between the forms the state store needs. The scalars go by name through
 * one list of names and member pointers, so scalars(), scalarsChangedFrom() and setScalars()
 * always agree on names and types. fromJson() reads the whole-state JSON kept by older files and
 * moves its drive and receipt sections into their shared objects. section() and setSection() route
 * the drive's section name to the drive object instead of to the sections map.
 */
#include "emulator/RegisterState.h"

#include "emulator/FiscalDrive.h"
#include "emulator/model/Receipt.h"

#include <QJsonArray>

namespace emu {
namespace {

// Parses "table.row.field": "17.1.3" gives {17, 1, 3}. Any other number of dot-separated parts
// gives {0, 0, 0}, and a part that is not a number reads as 0.
TableKey keyFrom(const QString &s)
{
    const auto parts = s.split(u'.');
    if (parts.size() != 3)
        return {};
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
}

// Each JSON key is a register number and each value the register's content as decimal text; a
// value that is not numeric text reads as 0.
template <typename Map>
void registersFromJson(const QJsonObject &o, Map &m)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        m[it.key().toInt()] = it.value().toString().toLongLong();
}

// Every scalar with its name; 'f' is called as f(name, pointer to member).
template <typename F>
void forEachScalar(F &&f)
{
    using S = RegisterState;
    // These names are the keys of the rows in the state file's scalars table. Renaming one leaves
    // the stored row unread, and the member falls back to its default.
    f("modelId", &S::modelId);
    f("serialNumber", &S::serialNumber);
    f("ecrMode", &S::ecrMode);
    f("advancedMode", &S::advancedMode);
    f("modeStatus", &S::modeStatus);
    f("previousMode", &S::previousMode);
    f("logicalNumber", &S::logicalNumber);
    f("sessionNumber", &S::sessionNumber);
    f("documentNumber", &S::documentNumber);
    f("clockOffsetMs", &S::clockOffsetMs);
    f("paperOut", &S::paperOut);
    f("drawerOpen", &S::drawerOpen);
    f("lidOpen", &S::lidOpen);
    f("pointPosition", &S::pointPosition);
    f("lastPrintResult", &S::lastPrintResult);
    f("inn", &S::inn);
}

} // namespace

// Uses find rather than operator[], so reading a register never creates an entry that save() would
// then write.
qint64 RegisterState::cashRegister(int number) const
{
    const auto it = cashRegisters.find(number);
    return it == cashRegisters.end() ? 0 : it->second;
}

qint64 RegisterState::operationRegister(int number) const
{
    const auto it = operationRegisters.find(number);
    return it == operationRegisters.end() ? 0 : it->second;
}

QJsonObject RegisterState::section(const QString &name) const
{
    // The drive's section is produced from the drive object each time; without a drive it is an
    // empty object.
    if (name == FiscalDrive::SectionName)
        return drive ? drive->toJson() : QJsonObject();
    return sections.value(name).toObject();
}

void RegisterState::setSection(const QString &name, const QJsonObject &value)
{
    // Replaces the drive with a new immutable object; the drive's name never enters the sections
    // map.
    if (name == FiscalDrive::SectionName)
        drive = std::make_shared<const FiscalDrive>(FiscalDrive::fromJson(value));
    else
        sections.insert(name, value);
}

QVariantMap RegisterState::scalars() const
{
    QVariantMap out;
    // QVariant::fromValue keeps each member's C++ type (int, bool, qint64, QString), which
    // bindVariant() in the store uses to pick the SQLite column type.
    forEachScalar([&](const char *name, auto member) { out.insert(QLatin1String(name), QVariant::fromValue(this->*member)); });
    return out;
}

QVariantMap RegisterState::scalarsChangedFrom(const RegisterState &before) const
{
    QVariantMap out;
    forEachScalar([&](const char *name, auto member) {
        // Only members whose values differ from 'before' are returned, under the same names
        // scalars() uses.
        if (before.*member != this->*member)
            out.insert(QLatin1String(name), QVariant::fromValue(this->*member));
    });
    return out;
}

void RegisterState::setScalars(const QVariantMap &values)
{
    forEachScalar([&](const char *name, auto member) {
        const auto it = values.constFind(QLatin1String(name));
        if (it != values.constEnd())
            this->*member = it->template value<std::decay_t<decltype(this->*member)>>();
    });
}

RegisterState RegisterState::fromJson(const QJsonObject &o)
{
    RegisterState s;
    s.modelId = o.value(u"modelId").toInt();
    s.serialNumber = o.value(u"serialNumber").toString();
    // These defaults match the member defaults in the header (ecrMode 4, logicalNumber 1,
    // pointPosition true), so a key missing from old JSON gives the same state as a new register.
    s.ecrMode = o.value(u"ecrMode").toInt(4);
    s.advancedMode = o.value(u"advancedMode").toInt();
    s.modeStatus = o.value(u"modeStatus").toInt();
    s.previousMode = o.value(u"previousMode").toInt();
    s.logicalNumber = o.value(u"logicalNumber").toInt(1);
    s.sessionNumber = o.value(u"sessionNumber").toInt();
    s.documentNumber = o.value(u"documentNumber").toInt();
    // Read as text; a JSON number here reads as an empty string and so as 0.
    s.clockOffsetMs = o.value(u"clockOffsetMs").toString().toLongLong();
    s.paperOut = o.value(u"paperOut").toBool();
    s.drawerOpen = o.value(u"drawerOpen").toBool();
    s.lidOpen = o.value(u"lidOpen").toBool();
    s.pointPosition = o.value(u"pointPosition").toBool(true);
    s.lastPrintResult = o.value(u"lastPrintResult").toInt();
    s.inn = o.value(u"inn").toString();
    const QJsonObject tables = o.value(u"tables").toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const QString v = it.value().toString();
        // Numbers were stored as "#123" so a text field holding digits stays text.
        s.tableValues[keyFrom(it.key())] = v.startsWith(u'#') ? QVariant(v.mid(1).toLongLong()) : QVariant(v);
    }
    registersFromJson(o.value(u"cashRegisters").toObject(), s.cashRegisters);
    registersFromJson(o.value(u"operationRegisters").toObject(), s.operationRegisters);
    for (const auto &f : o.value(u"faults").toArray()) {
        const QJsonObject fo = f.toObject();
        s.faults.push_back({fo.value(u"method").toString(), fo.value(u"code").toInt(), fo.value(u"remaining").toInt()});
    }
    s.sections = o.value(u"sections").toObject();
    // The drive's documents were kept in its section then: they reach the
    // document table when the drive is next stored.
    if (const QJsonValue fn = s.sections.take(FiscalDrive::SectionName); fn.isObject())
        s.drive = std::make_shared<const FiscalDrive>(FiscalDrive::fromJson(fn.toObject()));
    if (const QJsonValue r = s.sections.take(QStringLiteral("receipt")); r.isObject()) {
        const model::OpenReceipt receipt = model::OpenReceipt::fromJson(r.toObject());
        // A receipt that is not open is dropped, which is the same as having no receipt.
        if (receipt.isOpen())
            s.receipt = std::make_shared<const model::OpenReceipt>(receipt);
    }
    return s;
}

} // namespace emu
