/*
 * Builds the driver component's member tables from the one list in KassioMembers.def and answers
 * lookups on them by id or by name. The list is expanded several times: for property names, types
 * and access, for method names, for typed default values and for each method's declared inputs and
 * outputs. Each table is indexed by the numeric value of PropId or MethodId, which works because
 * every expansion walks the list in the same order as the enums in the header. The defaults, the
 * declared-member table and the name indexes are built on first use as function-local statics. The
 * second half converts any variant to a property's declared type, checking every number before it
 * is cast and reporting the reason for a refusal.
 */
#include "driver/KassioMembers.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <string>

#include <bitset>
#include <unordered_map>
#include <vector>

namespace kassio {
namespace {

// One entry per KASSIO_PROPERTY line, in list order, so kProps[i] describes the property whose
// PropId has value i; the Default column is not used here.
constexpr PropInfo kProps[] = {
#define KASSIO_PROPERTY(Name, Type, Acc, Default) {#Name, ValueType::Type, Access::Acc},
#include "driver/KassioMembers.def"
};
// Fails the build if this expansion and the one that counts PropCount in the header ever disagree;
// the same check follows for methods.
static_assert(std::size(kProps) == PropCount);

constexpr std::string_view kMethods[] = {
#define KASSIO_METHOD(Name, ...) #Name,
#include "driver/KassioMembers.def"
};
static_assert(std::size(kMethods) == MethodCount);

// Typed defaults, built the same way TKassio's members are initialised.
using IntT = int;
using StrT = QString;
using BoolT = bool;
using CurrT = qint64;
using DateT = QDateTime;
using DblT = double;
using BytesT = QByteArray;
using VarT = QVariant;

// Wraps a default of any of the aliased types in a variant; the overload below returns a Var
// default, already a QVariant, as it is.
template <typename T>
QVariant asVariant(const T &v) { return QVariant::fromValue(v); }
inline QVariant asVariant(const QVariant &v) { return v; }

// Each property's default is built in a lambda as a variable of its declared type (Type##T picks
// the alias above), so the Default expression converts as an assignment to that type would before
// it is stored as a variant.
const std::vector<QVariant> &defaults()
{
    static const std::vector<QVariant> values = {
#define KASSIO_PROPERTY(Name, Type, Acc, Default) [] { Type##T v = Default; return asVariant(v); }(),
#include "driver/KassioMembers.def"
    };
    return values;
}

// One method's declared inputs and outputs, as lists and as sets.
struct Declared {
    std::vector<PropId> inputs;
    std::vector<PropId> outputs;
    // The same ids as bit sets indexed by PropId, so readsInput and setsOutput answer without
    // walking the lists.
    std::bitset<PropCount> reads;
    std::bitset<PropCount> sets;
};

// Takes the lists by value and moves them into the result, then marks each listed id in the
// matching set; an id listed twice appears twice in the list but once in the set.
Declared declare(std::vector<PropId> inputs, std::vector<PropId> outputs)
{
    Declared d{std::move(inputs), std::move(outputs), {}, {}};
    for (const PropId p : d.inputs)
        d.reads.set(static_cast<std::size_t>(p));
    for (const PropId p : d.outputs)
        d.sets.set(static_cast<std::size_t>(p));
    return d;
}

// One Declared entry per KASSIO_METHOD line, pushed in list order so the vector index equals the
// MethodId value; the IN(...) and OUT(...) columns expand to PropId vectors, with the PropId names
// in scope through using enum.
const std::vector<Declared> &declared()
{
    static const std::vector<Declared> table = [] {
        using enum PropId;
        std::vector<Declared> t;
        t.reserve(MethodCount);
#define IN(...) std::vector<PropId>{__VA_ARGS__}
#define OUT(...) std::vector<PropId>{__VA_ARGS__}
#define KASSIO_METHOD(Name, In, Out) t.push_back(declare(In, Out));
#include "driver/KassioMembers.def"
#undef IN
#undef OUT
        return t;
    }();
    return table;
}

// No bounds check: id must be one of the enum's listed values, as isValidMethod checks for raw
// numbers.
const Declared &declaredFor(MethodId id) { return declared()[static_cast<std::size_t>(id)]; }

} // namespace

// The spans view vectors held by the static table, so they stay valid for the rest of the program.
std::span<const PropId> methodInputs(MethodId id) { return declaredFor(id).inputs; }
std::span<const PropId> methodOutputs(MethodId id) { return declaredFor(id).outputs; }

bool readsInput(MethodId method, PropId prop)
{
    return declaredFor(method).reads.test(static_cast<std::size_t>(prop));
}

bool setsOutput(MethodId method, PropId prop)
{
    return declaredFor(method).sets.test(static_cast<std::size_t>(prop));
}

// The names are the stringised identifiers from the list, so Latin-1 conversion renders them
// exactly as written.
QString propName(PropId id)
{
    const std::string_view n = propInfo(id).name;
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

QString methodNameText(MethodId id)
{
    const std::string_view n = methodName(id);
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

// Unchecked index, like declaredFor.
const PropInfo &propInfo(PropId id) { return kProps[static_cast<std::size_t>(id)]; }

std::string_view methodName(MethodId id) { return kMethods[static_cast<std::size_t>(id)]; }

const QVariant &propDefault(PropId id) { return defaults()[static_cast<std::size_t>(id)]; }

// Maps each name to its id, built once on the first call; the keys view the names in kProps, which
// live in static storage. If the list held a name twice, emplace keeps the first id. Matching is
// exact and case-sensitive.
std::optional<PropId> findProp(std::string_view name)
{
    static const auto index = [] {
        std::unordered_map<std::string_view, PropId> m;
        for (std::size_t i = 0; i < PropCount; ++i)
            m.emplace(kProps[i].name, static_cast<PropId>(i));
        return m;
    }();
    const auto it = index.find(name);
    if (it == index.end())
        return std::nullopt;
    return it->second;
}

// Same as findProp, over the method names.
std::optional<MethodId> findMethod(std::string_view name)
{
    static const auto index = [] {
        std::unordered_map<std::string_view, MethodId> m;
        for (std::size_t i = 0; i < MethodCount; ++i)
            m.emplace(kMethods[i], static_cast<MethodId>(i));
        return m;
    }();
    const auto it = index.find(name);
    if (it == index.end())
        return std::nullopt;
    return it->second;
}

namespace {

// Integer properties take the signed 32-bit minimum up to the unsigned 32-bit maximum, so both int
// and unsigned values pass.
constexpr qint64 IntMin = -2147483648LL;
constexpr qint64 IntMax = 4294967295LL; // unsigned values keep their bit pattern

bool isFloating(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Float;
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

// A whole number held in a non-text variant, checked before any cast.
std::optional<qint64> wholeNumber(const QVariant &v, ConversionError &why, ConversionError fraction)
{
    // fraction is the error reported for a value with a fractional part, so Int and Currency
    // callers can name it differently. A floating value is checked for finiteness, wholeness and
    // range in that order: 1.5 fails on the fraction, 1e30 on range.
    if (isFloating(v)) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            why = ConversionError::NotFinite;
            return std::nullopt;
        }
        if (d != std::trunc(d)) {
            why = fraction;
            return std::nullopt;
        }
        // 2^63 is exactly representable; every double below it converts.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
            why = ConversionError::OutOfRange;
            return std::nullopt;
        }
        return static_cast<qint64>(d);
    }
    // An unsigned 64-bit value above the signed maximum would turn negative in toLongLong, so it
    // is refused first.
    if (v.typeId() == QMetaType::ULongLong) {
        const qulonglong u = v.toULongLong();
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            why = ConversionError::OutOfRange;
            return std::nullopt;
        }
        return static_cast<qint64>(u);
    }
    // Every other type is left to QVariant's own conversion; a type it cannot convert is reported
    // as BadText.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok) {
        why = ConversionError::BadText;
        return std::nullopt;
    }
    return n;
}

