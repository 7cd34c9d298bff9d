// The emulator's side of the component's built-in emulator interface: the
// emulated register as a virtual serial port served in-process (frames go
// through the same codec and endpoint as on a wire) and the service actions
// of the properties dialog.

#include "driver/BuiltInEmulator.h"
#include "driver/Link.h"
#include "driver/ResultCodes.h"
#include "emulator/DeviceEndpoint.h"

#include <optional>

namespace emu {
namespace {

// Stands in for a wire link by answering frames in the same call through a DeviceEndpoint, so the
// timeout arguments of open and exchange are unused.
class InProcessLink : public kassio::Link
{
public:
    explicit InProcessLink(QString stateFile) : m_stateFile(std::move(stateFile)) {}

    int open(int, QString *detail) override
    {
        // The register comes from EmulatedRegister::shared for the state file, which is also how
        // the service actions below reach it.
        auto reg = EmulatedRegister::shared(m_stateFile);
        if (!reg->isOpen()) {
            if (detail)
                *detail = QStringLiteral("файл состояния эмулятора недоступен: %1: %2").arg(m_stateFile, reg->lastError());
            // A register that did not open leaves the link closed. When detail is given, it gets
            // the state file and the register's last error.
            return kassio::rc::PortUnavailable;
        }
        // emplace replaces any earlier endpoint, so reopening drops its buffered partial frame and
        // its failed state.
        m_endpoint.emplace(std::move(reg));
        return kassio::rc::Ok;
    }
    void close() override { m_endpoint.reset(); }
    bool isOpen() const override { return m_endpoint.has_value(); }
    int exchange(const QByteArray &requestFrame, QByteArray &replyFrame, int) override
    {
        if (!m_endpoint)
            return kassio::rc::NoLink;
        // receive may return several reply frames back to back. It returns nothing while the
        // request is not yet a whole frame.
        replyFrame = m_endpoint->receive(requestFrame);
        if (m_endpoint->failed()) {
            // A failed endpoint never answers again, so it is discarded: isOpen turns false and
            // the caller must open anew.
            m_endpoint.reset();
            return kassio::rc::LinkLost;
        }
        // No reply bytes, for example from a request cut short, reads as NoLink rather than as an
        // empty success.
        return replyFrame.isEmpty() ? kassio::rc::NoLink : kassio::rc::Ok;
    }
    QString target() const override { return QStringLiteral("emulator:") + m_stateFile; }

private:
    QString m_stateFile;
    std::optional<DeviceEndpoint> m_endpoint;
};

class Emulator : public kassio::BuiltInEmulator
{
public:
    QString defaultStateFile() const override { return EmulatedRegister::defaultStateFile(); }
    // The link is returned unopened. The state file is only looked up when open is called.
    std::unique_ptr<kassio::Link> makeLink(const QString &stateFile) const override
    {
        return std::make_unique<InProcessLink>(stateFile);
    }
    std::vector<Model> models() const override
    {
        std::vector<Model> out;
        for (const auto &m : emu::models())
            out.push_back({m.id, m.description});
        return out;
    }
    int modelOf(const QString &stateFile) const override
    {
        const auto reg = EmulatedRegister::shared(stateFile);
        // A state file that cannot be opened reports model 0.
        return reg->isOpen() ? reg->snapshot().modelId : 0;
    }
    bool factoryReset(const QString &stateFile, int modelId, QString *error) const override
    {
        return report(EmulatedRegister::shared(stateFile), [&](EmulatedRegister &r) { return r.factoryReset(modelId); },
                      error);
    }
    bool newFiscalDrive(const QString &stateFile, QString *error) const override
    {
        return report(EmulatedRegister::shared(stateFile), [](EmulatedRegister &r) { return r.newFiscalDrive(); },
                      error);
    }

private:
    // Runs the action on the register and, when it fails, copies the register's last error into
    // error, which must not be null.
    template <typename Action>
    static bool report(const std::shared_ptr<EmulatedRegister> &reg, Action action, QString *error)
    {
        if (action(*reg))
            return true;
        *error = reg->lastError();
        return false;
    }
};

} // namespace
} // namespace emu

const kassio::BuiltInEmulator &kassio::builtInEmulator()
{
    // The one emulator is built on the first call and lives for the rest of the process.
    static const emu::Emulator emulator;
    return emulator;
}
