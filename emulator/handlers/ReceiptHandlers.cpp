// Receipts of both generations (the old receipt calls and the fiscal drive's
// FNOperation and FNCloseCheckEx), cash in and out, the X report and the
// register's counters. The open receipt is kept between calls in the section
// "receipt"; closing one writes the drive's document, prints the receipt and
// adds to the counters in the same command.
#include "common/Tlv.h"
#include "emulator/DeviceCatalog.h"
#include "emulator/DocumentBody.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/model/Counters.h"
#include "emulator/model/Goods.h"
#include "emulator/model/Receipt.h"

#include <QJsonArray>

#include <cmath>

namespace emu {
namespace {

using namespace model;
namespace tag = kassio::tag;
using kassio::tlv::Tlv;

// The goods database is a JSON section, loaded and stored whole by loadGoods and storeGoods.
const QString GoodsSection = QStringLiteral("goods");
// The last receipt's printout (RepeatDocument) and the Z reports kept in the
// register's buffer.
const QString LastDocumentSection = QStringLiteral("lastDocument");
const QString ZBufferSection = QStringLiteral("zBuffer");
// printZReportInBuffer refuses a new report once this many are held.
constexpr int ZBufferSize = 8;

// The payment and tax inputs in their order (the property ids go by name).
constexpr P Sums[16] = {P::Summ1, P::Summ2,  P::Summ3,  P::Summ4,  P::Summ5,  P::Summ6,  P::Summ7,  P::Summ8,
                        P::Summ9, P::Summ10, P::Summ11, P::Summ12, P::Summ13, P::Summ14, P::Summ15, P::Summ16};
// Indexed by rate number minus one. fnCloseCheckEx reads a prefix of this array whose length
// depends on AddTaxesEnabled.
constexpr P TaxValues[RateCount] = {P::TaxValue1, P::TaxValue2, P::TaxValue3, P::TaxValue4, P::TaxValue5,
                                    P::TaxValue6, P::TaxValue7, P::TaxValue8, P::TaxValue9, P::TaxValue10};
// The mode shown while a receipt is open. Closing or cancelling a receipt returns the register to
// ModeShiftOpen.
constexpr int ModeReceiptOpen = 8;
// The old calls carry a quantity in thousandths, the drive's in millionths.
constexpr int OldQuantityDecimals = 3;
constexpr int ModeShiftOpen = 2;

// Handlers edit a copy of the stored receipt and write it back only on success. A refused edit
// therefore leaves the stored receipt as it was. With nothing stored, a default receipt that is
// not open is returned.
OpenReceipt loadReceipt(const Context &c) { return c.state.receipt ? *c.state.receipt : OpenReceipt(); }
void putReceipt(Context &c, const OpenReceipt &r)
{
    // Only an open receipt is kept. Storing one that is not open empties the slot.
    c.state.receipt = r.isOpen() ? std::make_shared<const OpenReceipt>(r) : nullptr;
}
GoodsBase loadGoods(const Context &c) { return GoodsBase::fromJson(c.state.section(GoodsSection)); }
void storeGoods(Context &c, const GoodsBase &g)
{
    c.state.setSection(GoodsSection, g.toJson());
    c.changed();
}

// Whether a shift is open comes from the counters, not from the ECR mode.
bool shiftIsOpen(const Context &c) { return shiftCounters(c).shiftOpen; }

// The longest position name: what the drive's document holds.
int nameLimit()
{
    // The limit comes from the TLV tag table. 128 is used when ItemName is not listed there.
    const kassio::tlv::TagInfo *info = kassio::tlv::find(tag::ItemName);
    return info ? info->maxLength : 128;
}

// A position's name is no longer than the drive's document holds.
int checkName(Context &c, const QString &name)
{
    // The length is measured in QString characters.
    if (name.size() <= nameLimit())
        return code::Ok;
    c.description = QStringLiteral("Наименование длиннее %1 символов").arg(nameLimit());
    return code::BadParameter;
}

// Stores the receipt after a call that changed it; the register shows a
// receipt open in its mode, and the drive its open document.
int storeReceipt(Context &c, const OpenReceipt &r, bool opened)
{
    // The drive's document is begun first. If beginDocument refuses, the mode and the stored
    // receipt stay unchanged.
    if (opened && c.model.hasFiscalDrive) {
        FiscalDrive fn = FiscalDrive::load(c.state, c.now());
        if (const int rc = beginDocument(c, fn, r.isCorrection() ? fnopen::CorrectionReceipt : fnopen::Receipt))
            return rc;
        fn.store(c.state);
    }
    if (opened) {
        // The current mode is saved as previousMode before the receipt mode replaces it.
        c.state.previousMode = c.state.ecrMode;
        c.state.ecrMode = ModeReceiptOpen;
    }
    putReceipt(c, r);
    c.changed();
    return code::Ok;
}

// A drive that is not in fiscal mode takes no receipt.
int driveRefuses(const Context &c)
{
    if (!c.model.hasFiscalDrive)
        return code::Ok;
    // canBegin answers a nonzero code when the drive cannot start a receipt, and that code is
    // passed to the caller.
    const FiscalDrive fn = FiscalDrive::load(c.state, c.now());
    return canBegin(fn, fnopen::Receipt);
}

std::array<int, 4> oldGroups(const Context &c)
{
    // The four tax groups of the old calls, in the order Tax1..Tax4.
    return {c.call.i(P::Tax1), c.call.i(P::Tax2), c.call.i(P::Tax3), c.call.i(P::Tax4)};
}

// Department 0 is the first department.
int department(const Context &c) { return std::max(1, c.call.i(P::Department)); }

// The position of an old receipt call: Price, Quantity, Department, Tax1..4,
// StringForPrinting; with UseWareCode the ware of WareCode gives all but the
// quantity.
int oldPosition(const Context &c, Position &p)
{
    // Fields are read from the call first. With UseWareCode, the ware then replaces name, price,
    // department and groups. The quantity always comes from the call.
    p.name = c.call.s(P::StringForPrinting);
    p.price = c.call.cur(P::Price);
    // Read with three decimals, as the old calls send quantities in thousandths.
    p.quantity = quantityFromDouble(c.call.d(P::Quantity), OldQuantityDecimals);
    p.department = department(c);
    p.groups = oldGroups(c);
    if (!c.call.b(P::UseWareCode))
        return code::Ok;
    const GoodsBase goods = loadGoods(c);
    const int wareCode = c.call.i(P::WareCode);
    const Ware *w = goods.find(wareCode);
    // An unknown ware code fails before any position is built or stored.
    if (!w)
        return goodserror::NoSuchWare;
    p.wareCode = wareCode;
    p.name = w->name;
    p.price = w->price;
    // A ware stored with department 0 is moved to department 1, matching department().
    p.department = std::max(1, w->department);
    p.groups = w->groups;
    return code::Ok;
}

// Tags the drive holds for the document being formed: a position notes how
// many came before it, so those bound to the operation find their position.
int sentSoFar(const Context &c)
{
    // The count of pendingTags at this moment. It is 0 without a drive.
    return c.model.hasFiscalDrive ? static_cast<int>(FiscalDrive::load(c.state, c.now()).pendingTags.size()) : 0;
}

int addPosition(Context &c, Operation op, Position p)
{
    // The name is checked before the receipt is loaded, so an overlong name never opens a receipt.
    if (const int rc = checkName(c, p.name))
        return rc;
    OpenReceipt r = loadReceipt(c);
    const bool opening = !r.isOpen();
    // The drive is asked only when this position would open the receipt.
    if (opening)
        if (const int rc = driveRefuses(c))
            return rc;
    // Recorded before the add. receiptTlv later uses these counts to give each position the
    // operation-bound tags sent between it and the next position.
    p.tagsBefore = sentSoFar(c);
    if (const int rc = r.add(op, std::move(p), shiftIsOpen(c)))
        return rc;
    // opening is passed on, so the first position begins the drive's document and switches the
    // mode.
    return storeReceipt(c, r, opening);
}

int addOld(Context &c, Operation op)
{
    Position p;
    if (const int rc = oldPosition(c, p))
        return rc;
    return addPosition(c, op, std::move(p));
}

int sale(Context &c) { return addOld(c, Operation::Sale); }
int buy(Context &c) { return addOld(c, Operation::Buy); }
int returnSale(Context &c) { return addOld(c, Operation::ReturnSale); }
int returnBuy(Context &c) { return addOld(c, Operation::ReturnBuy); }

// The exact sale: a Summ1 above 0 is the position's sum as the register
// takes it, instead of price times quantity.
int saleEx(Context &c)
{
    Position p;
    if (const int rc = oldPosition(c, p))
        return rc;
    // A Summ1 of zero or below leaves givenSum unset, so the sum comes from price and quantity.
    if (const Money given = c.call.cur(P::Summ1); given > 0)
        p.givenSum = given;
    return addPosition(c, Operation::Sale, std::move(p));
}

// A storno never opens a receipt: storeReceipt is called with opened=false.
int stornoPosition(Context &c, Position p)
{
    OpenReceipt r = loadReceipt(c);
    // Noted as for an added position, so tags sent around the storno are bound to it.
    p.tagsBefore = sentSoFar(c);
    if (const int rc = r.storno(std::move(p)))
        return rc;
    return storeReceipt(c, r, false);
}

int storno(Context &c)
{
    Position p;
    if (const int rc = oldPosition(c, p))
        return rc;
    return stornoPosition(c, std::move(p));
}

// ExcisableOperation: OperationType 0-3 registers a position of that kind of
// receipt (the old CheckType order), 16-19 takes one back; quantity 1.
int excisableOperation(Context &c)
{
    // Traced: type 18 gives isStorno=true and kind 2, while type 2 adds a position of kind 2. Any
    // kind outside 0..OperationCount-1 is refused, including values from OperationCount up to 15.
    const int type = c.call.i(P::OperationType);
    const bool isStorno = type >= 16;
    const int kind = isStorno ? type - 16 : type;
    if (kind < 0 || kind >= OperationCount)
        return code::BadParameter;
    const int exciseCode = c.call.i(P::ExciseCode);
    // The excise code must be in 1..255.
    if (exciseCode < 1 || exciseCode > 255)
        return code::BadParameter;
    Position p;
    p.name = c.call.s(P::StringForPrinting);
    p.price = c.call.cur(P::Price);
    p.department = department(c);
    p.groups = oldGroups(c);
    p.exciseCode = exciseCode;
    p.barcode = c.call.s(P::BarCode);
    const auto op = static_cast<Operation>(kind);
    if (!isStorno)
        return addPosition(c, op, std::move(p));
    const OpenReceipt r = loadReceipt(c);
    // A storno against an open receipt of another kind is refused here. With no receipt open,
    // stornoPosition and r.storno decide.
    if (r.isOpen() && r.operation() != op)
        return receipterror::WrongReceiptType;
    return stornoPosition(c, std::move(p));
}

// Handles discount, charge and the storno of each on the open receipt. Each uses Summ1 as the
// amount, the four groups and the text. It never opens a receipt.
int adjust(Context &c, bool charge, bool stornoOfIt)
{
    OpenReceipt r = loadReceipt(c);
    if (const int rc = r.adjust({charge, stornoOfIt, c.call.cur(P::Summ1), oldGroups(c), c.call.s(P::StringForPrinting)}))
        return rc;
    return storeReceipt(c, r, false);
}

int discount(Context &c) { return adjust(c, false, false); }
int charge(Context &c) { return adjust(c, true, false); }
int stornoDiscount(Context &c) { return adjust(c, false, true); }
int stornoCharge(Context &c) { return adjust(c, true, true); }

int openReceipt(Context &c, bool correction)
{
    // Here CheckType is the operation's index, starting at 0. fnOperation instead reads it as the
    // calculation sign 1-4.
    const int type = c.call.i(P::CheckType);
    if (type < 0 || type >= OperationCount)
        return code::BadParameter;
    OpenReceipt r = loadReceipt(c);
    // The drive is asked only when no receipt is open yet.
    if (!r.isOpen())
        if (const int rc = driveRefuses(c))
            return rc;
    if (const int rc = r.open(static_cast<Operation>(type), shiftIsOpen(c), correction))
        return rc;
    // opened=true makes storeReceipt begin the drive's document and set the receipt mode.
    return storeReceipt(c, r, true);
}

int openCheck(Context &c) { return openReceipt(c, false); }

// A correction receipt of the drive's newer formats: positions and payments
// like a receipt, written as a correction receipt.
int fnOpenCheckCorrection(Context &c)
{
    // Models without a fiscal drive do not support this call.
    if (!c.model.hasFiscalDrive)
        return code::NotSupported;
    return openReceipt(c, true);
}

int checkSubTotal(Context &c)
{
    const OpenReceipt r = loadReceipt(c);
    // Without an open receipt, no subtotal is reported.
    if (!r.isOpen())
        return receipterror::ReceiptClosed;
    c.call.set(P::Summ1, r.subtotal());
    return code::Ok;
}

// FNOperation: CheckType 1-4 (the calculation sign), Price, Quantity, Summ1
// when Summ1Enabled, TaxValue when TaxValueEnabled, Tax1 (rate 1-10),
// Department, PaymentTypeSign, PaymentItemSign, MeasureUnit, StringForPrinting.
int fnOperation(Context &c)
{
    // Any CheckType that operationOfSign cannot map is refused.
    const std::optional<Operation> op = operationOfSign(c.call.i(P::CheckType));
    if (!op)
        return code::BadParameter;
    Position p;
    p.name = c.call.s(P::StringForPrinting);
    p.price = c.call.cur(P::Price);
    // Read with the default decimals, the drive's millionths.
    p.quantity = quantityFromDouble(c.call.d(P::Quantity));
    p.department = department(c);
    // Here Tax1 is a rate number, not a tax group as in the old calls.
    p.rate = c.call.i(P::Tax1);
    if (c.call.b(P::Summ1Enabled))
        p.givenSum = c.call.cur(P::Summ1);
    if (c.call.b(P::TaxValueEnabled))
        p.tax = c.call.cur(P::TaxValue);
    p.paymentMethod = c.call.i(P::PaymentTypeSign);
    p.itemType = c.call.i(P::PaymentItemSign);
    p.measure = c.call.i(P::MeasureUnit);
    // The parts arrive as strings. "1" over "3" is accepted. "3" over "2", "0" over "3" and
    // non-numeric text are all refused with a description.
    if (c.call.b(P::DivisionalQuantity)) {
        bool numeratorOk = false;
        bool denominatorOk = false;
        p.numerator = c.call.s(P::Numerator).trimmed().toLongLong(&numeratorOk);
        p.denominator = c.call.s(P::Denominator).trimmed().toLongLong(&denominatorOk);
        if (!numeratorOk || !denominatorOk || p.numerator < 1 || p.denominator < 1 || p.numerator > p.denominator) {
            c.description = QStringLiteral("Дробное количество: числитель от 1 до знаменателя");
            return receipterror::QuantityRange;
        }
        // A fraction is part of one item: the quantity sent beside it does not count.
        p.quantity = 1000000;
    }
    // The oldest marking code the drive accepted goes with this position.
    if (c.model.hasFiscalDrive) {
        const FiscalDrive fn = FiscalDrive::load(c.state, c.now());
        // The code is peeked here and popped only after addPosition succeeds, so a refused
        // position leaves it queued.
        if (!fn.marking.saved.empty())
            p.mark = fn.marking.saved.front();
    }
    const bool marked = p.mark.has_value();
    if (const int rc = addPosition(c, *op, std::move(p)))
        return rc;
    if (marked) {
        // Loaded again: adding the position may have opened the drive's document.
        FiscalDrive after = FiscalDrive::load(c.state, c.now());
        after.marking.saved.pop_front();
        after.store(c.state);
        c.changed();
    }
    return code::Ok;
}

// Formats a sum as roubles and two-digit kopecks, with a minus sign for negatives. For example, 12
// roubles 5 kopecks gives "12.05", and its negative gives "-12.05".
QString amount(Money m)
{
    const Money a = m < 0 ? -m : m;
    return QStringLiteral("%1%2.%3")
        .arg(m < 0 ? QStringLiteral("-") : QString())
        .arg(a / Rouble)
        .arg(a % Rouble / Kopeck, 2, 10, QLatin1Char('0'));
}

QString operationTitle(Operation op)
{
    // An operation outside the four cases gets an empty title.
    switch (op) {
    case Operation::Sale: return QStringLiteral("ПРИХОД");
    case Operation::Buy: return QStringLiteral("РАСХОД");
    case Operation::ReturnSale: return QStringLiteral("ВОЗВРАТ ПРИХОДА");
    case Operation::ReturnBuy: return QStringLiteral("ВОЗВРАТ РАСХОДА");
    }
    return {};
}

// The receipt's lines on the tape, between the drive's title and signature.
QStringList receiptLines(const ClosedReceipt &r)
{
    // The title comes first. Each position then takes two lines, its name (prefixed for a storno)
    // and "quantity X price =sum", with the sum negated for a storno. Excise and ware code lines
    // follow when set.
    QStringList lines{operationTitle(r.op)};
    for (const Position &p : r.positions) {
        lines << (p.storno ? QStringLiteral("СТОРНО ") : QString()) + p.name;
        lines << QStringLiteral("%1 X %2 =%3").arg(quantityText(p.quantity), amount(p.price), amount(p.storno ? -p.sum : p.sum));
        if (p.exciseCode)
            lines << QStringLiteral("АКЦИЗ %1 ШК %2").arg(p.exciseCode).arg(p.barcode);
        if (p.wareCode)
            lines << QStringLiteral("КОД ТОВАРА %1").arg(p.wareCode);
    }
    for (const Adjustment &a : r.adjustments)
        lines << QStringLiteral("%1%2 =%3")
                     .arg(a.storno ? QStringLiteral("СТОРНО ") : QString(),
                          a.charge ? QStringLiteral("НАДБАВКА") : QStringLiteral("СКИДКА"), amount(a.amount));
    if (r.receiptDiscount)
        lines << QStringLiteral("СКИДКА НА ЧЕК =%1").arg(amount(r.receiptDiscount));
    if (r.receiptCharge)
        lines << QStringLiteral("НАДБАВКА НА ЧЕК =%1").arg(amount(r.receiptCharge));
    if (r.rounding)
        lines << QStringLiteral("ОКРУГЛЕНИЕ =%1").arg(amount(r.rounding));
    lines << QStringLiteral("ИТОГ =%1").arg(amount(r.total));
    // Payment 0 is cash and electronic() is the combined non-cash sum. Payments 13-15 are labelled
    // from the tags counting up from PrepaidTotal, so i=14 uses PrepaidTotal+1.
    if (r.payments[0])
        lines << QStringLiteral("НАЛИЧНЫМИ =%1").arg(amount(r.payments[0]));
    if (const Money e = r.electronic())
        lines << QStringLiteral("БЕЗНАЛИЧНЫМИ =%1").arg(amount(e));
    for (int i = 13; i < 16; ++i)
        if (r.payments[i])
            lines << QStringLiteral("%1 =%2").arg(kassio::tlv::labelOf(tag::PrepaidTotal + i - 13), amount(r.payments[i]));
    if (r.change)
        lines << QStringLiteral("СДАЧА =%1").arg(amount(r.change));
    // RateNames[i] names rate i+1. A line appears only for a rate with turnover or tax, and it
    // prints the tax amount.
    static const char *const RateNames[RateCount] = {"НДС 20%",    "НДС 10%", "НДС 0%", "БЕЗ НДС",   "НДС 20/120",
                                                     "НДС 10/110", "НДС 5%",  "НДС 7%", "НДС 5/105", "НДС 7/107"};
    for (int i = 0; i < RateCount; ++i)
        if (r.turnover[i] || r.taxes[i])
            lines << QStringLiteral("СУММА %1 =%2").arg(QString::fromUtf8(RateNames[i]), amount(r.taxes[i]));
    if (!r.text.isEmpty())
        lines << r.text;
    return lines;
}

// Kopecks of a Currency amount, as the drive's documents write sums.
qint64 kopecks(Money m) { return m / Kopeck; }

// A position's fraction and marking code as its document carries them.
std::vector<Tlv> markingTlv(const Position &p)
{
    // The fraction composite appears only when a denominator is set. A marking code adds five
    // tags, with the marking mode always 0.
    std::vector<Tlv> out;
    if (p.denominator)
        out.push_back(Tlv::stlv(tag::FractionalQuantity, {Tlv::vln(tag::Numerator, static_cast<quint64>(p.numerator)),
                                                          Tlv::vln(tag::Denominator, static_cast<quint64>(p.denominator))}));
    if (p.mark) {
        out.push_back(Tlv::text(tag::MarkingCode, QString::fromLatin1(p.mark->code)));
        out.push_back(Tlv::byte(tag::MarkingCodeType, static_cast<quint8>(p.mark->codeType)));
        out.push_back(Tlv::byte(tag::MarkingMode, 0));
        out.push_back(Tlv::byte(tag::MarkCheckResult, static_cast<quint8>(p.mark->serverStatus)));
        out.push_back(Tlv::byte(tag::AssignedStatus, static_cast<quint8>(p.mark->plannedStatus)));
    }
    return out;
}

// The notification of sale the drive forms from a receipt's marked
// positions: the drive, the receipt's document and each code sold with its
// status, check result and quantity. Empty when the receipt sells none.
QByteArray notificationBody(const ClosedReceipt &r, const QString &driveSerial, quint32 documentNumber,
                            const QDateTime &time)
{
    // One Item is written per receipt line whose position carries a marking code. Lines without
    // one are skipped.
    std::vector<Tlv> items;
    for (const ReceiptLine &line : r.lines) {
        // line.position indexes positions, so several lines can refer to the same position.
        const Position &p = r.positions[static_cast<std::size_t>(line.position)];
        if (!p.mark)
            continue;
        std::vector<Tlv> m = markingTlv(p);
        m.push_back(Tlv::byte(tag::PlannedStatus, static_cast<quint8>(p.mark->plannedStatus)));
        // Each line's own quantity is written with six decimals.
        m.push_back(Tlv::fvln(tag::Quantity, line.quantity, 6));
        m.push_back(Tlv::byte(tag::MeasureUnit, static_cast<quint8>(p.measure)));
        items.push_back(Tlv::stlv(tag::Item, std::move(m)));
    }
    if (items.empty())
        return {};
    // The header tags are inserted in front only once some item exists, so a receipt without
    // marked positions gives an empty body.
    items.insert(items.begin(), {Tlv::text(tag::FnSerial, driveSerial), Tlv::uint32(tag::DocumentNumber, documentNumber),
                                 Tlv::unixTime(tag::DateTime, time),
                                 Tlv::byte(tag::OperationType, static_cast<quint8>(calculationSign(r.op)))});
    return kassio::tlv::encode(items);
}

} // namespace

// The drive's receipt as TLV: its positions as composites, each with what
// is left of it after storno, discounts and charges and the tags sent for
// it, then the sums and taxes. The drive appends the tags sent for the
// document itself.
std::vector<Tlv> receiptTlv(const ClosedReceipt &r, const QJsonArray &sent)
{
    // Starts with the operation type, then one Item composite per receipt line, then totals and
    // taxes.
    std::vector<Tlv> items{Tlv::byte(tag::OperationType, static_cast<quint8>(calculationSign(r.op)))};
    for (const ReceiptLine &line : r.lines) {
        const auto i = static_cast<std::size_t>(line.position);
        const Position &p = r.positions[i];
        std::vector<Tlv> m{Tlv::text(tag::ItemName, p.name), Tlv::amount(tag::Price, kopecks(p.price)),
                           Tlv::fvln(tag::Quantity, line.quantity, 6), Tlv::amount(tag::ItemTotal, kopecks(line.sum))};
        // The VAT tags are written only for a line with a nonzero rate.
        if (line.rate) {
            m.push_back(Tlv::byte(tag::VatRate, static_cast<quint8>(vatRateCode(static_cast<TaxRate>(line.rate)))));
            m.push_back(Tlv::amount(tag::ItemVat, kopecks(line.tax)));
        }
        m.push_back(Tlv::byte(tag::PaymentMethod, static_cast<quint8>(p.paymentMethod)));
        m.push_back(Tlv::byte(tag::ItemType, static_cast<quint8>(p.itemType)));
        m.push_back(Tlv::byte(tag::MeasureUnit, static_cast<quint8>(p.measure)));
        for (Tlv &t : markingTlv(p))
            m.push_back(std::move(t));
        // Tags bound to the operation that came after this position and before the next.
        const int end = i + 1 < r.positions.size() ? r.positions[i + 1].tagsBefore : static_cast<int>(sent.size());
        // Clamping guards against a negative start or an end beyond the array.
        for (int t = std::max(0, p.tagsBefore); t < end && t < sent.size(); ++t)
            if (boundToOperation(sent[t]))
                m.push_back(sentTag(sent[t].toObject()));
        items.push_back(Tlv::stlv(tag::Item, std::move(m)));
    }
    // The six payment totals are always written, even when zero. The tax totals below are written
    // only when nonzero.
    items.push_back(Tlv::amount(tag::Total, kopecks(r.total)));
    items.push_back(Tlv::amount(tag::CashTotal, kopecks(r.cash())));
    items.push_back(Tlv::amount(tag::ElectronicTotal, kopecks(r.electronic())));
    items.push_back(Tlv::amount(tag::PrepaidTotal, kopecks(r.payments[13])));
    items.push_back(Tlv::amount(tag::PostpaidTotal, kopecks(r.payments[14])));
    items.push_back(Tlv::amount(tag::CounterTotal, kopecks(r.payments[15])));
    // The 0% and no-VAT rates report turnover, since they carry no tax. The other rates listed
    // report their tax. Rates not listed get no total here.
    const std::pair<int, Money> taxes[] = {
        {tag::Vat20, r.taxes[Vat20 - 1]},           {tag::Vat10, r.taxes[Vat10 - 1]},
        {tag::Vat0Total, r.turnover[Vat0 - 1]},     {tag::NoVatTotal, r.turnover[NoVat - 1]},
        {tag::Vat20of120, r.taxes[Vat20of120 - 1]}, {tag::Vat10of110, r.taxes[Vat10of110 - 1]},
    };
    for (const auto &[number, value] : taxes)
        if (value)
            items.push_back(Tlv::amount(number, kopecks(value)));
    if (r.taxSystem)
        items.push_back(Tlv::byte(tag::TaxSystem, static_cast<quint8>(r.taxSystem)));
    return items;
}

// registerChanges turns the events into deltas per register. Each delta is added to the cash or
// operation bank named by its reference.
void applyCounters(RegisterState &s, const std::vector<Occurrence> &events)
{
    for (const auto &[reg, delta] : registerChanges(events)) {
        if (reg.bank == Bank::Cash)
            s.addToCashRegister(reg.number, delta);
        else
            s.addToOperationRegister(reg.number, delta);
    }
}

qint64 operationRegisterValue(const Context &c, int number)
{
    // Two register numbers are answered from the shift counters. All others go through
    // operationRegisterAnswer, which reads the operation bank.
    switch (number) {
    case RunningDocumentRegister: return shiftCounters(c).document;
    case LastClosedShiftRegister: return shiftCounters(c).lastClosedShift;
    default: break;
    }
    return operationRegisterAnswer(number, [&](RegisterRef r) { return c.state.operationRegister(r.number); });
}

TaxTable taxTable(const Context &c)
{
    constexpr int TaxRatesTable = 6;
    constexpr int RateField = 1;
    TaxTable t;
    const TableDef *def = c.table(TaxRatesTable);
    // Group g reads row g, field 1 of table 6 as hundredths. Groups beyond the table's rows, or
    // with no table at all, get 0. Rates are assigned only on models with a drive; otherwise they
    // are NoRate.
    for (int g = 1; g <= GroupCount; ++g) {
        const auto i = static_cast<std::size_t>(g - 1);
        const bool row = def && g <= def->rows;
        t.hundredths[i] = row ? c.tableValue(TaxRatesTable, g, RateField).toInt() : 0;
        t.rates[i] = row && c.model.hasFiscalDrive ? rateOfGroup(g) : NoRate;
    }
    return t;
}

namespace {

// The KPK of a closing: the journal's check value of the document, made of
// its number and total.
QString kpkOf(int documentNumber, Money total)
{
    // Mixes the number and the total in kopecks into 32 bits. It then keeps the value modulo
    // 100000000, zero-padded to eight digits: a result of 42 prints "00000042".
    const quint32 mixed = static_cast<quint32>(documentNumber) * 2654435761u ^ static_cast<quint32>(total / Kopeck);
    return QStringLiteral("%1").arg(mixed % 100000000u, 8, 10, QLatin1Char('0'));
}

struct CloseOutputs {
    // When set, the drive's document number and fiscal sign are written to the call's outputs.
    bool fiscal = false;   // DocumentNumber and FiscalSign of the drive's document
    bool kpk = false;      // KPKStr
};

int closeWith(Context &c, OpenReceipt r, const Closing &closing, CloseOutputs outputs)
{
    // The paper, the receipt's own close and the room for a notification are all checked before
    // anything is printed or written. A refusal at any of them leaves the tape, drive, counters
    // and stored receipt unchanged.
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    ClosedReceipt closed;
    // r is a copy, so a refused close leaves the stored receipt open as it was.
    if (const int rc = r.close(closing, taxTable(c), c.state.cashRegister(240), closed))
        return rc;
    std::optional<FiscalDrive> fn;
    QByteArray notification;
    if (c.model.hasFiscalDrive) {
        fn = FiscalDrive::load(c.state, c.now());
        // The drive forms the notification of the codes sold with the
        // receipt: with no room left for it, the receipt is not written.
        notification = notificationBody(closed, fn->serial, fn->lastDocumentNumber() + 1, c.now());
        if (!notification.isEmpty() && !fn->marking.hasRoomFor(notification.size())) {
            c.description = QStringLiteral("Область хранения уведомлений заполнена");
            return fnerror::ResourceExhausted;
        }
    }

    const QString title = closed.correction ? QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ") : QStringLiteral("КАССОВЫЙ ЧЕК");
    QStringList printed;
    c.print(TapeBoundary{true, title});
    int documentNumber = 0;
    if (fn) {
        const int type = closed.correction ? fdtype::CorrectionReceipt : fdtype::Receipt;
        // The receipt's TLV takes its per-position tags from the drive's pendingTags.
        DocumentDraft draft{type, calculationSign(closed.op), closed.total, {}, receiptTlv(closed, fn->pendingTags)};
        FnDocument &d = appendDocument(c, *fn, draft);
        if (!notification.isEmpty())
            fn->marking.addNotification(d.time, notification);
        // Capturing collects what printDocument prints into printed. The lines then go on the tape
        // between the boundaries below and are kept for RepeatDocument.
        c.capture = &printed;
        printDocument(c, *fn, d, title, receiptLines(closed));
        c.capture = nullptr;
        documentNumber = d.number;
        if (outputs.fiscal)
            setNumberAndSign(c, d);
        fn->store(c.state);
    } else {
        // Without a drive, the register's own document counter numbers the receipt.
        c.state.documentNumber += 1;
        documentNumber = c.state.documentNumber;
        printed = QStringList{title} + receiptLines(closed);
    }
    for (const QString &line : printed)
        c.print(line);
    c.print(TapeBoundary{false, title});
    // A correction receipt corrects sums the counters already hold: it adds
    // to none of them, as the drive's other correction receipts do not.
    if (!closed.correction) {
        std::vector<Occurrence> events = closed.events();
        // An hour event is added with the total, so a receipt closed at 14:xx adds to hour 14's
        // count and sum.
        events.push_back({Event::Hour, closed.op, c.now().time().hour(), closed.total});
        applyCounters(c.state, events);
        GoodsBase goods = loadGoods(c);
        goods.addReceipt(closed);
        storeGoods(c, goods);
    }
    // Replaces the previous printout. RepeatDocument prints only this last one.
    c.state.setSection(LastDocumentSection, QJsonObject{{"lines", QJsonArray::fromStringList(printed)}});
    // r is written back as close left it. putReceipt keeps it only while it is still open.
    putReceipt(c, r);
    c.state.previousMode = c.state.ecrMode;
    c.state.ecrMode = ModeShiftOpen;
    c.changed();
    c.call.set(P::Change, closed.change);
    if (outputs.kpk)
        c.call.set(P::KPKStr, kpkOf(documentNumber, closed.total));
    return code::Ok;
}

// CloseCheck: Summ1..Summ4, DiscountOnCheck, StringForPrinting; CloseCheckEx
// the same with Summ1..Summ16.
Closing oldClosing(const Context &c, int paymentCount)
{
    // Only the first paymentCount sums are read. Later payments keep their default values.
    Closing closing;
    for (int i = 0; i < paymentCount; ++i)
        closing.payments[i] = c.call.cur(Sums[i]);
    closing.discountPercent = c.call.d(P::DiscountOnCheck);
    closing.text = c.call.s(P::StringForPrinting);
    return closing;
}

int closeCheck(Context &c) { return closeWith(c, loadReceipt(c), oldClosing(c, 4), {}); }
int closeCheckEx(Context &c) { return closeWith(c, loadReceipt(c), oldClosing(c, 16), {}); }
// Only the KPK output is filled, not the drive's number and sign.
int closeCheckWithKPK(Context &c) { return closeWith(c, loadReceipt(c), oldClosing(c, 4), {.kpk = true}); }

// The Belarusian closing: four payments, the percentage discount and an
// absolute discount and charge on the receipt; no text.
int closeCheckBel(Context &c)
{
    Closing closing;
    for (int i = 0; i < 4; ++i)
        closing.payments[i] = c.call.cur(Sums[i]);
    closing.discountPercent = c.call.d(P::DiscountOnCheck);
    closing.absoluteDiscount = c.call.cur(P::DiscountValue);
    closing.absoluteCharge = c.call.cur(P::ChargeValue);
    return closeWith(c, loadReceipt(c), closing, {});
}

// FNCloseCheckEx: Summ1..Summ16, TaxValue1..TaxValue10 (7-10 with
// AddTaxesEnabled), RoundingSumm (kopecks), TaxType, StringForPrinting.
int fnCloseCheckEx(Context &c)
{
    Closing closing;
    for (int i = 0; i < 16; ++i)
        closing.payments[i] = c.call.cur(Sums[i]);
    // The sums of the 5% and 7% rates (TaxValue7..10) count only when
    // AddTaxesEnabled says they were sent; otherwise they are worked out.
    const int given = c.call.b(P::AddTaxesEnabled) ? RateCount : Vat5 - 1;
    for (int i = 0; i < given; ++i)
        closing.taxes[i] = c.call.cur(TaxValues[i]);
    // RoundingSumm counts whole kopecks: 15 becomes 15 * Kopeck in Money units.
    closing.rounding = static_cast<Money>(c.call.i(P::RoundingSumm)) * Kopeck;
    closing.taxSystem = c.call.i(P::TaxType);
    closing.text = c.call.s(P::StringForPrinting);
    // Only this closing fills the drive's document number and fiscal sign.
    return closeWith(c, loadReceipt(c), closing, {.fiscal = true});
}

int cancelCheck(Context &c)
{
    if (!loadReceipt(c).isOpen())
        return receipterror::ReceiptClosed;
    // Cancelling also ends the drive's document, drops the receipt and restores the shift mode.
    cancelOpenReceipt(c);
    return code::Ok;
}

int cash(Context &c, bool in)
{
    std::vector<Occurrence> events;
    const bool receiptOpen = loadReceipt(c).isOpen();
    const Money sum = c.call.cur(P::Summ1);
    // cashIn and cashOut check the sum against the open receipt (and, for payout, register 240)
    // and fill the events. A refusal stops before any printing.
    if (const int rc = in ? cashIn(sum, receiptOpen, events) : cashOut(sum, c.state.cashRegister(240), receiptOpen, events))
        return rc;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    c.print(QStringLiteral("%1 =%2").arg(in ? QStringLiteral("ВНЕСЕНИЕ") : QStringLiteral("ВЫПЛАТА"), amount(sum)));
    // Only models without a drive count the cash document in documentNumber.
    c.state.documentNumber += c.model.hasFiscalDrive ? 0 : 1;
    applyCounters(c.state, events);
    c.changed();
    return code::Ok;
}

int cashIncome(Context &c) { return cash(c, true); }
int cashOutcome(Context &c) { return cash(c, false); }

// Prints a copy of the last receipt as it was printed.
int repeatDocument(Context &c)
{
    // Refused while a receipt is open. It prints the last closed receipt's stored lines under a
    // copy title.
    if (loadReceipt(c).isOpen())
        return receipterror::ReceiptOpen;
    const QJsonArray lines = c.state.section(LastDocumentSection).value(QStringLiteral("lines")).toArray();
    if (lines.isEmpty())
        return receipterror::NoDocumentToRepeat;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    const QString title = QStringLiteral("КОПИЯ ЧЕКА");
    c.print(TapeBoundary{true, title});
    c.print(title);
    for (const QJsonValue &line : lines)
        c.print(line.toString());
    c.print(TapeBoundary{false, title});
    return code::Ok;
}

// The goods database.
int readWare(Context &c)
{
    const GoodsBase goods = loadGoods(c);
    const Ware *w = goods.find(c.call.i(P::WareCode));
    if (!w)
        return goodserror::NoSuchWare;
    // Answers the ware's stored department as is, even 0.
    c.call.set(P::Department, w->department);
    c.call.set(P::Price, w->price);
    c.call.set(P::StringForPrinting, w->name);
    c.call.set(P::Tax1, w->groups[0]);
    c.call.set(P::Tax2, w->groups[1]);
    c.call.set(P::Tax3, w->groups[2]);
    c.call.set(P::Tax4, w->groups[3]);
    return code::Ok;
}

int updateWare(Context &c)
{
    // Stores the department as given. Department 0 is moved to 1 only when a receipt uses the
    // ware.
    GoodsBase goods = loadGoods(c);
    Ware w;
    w.department = c.call.i(P::Department);
    w.price = c.call.cur(P::Price);
    w.name = c.call.s(P::StringForPrinting);
    w.groups = oldGroups(c);
    if (const int rc = goods.update(c.call.i(P::WareCode), std::move(w)))
        return rc;
    storeGoods(c, goods);
    return code::Ok;
}

int removeWare(Context &c)
{
    GoodsBase goods = loadGoods(c);
    // GoodsBase::remove is handed the open receipt along with the code, and its nonzero code is
    // returned.
    if (const int rc = goods.remove(c.call.i(P::WareCode), loadReceipt(c)))
        return rc;
    storeGoods(c, goods);
    return code::Ok;
}

int getWareBaseCashRegs(Context &c)
{
    const int code = c.call.i(P::WareCode);
    const GoodsBase goods = loadGoods(c);
    const Ware *w = goods.find(code);
    if (!w)
        return goodserror::NoSuchWare;
    // The receipt-level sums come from the open receipt; the shift-level sums come from the ware's
    // stored shift array.
    const auto inReceipt = GoodsBase::inReceipt(code, loadReceipt(c));
    const auto at = [](const auto &sums, Operation op) { return sums[static_cast<int>(op)]; };
    c.call.set(P::RegSaleRec, at(inReceipt, Operation::Sale));
    c.call.set(P::RegBuyRec, at(inReceipt, Operation::Buy));
    c.call.set(P::RegSaleReturnRec, at(inReceipt, Operation::ReturnSale));
    c.call.set(P::RegBuyReturnRec, at(inReceipt, Operation::ReturnBuy));
    c.call.set(P::RegSaleSession, at(w->shift, Operation::Sale));
    c.call.set(P::RegBuySession, at(w->shift, Operation::Buy));
    c.call.set(P::RegSaleReturnSession, at(w->shift, Operation::ReturnSale));
    c.call.set(P::RegBuyReturnSession, at(w->shift, Operation::ReturnBuy));
    return code::Ok;
}

} // namespace

QStringList shiftTotalLines(const Context &c)
{
    const ShiftTotals t = shiftTotals([&](RegisterRef r) {
        return r.bank == Bank::Cash ? c.state.cashRegister(r.number) : c.state.operationRegister(r.number);
    });
    QStringList lines;
    // One line per operation with its receipt count and sum, then cash in, cash out, the drawer
    // and revenue.
    for (int op = 0; op < OperationCount; ++op)
        lines << QStringLiteral("%1: %2 =%3")
                     .arg(operationTitle(static_cast<Operation>(op)))
                     .arg(t.receiptCounts[op])
                     .arg(amount(t.receiptSums[op]));
    lines << QStringLiteral("ВНЕСЕНИЯ =%1").arg(amount(t.cashIn)) << QStringLiteral("ВЫПЛАТЫ =%1").arg(amount(t.cashOut))
          << QStringLiteral("НАЛИЧНОСТЬ В КАССЕ =%1").arg(amount(t.drawer))
          << QStringLiteral("ВЫРУЧКА =%1").arg(amount(t.revenue));
    return lines;
}

namespace {

ShiftTotals currentTotals(const Context &c)
{
    return shiftTotals([&](RegisterRef r) {
        return r.bank == Bank::Cash ? c.state.cashRegister(r.number) : c.state.operationRegister(r.number);
    });
}

// A report without clearing: on the tape as one document.
int printReport(Context &c, const QString &title, const QStringList &lines)
{
    // Refused while a receipt is open. Each report counts as an XReport event.
    if (loadReceipt(c).isOpen())
        return receipterror::ReceiptOpen;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    c.print(TapeBoundary{true, title});
    for (const QString &line : QStringList{title} + lines)
        c.print(line);
    c.print(TapeBoundary{false, title});
    applyCounters(c.state, {{Event::XReport}});
    c.changed();
    return code::Ok;
}

int printReportWithoutCleaning(Context &c)
{
    return printReport(c, QStringLiteral("СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ"), shiftTotalLines(c));
}

int printDepartmentReport(Context &c)
{
    const ShiftTotals t = currentTotals(c);
    QStringList lines;
    // Departments are kept flat as op * 16 + d: department 3 of operation 1 sits at 1*16+2 = 18.
    // Only nonzero sums are printed.
    for (int d = 0; d < 16; ++d)
        for (int op = 0; op < OperationCount; ++op)
            if (const qint64 sum = t.departments[op * 16 + d])
                lines << QStringLiteral("ОТДЕЛ %1 %2 =%3").arg(d + 1).arg(operationTitle(static_cast<Operation>(op)), amount(sum));
    return printReport(c, QStringLiteral("ОТЧЕТ ПО ОТДЕЛАМ"), lines);
}

int printTaxReport(Context &c)
{
    const ShiftTotals t = currentTotals(c);
    QStringList lines;
    // Uses the same flat layout as departments, with GroupCount per operation.
    for (int g = 0; g < GroupCount; ++g)
        for (int op = 0; op < OperationCount; ++op)
            if (const qint64 sum = t.groupTaxes[op * GroupCount + g])
                lines << QStringLiteral("НАЛОГ %1 %2 =%3").arg(g + 1).arg(operationTitle(static_cast<Operation>(op)), amount(sum));
    return printReport(c, QStringLiteral("ОТЧЕТ ПО НАЛОГАМ"), lines);
}

int printOperationReg(Context &c)
{
    QStringList lines;
    // Values come from operationRegisterValue, so the two computed registers are included. Zero
    // values are skipped.
    for (int number = 0; number <= 255; ++number)
        if (const qint64 value = operationRegisterValue(c, number))
            lines << QStringLiteral("%1 %2: %3").arg(number, 3).arg(operationRegisterName(number)).arg(value);
    return printReport(c, QStringLiteral("ОПЕРАЦИОННЫЕ РЕГИСТРЫ"), lines);
}

// The register has one cashier on duty: the shift's receipts are his.
int printCashierReport(Context &c)
{
    // Prints the shift totals under a single cashier line.
    return printReport(c, QStringLiteral("ОТЧЕТ ПО КАССИРАМ"), QStringList{QStringLiteral("КАССИР 1")} + shiftTotalLines(c));
}

int printHourlyReport(Context &c)
{
    const ShiftTotals t = currentTotals(c);
    QStringList lines;
    // Only hours with receipts are printed, for example "09:00-09:59 ЧЕКОВ 3 =…".
    for (int h = 0; h < 24; ++h)
        if (t.hourCounts[h])
            lines << QStringLiteral("%1:00-%1:59 ЧЕКОВ %2 =%3").arg(h, 2, 10, QLatin1Char('0')).arg(t.hourCounts[h]).arg(amount(t.hourSums[h]));
    return printReport(c, QStringLiteral("ПОЧАСОВОЙ ОТЧЕТ"), lines);
}

int printWareReport(Context &c)
{
    QStringList lines;
    const GoodsBase goods = loadGoods(c);
    for (const auto &[code, w] : goods.wares())
        for (int op = 0; op < OperationCount; ++op)
            if (w.shift[op])
                lines << QStringLiteral("%1 %2 %3 =%4").arg(code).arg(w.name, operationTitle(static_cast<Operation>(op)), amount(w.shift[op]));
    return printReport(c, QStringLiteral("ОТЧЕТ ПО ТОВАРАМ"), lines);
}

// The Z report: printed only once it succeeded, as one document.
int zReport(Context &c, QStringList &printed)
{
    // While capturing, the report's lines go into printed instead of the tape. On failure the
    // caller prints nothing.
    c.capture = &printed;
    const int rc = printReportWithCleaning(c);
    c.capture = nullptr;
    return rc;
}

int printZReport(Context &c)
{
    QStringList printed;
    if (const int rc = zReport(c, printed))
        return rc;
    const QString title = QStringLiteral("СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ");
    c.print(TapeBoundary{true, title});
    for (const QString &line : printed)
        c.print(line);
    c.print(TapeBoundary{false, title});
    return code::Ok;
}

// The Z report into the register's buffer: the shift closes, the printout
// waits for PrintZReportFromBuffer.
int printZReportInBuffer(Context &c)
{
    // A full buffer is refused before the report runs, so the shift stays unchanged.
    QJsonArray reports = c.state.section(ZBufferSection).value(QStringLiteral("reports")).toArray();
    if (reports.size() >= ZBufferSize)
        return receipterror::ZBufferFull;
    QStringList printed;
    if (const int rc = zReport(c, printed))
        return rc;
    reports.append(QJsonArray::fromStringList(printed));
    c.state.setSection(ZBufferSection, QJsonObject{{"reports", reports}});
    c.changed();
    return code::Ok;
}

int printZReportFromBuffer(Context &c)
{
    const QJsonArray reports = c.state.section(ZBufferSection).value(QStringLiteral("reports")).toArray();
    if (reports.isEmpty())
        return receipterror::ZBufferEmpty;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    const QString title = QStringLiteral("СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ");
    // Each buffered report is printed between its own boundaries. The buffer is emptied only after
    // all are printed.
    for (const QJsonValue &report : reports) {
        c.print(TapeBoundary{true, title});
        for (const QJsonValue &line : report.toArray())
            c.print(line.toString());
        c.print(TapeBoundary{false, title});
    }
    c.state.setSection(ZBufferSection, QJsonObject{});
    c.changed();
    return code::Ok;
}

// The drive's non-clearable sums of one kind of receipt (CheckType 1-4 as
// the calculation sign): Summ1..Summ12 the lasting totals (total, cash,
// electronic, prepaid, postpaid, counter provision, the six tax figures),
// Summ13 the receipts' count; correction receipts (5) have no lasting sums
// on this register and answer zeros.
int fnGetNonClearableSummEx(Context &c)
{
    // Traced for type 2: Summ1..12 read cash registers 4294+13+0 through 4294+13+11, and Summ13
    // reads 4306+13. Summ14..16 and every sum of type 5 answer 0.
    const int type = c.call.i(P::CheckType);
    if (type < 1 || type > 5)
        return code::BadParameter;
    for (int i = 0; i < 16; ++i) {
        qint64 v = 0;
        if (type <= 4 && i < 12)
            v = c.state.cashRegister(4294 + 13 * (type - 1) + i);
        else if (type <= 4 && i == 12)
            v = c.state.cashRegister(4306 + 13 * (type - 1));
        c.call.set(Sums[i], v);
    }
    return code::Ok;
}

// The drive's non-clearable sums by calculation sign.
int fnGetNonClearableSumm(Context &c)
{
    const ShiftTotals t = shiftTotals([&](RegisterRef r) {
        return r.bank == Bank::Cash ? c.state.cashRegister(r.number) : c.state.operationRegister(r.number);
    });
    // Only Summ1..4 are set: one non-clearable sum per calculation sign.
    for (int i = 0; i < 4; ++i)
        c.call.set(Sums[i], t.nonClearable[i]);
    return code::Ok;
}

int getCashRegEx(Context &c)
{
    const int n = c.call.i(P::RegisterNumber);
    // Only registers in the extended range are answered, with their names.
    if (n < ExtendedFirst || n > ExtendedLast)
        return code::BadParameter;
    c.call.set(P::ContentsOfCashRegister, c.state.cashRegister(n));
    c.call.set(P::NameCashRegEx, extendedRegisterName(n));
    return code::Ok;
}

} // namespace

int positionsInOpenReceipt(const Context &c)
{
    const OpenReceipt r = loadReceipt(c);
    // Answers -1 when no receipt is open, otherwise the count of positions that are not storno.
    if (!r.isOpen())
        return -1;
    return static_cast<int>(std::count_if(r.positions().begin(), r.positions().end(), [](const Position &p) { return !p.storno; }));
}

int markedPositionsInOpenReceipt(const Context &c)
{
    // No -1 marker here: only marked positions that are not storno are counted.
    const OpenReceipt r = loadReceipt(c);
    return static_cast<int>(std::count_if(r.positions().begin(), r.positions().end(),
                                          [](const Position &p) { return p.mark && !p.storno; }));
}

void cancelOpenReceipt(Context &c)
{
    // Does nothing when no receipt is open, so it adds no Cancelled event.
    if (!loadReceipt(c).isOpen())
        return;
    if (c.model.hasFiscalDrive) {
        FiscalDrive fn = FiscalDrive::load(c.state, c.now());
        fn.cancelDocument();
        fn.store(c.state);
    }
    c.state.receipt.reset();
    applyCounters(c.state, {{Event::Cancelled}});
    c.state.previousMode = c.state.ecrMode;
    c.state.ecrMode = ModeShiftOpen;
    c.changed();
}

namespace {

// Chosen registers are erased from their bank rather than set to zero.
void clearRegisters(RegisterState &s, bool (*which)(RegisterRef))
{
    for (const RegisterRef &r : mappedRegisters()) {
        if (!which(r))
            continue;
        if (r.bank == Bank::Cash)
            s.cashRegisters.erase(r.number);
        else
            s.operationRegisters.erase(r.number);
    }
}

} // namespace

void clearShiftCounters(RegisterState &s)
{
    // The goods' shift sums are cleared together with the registers clearedByShift selects.
    GoodsBase goods = GoodsBase::fromJson(s.section(GoodsSection));
    goods.clearShift();
    s.setSection(GoodsSection, goods.toJson());
    clearRegisters(s, clearedByShift);
}

// Erases the registers keptByDrive selects.
void clearDriveCounters(RegisterState &s) { clearRegisters(s, keptByDrive); }

void addReceiptHandlers(HandlerTable &t)
{
    t.add(MethodId::OpenCheck, openCheck);
    t.add(MethodId::FNOpenCheckCorrection, fnOpenCheckCorrection);
    t.add(MethodId::Sale, sale);
    t.add(MethodId::Buy, buy);
    t.add(MethodId::ReturnSale, returnSale);
    t.add(MethodId::ReturnBuy, returnBuy);
    t.add(MethodId::Storno, storno);
    t.add(MethodId::Discount, discount);
    t.add(MethodId::Charge, charge);
    t.add(MethodId::StornoDiscount, stornoDiscount);
    t.add(MethodId::StornoCharge, stornoCharge);
    t.add(MethodId::CheckSubTotal, checkSubTotal);
    t.add(MethodId::CloseCheck, closeCheck);
    t.add(MethodId::CloseCheckEx, closeCheckEx);
    t.add(MethodId::CancelCheck, cancelCheck);
    t.add(MethodId::FNOperation, fnOperation);
    t.add(MethodId::FNCloseCheckEx, fnCloseCheckEx);
    t.add(MethodId::CashIncome, cashIncome);
    t.add(MethodId::CashOutcome, cashOutcome);
    t.add(MethodId::PrintReportWithoutCleaning, printReportWithoutCleaning);
    t.add(MethodId::FNGetNonClearableSumm, fnGetNonClearableSumm);
    t.add(MethodId::GetCashRegEx, getCashRegEx);
    t.add(MethodId::SaleEx, saleEx);
    t.add(MethodId::CloseCheckWithKPK, closeCheckWithKPK);
    t.add(MethodId::CloseCheckBel, closeCheckBel);
    t.add(MethodId::ExcisableOperation, excisableOperation);
    t.add(MethodId::RepeatDocument, repeatDocument);
    t.add(MethodId::ReadWare, readWare);
    t.add(MethodId::UpdateWare, updateWare);
    t.add(MethodId::RemoveWare, removeWare);
    t.add(MethodId::GetWareBaseCashRegs, getWareBaseCashRegs);
    t.add(MethodId::PrintDepartmentReport, printDepartmentReport);
    t.add(MethodId::PrintTaxReport, printTaxReport);
    t.add(MethodId::PrintOperationReg, printOperationReg);
    t.add(MethodId::PrintCashierReport, printCashierReport);
    t.add(MethodId::PrintHourlyReport, printHourlyReport);
    t.add(MethodId::PrintWareReport, printWareReport);
    t.add(MethodId::PrintReportWithCleaning, printZReport);
    t.add(MethodId::PrintZReportInBuffer, printZReportInBuffer);
    t.add(MethodId::PrintZReportFromBuffer, printZReportFromBuffer);
    t.add(MethodId::FNGetNonClearableSummEx, fnGetNonClearableSummEx);
}

} // namespace emu
