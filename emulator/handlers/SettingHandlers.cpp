// Service settings kept in the register's memory: factory number, decimal
// point, the service centre's password, the authorisation key, reboot, and
// the three clearings (technological reset, general clearing, EEPROM
// initialisation).
#include "emulator/EmulatedRegister.h"
#include "emulator/model/Counters.h"

#include <QRegularExpression>

namespace emu {
namespace {

constexpr int WrongPassword = 0x4F;
const QString ServiceSection = QStringLiteral("service");

int closedShiftOnly(Context &c)
{
    // The clearings and the point position change what a shift counts on.
    return c.state.ecrMode == 4 ? code::Ok : code::BadMode;
}

int fail(Context &c, int rc, const QString &why)
{
    c.description = QStringLiteral("%1: %2").arg(errorDescription(rc), why);
    return rc;
}

int setSerialNumber(Context &c)
{
    // Digits on most registers, letters and dashes on some: up to 20 characters.
    const QString number = c.call.s(P::SerialNumber).trimmed();
    static const QRegularExpression printable(QStringLiteral("^[^\\x00-\\x1F]{1,20}$"));
    if (!printable.match(number).hasMatch())
        return fail(c, code::BadParameter, QStringLiteral("заводской номер - от 1 до 20 знаков"));
    c.state.serialNumber = number;
    c.changed();
    return code::Ok;
}

int setPointPosition(Context &c)
{
    if (const int rc = closedShiftOnly(c))
        return rc;
    c.state.pointPosition = c.call.b(P::PointPosition);
    c.changed();
    return code::Ok;
}

// The service centre's password: the old one must match, the new one has at
// most 8 digits.
int setSCPassword(Context &c)
{
    QJsonObject service = c.state.section(ServiceSection);
    if (c.call.i(P::SCPassword) != service.value(u"scPassword").toInt(0))
        return fail(c, WrongPassword, QStringLiteral("пароль ЦТО"));
    const int next = c.call.i(P::NewSCPassword);
    if (next < 0 || next > 99999999)
        return fail(c, code::BadParameter, QStringLiteral("новый пароль ЦТО - до 8 цифр"));
    service.insert(u"scPassword", next);
    c.state.setSection(ServiceSection, service);
    c.changed();
    return code::Ok;
}

// The key as 16 bytes of hexadecimal text, blanks allowed between digits.
std::optional<QByteArray> authKey(const QString &text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!hex.match(digits).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

int storeAuthKey(Context &c, bool rewrite)
{
    const auto key = authKey(c.call.s(P::AuthKey));
    if (!key)
        return fail(c, code::BadParameter, QStringLiteral("ключ - 16 байт в шестнадцатеричном виде"));
    QJsonObject service = c.state.section(ServiceSection);
    const bool present = service.contains(u"authKey");
    if (present && !rewrite)
        return fail(c, code::BadMode, QStringLiteral("ключ уже записан"));
    if (!present && rewrite)
        return fail(c, code::BadMode, QStringLiteral("ключ не записан"));
    service.insert(u"authKey", QString::fromLatin1(key->toHex().toUpper()));
    c.state.setSection(ServiceSection, service);
    c.changed();
    return code::Ok;
}

int writeAuthKey(Context &c) { return storeAuthKey(c, false); }
int rewriteAuthKey(Context &c) { return storeAuthKey(c, true); }

int resetAuthKey(Context &c)
{
    QJsonObject service = c.state.section(ServiceSection);
    service.remove(u"authKey");
    c.state.setSection(ServiceSection, service);
    c.changed();
    return code::Ok;
}

// A reboot loses what only the running firmware held: the open document,
// the print buffer and an open drawer's signal. The shift stays open.
int rebootKKT(Context &c)
{
    if (c.state.ecrMode == 8)
        cancelOpenReceipt(c);
    c.state.drawerOpen = false;
    c.state.advancedMode = c.state.paperOut ? 1 : 0;
    c.store.clearPrintBuffer();
    c.changed();
    return code::Ok;
}

int openDrawer(Context &c)
{
    const int drawer = c.call.i(P::DrawerNumber);
    if (drawer < 0 || drawer > 1)
        return fail(c, code::BadParameter, QStringLiteral("денежных ящиков два: 0 и 1"));
    c.state.drawerOpen = true;
    c.changed();
    return code::Ok;
}

// What each clearing takes back to the factory's. None touches the fiscal
// drive or the fiscal memory (nor the registers that count the drive's
// documents): their records outlive any clearing.
struct Clearing {
    bool tables = false;
    bool registers = false;
    bool service = false; // the service password, the key, the user font
};

int clear(Context &c, Clearing what)
{
    if (const int rc = closedShiftOnly(c))
        return rc;
    if (what.tables)
        c.state.tableValues.clear();
    if (what.registers) {
        // The registers that count the drive's documents mirror the drive
        // and go with it, not with a clearing.
        std::erase_if(c.state.cashRegisters,
                      [](const auto &r) { return !model::keptByDrive({model::Bank::Cash, r.first}); });
        std::erase_if(c.state.operationRegisters,
                      [](const auto &r) { return !model::keptByDrive({model::Bank::Operation, r.first}); });
    }
    if (what.service) {
        c.state.sections.remove(ServiceSection);
        c.state.sections.remove(QStringLiteral("userFont"));
        c.state.pointPosition = true;
    }
    c.changed();
    return code::Ok;
}

int resetSettings(Context &c) { return clear(c, {.tables = true, .registers = true}); }
int resetSummary(Context &c) { return clear(c, {.registers = true}); }
int initEEPROM(Context &c) { return clear(c, {.tables = true, .registers = true, .service = true}); }

} // namespace

void addSettingHandlers(HandlerTable &t)
{
    t.add(MethodId::SetSerialNumber, setSerialNumber);
    t.add(MethodId::SetPointPosition, setPointPosition);
    t.add(MethodId::SetSCPassword, setSCPassword);
    t.add(MethodId::WriteAuthKey, writeAuthKey);
    t.add(MethodId::RewriteAuthKey, rewriteAuthKey);
    t.add(MethodId::ResetAuthKey, resetAuthKey);
    t.add(MethodId::RebootKKT, rebootKKT);
    t.add(MethodId::OpenDrawer, openDrawer);
    t.add(MethodId::ResetSettings, resetSettings);
    t.add(MethodId::ResetSummary, resetSummary);
    t.add(MethodId::InitEEPROM, initEEPROM);
}

} // namespace emu
