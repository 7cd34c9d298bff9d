/*
 * Rebuilds from the fiscal drive's archive what the register's counters and OFD queue should hold,
 * and reports each difference as a Violation made of a place and a Russian message. checkReceipt
 * decodes one receipt's TLV body into its calculation sign and twelve figures, and checks its
 * positions, payments, document sum and tax tags. Totals adds up the figures sign by sign, and
 * checkCounters compares them with the cash and operation registers. verify walks documents 1
 * through the drive's last number. verifyStateFile first copies a SQLite state file into a
 * temporary folder through the backup API and then verifies the copy.
 */
#include "emulator/Verifier.h"

#include "common/Tlv.h"
#include "emulator/DeviceCatalog.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/model/Counters.h"
#include "emulator/model/Receipt.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>

#include <array>
#include <map>

namespace emu {
namespace {

namespace tag = kassio::tag;
using kassio::tlv::Tlv;
using model::Kopeck;

// The figures of a receipt the counters keep by calculation sign, in the
// order of the extended registers: total, cash, electronic, prepaid,
// postpaid, counter provision, then the six tax figures.
constexpr int FigureTags[12] = {tag::Total,     tag::CashTotal,  tag::ElectronicTotal, tag::PrepaidTotal,
                                tag::PostpaidTotal, tag::CounterTotal, tag::Vat20,     tag::Vat10,
                                tag::Vat0Total, tag::NoVatTotal, tag::Vat20of120,      tag::Vat10of110};
// Each sign takes PerSign registers in a block: its twelve figures, then its receipt count. For
// example, sign 2 in the shift block has its figures in 4244 to 4255 and its count in 4256.
constexpr int ShiftTotalsBase = 4231;
constexpr int LastingTotalsBase = 4294;
constexpr int PerSign = 13;

using Figures = std::array<qint64, 12>;   // kopecks

// The sign is written separately from the digits: -5 gives "-0.05" and 12345 gives "123.45".
QString amountText(qint64 kopecks)
{
    const qint64 a = kopecks < 0 ? -kopecks : kopecks;
    return QStringLiteral("%1%2.%3").arg(kopecks < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Only top-level items are searched, and the first match wins; a missing tag reads as zero.
qint64 amountOf(const std::vector<Tlv> &items, int number)
{
    for (const Tlv &t : items)
        if (t.tag == number)
            return static_cast<qint64>(t.toUInt());
    return 0;
}

// What one receipt says of itself, and where it contradicts itself.
struct ReceiptCheck {
    // Stays 0 when the body cannot be decoded, and Totals::add ignores such a receipt.
    int sign = 0;
    Figures figures{};
    QStringList faults;
};

ReceiptCheck checkReceipt(const FnDocument &d)
{
    ReceiptCheck out;
    const auto items = kassio::tlv::decode(d.body);
    if (!items) {
        out.faults << QStringLiteral("тело документа не читается как TLV");
        return out;
    }
    out.sign = static_cast<int>(amountOf(*items, tag::OperationType));
    for (int k = 0; k < 12; ++k)
        out.figures[static_cast<std::size_t>(k)] = amountOf(*items, FigureTags[k]);
    const qint64 total = out.figures[0];

    qint64 positions = 0;
    std::map<int, qint64> taxByRate, sumByRate;
    for (const Tlv &item : *items) {
        if (item.tag != tag::Item)
            continue;
        // A position without a total adds 0 to the position sum.
        const Tlv *sum = item.member(tag::ItemTotal);
        positions += sum ? static_cast<qint64>(sum->toUInt()) : 0;
        // A position without a rate counts toward the receipt's position sum but toward no rate.
        if (const Tlv *rate = item.member(tag::VatRate)) {
            const int code = model::rateOfVatCode(static_cast<int>(rate->toUInt()));
            sumByRate[code] += sum ? static_cast<qint64>(sum->toUInt()) : 0;
            if (const Tlv *tax = item.member(tag::ItemVat))
                taxByRate[code] += static_cast<qint64>(tax->toUInt());
        }
    }
    if (positions != total)
        out.faults << QStringLiteral("позиции (1043) дают %1, итог (1020) %2").arg(amountText(positions), amountText(total));
    // The payment figures are cash, electronic, prepaid, postpaid and counter provision.
    const qint64 paid = out.figures[1] + out.figures[2] + out.figures[3] + out.figures[4] + out.figures[5];
    if (paid != total)
        out.faults << QStringLiteral("оплаты дают %1, итог (1020) %2").arg(amountText(paid), amountText(total));
    // The document sum is held in Kopeck units while the tags hold plain kopecks, so the total is
    // scaled up for the comparison and the sum is scaled down for the message.
    if (d.sum != total * Kopeck)
        out.faults << QStringLiteral("сумма документа %1, итог (1020) %2").arg(amountText(d.sum / Kopeck), amountText(total));
    // The receipt's tax tags: the positions' taxes (a turnover for the rates
    // that carry no tax), rate by rate.
    const struct {
        int rate;
        int tag;
        bool turnover;
    } rateTags[] = {{model::Vat20, tag::Vat20, false},          {model::Vat10, tag::Vat10, false},
                    {model::Vat0, tag::Vat0Total, true},        {model::NoVat, tag::NoVatTotal, true},
                    {model::Vat20of120, tag::Vat20of120, false}, {model::Vat10of110, tag::Vat10of110, false}};
    for (const auto &r : rateTags) {
        // For 0% and for no VAT, the tag holds the turnover and is compared with the positions'
        // sums; for the other rates it is compared with their taxes. A rate that no position uses
        // reads as 0 through operator[].
        const qint64 byPositions = r.turnover ? sumByRate[r.rate] : taxByRate[r.rate];
        const qint64 inTag = amountOf(*items, r.tag);
        if (byPositions != inTag)
            out.faults << QStringLiteral("тег %1: %2, по позициям %3").arg(r.tag).arg(amountText(inTag), amountText(byPositions));
    }
    return out;
}

struct Totals {
    std::array<Figures, model::OperationCount> bySign{};
    std::array<qint64, model::OperationCount> counts{};
    qint64 receipts = 0;

    void add(const ReceiptCheck &r)
    {
        // Signs outside 1 to OperationCount are skipped and do not count as receipts either.
        if (r.sign < 1 || r.sign > model::OperationCount)
            return;
        const auto s = static_cast<std::size_t>(r.sign - 1);
        for (std::size_t k = 0; k < 12; ++k)
            bySign[s][k] += r.figures[k];
        counts[s] += 1;
        receipts += 1;
    }
};

void compare(std::vector<Violation> &out, bool cash, int number, qint64 kept, qint64 expected, bool amount)
{
    if (kept == expected)
        return;
    // Cash registers numbered ExtendedFirst and above take the extended register's name.
    const QString name = cash ? (number >= model::ExtendedFirst ? model::extendedRegisterName(number) : cashRegisterName(number))
                              : operationRegisterName(number);
    const auto text = [&](qint64 v) { return amount ? amountText(v) : QString::number(v); };
    out.push_back({QStringLiteral("%1 регистр %2").arg(cash ? QStringLiteral("денежный") : QStringLiteral("операционный")).arg(number),
                   QStringLiteral("%1: %2, по документам %3").arg(name, text(kept), text(expected))});
}

// The counters that count receipts, against the receipts they count.
void checkCounters(std::vector<Violation> &out, const RegisterState &s, const Totals &t, int base, bool withOldRegisters)
{
    for (int sign = 1; sign <= model::OperationCount; ++sign) {
        const auto i = static_cast<std::size_t>(sign - 1);
        for (int k = 0; k < 12; ++k) {
            const int n = base + PerSign * (sign - 1) + k;
            // Cash registers are divided by Kopeck to get kopecks. The count register is divided
            // by model::Rouble to get a plain count.
            compare(out, true, n, s.cashRegister(n) / Kopeck, t.bySign[i][static_cast<std::size_t>(k)], true);
        }
        const int countRegister = base + PerSign * (sign - 1) + 12;
        compare(out, true, countRegister, s.cashRegister(countRegister) / model::Rouble, t.counts[i], false);
        if (!withOldRegisters)
            continue;
        // The old registers go by kind of receipt in the old calls' order.
        const int op = static_cast<int>(*model::operationOfSign(sign));
        // The old registers share the number 116 plus the operation: the cash register holds the
        // total, and the operation register holds the count.
        compare(out, true, 116 + op, s.cashRegister(116 + op) / Kopeck, t.bySign[i][0], true);
        compare(out, false, 116 + op, s.operationRegister(116 + op), t.counts[i], false);
    }
    if (withOldRegisters)
        compare(out, false, 185, s.operationRegister(185), t.receipts, false);
}

} // namespace

std::vector<Violation> verifyReceipt(const FnDocument &d)
{
    std::vector<Violation> out;
    for (const QString &fault : checkReceipt(d).faults)
        out.push_back({QStringLiteral("документ %1").arg(d.number), fault});
    return out;
}

std::vector<Violation> verify(const RegisterState &state, StateStore &store)
{
    std::vector<Violation> out;
    const ModelDef *model = findModel(state.modelId);
    // A model without a fiscal drive yields an empty list.
    if (!model || !model->hasFiscalDrive)
        return out;
    const FiscalDrive fn = FiscalDrive::load(state, QDateTime::currentDateTime());
    const quint32 count = fn.lastDocumentNumber();
    const QJsonObject drive = state.section(QStringLiteral("fn"));
    const auto confirmed = static_cast<quint32>(drive.value(u"confirmedUpTo").toInteger());
    if (confirmed > count)
        out.push_back({QStringLiteral("очередь ОФД"),
                       QStringLiteral("подтверждено до документа %1, а документов %2").arg(confirmed).arg(count)});

    Totals shift, lasting;
    qint64 unsentBytes = 0;
    // A number missing from the store, or stored under another number, is reported once and
    // skipped.
    for (quint32 n = 1; n <= count; ++n) {
        const auto d = store.document(n);
        const QString where = QStringLiteral("документ %1").arg(n);
        if (!d || d->number != n) {
            out.push_back({where, QStringLiteral("нет в архиве ФН: номера идут с пропуском")});
            continue;
        }
        // A document must carry an OFD ticket exactly when its number is at or below
        // confirmedUpTo. With confirmedUpTo 5, document 5 needs a ticket and document 6 must have
        // none.
        if (d->ofdTicket != (n <= confirmed))
            out.push_back({where, d->ofdTicket ? QStringLiteral("подтвержден ОФД, но стоит в очереди")
                                               : QStringLiteral("не подтвержден ОФД, но вне очереди")});
        if (!d->ofdTicket)
            unsentBytes += d->size();
        if (d->type != fdtype::Receipt)
            continue;
        const ReceiptCheck r = checkReceipt(*d);
        for (const QString &fault : r.faults)
            out.push_back({where, fault});
        lasting.add(r);
        // Only receipts of the open session count toward the shift. With no session open, every
        // shift counter is expected to be zero.
        if (fn.sessionOpen && d->shift == fn.sessionNumber)
            shift.add(r);
    }
    if (store.document(count + 1))
        out.push_back({QStringLiteral("документ %1").arg(count + 1), QStringLiteral("в архиве после последнего номера ФН %1").arg(count)});
    // Checked only when the drive section records queueBytes.
    if (drive.contains(u"queueBytes") && drive.value(u"queueBytes").toInteger() != unsentBytes)
        out.push_back({QStringLiteral("очередь ОФД"), QStringLiteral("учтено %1 байт неотправленных документов, в архиве %2")
                                                          .arg(drive.value(u"queueBytes").toInteger())
                                                          .arg(unsentBytes)});
    // The old per-kind registers are checked only with the shift block.
    checkCounters(out, state, shift, ShiftTotalsBase, true);
    checkCounters(out, state, lasting, LastingTotalsBase, false);
    return out;
}

bool verifyStateFile(const QString &path, std::vector<Violation> &violations, QString &error)
{
    // A consistent copy, taken through SQLite's backup with the file opened
    // read-only: a register serving from the file goes on undisturbed.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = QStringLiteral("cannot make a temporary folder: %1").arg(dir.errorString());
        return false;
    }
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    // With no write-ahead log beside it nobody has the file open: it is
    // read as it lies, so not even an empty log is left behind. Otherwise
    // the log is read with it.
    const bool idle = QFileInfo::exists(path) && !QFileInfo::exists(path + QStringLiteral("-wal"));
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded()
        + (idle ? "?mode=ro&immutable=1" : "?mode=ro");
    int rc = sqlite3_open_v2(uri.constData(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(copy.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // Waits up to five seconds for a writer's lock on the source.
        sqlite3_busy_timeout(source, 5000);
        if (sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main")) {
            // A page count of -1 copies every page in one step; SQLITE_DONE means the copy is
            // complete and is mapped to success.
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            // When the backup cannot start, the error is recorded on the target handle.
            rc = sqlite3_errcode(target);
        }
    }
    if (rc != SQLITE_OK)
        error = QStringLiteral("cannot read the state file %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
    // Both handles are closed on every path, including after a failed open.
    sqlite3_close(source);
    sqlite3_close(target);
    if (rc != SQLITE_OK)
        return false;

    // reg is declared after dir, so it is destroyed before the temporary folder and its copy are
    // removed.
    EmulatedRegister reg(copy);
    if (!reg.isOpen()) {
        error = QStringLiteral("cannot read the state file %1: %2").arg(path, reg.lastError());
        return false;
    }
    const RegisterState state = reg.snapshot();
    // A snapshot with no archive cannot be verified, because verify reads documents from the
    // archive.
    if (!reg.lastError().isEmpty() || !state.archive) {
        error = QStringLiteral("cannot read the state file %1: %2").arg(path, reg.lastError());
        return false;
    }
    violations = verify(state, *state.archive);
    return true;
}

QString violationText(const Violation &v) { return QStringLiteral("%1: %2").arg(v.where, v.what); }

} // namespace emu
