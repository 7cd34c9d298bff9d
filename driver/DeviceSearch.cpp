#include "driver/DeviceSearch.h"

#include "driver/LocalHandlers.h"
#include "driver/PortMap.h"
#include "driver/ResultCodes.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

constexpr std::array<int, 10> Rates{2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
constexpr int DefaultCode = 6;

// The search was asked to stop: every remaining rate would end the same way.
class ESearchCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "search cancelled"; }
};

// An attempt that failed: the register did not answer at that rate.
class ESearchFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QString codeText(int code, const QString &description)
{
    return QStringLiteral("%1, %2").arg(code).arg(description);
}

} // namespace

int TKassioBaudrate::BaudrateToCode(int ABaudrate)
{
    for (std::size_t code = 0; code < Rates.size(); ++code)
        if (Rates[code] == ABaudrate)
            return static_cast<int>(code);
    return DefaultCode;
}

int TKassioBaudrate::CodeToBaudrate(int ACode)
{
    if (ACode < 0 || ACode >= static_cast<int>(Rates.size()))
        return Rates[DefaultCode];
    return Rates[static_cast<std::size_t>(ACode)];
}

void TKassioDevice::Check(int ResultCode) const
{
    if (ResultCode != 0)
        throw ESearchFailure(codeText(ResultCode, ResultCodeDescription).toStdString());
}

TKassioSearchDevice::TKassioSearchDevice()
    // Fastest first after the usual factory rate; 9600 comes eighth.
    : FBaudrates{115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400, 2400}
{
    FDevice.OFDExchangeSuspended = true;
    FParams.Timeout = 600;
}

TKassioSearchDevice::~TKassioSearchDevice()
{
    Stop();
    WaitForWorker();
    FDevice.Disconnect();
}

void TKassioSearchDevice::WaitForWorker()
{
    if (FThread)
        FThread->wait();
}

void TKassioSearchDevice::SetParams(const TSearchParamsRec &Value)
{
    WaitForWorker(); // the worker owns the driver instance while it runs
    {
        QMutexLocker lock(&FLock);
        FParams = Value;
    }
    FDevice.Disconnect();
    FDevice.PortNumber = Value.PortNumber;
    FDevice.Timeout = Value.Timeout;
    FDevice.ConnectionType = 0;
    FDevice.ProtocolType = 0;
}

TSearchParamsRec TKassioSearchDevice::GetParams() const
{
    QMutexLocker lock(&FLock);
    return FParams;
}

TSearchState TKassioSearchDevice::GetState() const
{
    QMutexLocker lock(&FLock);
    return FState;
}

QString TKassioSearchDevice::GetName() const
{
    QMutexLocker lock(&FLock);
    return FName;
}

QString TKassioSearchDevice::GetSerial() const
{
    QMutexLocker lock(&FLock);
    return FSerial;
}

void TKassioSearchDevice::Added()
{
    QMutexLocker lock(&FLock);
    FState.Added = true;
}

void TKassioSearchDevice::SetText(const QString &text)
{
    QMutexLocker lock(&FLock);
    FState.Text = text;
}

void TKassioSearchDevice::Search()
{
    WaitForWorker();
    FThread.reset();
    // Reset here, before the worker exists: a Stop right after Search then
    // reaches the worker instead of being undone by its start.
    FCancel = false;
    {
        QMutexLocker lock(&FLock);
        FState = TSearchState{};
    }
    FThread.reset(QThread::create([this] { SearchProc(); }));
    FThread->start();
}

void TKassioSearchDevice::Stop()
{
    FCancel = true;
}

void TKassioSearchDevice::SearchProc()
{
    for (std::size_t i = 0; i < FBaudrates.size(); ++i) {
        const bool last = i + 1 == FBaudrates.size();
        try {
            if (FCancel)
                throw ESearchCancelled();
            TryBaudrate(FBaudrates[i]);
            return;
        } catch (const ESearchCancelled &) {
            // Every remaining rate would abort the same way: end now.
            FDevice.Disconnect();
            QMutexLocker lock(&FLock);
            FState.Finished = true;
            FState.Succeded = false;
            FState.Text = QStringLiteral("Поиск отменен");
            return;
        } catch (const std::exception &) {
            FDevice.Disconnect();
            if (last) {
                QMutexLocker lock(&FLock);
                FState.Finished = true;
                FState.Succeded = false;
                FState.Text = QStringLiteral("Не найдено");
            }
        }
    }
}

