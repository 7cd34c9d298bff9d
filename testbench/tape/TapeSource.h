#pragma once
// Where the tape window finds the connected register's paper tape: the state
// file of an emulated register. The window asks on every look, so a changed
// connection takes effect without reopening it.

#include <QString>

class TKassio;

class TTapeSource
{
public:
    virtual ~TTapeSource() = default;
    // The state file of the register the connection leads to; "" when it
    // leads to something whose tape this program cannot see.
    virtual QString StateFile() const = 0;
};

// The tape of a connection's register: the built-in emulator on its COM
// port, or a kassio-emulator on this computer reached over TCP, which serves
// the built-in emulator's state file unless told otherwise.
QString StateFileOfConnection(const TKassio &driver);

// The test bench driver's connection.
class TDriverTapeSource : public TTapeSource
{
public:
    QString StateFile() const override;
};
