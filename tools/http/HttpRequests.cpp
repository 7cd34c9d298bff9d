/*
 * Checks JSON request bodies for the HTTP tool and turns them into driver work: the inputs of a
 * single method call, or a receipt plan made of ordered method Steps. A receipt becomes, for each
 * position, optional marking-code checks followed by its FNOperation, then an optional customer
 * contact, one FNSendTLV per tag, and a final FNCloseCheckEx that carries the payment sums.
 * Property values pass through valueFromJson, which reads the JSON according to the property's
 * value type and then coerces it; amounts reuse Summ1's Currency conversion. Every object is read
 * through Fields, so a field nobody takes is refused. Each error is a BodyError that names the
 * path of the field, such as "positions[2].price".
 */
#include "tools/http/HttpRequests.h"

#include "common/Tlv.h"
#include "tools/ValueText.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <optional>

namespace kassio::http {

namespace {

using P = PropId;
using M = MethodId;

// The largest amount a register takes: 2^40 kopecks, in ten-thousandths.
constexpr qint64 MaxAmount = (qint64(1) << 40) * 100;

// Produces "field: why". parseCallInputs relies on the ": unknown field" suffix to reword that
// error.
BodyError fieldError(const QString &field, const QString &why)
{
    return {QStringLiteral("%1: %2").arg(field, why)};
}

// An absent field read through QJsonObject::value is Undefined, so a missing required field
// reports "got nothing".
QString jsonTypeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("nothing");
}

// The size limit is checked before parsing, so an oversized body is never parsed. A syntax error
// reports the byte offset that QJsonParseError gives.
std::variant<QJsonDocument, BodyError> parseJson(const QByteArray &body)
{
    if (body.size() > MaxBodyBytes)
        return BodyError{QStringLiteral("the body is over %1 bytes").arg(MaxBodyBytes)};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return BodyError{QStringLiteral("malformed JSON at offset %1: %2").arg(error.offset).arg(error.errorString())};
    return doc;
}

// Reads the fields of one JSON object, each once, and refuses the object
// when it holds a field nobody asked for.
class Fields
{
public:
    Fields(const QJsonObject &object, QString path) : m_object(object), m_path(std::move(path)) {}

    // The field path is built as a dotted name: with path "positions[0]", the field "price" gives
    // "positions[0].price", and at the top level (empty path) it is just "price".
    QString path(const QString &field) const { return m_path.isEmpty() ? field : m_path + u'.' + field; }
    bool has(const QString &field) const { return m_object.contains(field); }
    // A field is marked as taken even when it is absent, so the caller receives Undefined and the
    // type checks that follow report it.
    QJsonValue take(const QString &field)
    {
        m_taken << field;
        return m_object.value(field);
    }
    // The first field not taken, as an error; none when all were.
    std::optional<BodyError> leftOver() const
    {
        // Only the first untaken key is reported, in the object's own key order.
        for (auto it = m_object.begin(); it != m_object.end(); ++it)
            if (!m_taken.contains(it.key()))
                return fieldError(path(it.key()), QStringLiteral("unknown field"));
        return std::nullopt;
    }

private:
    QJsonObject m_object;
    QString m_path;
    QStringList m_taken;
};

// A whole number of a JSON value within [min, max].
std::variant<qint64, BodyError> wholeNumber(const QJsonValue &v, const QString &field, qint64 min, qint64 max)
{
    // JSON numbers arrive as doubles, so wholeness is tested on the double. 2.5 fails the floor
    // test; 1e300 is finite and whole but fails the range check.
    if (!v.isDouble())
        return fieldError(field, QStringLiteral("needs a whole number, got %1").arg(jsonTypeName(v)));
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d))
        return fieldError(field, QStringLiteral("not a whole number"));
    // The range check comes before the cast, so the qint64 returned always lies within [min, max].
    if (d < static_cast<double>(min) || d > static_cast<double>(max))
        return fieldError(field, QStringLiteral("outside %1 to %2").arg(min).arg(max));
    return static_cast<qint64>(d);
}

