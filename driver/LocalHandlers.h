#pragma once
// Methods the component answers itself, without a register: one handler a
// method in a table, as the emulator keeps its commands. The dialogs provide
// their own handlers' entry points below; the component knows no dialog class.

#include "driver/KassioMembers.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class TKassio;

namespace kassio {

struct LocalServices;

// One call the component answers itself.
struct LocalCall {
    TKassio &driver;
    MethodId method;
    std::function<int()> exchange;  // sends this very call to the register now
    std::function<int()> openLink;  // opens the connection the settings name now
    std::function<void()> closeLink;
    std::function<int(QString *description)> lockPort; // the open link's port, against other processes
    QString description;            // the result's text; empty: the standard one
    bool passOn = false;            // the register gets the call too, afterwards
    LocalServices *services = nullptr; // the instance's own services
};

using LocalHandler = std::function<int(LocalCall &)>;

class LocalHandlerTable
{
public:
    void add(MethodId id, LocalHandler h) { m_handlers[static_cast<std::size_t>(id)] = std::move(h); }
    const LocalHandler *find(MethodId id) const
    {
        const auto &h = m_handlers[static_cast<std::size_t>(id)];
        return h ? &h : nullptr;
    }

private:
    std::array<LocalHandler, MethodCount> m_handlers;
};

// ShowProperties: defined with the properties dialog; description gets the
// text of a failure.
int showPropertiesDialog(TKassio &driver, QString *description);
// ShowTablesDlg: defined with the tables dialog; description gets the text
// of a failure.
int showTablesDialog(TKassio &driver, QString *description);

// LoadImage: reads FileName and loads it into the register's graphics
// memory from LineNumber on; FirstLineNumber and LastLineNumber tell where
// it went (also after a failure). Defined with the picture loading.
int loadImageFile(TKassio &driver, QString *description);

// ExportTables and ImportTables (TableTransfer.cpp): every table to and from
// FileName in the table file's format (TableFile.h). An import checks every
// line before it writes anything, writes only the values that differ, and
// takes its writes back when the register refuses one.
int exportTables(TKassio &driver, QString *description);
int importTables(TKassio &driver, QString *description);
// LoadFont: FileName's bytes into BlockData, for the register.
int readFontFile(TKassio &driver, QString *description);
// FindDevice (DeviceSearch.cpp): ComNumber and BaudRate of a register that
// answers on a serial port.
int findDevice(LocalCall &call);
// AddLD ... GetActiveLD: the logical devices (driver/LogicalDevices.cpp).
void addLogicalDeviceHandlers(LocalHandlerTable &t);
// FNBeginReadArchive, FNReadArchiveItem, FNSaveArchive: the register checks
// each step, the component keeps the documents read and writes the file
// (driver/FnArchive.cpp).
void addArchiveHandlers(LocalHandlerTable &t);

} // namespace kassio
