#include "driver/Kassio.h"

#include "driver/ComponentSettings.h"
#include "driver/FrameCodec.h"
#include "driver/Link.h"
#include "driver/LocalHandlers.h"
#include "driver/LocalServices.h"
#include "driver/PaymentService.h"
#include "driver/PortLocks.h"
#include "driver/ReceiptDatabase.h"
#include "driver/ResultCodes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <vector>

using namespace kassio;

namespace {

TKassio::PropertiesDialogHook &dialogHook()
{
    static TKassio::PropertiesDialogHook hook;
    return hook;
}

bool sentToDevice(PropId id)
{
    const Access a = propInfo(id).access;
    return a == Access::In || a == Access::InOut;
}

const QString &noErrors()
{
    static const QString text = QStringLiteral("Ошибок нет");
    return text;
}

// The methods the component answers itself.
const LocalHandlerTable &localHandlers()
{
    static const LocalHandlerTable table = [] {
        LocalHandlerTable t;
        t.add(MethodId::Disconnect, [](LocalCall &c) {
            c.closeLink();
            c.driver.ECRInput.clear();
            c.driver.ECROutput.clear();
            return rc::Ok;
        });
        t.add(MethodId::ShowProperties, [](LocalCall &c) {
            QString why;
            const int code = dialogHook() ? dialogHook()(c.driver) : showPropertiesDialog(c.driver, &why);
            if (code != rc::Ok)
                c.description = !why.isEmpty() ? why : linkErrorDescription(code);
            return code;
        });
        t.add(MethodId::ShowTablesDlg, [](LocalCall &c) {
            QString failure;
            const int code = showTablesDialog(c.driver, &failure);
            if (code != rc::Ok)
                c.description = failure;
            return code;
        });
        // Locking opens the port now, so a missing port is told at once,
        // and takes the port's lock, which every other process sees. Connected
        // to a print server, the driver locks that computer's port ComNumber
        // instead and leaves its own link alone.
        t.add(MethodId::LockPort, [](LocalCall &c) {
            if (PrintServer *server = c.services->printServer.get()) {
                if (server->lock && server->lockedCom == c.driver.ComNumber && server->lock->held())
                    return rc::Ok;
                auto lock = PortLock::take(PortLock::comKey(c.driver.ComNumber), &c.description);
                if (!lock)
                    return rc::PortBusy;
                server->lock = std::move(lock);
                server->lockedCom = c.driver.ComNumber;
                return rc::Ok;
            }
            const int code = c.openLink();
            if (code != rc::Ok) {
                c.description = c.driver.ResultCodeDescription;
                return code;
            }
            return c.lockPort(&c.description);
        });
        t.add(MethodId::UnlockPort, [](LocalCall &c) {
            if (PrintServer *server = c.services->printServer.get()) {
                server->lock.reset();
                server->lockedCom = 0;
                return rc::Ok;
            }
            c.closeLink();
            return rc::Ok;
        });
        // The print server is a computer whose ports the driver locks for
        // its programs; this computer's is the one within reach.
        t.add(MethodId::ServerConnect, [](LocalCall &c) {
            if (!isThisComputer(c.driver.ComputerName)) {
                c.description = QStringLiteral("Сервер печати не найден: %1").arg(c.driver.ComputerName);
                return rc::NoLink;
            }
            c.services->printServer = std::make_unique<PrintServer>();
            c.services->printServer->computer = c.driver.ComputerName;
            return rc::Ok;
        });
        t.add(MethodId::ServerDisconnect, [](LocalCall &c) {
            c.services->printServer.reset();
            return rc::Ok;
        });
        t.add(MethodId::GetControlInterface, [](LocalCall &) { return rc::Ok; });
        // Connecting anew takes up the connection settings as they are now.
        t.add(MethodId::Connect, [](LocalCall &c) {
            c.closeLink();
            c.passOn = true;
            return rc::Ok;
        });
        // The firmware file is read here and goes to the register whole;
        // a file that cannot be a firmware image is refused before anything
        // is sent.
        t.add(MethodId::UpdateFirmware, [](LocalCall &c) {
            QFile file(c.driver.FileName);
            if (!file.open(QIODevice::ReadOnly)) {
                c.description = QStringLiteral("Файл прошивки не открывается: %1").arg(c.driver.FileName);
                return rc::FileError;
            }
            constexpr qint64 MinSize = 0x78000, MaxSize = 4 * 1024 * 1024 - 4096;
            if (file.size() < MinSize || file.size() > MaxSize) {
                c.description = QStringLiteral("Файл прошивки должен быть от %1 до %2 байт, а не %3")
                                    .arg(MinSize).arg(MaxSize).arg(file.size());
                return rc::FileError;
            }
            c.driver.FirmwareData = file.readAll();
            c.passOn = true;
            return rc::Ok;
        });
        t.add(MethodId::LoadImage, [](LocalCall &c) { return loadImageFile(c.driver, &c.description); });
        t.add(MethodId::ExportTables, [](LocalCall &c) { return exportTables(c.driver, &c.description); });
        t.add(MethodId::ImportTables, [](LocalCall &c) { return importTables(c.driver, &c.description); });
        t.add(MethodId::LoadFont, [](LocalCall &c) {
            c.passOn = true;
            return readFontFile(c.driver, &c.description);
        });
        addLogicalDeviceHandlers(t);
        t.add(MethodId::FindDevice, findDevice);
        addArchiveHandlers(t);
        addReceiptDatabaseHandlers(t);
        addPaymentServiceHandlers(t);
        // An administrator frees a port whoever holds it; its holder finds
        // out at its next LockPort.
        t.add(MethodId::AdminUnlockPort, [](LocalCall &c) {
            PortLock::adminUnlock(PortLock::comKey(c.driver.ComNumber));
            return rc::Ok;
        });
        t.add(MethodId::AdminUnlockPorts, [](LocalCall &) {
            PortLock::adminUnlockAll();
            return rc::Ok;
        });
        return t;
    }();
    return table;
}

// The settings ShowProperties edits and every program shares.
struct StoredSetting {
    PropId id;
    const char *key;
};
constexpr StoredSetting kStored[] = {
    {PropId::ConnectionType, "ConnectionType"}, {PropId::ComNumber, "ComNumber"},
    {PropId::BaudRate, "BaudRate"},             {PropId::IPAddress, "IPAddress"},
    {PropId::TCPPort, "TCPPort"},               {PropId::Timeout, "Timeout"},
    {PropId::Password, "Password"},             {PropId::ComputerName, "ComputerName"},
    {PropId::DorvexCashRegisterCode, "DorvexCashRegisterCode"},
};

QVariant boxed(const FrameText &v) { return QVariant(v.toString()); }
template <typename T>
QVariant boxed(const T &v)
{
    return QVariant::fromValue(v);
}

} // namespace