// An amount (Currency, ten-thousandths) from 0 to the register's largest,
// in kopecks at most.
std::variant<qint64, BodyError> amount(const QJsonValue &v, const QString &field)
{
    // Going through Summ1's Currency conversion accepts both a number and text such as "12.50",
    // giving ten-thousandths. 12.34 becomes 123400 and passes the kopeck test; 12.345 becomes
    // 123450 and fails because 123450 % 100 is 50.
    auto value = valueFromJson(P::Summ1, v);
    if (auto *e = std::get_if<BodyError>(&value))
        return fieldError(field, e->reason);
    const qint64 a = std::get<QVariant>(value).toLongLong();
    if (a < 0 || a > MaxAmount)
        return fieldError(field, QStringLiteral("outside 0 to %1").arg(formatCurrency(MaxAmount)));
    if (a % 100 != 0)
        return fieldError(field, QStringLiteral("an amount in kopecks has two decimals at most"));
    return a;
}

// "Required" is tested on the trimmed text, so blank text is refused. The length limit is tested
// on the untrimmed text, counted in QString units.
std::variant<QString, BodyError> text(const QJsonValue &v, const QString &field, qsizetype maxLength, bool required)
{
    if (!v.isString())
        return fieldError(field, QStringLiteral("needs text, got %1").arg(jsonTypeName(v)));
    const QString s = v.toString();
    if (required && s.trimmed().isEmpty())
        return fieldError(field, QStringLiteral("may not be empty"));
    if (s.size() > maxLength)
        return fieldError(field, QStringLiteral("longer than %1 characters").arg(maxLength));
    return s;
}

// A name of a list, or its number within [1, max].
std::variant<qint64, BodyError> named(const QJsonValue &v, const QString &field,
                                      std::initializer_list<std::pair<const char *, int>> names, qint64 max)
{
    // Text is matched against the listed names, and a number is taken as the list number itself.
    // With the tax list, "vat10" and 2 give the same result; unknown text lists every accepted
    // name in its error.
    if (v.isString()) {
        for (const auto &[name, number] : names)
            if (v.toString() == QLatin1String(name))
                return qint64(number);
        QStringList known;
        for (const auto &[name, number] : names)
            known << QLatin1String(name);
        return fieldError(field, QStringLiteral("\"%1\" is none of %2").arg(v.toString(), known.join(QStringLiteral(", "))));
    }
    return wholeNumber(v, field, 1, max);
}

// Moves a checked value into 'out' or an error into 'error'; false on error.
template <typename T>
bool get(std::variant<T, BodyError> &&result, T &out, std::optional<BodyError> &error)
{
    // The callers chain get() calls and return *error on the first false, so error is set whenever
    // false is returned.
    if (auto *e = std::get_if<BodyError>(&result)) {
        error = std::move(*e);
        return false;
    }
    out = std::move(std::get<T>(result));
    return true;
}

