// The receipt presenter (shutter, held or issued receipt, its two paper
// sensors) and the status of the register working as an IBM printer, read
// from the register's own state.
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/model/Counters.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace emu {
namespace {

using namespace model;

// The presenter's state lives in the register's "presenter" JSON section. Each handler here reads
// the whole object, edits some keys and writes it back through setPresenter.
QJsonObject presenter(const Context &c) { return c.state.section(QStringLiteral("presenter")); }

// Stores the edited object as the whole section, then marks the register state changed.
void setPresenter(Context &c, const QJsonObject &o)
{
    c.state.setSection(QStringLiteral("presenter"), o);
    c.changed();
}

// 0 issues the receipt, 1 holds it in the presenter, 2 issues it and holds
// it at the exit until it is taken.
int outputReceipt(Context &c)
{
    // Traced through the inserts below: type 0 gives held=false, in=false, out=true; type 1 gives
    // held=true, in=true, out=false; type 2 gives held=true, in=false, out=true. Any other value
    // fails before the section is read.
    const int type = c.call.i(P::ReceiptOutputType);
    if (type < 0 || type > 2)
        return code::BadParameter;
    QJsonObject o = presenter(c);
    o.insert(QStringLiteral("held"), type != 0);
    o.insert(QStringLiteral("in"), type == 1);
    o.insert(QStringLiteral("out"), type != 1);
    setPresenter(c, o);
    return code::Ok;
}

// Shared by OpenScreen and CloseScreen. Only shutterOpen changes; the paper flags keep their
// values.
int screen(Context &c, bool open)
{
    QJsonObject o = presenter(c);
    o.insert(QStringLiteral("shutterOpen"), open);
    setPresenter(c, o);
    return code::Ok;
}

int openScreen(Context &c) { return screen(c, true); }
int closeScreen(Context &c) { return screen(c, false); }

// Gives bit n when set is true and 0 otherwise: bit(true, 5) is 0x20 and bit(false, 5) is 0.
int bit(bool set, int n) { return set ? 1 << n : 0; }

// What both IBM queries report: the eight status bytes and the buffer flag.
struct IbmStatus {
    // Value-initialised to zeros, so a byte that ibmStatus does not assign reads as 0.
    std::array<int, 8> bytes{};
    bool bufferEmpty = true;
};

// Builds both IBM answers from the register's own state: paper and lid flags, the interrupted flag
// of the "print" section, the print buffer counts, the drawer and the drive's unsent documents.
IbmStatus ibmStatus(Context &c)
{
    const RegisterState &s = c.state;
    const QJsonObject print = s.section(QStringLiteral("print"));
    const bool interrupted = print.value(u"interrupted").toBool();
    // The first count is the buffer's lines and the second those already printed. The buffer
    // counts as empty when they are equal, for example 5 and 5.
    const auto [lines, printed] = c.store.printBufferCounts();
    IbmStatus st;
    st.bufferEmpty = lines == printed;
    const bool paper = !s.paperOut;
    // Byte 0 traced for a lid that is closed and paper that is out: bit 0 (0x01) plus bit 6 (0x40)
    // gives 0x41. An interrupted print also sets bit 6 while paper is present.
    st.bytes[0] = bit(true, 0) | bit(paper, 1) | bit(s.lidOpen, 5) | bit(s.paperOut || interrupted, 6);
    // Bits 4 and 6 depend on opposite conditions, so exactly one of them is set.
    st.bytes[1] = bit(true, 3) | bit(!st.bufferEmpty, 4) | bit(st.bufferEmpty, 6);
    st.bytes[2] = bit(true, 7);
    st.bytes[3] = 0;
    st.bytes[4] = bit(true, 5);
    // Only the low eight bits fit: 300 lines reports 300 & 0xFF = 44.
    st.bytes[5] = lines & 0xFF; // the current line count
    st.bytes[6] = bit(s.drawerOpen, 3) | bit(true, 5);
    bool offline = false;
    // On models without a drive, offline stays false and byte 7 is 0.
    if (c.model.hasFiscalDrive)
        offline = FiscalDrive::load(s, c.now()).unsentCount() > 0;
    st.bytes[7] = offline ? 0x07 : 0;
    return st;
}

// Writes the eight bytes, in order, to the call's IBMStatusByte1..8 outputs.
void setStatusBytes(Context &c, const IbmStatus &st)
{
    static const P ids[8] = {P::IBMStatusByte1, P::IBMStatusByte2, P::IBMStatusByte3, P::IBMStatusByte4,
                             P::IBMStatusByte5, P::IBMStatusByte6, P::IBMStatusByte7, P::IBMStatusByte8};
    for (std::size_t i = 0; i < 8; ++i)
        c.call.set(ids[i], st.bytes[i]);
}

int getShortIBMStatus(Context &c)
{
    const IbmStatus st = ibmStatus(c);
    setStatusBytes(c, st);
    // The short status carries only the empty-buffer flag in IBMFlags. The full status below uses
    // the same property for other flags.
    c.call.set(P::IBMFlags, bit(st.bufferEmpty, 0));
    return code::Ok;
}

int getIBMStatus(Context &c)
{
    const RegisterState &s = c.state;
    setStatusBytes(c, ibmStatus(c));
    const ShiftCounters counters = shiftCounters(c);
    const QDateTime now = c.now();
    // Date is today's date at midnight. Time carries the full current moment.
    c.call.set(P::Date, QDateTime(now.date(), QTime(0, 0)));
    c.call.set(P::Time, now);
    c.call.set(P::SessionNumber, counters.lastClosedShift);
    c.call.set(P::IBMDocumentNumber, static_cast<int>(counters.document));

    // The totals read both banks through this callback, which picks the cash or operation register
    // by the reference's bank.
    const ShiftTotals t = shiftTotals([&](RegisterRef r) {
        return r.bank == Bank::Cash ? s.cashRegister(r.number) : s.operationRegister(r.number);
    });
    const auto count = [&](Operation op) { return static_cast<int>(t.receiptCounts[static_cast<std::size_t>(op)]); };
    c.call.set(P::IBMLastSaleReceiptNumber, count(Operation::Sale));
    c.call.set(P::IBMLastBuyReceiptNumber, count(Operation::Buy));
    c.call.set(P::IBMLastReturnSaleReceiptNumber, count(Operation::ReturnSale));
    c.call.set(P::IBMLastReturnBuyReceiptNumber, count(Operation::ReturnBuy));
    c.call.set(P::Summ1, t.drawer);

    // The open shift's start: when its opening report was made.
    QDateTime start;
    bool fiscalized = false;
    bool activated = false;
    if (c.model.hasFiscalDrive) {
        const FiscalDrive fn = FiscalDrive::load(s, now);
        fiscalized = fn.inFiscalMode();
        activated = fn.lifeState != 0;
        if (counters.shiftOpen) {
            // The newest shift-opening document in the archive gives the start. With none, start
            // stays invalid and all six session fields report 0.
            const auto opened = s.archive->documentsOfType(fdtype::OpenSession, -1);
            if (!opened.empty())
                start = opened.back().time;
        }
    } else {
        // Without a drive, a non-empty registeredInn marks the register as fiscalized, and
        // activated mirrors it.
        fiscalized = !registeredInn(c).isEmpty();
        activated = fiscalized;
    }
    c.call.set(P::IBMSessionDay, start.isValid() ? start.date().day() : 0);
    c.call.set(P::IBMSessionMonth, start.isValid() ? start.date().month() : 0);
    // Keeps the last two digits of the year.
    c.call.set(P::IBMSessionYear, start.isValid() ? start.date().year() % 100 : 0);
    c.call.set(P::IBMSessionHour, start.isValid() ? start.time().hour() : 0);
    c.call.set(P::IBMSessionMin, start.isValid() ? start.time().minute() : 0);
    c.call.set(P::IBMSessionSec, start.isValid() ? start.time().second() : 0);

    // Counts as serialized only when the serial contains a digit from 1 to 9. A serial made only
    // of zeros does not count.
    const bool serialized = s.serialNumber.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // Bit 0 serialized, 1 fiscalized, 2 activated, 3 shift open, 4 ECR mode 3.
    c.call.set(P::IBMFlags, bit(serialized, 0) | bit(fiscalized, 1) | bit(activated, 2)
                                | bit(counters.shiftOpen, 3) | bit(s.ecrMode == 3, 4));
    return code::Ok;
}

} // namespace

void addPresenterHandlers(HandlerTable &t)
{
    t.add(MethodId::OutputReceipt, outputReceipt);
    t.add(MethodId::OpenScreen, openScreen);
    t.add(MethodId::CloseScreen, closeScreen);
    t.add(MethodId::GetShortIBMStatus, getShortIBMStatus);
    t.add(MethodId::GetIBMStatus, getIBMStatus);
}

} // namespace emu