QString kassio::FrameText::toString() const { return m_isText ? m_text : framesToHex(m_frame); }

// Which connection a link is. The line's baud rate and timeouts are taken
// when the link opens (after Disconnect, or on Connect) and are not part of
// it: BaudRate also carries the rate of whichever register interface
// SetExchangeParam sets, and that must not move our own line.
// The same holds for TCPPort on a serial line, and for the COM number on TCP.
TKassio::LinkKey TKassio::linkKey() const
{
    switch (ConnectionType) {
    case 0: return {0, ComNumber, {}, 0, ProtocolType};
    case 6: return {6, 0, IPAddress, TCPPort, ProtocolType};
    default: return {ConnectionType, 0, {}, 0, 0};
    }
}

TKassio::TKassio() { loadSettings(); }

TKassio::~TKassio()
{
    // A call another thread still runs ends before its link goes.
    std::lock_guard lock(m_callMutex);
    closeLink();
}

#define KASSIO_METHOD(Name, ...) \
    int TKassio::Name() { return call(MethodId::Name); }
#include "driver/KassioMembers.def"

QVariant TKassio::property(PropId id) const
{
    switch (id) {
#define KASSIO_PROPERTY(Name, Type, Access, Default) \
    case PropId::Name: return boxed(Name);
#include "driver/KassioMembers.def"
    }
    return {};
}

bool TKassio::setProperty(PropId id, const QVariant &value)
{
    const auto v = coerce(id, value);
    if (!v)
        return false;
    assign(id, *v);
    return true;
}

void TKassio::assign(PropId id, const QVariant &v)
{
    switch (id) {
#define KASSIO_PROPERTY(Name, Type, Access, Default) \
    case PropId::Name: Name = v.value<kassio::detail::Type##T>(); return;
#include "driver/KassioMembers.def"
    }
}

void TKassio::loadSettings()
{
    const auto s = componentSettings();
    for (const auto &st : kStored) {
        const QVariant v = s->value(QLatin1String(st.key));
        if (v.isValid())
            setProperty(st.id, v);
    }
}

void TKassio::saveSettings() const
{
    auto s = componentSettings();
    for (const auto &st : kStored)
        s->setValue(QLatin1String(st.key), property(st.id));
    s->sync();
}

void TKassio::setPropertiesDialogHook(PropertiesDialogHook hook) { dialogHook() = std::move(hook); }

int TKassio::finish(int code, const QString &description)
{
    ResultCode = code;
    ResultCodeDescription = description;
    return code;
}

int TKassio::openLink()
{
    int code = rc::Ok;
    QString detail;
    // A changed connection setting takes effect on the next call.
    const LinkKey key = linkKey();
    if (m_link) {
        if (key == m_linkKey && m_link->isOpen())
            return rc::Ok;
        closeLink();
    }
    const auto fail = [&] {
        const QString text = linkErrorDescription(code);
        return finish(code, detail.isEmpty() ? text : text + QStringLiteral(": ") + detail);
    };
    auto link = makeLink(*this, &code, &detail);
    if (!link)
        return fail();
    code = link->open(Timeout, &detail);
    if (code != rc::Ok)
        return fail();
    m_link = std::move(link);
    m_linkKey = key;
    Connected = true;
    return rc::Ok;
}