// The TLV of one tag from its number and a value in the tag's format.
std::variant<QByteArray, BodyError> tagTlv(const QJsonValue &entry, const QString &field)
{
    if (!entry.isObject())
        return fieldError(field, QStringLiteral("needs an object {\"tag\": number, \"value\": ...}"));
    Fields f(entry.toObject(), field);
    std::optional<BodyError> error;
    qint64 number = 0;
    // The tag number is checked for 1 to 65535 before the dictionary is searched.
    if (!get(wholeNumber(f.take(QStringLiteral("tag")), f.path(QStringLiteral("tag")), 1, 65535), number, error))
        return *error;
    const QJsonValue value = f.take(QStringLiteral("value"));
    // Extra fields are refused before the tag is looked up, so a stray field is reported even for
    // an unknown tag.
    if (auto left = f.leftOver())
        return *left;
    const tlv::TagInfo *info = tlv::find(static_cast<int>(number));
    const QString valueField = f.path(QStringLiteral("value"));
    if (!info)
        return fieldError(f.path(QStringLiteral("tag")), QStringLiteral("%1 is no tag of the dictionary").arg(number));
    const int tag = info->number;
    tlv::Tlv t;
    switch (info->format) {
    case tlv::Format::Byte:
    case tlv::Format::UInt16:
    case tlv::Format::UInt32:
    case tlv::Format::Vln: {
        // Vln stops at 2^53, the largest range in which a double holds every whole number exactly.
        const qint64 max = info->format == tlv::Format::Byte ? 255
            : info->format == tlv::Format::UInt16         ? 65535
            : info->format == tlv::Format::UInt32         ? 4294967295LL
                                                          : (qint64(1) << 53);
        qint64 n = 0;
        if (!get(wholeNumber(value, valueField, 0, max), n, error))
            return *error;
        // wholeNumber has already limited n to the format's range, so each narrowing cast keeps
        // its value.
        t = info->format == tlv::Format::Byte ? tlv::Tlv::byte(tag, static_cast<quint8>(n))
            : info->format == tlv::Format::UInt16 ? tlv::Tlv::uint16(tag, static_cast<quint16>(n))
            : info->format == tlv::Format::UInt32 ? tlv::Tlv::uint32(tag, static_cast<quint32>(n))
                                                  : tlv::Tlv::vln(tag, static_cast<quint64>(n));
        break;
    }
    case tlv::Format::Amount: {
        qint64 a = 0;
        if (!get(amount(value, valueField), a, error))
            return *error;
        // The amount arrives in ten-thousandths and has been checked to be whole kopecks; the tag
        // gets kopecks. For example, 12.34 becomes 123400, which is stored as 1234.
        t = tlv::Tlv::amount(tag, a / 100);
        break;
    }
    case tlv::Format::Fvln: {
        // Four decimals at most, as amounts take them.
        auto q = valueFromJson(P::Summ1, value);
        if (auto *e = std::get_if<BodyError>(&q))
            return fieldError(valueField, e->reason);
        const qint64 tenThousandths = std::get<QVariant>(q).toLongLong();
        if (tenThousandths < 0)
            return fieldError(valueField, QStringLiteral("may not be negative"));
        int decimals = 4;
        qint64 mantissa = tenThousandths;
        // Trailing zeros are moved out of the mantissa. 1.5 is 15000 at 4 decimals and becomes
        // mantissa 15 with 1 decimal; 2 is 20000 and becomes 2 with 0 decimals; 0.0001 stays 1
        // with 4 decimals.
        while (decimals > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --decimals;
        }
        t = tlv::Tlv::fvln(tag, mantissa, decimals);
        break;
    }
    case tlv::Format::UnixTime: {
        // A non-string value yields a default QDateTime, which is invalid, so it gets the same ISO
        // 8601 error as unparsable text.
        const QDateTime when = value.isString() ? QDateTime::fromString(value.toString(), Qt::ISODate) : QDateTime();
        if (!when.isValid())
            return fieldError(valueField, QStringLiteral("needs a date and time in ISO 8601"));
        t = tlv::Tlv::unixTime(tag, when);
        break;
    }
    case tlv::Format::Text: {
        QString s;
        if (!get(text(value, valueField, info->maxLength, false), s, error))
            return *error;
        t = tlv::Tlv::text(tag, s);
        break;
    }
    case tlv::Format::Bytes: {
        auto bytes = valueFromJson(P::TLVData, value);
        if (auto *e = std::get_if<BodyError>(&bytes))
            return fieldError(valueField, e->reason);
        t = tlv::Tlv::bytes(tag, std::get<QVariant>(bytes).toByteArray());
        break;
    }
    case tlv::Format::Stlv:
        return fieldError(f.path(QStringLiteral("tag")), QStringLiteral("%1 is a composite tag, which is not taken here").arg(tag));
    }
    // This limit applies to every format and is measured on the encoded value bytes, not on the
    // characters of the JSON.
    if (t.value.size() > info->maxLength)
        return fieldError(valueField, QStringLiteral("longer than the tag's %1 bytes").arg(info->maxLength));
    return tlv::encode(t);
}

