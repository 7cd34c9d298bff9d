#pragma once
// The search for a register on serial ports. One search tries one port at
// the register's baud rates one after another, on a worker thread with a
// driver instance of its own, until the register answers; several run side
// by side, one a port. The wizard's device page drives them and polls their
// state; the component's FindDevice runs them over the port map.

#include "driver/Kassio.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// Bits per second and the component's BaudRate codes, both ways. An unknown
// rate gives code 6, an unknown code 115200.
class TKassioBaudrate
{
public:
    static int BaudrateToCode(int ABaudrate);
    static int CodeToBaudrate(int ACode);
};

struct TSearchParamsRec
{
    int PortNumber = 0; // COM number
    int Baudrate = 0;   // after a successful search: the rate the register answered at
    int Timeout = 0;    // ms
};

struct TSearchState
{
    bool Finished = false;
    bool Succeded = false;
    QString Text; // progress or result line for the user
    int DeviceID = 0; // model code of the register found
    bool Added = false; // the page has listed this result
};

class ISearchDevice
{
public:
    virtual ~ISearchDevice() = default;
    // Starts the search on a worker thread; a search may be started again.
    virtual void Search() = 0;
    // Asks the search to stop and returns at once.
    virtual void Stop() = 0;
    // Marks the result as listed by the page.
    virtual void Added() = 0;
    virtual QString GetName() const = 0;
    virtual QString GetSerial() const = 0;
    // A consistent copy, safe to take while the worker runs.
    virtual TSearchState GetState() const = 0;
    virtual TSearchParamsRec GetParams() const = 0;
    virtual void SetParams(const TSearchParamsRec &Value) = 0;
    virtual std::vector<int> GetBaudrates() const = 0;
};

using TSearchDevices = std::vector<std::shared_ptr<ISearchDevice>>;

// The component with one addition: a non-zero code raises "<code>, <description>".
class TKassioDevice : public TKassio
{
public:
    void Check(int ResultCode) const;
};

class TKassioSearchDevice : public ISearchDevice
{
public:
    TKassioSearchDevice();
    ~TKassioSearchDevice() override; // stops and waits for the worker

    void Search() override;
    void Stop() override;
    void Added() override;
    QString GetName() const override;
    QString GetSerial() const override;
    TSearchState GetState() const override;
    TSearchParamsRec GetParams() const override;
    void SetParams(const TSearchParamsRec &Value) override;
    std::vector<int> GetBaudrates() const override { return FBaudrates; }

private:
    void SearchProc();
    // One attempt at one rate; false when the register did not answer.
    void TryBaudrate(int baudrate);
    void SetText(const QString &text);
    void WaitForWorker();

    const std::vector<int> FBaudrates;
    TKassioDevice FDevice; // used by the worker only while it runs
    std::unique_ptr<QThread> FThread;
    std::atomic<bool> FCancel = false;

    // The state the page reads while the worker writes it.
    mutable QMutex FLock;
    TSearchParamsRec FParams;
    TSearchState FState;
    QString FName;
    QString FSerial;
};

namespace kassio {

// A register found by FindDevice: its port and rate.
struct FoundDevice {
    int comNumber = 0;
    int baudrate = 0;
};

// Searches the ports given, all at once, each at every rate; the register
// on the first of them (in the order given) that answered. 'cancel' stops
// every search at its next attempt.
std::optional<FoundDevice> searchPorts(const std::vector<int> &comNumbers, const std::atomic<bool> *cancel = nullptr);

} // namespace kassio
