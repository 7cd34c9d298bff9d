#pragma once
// The open receipt, one for both generations of receipt calls: the old ones
// (Sale, Buy, the returns, Storno, discounts and charges, CheckSubTotal,
// CloseCheck with 4 or 16 payments) and the fiscal drive's (FNOperation,
// FNCloseCheckEx) change the same state. Amounts are Currency: ten-
// thousandths of a rouble, rounded to kopecks where the register rounds.
// Each call answers the register's result code; a refused call changes
// nothing.

#include "emulator/model/Counters.h"
#include "emulator/model/Marking.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace emu::model {

using Money = qint64;
inline constexpr Money Kopeck = 100;
inline constexpr Money Rouble = 10000;
// The largest amount the register takes: 2^40 kopecks.
inline constexpr Money MaxAmount = (Money(1) << 40) * Kopeck;

// Result codes of the receipt calls.
namespace receipterror {
inline constexpr int BadParameter = 0x33;
inline constexpr int DriveBadParameter = 0x09;   // the drive's: a tax that does not fit the sums
inline constexpr int ShiftClosed = 0x3D;
inline constexpr int DiscountRange = 0x40;
inline constexpr int PaymentsShort = 0x45;        // payments below the total
inline constexpr int NoCashInDrawer = 0x46;
inline constexpr int TotalOverflow = 0x48;
inline constexpr int WrongReceiptType = 0x49;     // a call of another kind of receipt
inline constexpr int ReceiptOpen = 0x4A;
inline constexpr int NonCashOverTotal = 0x4D;
inline constexpr int ReceiptClosed = 0x55;
inline constexpr int DiscountOverTotal = 0x5A;
inline constexpr int NegativeTotal = 0x5F;
inline constexpr int MultiplyOverflow = 0x60;     // price x quantity past the largest amount
inline constexpr int PriceRange = 0x61;
inline constexpr int QuantityRange = 0x62;
inline constexpr int DepartmentRange = 0x63;
inline constexpr int DepartmentShort = 0x65;      // storno past what the department holds
inline constexpr int NegativeCharge = 0x8C;
inline constexpr int NegativeDiscount = 0x8D;
inline constexpr int NothingSold = 0x8E;          // closing a receipt without a position
inline constexpr int OperationLimit = 0x94;
inline constexpr int NoDocumentToRepeat = 0x56;
inline constexpr int ZBufferFull = 0xCE;       // the buffer of Z reports is full
inline constexpr int ZBufferEmpty = 0x34;      // no data
} // namespace receipterror

// Tax rates as the fiscal-drive calls number them (Tax1 of FNOperation).
enum TaxRate { NoRate = 0, Vat20 = 1, Vat10 = 2, Vat0 = 3, NoVat = 4, Vat20of120 = 5, Vat10of110 = 6,
               Vat5 = 7, Vat7 = 8, Vat5of105 = 9, Vat7of107 = 10 };
inline constexpr int RateCount = 10;
inline constexpr int GroupCount = 6;
// The rate of an old tax group 1-6 on a register with a drive (the tax
// table's rows as delivered).
TaxRate rateOfGroup(int group);
// A rate in hundredths of a percent.
int hundredthsOf(TaxRate rate);
// The code a fiscal document gives a rate (its VAT rate tag), which numbers
// 0% and no VAT after the calculated rates; and back (NoRate for none).
int vatRateCode(TaxRate rate);
TaxRate rateOfVatCode(int code);

// The register's tax table as a receipt reads it when it closes: each old
// group's rate (hundredths of a percent, from the table) and the
// fiscal-drive rate its tax counts under (NoRate on a register without a
// drive). A group the table has no row for carries no tax.
struct TaxTable {
    std::array<int, GroupCount> hundredths{2000, 1000, 2000, 1000, 0, 0};
    std::array<TaxRate, GroupCount> rates{Vat20, Vat10, Vat20of120, Vat10of110, Vat0, NoVat};
};

// a x b / c for non-negative values whose product may pass 64 bits; the
// remainder in 'rem'. The quotient must fit 64 bits.
quint64 mulDiv(quint64 a, quint64 b, quint64 c, quint64 &rem);
// Tax included in an amount at a rate, rounded half away from zero to kopecks.
Money includedTax(Money amount, TaxRate rate);
Money includedTaxAt(Money amount, int hundredths);
Money roundToKopecks(qint64 tenThousandths);
// Price times quantity (millionths), rounded to kopecks; none past MaxAmount.
std::optional<Money> lineSum(Money price, qint64 quantityMillionths);
// A quantity in millionths, rounded to 'decimals' places as the call carries
// it (3 for the old calls, 6 for the drive's); -1 for one that is no number.
qint64 quantityFromDouble(double q, int decimals = 6);
// A quantity as printed: three decimals, more where it has them.
QString quantityText(qint64 millionths);
// Spreads 'amount' (kopecks, either sign) over 'weights' in proportion, to
// the kopeck: the remainders go to the largest fractions, earlier first;
// with no weight at all, the first share takes it.
std::vector<Money> spread(Money amount, const std::vector<Money> &weights);