// Ties each request receipt type to the numbers that positionSteps passes to the driver.
struct ReceiptType {
    const char *name;
    int calculationSign; // CheckType of FNOperation
    int markingStatus;   // ItemStatus of a marked piece: sold or returned
};
constexpr ReceiptType ReceiptTypes[] = {
    {"sale", 1, 1}, {"saleReturn", 2, 3}, {"buy", 3, 1}, {"buyReturn", 4, 3}};

// Returns the steps of one position in driver order: the two marking-code steps when a code is
// given, then the FNOperation. All fields are checked before anything is returned, so an error
// leaves no partial steps.
std::variant<std::vector<Step>, BodyError> positionSteps(const QJsonValue &entry, const QString &field,
                                                         const ReceiptType &type)
{
    if (!entry.isObject())
        return fieldError(field, QStringLiteral("needs an object"));
    Fields f(entry.toObject(), field);
    std::optional<BodyError> error;
    const QString what = field;
    // Inputs are appended to op in the order the fields are checked below; CheckType comes first,
    // taken from the receipt type.
    Step op{M::FNOperation, {{P::CheckType, type.calculationSign}}, what};

    QString name;
    if (!get(text(f.take(QStringLiteral("name")), f.path(QStringLiteral("name")), 128, true), name, error))
        return *error;
    op.inputs.emplace_back(P::StringForPrinting, name);
    qint64 price = 0;
    if (!get(amount(f.take(QStringLiteral("price")), f.path(QStringLiteral("price"))), price, error))
        return *error;
    op.inputs.emplace_back(P::Price, QVariant::fromValue(price));

    const QJsonValue quantity = f.take(QStringLiteral("quantity"));
    const QString quantityField = f.path(QStringLiteral("quantity"));
    // Quantity is checked by hand rather than with wholeNumber because fractions are allowed.
    if (!quantity.isDouble())
        return fieldError(quantityField, QStringLiteral("needs a number, got %1").arg(jsonTypeName(quantity)));
    const double q = quantity.toDouble();
    // Six decimals at most, as the drive counts quantities in millionths.
    if (!(q > 0) || q > 99999999.0 || std::fabs(q * 1e6 - std::round(q * 1e6)) > 1e-3)
        return fieldError(quantityField, QStringLiteral("needs a number over 0 to 99999999 with six decimals at most"));
    // The quantity is passed on as the double itself, not as a count of millionths.
    op.inputs.emplace_back(P::Quantity, q);

    qint64 tax = 0;
    // Each tax name maps to its number, and a plain number from 1 to 10 is accepted as well.
    if (!get(named(f.take(QStringLiteral("tax")), f.path(QStringLiteral("tax")),
                   {{"vat20", 1}, {"vat10", 2}, {"vat0", 3}, {"none", 4}, {"vat120", 5}, {"vat110", 6},
                    {"vat5", 7}, {"vat7", 8}, {"vat105", 9}, {"vat107", 10}},
                   10),
             tax, error))
        return *error;
    op.inputs.emplace_back(P::Tax1, static_cast<int>(tax));

    // Optional fields with the register's usual defaults: full payment (4),
    // goods (1), the first department, pieces (0).
    const struct {
        const char *field;
        PropId id;
        qint64 min, max, fallback;
    } numbers[] = {{"paymentMethod", P::PaymentTypeSign, 1, 7, 4},
                   {"itemSign", P::PaymentItemSign, 1, 33, 1},
                   {"department", P::Department, 1, 16, 1},
                   {"measure", P::MeasureUnit, 0, 255, 0}};
    // An absent field takes the fallback, while a present field must be valid, so paymentMethod 9
    // is an error and is not replaced by 4.
    for (const auto &n : numbers) {
        qint64 value = n.fallback;
        const QString key = QLatin1String(n.field);
        if (f.has(key) && !get(wholeNumber(f.take(key), f.path(key), n.min, n.max), value, error))
            return *error;
        op.inputs.emplace_back(n.id, static_cast<int>(value));
    }
    // A given sum is sent with Summ1Enabled set; without it, neither input is added.
    if (f.has(QStringLiteral("sum"))) {
        qint64 sum = 0;
        if (!get(amount(f.take(QStringLiteral("sum")), f.path(QStringLiteral("sum"))), sum, error))
            return *error;
        op.inputs.emplace_back(P::Summ1Enabled, true);
        op.inputs.emplace_back(P::Summ1, QVariant::fromValue(sum));
    }
    std::vector<Step> steps;
    if (f.has(QStringLiteral("markingCode"))) {
        const QString codeField = f.path(QStringLiteral("markingCode"));
        QString code;
        if (!get(text(f.take(QStringLiteral("markingCode")), codeField, 256, true), code, error))
            return *error;
        // The drive takes printable ASCII and the group separator.
        static const QRegularExpression printable(QStringLiteral("^[\\x1d\\x20-\\x7e]+$"));
        // The code must be non-empty and made only of characters 0x20 to 0x7E or 0x1D.
        if (!printable.match(code).hasMatch())
            return fieldError(codeField, QStringLiteral("holds characters a marking code has not"));
        // The barcode check comes before the accept call. Both come before the FNOperation pushed
        // at the end, and both carry ItemStatus from the receipt type (sold or returned).
        steps.push_back({M::FNCheckItemBarcode,
                         {{P::BarCode, code}, {P::ItemStatus, type.markingStatus}},
                         what + QStringLiteral(".markingCode")});
        steps.push_back({M::FNAcceptMakringCode, {}, what + QStringLiteral(".markingCode")});
    }
    // This runs after every known field has been taken, so any other field in the position is
    // refused.
    if (auto left = f.leftOver())
        return *left;
    steps.push_back(std::move(op));
    return steps;
}

} // namespace