// Expects lowercased text; one leading sign is skipped, so "-inf" and "+nan" count as well.
bool isNonFiniteWord(const QString &lower)
{
    QStringView s(lower);
    if (s.startsWith(u'+') || s.startsWith(u'-'))
        s = s.mid(1);
    return s == u"inf" || s == u"infinity" || s == u"nan";
}

// An amount written in decimal ("12.34", "-0,5", "1.5e3") as ten-thousandths,
// exactly: no binary floating point on the way, so neither precision nor
// range is lost silently.
std::optional<qint64> parseAmount(const QString &text, ConversionError &why)
{
    // Accepted form: an optional sign, digits, optionally a dot or comma with more digits,
    // optionally e with an optional sign and at least one digit. The digits on both sides of the
    // separator go into one string, and fractionDigits counts those after it.
    const QString s = text.trimmed().toLower();
    qsizetype i = 0;
    // Reading past the end yields a zero character, which is neither a digit nor any matched sign,
    // so every scanning loop stops at the end without its own bounds check.
    const auto at = [&](qsizetype k) { return k < s.size() ? s.at(k).unicode() : char16_t(0); };
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-')
        negative = at(i++) == u'-';
    std::string digits;
    qsizetype fractionDigits = 0;
    while (isDigit(at(i)))
        digits += static_cast<char>(at(i++));
    if (at(i) == u'.' || at(i) == u',') {
        ++i;
        while (isDigit(at(i))) {
            digits += static_cast<char>(at(i++));
            ++fractionDigits;
        }
    }
    qint64 exponent = 0;
    // At least one digit is required, so "." and "-" are BadText while ".5" and "5." are accepted.
    bool good = !digits.empty();
    if (good && at(i) == u'e') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == u'+' || at(i) == u'-')
            negativeExponent = at(i++) == u'-';
        good = isDigit(at(i));
        while (isDigit(at(i))) {
            // Saturates far beyond any exponent that can matter.
            exponent = std::min<qint64>(exponent * 10 + (at(i++) - u'0'), 1000000);
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    // Any trailing character fails the whole text; words like "inf" also fail the grammar and are
    // then told apart as NotFinite.
    if (!good || i != s.size()) {
        why = isNonFiniteWord(s) ? ConversionError::NotFinite : ConversionError::BadText;
        return std::nullopt;
    }
    // The significant digits alone, and the power of ten that scales them
    // to ten-thousandths.
    const std::size_t first = digits.find_first_not_of('0');
    // All zeros, as in "0,000" or "-0e5", is zero whatever the exponent.
    if (first == std::string::npos)
        return 0;
    const std::size_t last = digits.find_last_not_of('0');
    const std::string significant = digits.substr(first, last - first + 1);
    // Trailing zeros are dropped from the digits and added back to the power. For "12.34": digits
    // 1234 with two fraction digits give scale 0 - 2 + 4 + 0 = 2, so 1234 * 100 = 123400. For
    // "1.5e3": 3 - 1 + 4 = 6, giving 15000000. For "100": significant 1 with two trailing zeros,
    // scale 0 - 0 + 4 + 2 = 6.
    const qint64 scale = exponent - fractionDigits + CurrencyDecimals + qint64(digits.size() - 1 - last);
    // A negative scale means a nonzero digit below the fourth decimal: "0.00001" gives scale -1.
    if (scale < 0) {
        why = ConversionError::TooPrecise;
        return std::nullopt;
    }
    // 2^63 has 19 digits: anything longer cannot fit.
    if (qint64(significant.size()) + scale > 19) {
        why = ConversionError::OutOfRange;
        return std::nullopt;
    }
    quint64 magnitude = 0;
    for (const char c : significant)
        magnitude = magnitude * 10 + quint64(c - '0'); // at most 19 digits: fits
    for (qint64 k = 0; k < scale; ++k)
        if (__builtin_mul_overflow(magnitude, quint64(10), &magnitude)) {
            why = ConversionError::OutOfRange;
            return std::nullopt;
        }
    // Passing the 19-digit test keeps the result below 10^19, which fits in unsigned 64 bits. The
    // limit allows one more in magnitude for a negative amount, so the signed minimum itself can
    // be returned.
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    if (magnitude > limit) {
        why = ConversionError::OutOfRange;
        return std::nullopt;
    }
    // Negating in unsigned arithmetic avoids overflowing qint64 when the magnitude is 2^63.
    return negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
}

