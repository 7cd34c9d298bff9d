#pragma once
// The emulated register's small state: scalars, device table values,
// registers, faults and named sections. Each command works on a copy and the
// state file gets the rows that changed. The fiscal drive's documents are not
// held here: they stay in the state file and are read one at a time.

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace emu {

class StateStore;
class FiscalDrive;
namespace model {
class OpenReceipt;
}

// The next 'remaining' calls of a method (or of any method, "*") answer 'code'.
struct Fault {
    QString method;
    int code = 0;
    int remaining = 0;
    bool operator==(const Fault &) const = default;
};

struct TableKey {
    int table = 0, row = 0, field = 0;
    auto operator<=>(const TableKey &) const = default;
};

struct RegisterState {
    int modelId = 0;
    QString serialNumber;          // factory number
    int ecrMode = 4;               // closed shift
    int advancedMode = 0;
    int modeStatus = 0;
    int previousMode = 0;
    int logicalNumber = 1;
    // Counters of a register without a fiscal drive; one with a drive
    // answers the drive's (see shiftCounters()).
    int sessionNumber = 0;         // last closed shift
    int documentNumber = 0;        // last document
    qint64 clockOffsetMs = 0;      // register clock minus host clock
    bool paperOut = false;
    bool drawerOpen = false;
    bool lidOpen = false;
    bool pointPosition = true;
    int lastPrintResult = 0;
    QString inn;                   // a register without a drive
    std::map<TableKey, QVariant> tableValues; // values that differ from the factory's
    std::map<int, qint64> cashRegisters;      // Currency
    std::map<int, qint64> operationRegisters;
    std::vector<Fault> faults;
    // State of later subsystems (fiscal drive, exchange ...) kept by their
    // own code under their own names; a command writes only the sections it
    // changed.
    QJsonObject sections;
    // The fiscal drive as last stored (FiscalDrive::load and store), its
    // documents aside; none for a register without one. The state file
    // keeps it as its compact record in the section "fn", under which
    // section() and setSection() show it as JSON too.
    std::shared_ptr<const FiscalDrive> drive;
    // The open receipt; none when no receipt is open. The state file keeps
    // it as its compact record. Never changed once made: a call that
    // changes the receipt puts a new one here, so copies of the state may
    // share it and telling whether it changed costs nothing. So does the
    // drive.
    std::shared_ptr<const model::OpenReceipt> receipt;

    // Where the drive's documents are kept; not part of the state itself.
    std::shared_ptr<StateStore> archive;

    // Cash and operation registers: 0 for one never written.
    qint64 cashRegister(int number) const;
    void addToCashRegister(int number, qint64 delta) { cashRegisters[number] += delta; }
    qint64 operationRegister(int number) const;
    void addToOperationRegister(int number, qint64 delta) { operationRegisters[number] += delta; }

    // A named section; an empty object when it was never set.
    QJsonObject section(const QString &name) const;
    void setSection(const QString &name, const QJsonObject &value);

    // The scalars by name, as the state file keeps them (one row each).
    QVariantMap scalars() const;
    // Those that differ from 'before'.
    QVariantMap scalarsChangedFrom(const RegisterState &before) const;
    void setScalars(const QVariantMap &values);

    // The whole state as one JSON object, the format older versions kept in
    // the state file.
    static RegisterState fromJson(const QJsonObject &o);
};

} // namespace emu