void TKassioSearchDevice::TryBaudrate(int baudrate)
{
    SetText(QStringLiteral("Поиск: %1").arg(baudrate));
    const int port = GetParams().PortNumber;
    TKassioDevice &d = FDevice;
    d.Disconnect();
    d.ConnectionType = 0;
    d.ProtocolType = 0;
    d.ComNumber = port;
    d.Timeout = 1000;
    d.SearchTimeout = 600;
    d.MaxCommandSendCount = 1;
    d.MaxAnswerReadCount = 1;
    d.BaudRate = TKassioBaudrate::BaudrateToCode(baudrate);
    d.Check(d.LockPort());

    int metricsCode = 0;
    QString metricsDescription;
    QString name;
    QString serial;
    try {
        metricsCode = d.GetDeviceMetrics();
        if (metricsCode < 0)
            d.Check(metricsCode);
        // A positive code is a register that answered with a complaint.
        metricsDescription = d.ResultCodeDescription;
        name = d.UDescription.trimmed();
        const int model = d.UModel;
        serial = d.ReadSerialNumber() == 0 ? d.SerialNumber : d.ResultCodeDescription;
        {
            QMutexLocker lock(&FLock);
            FState.DeviceID = model;
        }
    } catch (...) {
        d.UnlockPort();
        throw;
    }
    d.UnlockPort();

    serial = serial.trimmed();
    QString text = QStringLiteral("%1, COM%2, %3, ЗН: %4").arg(name).arg(port).arg(baudrate).arg(serial);
    if (metricsCode > 0)
        text += QStringLiteral(": ") + codeText(metricsCode, metricsDescription);
    d.Disconnect();

    QMutexLocker lock(&FLock);
    FName = name;
    FSerial = serial;
    FParams.Baudrate = baudrate;
    FState.Text = text;
    FState.Succeded = true;
    FState.Finished = true; // last: the page reads a finished state whole
}

namespace kassio {

std::optional<FoundDevice> searchPorts(const std::vector<int> &comNumbers, const std::atomic<bool> *cancel)
{
    std::vector<std::unique_ptr<TKassioSearchDevice>> searches;
    for (const int com : comNumbers) {
        auto search = std::make_unique<TKassioSearchDevice>();
        search->SetParams(TSearchParamsRec{com, 0, 300});
        search->Search();
        searches.push_back(std::move(search));
    }
    const auto allFinished = [&searches] {
        return std::all_of(searches.begin(), searches.end(), [](const auto &s) { return s->GetState().Finished; });
    };
    bool stopped = false;
    while (!allFinished()) {
        if (cancel && *cancel && !stopped) {
            for (const auto &s : searches)
                s->Stop();
            stopped = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const auto &s : searches)
        if (const TSearchState state = s->GetState(); state.Succeded)
            return FoundDevice{s->GetParams().PortNumber, s->GetParams().Baudrate};
    return std::nullopt;
}

namespace {

// The ports FindDevice may search: the built-in emulator and the device
// paths of the port map that are there now.
std::vector<int> presentPorts()
{
    std::vector<int> out;
    for (const PortEntry &entry : PortMap::entries())
        if (PortMap::isEmulatorPath(entry.path) || !QFileInfo(entry.path).canonicalFilePath().isEmpty())
            out.push_back(entry.comNumber);
    return out;
}

} // namespace

// FindDevice: the register on the port the component is set to, at
// whatever rate it answers; failing that, on the first port where one does.
int findDevice(LocalCall &call)
{
    TKassio &driver = call.driver;
    // Over the network the register is where the settings say: it is found
    // when it answers there.
    if (driver.ConnectionType != 0) {
        call.closeLink();
        TKassioDevice probe;
        probe.ConnectionType = driver.ConnectionType;
        probe.IPAddress = driver.IPAddress;
        probe.TCPPort = driver.TCPPort;
        probe.Timeout = driver.Timeout;
        probe.OFDExchangeSuspended = true;
        const int result = probe.GetDeviceMetrics();
        probe.Disconnect();
        if (result < 0) {
            call.description = QStringLiteral("Устройство не найдено");
            return result;
        }
        return 0;
    }
    // The port the component is set to first: where the user expects the
    // register; then every other port at once.
    call.closeLink();
    std::optional<FoundDevice> found = searchPorts({driver.ComNumber});
    if (!found) {
        std::vector<int> others = presentPorts();
        std::erase(others, driver.ComNumber);
        found = searchPorts(others);
    }
    if (!found) {
        call.description = QStringLiteral("Устройство не найдено");
        return rc::NoLink;
    }
    driver.ComNumber = found->comNumber;
    driver.BaudRate = TKassioBaudrate::BaudrateToCode(found->baudrate);
    return 0;
}

} // namespace kassio