void TKassio::closeLink()
{
    if (m_link)
        m_link->close();
    m_link.reset();
    m_portLock.reset();
    Connected = false;
}

int TKassio::lockPort(QString *description)
{
    if (m_portLock && m_portLock->held())
        return rc::Ok;
    m_portLock.reset();
    // A serial port is locked by its COM number, as a print server locks it;
    // any other link by what it is bound to.
    const QString key = m_linkKey.type == 0 ? PortLock::comKey(m_linkKey.comNumber) : m_link->target();
    m_portLock = PortLock::take(key, description);
    return m_portLock ? rc::Ok : rc::PortBusy;
}

int TKassio::call(MethodId id)
{
    // One call at a time: a call or Disconnect from a second thread waits
    // for the running one. Recursive, since a dialog method calls its own
    // instance while it runs.
    std::lock_guard lock(m_callMutex);
    if (const LocalHandler *handler = localHandlers().find(id)) {
        LocalCall local{*this, id, [this, id] { return exchange(id); }, [this] { return openLink(); }, [this] { closeLink(); },
                        [this](QString *description) { return lockPort(description); }, {}, false};
        if (!m_services)
            m_services = std::make_unique<LocalServices>();
        local.services = m_services.get();
        const int code = (*handler)(local);
        if (!local.passOn || code != rc::Ok)
            return finish(code, !local.description.isEmpty() ? local.description
                                  : code == rc::Ok ? noErrors()
                                                   : linkErrorDescription(code));
    }
    return exchange(id);
}

int TKassio::exchange(MethodId id)
{
    if (const int code = openLink(); code != rc::Ok) {
        ECRInput.clear();
        ECROutput.clear();
        OperatorNumber = 0;
        return code;
    }

    // The frame carries this method's inputs and nothing else, so it shows
    // this call alone.
    Request request;
    request.sequence = ++m_sequence;
    request.method = id;
    if (m_lastInputs.empty())
        for (std::size_t i = 0; i < PropCount; ++i)
            m_lastInputs.push_back(propDefault(static_cast<PropId>(i)));
    request.props.reserve(1 + methodInputs(id).size());
    const auto send = [&](PropId pid) {
        const QVariant value = property(pid);
        const auto i = static_cast<std::size_t>(pid);
        request.props.push_back({pid, value, value != m_lastInputs[i]});
        m_lastInputs[i] = value;
    };
    send(PropId::Password);
    for (const PropId pid : methodInputs(id))
        if (sentToDevice(pid) && pid != PropId::Password)
            send(pid);

    const QByteArray frame = encodeRequest(request);
    ECRInput.setFrame(frame);
    ECROutput.clear();
    QByteArray replyFrame;
    const int linkCode = m_link->exchange(frame, replyFrame, Timeout > 0 ? Timeout : 2000);
    if (linkCode != rc::Ok) {
        closeLink();
        OperatorNumber = 0;
        return finish(linkCode, linkErrorDescription(linkCode));
    }
    ECROutput.setFrame(replyFrame);

    const FrameScan scan = scanFrame(replyFrame);
    QString error;
    const auto reply = scan.status == FrameStatus::Complete ? decodeReply(scan.payload, &error) : std::nullopt;
    if (!reply || reply->sequence != request.sequence) {
        closeLink();
        OperatorNumber = 0;
        return finish(rc::BadAnswer, linkErrorDescription(rc::BadAnswer));
    }
    // An answer to another method is no answer to this call, whatever its
    // sequence number says.
    if (reply->method != static_cast<std::uint16_t>(request.method)) {
        closeLink();
        OperatorNumber = 0;
        return finish(rc::BadAnswer, linkErrorDescription(rc::BadAnswer)
                                         + QStringLiteral(": ответ на другой метод (%1)").arg(reply->method));
    }
    // A reply sets what the method outputs and nothing else, and a value
    // of the wrong type fails the call with its name instead of passing as
    // a default. Either leaves every property as it was.
    std::vector<QVariant> values;
    values.reserve(reply->props.size());
    for (const auto &out : reply->props) {
        auto converted = coerce(out.id, out.value);
        if (converted)
            values.push_back(std::move(*converted));
        if (!setsOutput(id, out.id) || !converted) {
            OperatorNumber = 0;
            const QString what = !converted ? QStringLiteral("значение свойства %1 не того типа").arg(propName(out.id))
                                            : QStringLiteral("%1 не возвращает свойство %2")
                                                  .arg(methodNameText(id), propName(out.id));
            return finish(rc::BadAnswer, linkErrorDescription(rc::BadAnswer) + QStringLiteral(": ") + what);
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const PropId pid = reply->props[i].id;
        if (sentToDevice(pid))
            m_lastInputs[static_cast<std::size_t>(pid)] = values[i];
        assign(pid, values[i]);
    }
    // What the register reports (the rate or TCP port of one of its
    // interfaces) is no change of our connection: only the caller's is.
    m_linkKey = linkKey();
    OperatorNumber = reply->operatorNumber;
    return finish(reply->resultCode, reply->description);
}
