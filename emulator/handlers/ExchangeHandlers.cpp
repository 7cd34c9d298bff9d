// Raw command bytes (ExchangeBytes) with the register's command interpreter,
// the network ping and the driver's waiting operations.
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

#include <QJsonObject>
#include <QUrl>

namespace emu {
namespace {

const QString ServiceSection = QStringLiteral("serviceCommands");

// The service commands, FE and a service code; false: not one of ours.
bool serviceCommand(Context &c, const QByteArray &in, QByteArray &answer)
{
    if (in.size() < 2)
        return false;
    const auto service = static_cast<std::uint8_t>(in[1]);
    QJsonObject kept = c.state.section(ServiceSection);
    const auto keep = [&](const char *key, const QJsonValue &value) {
        kept.insert(QLatin1String(key), value);
        c.state.sections.insert(ServiceSection, kept);
        c.changed();
    };
    switch (service) {
    case 0xE1: // the drive's check keys
        return fnUpdateKeysCommand(c, answer);
    case 0xED: // into DFU mode: the register answers, then waits for the loader
        keep("dfuRequested", true);
        return true;
    case 0x04: // format the memory card
        if (!c.store.clearCard(-1))
            return false;
        c.state.sections.remove(QStringLiteral("sdcard"));
        c.changed();
        return true;
    case 0xE2: // the date of the last fiscal document: four bytes
        if (in.size() < 6)
            return false;
        keep("lastDocumentDate", QString::fromLatin1(in.mid(2, 4).toHex().toUpper()));
        return true;
    case 0x0E: // 100 Mbit Ethernet: FE 0E 01 01 on, FE 0E 01 00 off
        if (in.size() < 4 || static_cast<std::uint8_t>(in[2]) != 0x01 || static_cast<std::uint8_t>(in[3]) > 1)
            return false;
        keep("ethernet100", in[3] == 1);
        return true;
    case 0xEB: // the board's firmware version, as text after the header
        answer.append(QStringLiteral("BOARD %1.%2").arg(c.model.firmwareVersion).arg(c.model.firmwareBuild).toLatin1());
        return true;
    default:
        return false;
    }
}

// Raw command bytes: the command byte and an error byte come back, then the
// command's data; a code the register does not know answers 55 like a
// register would.
int exchangeBytes(Context &c)
{
    const std::optional<QByteArray> parsed = c.call.hexBytes(P::TransferBytes);
    if (!parsed || parsed->isEmpty()) {
        c.description = QStringLiteral("Команда не задана шестнадцатеричными байтами");
        return code::BadParameter;
    }
    const QByteArray &in = *parsed;
    const auto command = static_cast<std::uint8_t>(in[0]);
    QByteArray answer;
    answer.append(static_cast<char>(command));
    answer.append('\0'); // error code
    bool known = true;
    switch (command) {
    case 0x10: // short status
        answer.append(static_cast<char>(c.call.i(P::Password) & 0xFF));
        answer.append(static_cast<char>(c.state.ecrMode));
        answer.append(static_cast<char>(c.state.advancedMode));
        break;
    case 0x13: // beep
        break;
    case 0xFC: // device type
        answer.append(static_cast<char>(c.model.majorType));
        answer.append(static_cast<char>(c.model.minorType));
        answer.append(static_cast<char>(c.model.majorProtocol));
        answer.append(static_cast<char>(c.model.minorProtocol));
        answer.append(static_cast<char>(c.model.id));
        answer.append(c.model.description.toLocal8Bit());
        break;
    case 0xFE:
        known = serviceCommand(c, in, answer);
        break;
    default:
        known = false;
    }
    if (!known) {
        answer.truncate(2);
        answer[1] = static_cast<char>(code::NotSupported);
    }
    c.call.set(P::TransferBytes, QString::fromLatin1(answer.toHex(' ').toUpper()));
    return known ? code::Ok : code::NotSupported;
}

// The register pings a host of its network: a URL or a bare host name.
int ping(Context &c)
{
    const QString text = c.call.s(P::URL).trimmed();
    const QUrl url = QUrl::fromUserInput(text);
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        c.description = QStringLiteral("Адрес для пинга не задан");
        return code::BadParameter;
    }
    c.call.set(P::PingResult, 0);
    c.call.set(P::PingTime, 1 + static_cast<int>(qHash(url.host()) % 40));
    return code::Ok;
}

// The register answers, so it is connected.
int waitConnection(Context &) { return code::Ok; }

// A receipt the register holds open stays open until someone closes it.
int waitForCheckClose(Context &c)
{
    if (c.state.ecrMode == 8) {
        c.description = QStringLiteral("Чек не закрыт");
        return code::BadMode;
    }
    return code::Ok;
}

} // namespace

void addExchangeHandlers(HandlerTable &t)
{
    t.add(MethodId::ExchangeBytes, exchangeBytes);
    t.add(MethodId::Ping, ping);
    t.add(MethodId::WaitConnection, waitConnection);
    t.add(MethodId::WaitForCheckClose, waitForCheckClose);
}

} // namespace emu