// Reads a JSON value according to the property's type, then passes it to coerce so that ranges and
// precision are checked in one place. The only exception is byte data, which is returned directly.
std::variant<QVariant, BodyError> valueFromJson(PropId id, const QJsonValue &v)
{
    const ValueType type = propInfo(id).type;
    const auto wrongType = [&](const char *wanted) {
        return BodyError{QStringLiteral("needs %1, got %2").arg(QLatin1String(wanted), jsonTypeName(v))};
    };
    QVariant raw;
    switch (type) {
    case ValueType::Int:
    case ValueType::Dbl:
        if (!v.isDouble())
            return wrongType("a number");
        raw = v.toDouble();
        break;
    case ValueType::Curr:
        if (v.isDouble()) // as written in the request, which '15 digits' keeps for any amount a double holds
            raw = QString::number(v.toDouble(), 'g', 15);
        else if (v.isString())
            raw = v.toString();
        else
            return wrongType("an amount");
        break;
    case ValueType::Bool:
        if (!v.isBool())
            return wrongType("true or false");
        raw = v.toBool();
        break;
    case ValueType::Str:
    case ValueType::Date:
        if (!v.isString())
            return wrongType("text");
        raw = v.toString();
        break;
    case ValueType::Bytes: {
        if (!v.isString())
            return wrongType("hexadecimal text");
        QString hex = v.toString();
        hex.remove(u' ');
        // Spaces are removed first, so "0A 1B" and "0A1B" are equal. The pattern then demands
        // whole pairs of hex digits, so an odd count such as "ABC" is refused.
        static const QRegularExpression digits(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        if (!digits.match(hex).hasMatch())
            return BodyError{QStringLiteral("not hexadecimal bytes")};
        return QVariant(QByteArray::fromHex(hex.toLatin1()));
    }
    case ValueType::Var:
        if (!v.isDouble() && !v.isBool() && !v.isString())
            return wrongType("a number, a boolean or text");
        raw = v.toVariant();
        break;
    }
    // A failed coerce reports why through 'why', and that reason becomes the message worded for
    // the type.
    ConversionError why{};
    auto value = coerce(id, raw, &why);
    if (!value)
        return BodyError{conversionErrorText(id, why)};
    return *value;
}

QJsonValue valueToJson(PropId id, const QVariant &v)
{
    // The fiscal sign is a 32-bit unsigned number carried in an Integer
    // property: shown as the document shows it, never negative.
    if (id == P::FiscalSign)
        return static_cast<qint64>(static_cast<quint32>(v.toInt()));
    switch (propInfo(id).type) {
    case ValueType::Int: return v.toInt();
    // JSON has no infinity or NaN, so those values become null.
    case ValueType::Dbl: return std::isfinite(v.toDouble()) ? QJsonValue(v.toDouble()) : QJsonValue();
    // Ten-thousandths become a decimal number: 123400 gives 12.34.
    case ValueType::Curr: return static_cast<double>(v.toLongLong()) / 10000.0;
    case ValueType::Bool: return v.toBool();
    case ValueType::Date: return v.toDateTime().isValid() ? QJsonValue(v.toDateTime().toString(Qt::ISODate)) : QJsonValue();
    // This produces uppercase hex pairs separated by spaces, which valueFromJson reads back
    // because it strips the spaces.
    case ValueType::Bytes: return QString::fromLatin1(v.toByteArray().toHex(' ').toUpper());
    case ValueType::Str: return v.toString();
    case ValueType::Var: return QJsonValue::fromVariant(v);
    }
    return {};
}

// An empty or all-whitespace body is an empty object, meaning no inputs. Only the field names are
// checked here; the values are left to the caller.
std::variant<QJsonObject, BodyError> parseObject(const QByteArray &body, const QStringList &fields)
{
    if (body.trimmed().isEmpty())
        return QJsonObject();
    auto parsed = parseJson(body);
    if (auto *e = std::get_if<BodyError>(&parsed))
        return *e;
    const QJsonDocument doc = std::get<QJsonDocument>(parsed);
    if (!doc.isObject())
        return BodyError{QStringLiteral("the body needs a JSON object")};
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!fields.contains(it.key()))
            return fieldError(it.key(), QStringLiteral("unknown field"));
    return object;
}