std::optional<QVariant> coerceInt(const QVariant &v, ConversionError &why)
{
    // A flag becomes 0 or 1 before the numeric paths.
    if (v.typeId() == QMetaType::Bool)
        return QVariant(v.toBool() ? 1 : 0);
    std::optional<qint64> n;
    if (isText(v)) {
        // Text must be a whole number: "1.0" and "1e3" fail toLongLong and are classified below.
        const QString text = v.toString().trimmed();
        bool ok = false;
        n = text.toLongLong(&ok);
        if (!ok) {
            // A whole number too long for 64 bits is out of range, not bad text.
            static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
            // Pure digits that still failed are too long for 64 bits; otherwise an infinity or NaN
            // word is NotFinite, and anything else is BadText.
            why = whole.match(text).hasMatch() ? ConversionError::OutOfRange
                : isNonFiniteWord(text.toLower()) ? ConversionError::NotFinite
                                                  : ConversionError::BadText;
            return std::nullopt;
        }
    } else {
        n = wholeNumber(v, why, ConversionError::NotWhole);
        if (!n)
            return std::nullopt;
    }
    if (*n < IntMin || *n > IntMax) {
        why = ConversionError::OutOfRange;
        return std::nullopt;
    }
    // Values above the signed 32-bit maximum keep their bits as a negative int: 4294967295 passes
    // through quint32 0xFFFFFFFF and becomes -1, and 2147483648 becomes -2147483648.
    return QVariant(static_cast<int>(static_cast<quint32>(*n)));
}