struct Position {
    QString name;
    Money price = 0;
    qint64 quantity = 1000000;      // millionths
    // A fraction of the item (numerator/denominator of its quantity); 0: none.
    qint64 numerator = 0;
    qint64 denominator = 0;
    std::optional<Money> givenSum;  // the position's sum as the call gives it
    Money sum = 0;                  // price x quantity (or as given), worked out when added
    int department = 1;             // 1-16
    std::array<int, 4> groups{};    // old tax groups 1-6, 0 none
    int rate = NoRate;              // fiscal-drive tax rate
    std::optional<Money> tax;       // as given with the position
    int paymentMethod = 4;          // 1214
    int itemType = 1;               // 1212
    int measure = 0;                // 2108
    bool storno = false;
    int target = -1;                // a storno: the position it takes back
    int tagsBefore = 0;             // tags the drive held when the position came
    int wareCode = 0;               // registered from the goods database; 0 none
    int exciseCode = 0;             // an excisable operation's code; 0 none
    QString barcode;
    std::optional<MarkedCode> mark; // the checked marking code the position sells
};

// One old discount or charge, or the storno of one: it changes the position
// registered last before it.
struct Adjustment {
    bool charge = false;
    bool storno = false;
    Money amount = 0;
    std::array<int, 4> groups{};
    QString text;
    int target = -1;                // the position it changes
};

// What a closing call gives.
struct Closing {
    std::array<Money, 16> payments{};     // Summ1 cash, Summ2.. the other types
    double discountPercent = 0;           // DiscountOnCheck of the old closings
    Money rounding = 0;                   // RoundingSumm, as an amount
    Money absoluteDiscount = 0;           // DiscountValue and ChargeValue of the Belarusian closing
    Money absoluteCharge = 0;
    std::array<Money, RateCount> taxes{}; // TaxValue1..10; 0: worked out
    int taxSystem = 0;
    QString text;
};

// A position as the receipt's document lists it: what its storno left of
// it, changed by its own discounts and charges and by its share of the
// receipt's discount, charge and rounding; its taxes worked out from that
// final sum.
struct ReceiptLine {
    int position = 0;                     // index into ClosedReceipt::positions
    qint64 quantity = 0;                  // millionths
    Money sum = 0;
    int rate = NoRate;                    // the fiscal-drive rate its tax counts under
    Money tax = 0;                        // the tax at that rate
    std::array<Money, 4> groupTaxes{};    // the tax of each of its old groups
};

// A closed receipt: what its document, its printout and the counters need.
struct ClosedReceipt {
    Operation op = Operation::Sale;
    bool correction = false;              // a correction receipt
    std::vector<Position> positions;      // as registered, storno entries included
    std::vector<Adjustment> adjustments;
    std::vector<ReceiptLine> lines;       // the document's positions: they add up to the total
    Money subtotal = 0;                   // before the closing's discount and rounding
    Money receiptDiscount = 0;            // DiscountOnCheck as an amount (and DiscountValue)
    Money receiptCharge = 0;              // ChargeValue
    Money rounding = 0;
    Money total = 0;
    std::array<Money, 16> payments{};
    Money change = 0;
    std::array<Money, RateCount> taxes{};       // tax by rate: the lines' taxes summed
    std::array<Money, RateCount> turnover{};    // amount by rate
    std::array<Money, GroupCount> groupTaxes{}; // tax by old group
    std::array<Money, GroupCount> groupTurnover{};
    int taxSystem = 0;
    QString text;

    Money cash() const { return payments[0] - change; }   // what the drawer gains or pays
    Money electronic() const;                              // Summ2..Summ13
    // What the counters take from this receipt.
    std::vector<Occurrence> events() const;
};

class OpenReceipt
{
public:
    static constexpr int MaxOperations = 1000;

    bool isOpen() const { return m_open; }
    bool isCorrection() const { return m_correction; }
    Operation operation() const { return m_op; }
    const std::vector<Position> &positions() const { return m_positions; }
    const std::vector<Adjustment> &adjustments() const { return m_adjustments; }
    Money subtotal() const;

    // Opens a receipt, or a correction receipt, of a kind.
    int open(Operation op, bool shiftOpen, bool correction = false);
    // A position of a kind of receipt; the first one opens the receipt.
    int add(Operation op, Position p, bool shiftOpen);
    // Storno: takes quantity back from the newest position of the same
    // price, department and taxes that still holds it.
    int storno(Position p);
    // A discount or charge on the position registered last, or its storno.
    int adjust(Adjustment a);
    // Closes with the payments at the rates of 'taxes'; 'drawer' is the cash
    // the register holds. On success the receipt is closed and 'out' holds it.
    int close(const Closing &closing, const TaxTable &taxes, Money drawer, ClosedReceipt &out);
    void cancel() { *this = OpenReceipt(); }

    QJsonObject toJson() const;
    static OpenReceipt fromJson(const QJsonObject &o);
    // The state file's compact form of the receipt: a CBOR array of its
    // fields in a fixed order, written by every call that changes the
    // receipt at a fraction of what the JSON form (which older files hold)
    // costs. nullopt for a record that is not one.
    QByteArray toRecord() const;
    static std::optional<OpenReceipt> fromRecord(const QByteArray &record);

private:
    int begin(Operation op, bool shiftOpen);
    int prepare(Position &p) const;
    // What is left of a position: its quantity and sum after its storno,
    // and its sum with its discounts and charges.
    struct Left {
        qint64 quantity = 0;
        Money sum = 0;
        Money adjusted = 0;
    };
    Left left(int position) const;
    Money netAdjustments(bool charge) const;

    bool m_open = false;
    bool m_correction = false;
    Operation m_op = Operation::Sale;
    std::vector<Position> m_positions;
    std::vector<Adjustment> m_adjustments;
};

// Cash in and out of the drawer: the events, or the code refusing them.
int cashIn(Money amount, bool receiptOpen, std::vector<Occurrence> &events);
int cashOut(Money amount, Money drawer, bool receiptOpen, std::vector<Occurrence> &events);

} // namespace emu::model