// Refuses connection-local properties and FileName, so a caller can set neither.
bool callerInput(PropId id) { return propInfo(id).access != Access::Local && id != P::FileName; }

// Password is added to every method's accepted names. Each accepted field is converted with
// valueFromJson, in the object's key order.
std::variant<Inputs, BodyError> parseCallInputs(MethodId method, const QByteArray &body)
{
    QStringList names;
    for (const PropId id : methodInputs(method))
        names << propName(id);
    // Password goes with every call, though no method lists it.
    names << propName(P::Password);
    auto parsed = parseObject(body, names);
    if (auto *e = std::get_if<BodyError>(&parsed)) {
        // Turns "X: unknown field" into "X is no input of <method>", using the field name before
        // the colon.
        if (e->reason.endsWith(QStringLiteral(": unknown field")))
            e->reason = QStringLiteral("%1 is no input of %2").arg(e->reason.section(u':', 0, 0), methodNameText(method));
        return *e;
    }
    const QJsonObject object = std::get<QJsonObject>(parsed);
    Inputs inputs;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Every key here already passed parseObject's check against the propName list built above.
        const PropId id = *findProp(it.key().toStdString());
        if (!callerInput(id))
            return fieldError(it.key(), propInfo(id).access == Access::Local
                                            ? QStringLiteral("belongs to the connection, which kassio-http keeps")
                                            : QStringLiteral("names a file on kassio-http's computer, which callers do not reach"));
        auto value = valueFromJson(id, it.value());
        if (auto *e = std::get_if<BodyError>(&value))
            return fieldError(it.key(), e->reason);
        inputs.emplace_back(id, std::get<QVariant>(value));
    }
    return inputs;
}