// Non-text goes through wholeNumber with TooPrecise as the fraction error, so 1.5 is refused; a
// plain number counts ten-thousandths, so 5 stands for 0.0005.
std::optional<QVariant> coerceCurrency(const QVariant &v, ConversionError &why)
{
    // Text is an amount; anything else is already ten-thousandths.
    const auto n = isText(v) ? parseAmount(v.toString(), why) : wholeNumber(v, why, ConversionError::TooPrecise);
    if (!n)
        return std::nullopt;
    return QVariant::fromValue<qint64>(*n);
}

std::optional<QVariant> coerceDouble(const QVariant &v, ConversionError &why)
{
    bool ok = false;
    // Text is trimmed and every comma becomes a dot, so "0,5" reads as 0.5; non-text uses
    // QVariant's conversion.
    const double d = isText(v) ? v.toString().trimmed().replace(u',', u'.').toDouble(&ok) : v.toDouble(&ok);
    if (!ok) {
        // Text too large for a double converts to infinity and fails.
        why = std::isinf(d) ? ConversionError::OutOfRange : ConversionError::BadText;
        // An infinity or NaN word in text is reported as NotFinite rather than the reason chosen
        // above.
        if (isText(v) && isNonFiniteWord(v.toString().trimmed().toLower()))
            why = ConversionError::NotFinite;
        return std::nullopt;
    }
    // A successful conversion can still give infinity or NaN, for instance from a double variant
    // holding one, and these are refused here.
    if (!std::isfinite(d)) {
        why = ConversionError::NotFinite;
        return std::nullopt;
    }
    return QVariant(d);
}

} // namespace

// why may be null; errors then go to a local that is discarded. Only exact pairs pass the first
// switch, so an Int variant for a Curr property is not a match and goes through coerceCurrency as
// ten-thousandths.
std::optional<QVariant> coerce(PropId id, const QVariant &v, ConversionError *why)
{
    ConversionError ignored{};
    ConversionError &error = why ? *why : ignored;
    const ValueType type = propInfo(id).type;
    // A value of the property's own type (what a reply carries) is taken as
    // it is; only a double still has to be finite.
    switch (v.typeId()) {
    case QMetaType::Int:
        if (type == ValueType::Int)
            return v;
        break;
    case QMetaType::LongLong:
        if (type == ValueType::Curr)
            return v;
        break;
    case QMetaType::QString:
        if (type == ValueType::Str)
            return v;
        break;
    case QMetaType::Bool:
        if (type == ValueType::Bool)
            return v;
        break;
    default:
        break;
    }
    switch (type) {
    case ValueType::Int:
        return coerceInt(v, error);
    case ValueType::Str:
        // Any variant becomes its string form; a type QVariant cannot express as text gives an
        // empty string.
        return QVariant(v.toString());
    case ValueType::Bool: {
        // Only a QString is parsed as a flag: 1, true or the Russian word for yes, and 0, false or
        // the Russian word for no, in any case after trimming. Other types, QByteArray included,
        // use QVariant::toBool.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == u"1" || s == u"true" || s == u"да")
                return QVariant(true);
            if (s == u"0" || s == u"false" || s == u"нет")
                return QVariant(false);
            error = ConversionError::BadText;
            return std::nullopt;
        }
        return QVariant(v.toBool());
    }
    case ValueType::Curr:
        return coerceCurrency(v, error);
    case ValueType::Date: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // A bare date becomes that day at midnight.
        if (v.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        const QString s = v.toString().trimmed();
        // Tried in order: ISO 8601, then day.month.year with a time, then day.month.year alone at
        // midnight; the first valid result wins.
        QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(s, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        if (!dt.isValid()) {
            error = ConversionError::BadText;
            return std::nullopt;
        }
        return QVariant(dt);
    }
    case ValueType::Dbl:
        return coerceDouble(v, error);
    case ValueType::Bytes:
        if (v.typeId() == QMetaType::QByteArray)
            return v;
        // Other values go through their string form, narrowed to Latin-1.
        return QVariant(v.toString().toLatin1());
    case ValueType::Var:
        return v;
    }
    // Reached only for a type value outside the enum's listed ones.
    error = ConversionError::BadText;
    return std::nullopt;
}

} // namespace kassio
