// Service commands: reset, clock, exchange parameters (raw command bytes:
// ExchangeHandlers.cpp).
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

#include <QJsonObject>

namespace emu {
namespace {

int resetECR(Context &c)
{
    RegisterState &s = c.state;
    s.previousMode = s.ecrMode;
    if (s.ecrMode == 8) // an open document is cancelled
        s.ecrMode = 2;
    s.advancedMode = s.paperOut ? 1 : 0;
    s.modeStatus = 0;
    c.changed();
    return code::Ok;
}

// The register's clock keeps the year in two digits, so it holds dates of
// 2000 to 2099 and nothing else; the drive's documents (32-bit Unix time)
// hold them all.
constexpr int FirstYear = 2000;
constexpr int LastYear = 2099;

// Sets the clock so that it shows 'shown' now. The offset is taken from the
// computer's clock, not from the register's, so a clock put out of range by
// an older version is set right again.
int setClock(Context &c, const QDateTime &shown)
{
    if (!shown.isValid() || shown.date().year() < FirstYear || shown.date().year() > LastYear) {
        c.description = QStringLiteral("%1: дата вне %2-%3 годов")
                            .arg(errorDescription(code::BadParameter))
                            .arg(FirstYear)
                            .arg(LastYear);
        return code::BadParameter;
    }
    c.state.clockOffsetMs = QDateTime::currentDateTime().msecsTo(shown);
    c.changed();
    return code::Ok;
}

// What the register's clock shows, or the computer's while it shows nothing.
QDateTime shownNow(const Context &c)
{
    const QDateTime now = c.now();
    return now.isValid() ? now : QDateTime::currentDateTime();
}

int setDate(Context &c)
{
    const QDate date = c.call.dt(P::Date).date();
    if (!date.isValid())
        return code::BadParameter;
    return setClock(c, QDateTime(date, shownNow(c).time()));
}

int setTime(Context &c)
{
    const QTime time = c.call.dt(P::Time).time();
    if (!time.isValid())
        return code::BadParameter;
    return setClock(c, QDateTime(shownNow(c).date(), time));
}

// The date is confirmed by sending it again: a confirmation of another day
// than the clock shows (a date set wrongly, or a day gone by between the two
// commands) is refused, so the operator sets it again.
int confirmDate(Context &c)
{
    const QDate date = c.call.dt(P::Date).date();
    if (!date.isValid() || date != shownNow(c).date()) {
        c.description = QStringLiteral("%1: дата не совпадает с установленной").arg(errorDescription(code::BadParameter));
        return code::BadParameter;
    }
    return code::Ok;
}

// Exchange parameters per interface: baud code, timeout, TCP port.
int getExchangeParam(Context &c)
{
    const QJsonObject all = c.state.sections.value(u"exchange").toObject();
    const QJsonObject p = all.value(QString::number(c.call.i(P::PortNumber))).toObject();
    c.call.set(P::BaudRate, p.value(u"baud").toInt(6));
    c.call.set(P::Timeout, p.value(u"timeout").toInt(150));
    c.call.set(P::TCPPort, p.value(u"tcpPort").toInt(7778));
    return code::Ok;
}

int setExchangeParam(Context &c)
{
    const int baud = c.call.i(P::BaudRate);
    if (baud < 0 || baud > 9)
        return code::BadParameter;
    QJsonObject all = c.state.sections.value(u"exchange").toObject();
    QJsonObject p;
    p.insert(u"baud", baud);
    p.insert(u"timeout", c.call.i(P::Timeout));
    p.insert(u"tcpPort", c.call.i(P::TCPPort));
    all.insert(QString::number(c.call.i(P::PortNumber)), p);
    c.state.sections.insert(u"exchange", all);
    c.changed();
    return code::Ok;
}

} // namespace

void addServiceHandlers(HandlerTable &t)
{
    t.add(MethodId::ResetECR, resetECR);
    t.add(MethodId::SetDate, setDate);
    t.add(MethodId::SetTime, setTime);
    t.add(MethodId::ConfirmDate, confirmDate);
    t.add(MethodId::GetExchangeParam, getExchangeParam);
    t.add(MethodId::SetExchangeParam, setExchangeParam);
}

} // namespace emu
