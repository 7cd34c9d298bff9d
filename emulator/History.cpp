/*
 * Fiscalizes a register and fills its drive with a history of shifts and receipts. The
 * registration goes through the register's own commands (callOk). One receipt is built once
 * through the receipt model, and its TLV body and counter events are reused for every receipt.
 * Inside a single state change, the drive is loaded and its open, receipt and close documents are
 * added at times spread over the past days, with the register's counters kept in step. The drive
 * then confirms all but the newest 'unsent' documents and is stored, and the register's mode
 * follows whether the last shift is open.
 */
#include "emulator/History.h"

#include "emulator/FiscalDrive.h"
#include "emulator/model/Receipt.h"

namespace emu {
namespace {

// True only when the register answers result code 0; otherwise, if 'why' is given, it gets "code:
// description".
bool callOk(EmulatedRegister &reg, MethodId m, kassio::PropList props, QString *why)
{
    kassio::Request req;
    req.method = m;
    req.props = std::move(props);
    const kassio::Reply reply = reg.execute(req);
    if (reply.resultCode != 0 && why)
        *why = QStringLiteral("%1: %2").arg(reply.resultCode).arg(reply.description);
    return reply.resultCode == 0;
}

// Each receipt of the history: one position at the register's first rate,
// paid in cash, closed through the one receipt model so its document and
// counters are those of a receipt made at the register.
std::optional<model::ClosedReceipt> historyReceipt(const History &h)
{
    model::OpenReceipt r;
    model::Position p;
    p.name = QStringLiteral("Товар");
    p.price = h.receiptSum;
    p.rate = model::Vat20;
    model::Closing closing;
    closing.payments[0] = h.receiptSum;
    model::ClosedReceipt closed;
    // A nonzero answer from add or close yields nullopt.
    if (r.add(model::Operation::Sale, p, true) != 0 || r.close(closing, model::TaxTable{}, 0, closed) != 0)
        return std::nullopt;
    return closed;
}

} // namespace

std::optional<History> parseHistory(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    // Omitted parts keep these defaults: "50" gives 50 receipts, 1 shift, 0 unsent.
    int values[3] = {0, 1, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        // Each part must be an integer from 0 to 10 000 000; an empty part fails toInt and rejects
        // the whole text.
        if (!ok || values[i] < 0 || values[i] > 10'000'000)
            return std::nullopt;
    }
    History h;
    h.receipts = values[0];
    // A shift count of 0 becomes 1.
    h.shifts = std::max(1, values[1]);
    h.unsent = values[2];
    return h;
}

bool writeHistory(EmulatedRegister &reg, const History &h, QString *why)
{
    // The registration goes through the register's own report, so the
    // register, its tables and the drive agree as after a real one.
    if (!callOk(reg, MethodId::FNBeginRegistrationReport, {{P::ReportTypeInt, 0}}, why)
        || !callOk(reg, MethodId::FNBuildRegistrationReport,
                   {{P::INN, h.inn}, {P::KKTRegistrationNumber, h.rnm}, {P::TaxType, 1}, {P::WorkMode, 0}}, why))
        return false;
    const auto receipt = historyReceipt(h);
    if (!receipt) {
        if (why)
            *why = QStringLiteral("сумма чека вне допустимого диапазона");
        return false;
    }
    const std::vector<kassio::tlv::Tlv> body = receiptTlv(*receipt, {});
    const std::vector<model::Occurrence> events = receipt->events();
    const bool ok = reg.modify([&](RegisterState &s) {
        // The register's clock is the system time shifted by the state's clockOffsetMs.
        FiscalDrive fn = FiscalDrive::load(s, QDateTime::currentDateTime().addMSecs(s.clockOffsetMs));
        // Shifts a day apart, ending now; receipts spread evenly over them.
        const QDateTime end = QDateTime::currentDateTime().addMSecs(s.clockOffsetMs);
        QDateTime t = end.addDays(-h.shifts);
        int written = 0;
        for (int shift = 0; shift < h.shifts; ++shift) {
            const bool last = shift + 1 == h.shifts;
            fn.sessionNumber += 1;
            fn.sessionOpen = true;
            fn.receiptNumber = 0;
            QJsonObject open;
            open.insert(QString::number(fntag::SessionNumber), fn.sessionNumber);
            fn.addDocument(fdtype::OpenSession, t, open);
            // The receipts left are divided by the shifts left, so the remainder falls to later
            // shifts: 10 receipts over 3 shifts gives 3, 3 and 4.
            const int count = (h.receipts - written) / (h.shifts - shift);
            for (int i = 0; i < count; ++i) {
                t = t.addSecs(1);
                fn.addDocument({fdtype::Receipt, 1, receipt->total, {}, body}, t);
                std::vector<model::Occurrence> all = events;
                // Each receipt's events get an Hour occurrence carrying the receipt's hour and
                // total.
                all.push_back({model::Event::Hour, receipt->op, t.time().hour(), receipt->total});
                applyCounters(s, all);
            }
            written += count;
            // Every shift but the last is closed; the last is closed only when shiftOpen is false.
            // The close comes 60 s after its last receipt.
            if (!last || !h.shiftOpen) {
                QJsonObject close;
                close.insert(QString::number(fntag::SessionNumber), fn.sessionNumber);
                fn.addDocument(fdtype::CloseSession, t.addSecs(60), close);
                fn.sessionOpen = false;
                clearShiftCounters(s);
            }
            t = end.addDays(-(h.shifts - shift - 1));
        }
        const quint32 lastNumber = fn.lastDocumentNumber();
        // With 12 documents and unsent 3, documents 1..9 are confirmed; when unsent is at least
        // the count, none are.
        fn.confirmUpTo(lastNumber > static_cast<quint32>(h.unsent) ? lastNumber - static_cast<quint32>(h.unsent) : 0);
        fn.store(s);
        s.previousMode = s.ecrMode;
        s.ecrMode = fn.sessionOpen ? 2 : 4;
    });
    if (!ok && why)
        *why = reg.lastError();
    return ok;
}

} // namespace emu