// The result holds steps in run order, ending with FNCloseCheckEx, and a fingerprint of the
// receipt. Every field is checked before the plan is returned.
std::variant<ReceiptPlan, BodyError> parseReceipt(const QByteArray &body)
{
    auto parsed = parseJson(body);
    if (auto *e = std::get_if<BodyError>(&parsed))
        return *e;
    const QJsonDocument doc = std::get<QJsonDocument>(parsed);
    if (!doc.isObject())
        return BodyError{QStringLiteral("the receipt needs a JSON object")};
    Fields f(doc.object(), {});
    std::optional<BodyError> error;
    ReceiptPlan plan;

    // uniqueSaleNumber is optional, but when given it must be non-blank text of at most
    // MaxUniqueSaleNumber characters.
    if (f.has(QStringLiteral("uniqueSaleNumber"))
        && !get(text(f.take(QStringLiteral("uniqueSaleNumber")), QStringLiteral("uniqueSaleNumber"), MaxUniqueSaleNumber, true),
                plan.uniqueSaleNumber, error))
        return *error;

    // A missing or non-string type matches none of the four names and gets the same error.
    const QJsonValue typeValue = f.take(QStringLiteral("type"));
    const ReceiptType *type = nullptr;
    for (const ReceiptType &t : ReceiptTypes)
        if (typeValue.toString() == QLatin1String(t.name))
            type = &t;
    if (!type)
        return fieldError(QStringLiteral("type"), QStringLiteral("needs one of sale, saleReturn, buy, buyReturn"));

    const QJsonValue positions = f.take(QStringLiteral("positions"));
    if (!positions.isArray() || positions.toArray().isEmpty())
        return fieldError(QStringLiteral("positions"), QStringLiteral("needs an array of at least one position"));
    if (positions.toArray().size() > MaxPositions)
        return fieldError(QStringLiteral("positions"), QStringLiteral("more than %1 positions").arg(MaxPositions));
    const QJsonArray positionList = positions.toArray();
    // Positions keep their array order, and each position's steps are appended as one block.
    for (qsizetype i = 0; i < positionList.size(); ++i) {
        std::vector<Step> steps;
        if (!get(positionSteps(positionList[i], QStringLiteral("positions[%1]").arg(i), *type), steps, error))
            return *error;
        plan.steps.insert(plan.steps.end(), steps.begin(), steps.end());
    }

    if (f.has(QStringLiteral("customerContact"))) {
        QString contact;
        if (!get(text(f.take(QStringLiteral("customerContact")), QStringLiteral("customerContact"), 64, true), contact, error))
            return *error;
        // The contact step runs after all positions and before the tags.
        plan.steps.push_back({M::FNSendCustomerEmail, {{P::CustomerEmail, contact}}, QStringLiteral("customerContact")});
    }

    if (f.has(QStringLiteral("tags"))) {
        const QJsonValue tags = f.take(QStringLiteral("tags"));
        if (!tags.isArray() || tags.toArray().size() > MaxTags)
            return fieldError(QStringLiteral("tags"), QStringLiteral("needs an array of at most %1 tags").arg(MaxTags));
        const QJsonArray tagList = tags.toArray();
        for (qsizetype i = 0; i < tagList.size(); ++i) {
            const QString field = QStringLiteral("tags[%1]").arg(i);
            QByteArray bytes;
            if (!get(tagTlv(tagList[i], field), bytes, error))
                return *error;
            // Each tag is sent as its own FNSendTLV step, in array order, with the tag's index as
            // the step's label.
            plan.steps.push_back({M::FNSendTLV, {{P::TLVData, bytes}}, field});
        }
    }

    Step close{M::FNCloseCheckEx, {}, QStringLiteral("close")};
    static constexpr PropId Sums[16] = {P::Summ1, P::Summ2, P::Summ3, P::Summ4, P::Summ5, P::Summ6,
                                        P::Summ7, P::Summ8, P::Summ9, P::Summ10, P::Summ11, P::Summ12,
                                        P::Summ13, P::Summ14, P::Summ15, P::Summ16};
    // Totals are kept per payment type at index kind - 1. named allows any number from 1 to 16 as
    // well as the five names, so all 16 slots can be filled.
    std::array<qint64, 16> paid{};
    if (f.has(QStringLiteral("payments"))) {
        const QJsonValue payments = f.take(QStringLiteral("payments"));
        if (!payments.isArray() || payments.toArray().size() > 16)
            return fieldError(QStringLiteral("payments"), QStringLiteral("needs an array of at most 16 payments"));
        const QJsonArray list = payments.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString field = QStringLiteral("payments[%1]").arg(i);
            if (!list[i].isObject())
                return fieldError(field, QStringLiteral("needs an object {\"type\": ..., \"amount\": ...}"));
            Fields p(list[i].toObject(), field);
            qint64 kind = 0;
            qint64 sum = 0;
            if (!get(named(p.take(QStringLiteral("type")), p.path(QStringLiteral("type")),
                           {{"cash", 1}, {"electronic", 2}, {"prepayment", 14}, {"credit", 15}, {"consideration", 16}}, 16),
                     kind, error)
                || !get(amount(p.take(QStringLiteral("amount")), p.path(QStringLiteral("amount"))), sum, error))
                return *error;
            if (auto left = p.leftOver())
                return *left;
            // Repeated types add up: two cash payments of 100 put 200 into Summ1.
            paid[static_cast<std::size_t>(kind - 1)] += sum;
            if (paid[static_cast<std::size_t>(kind - 1)] > MaxAmount)
                return fieldError(field, QStringLiteral("payments of this type add up past the largest amount"));
        }
    }
    // All 16 sums are always passed, and a type with no payment gets 0.
    for (std::size_t i = 0; i < paid.size(); ++i)
        close.inputs.emplace_back(Sums[i], QVariant::fromValue(paid[i]));
    if (f.has(QStringLiteral("rounding"))) {
        // The part of the total under a rouble that the buyer is let off.
        qint64 rounding = 0;
        if (!get(amount(f.take(QStringLiteral("rounding")), QStringLiteral("rounding")), rounding, error))
            return *error;
        // rounding is in ten-thousandths, so under one rouble means below 10000. 0.45 gives 4500,
        // which is passed as 45 kopecks.
        if (rounding >= 10000)
            return fieldError(QStringLiteral("rounding"), QStringLiteral("needs less than one rouble"));
        close.inputs.emplace_back(P::RoundingSumm, static_cast<int>(rounding / 100));
    }
    if (f.has(QStringLiteral("taxSystem"))) {
        qint64 system = 0;
        if (!get(wholeNumber(f.take(QStringLiteral("taxSystem")), QStringLiteral("taxSystem"), 0, 63), system, error))
            return *error;
        close.inputs.emplace_back(P::TaxType, static_cast<int>(system));
    }
    if (f.has(QStringLiteral("text"))) {
        QString closingText;
        if (!get(text(f.take(QStringLiteral("text")), QStringLiteral("text"), 256, false), closingText, error))
            return *error;
        close.inputs.emplace_back(P::StringForPrinting, closingText);
    }
    // Runs once every top-level field has been taken, so an unknown field refuses the whole
    // receipt even after the steps were built.
    if (auto left = f.leftOver())
        return *left;
    plan.steps.push_back(std::move(close));

    // uniqueSaleNumber is left out, so the same receipt sent under a different number gives the
    // same fingerprint. Hashing the compact re-serialized object means whitespace in the body does
    // not change the result.
    QJsonObject receipt = doc.object();
    receipt.remove(QStringLiteral("uniqueSaleNumber"));
    plan.fingerprint =
        QCryptographicHash::hash(QJsonDocument(receipt).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256);
    return plan;
}

} // namespace kassio::http
