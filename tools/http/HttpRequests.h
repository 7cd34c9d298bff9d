#pragma once
// What kassio-http makes of a request body before any register sees it: a
// receipt document turned into the driver calls that print it, and the
// inputs of one method called by name. Everything is checked here (the JSON,
// every field's name, type and range), so a body that is refused reaches no
// register. Pure functions of the bytes: safe for any input.

#include "driver/KassioMembers.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <utility>
#include <variant>
#include <vector>

namespace kassio::http {

// The largest body taken; a longer one is refused unread by the parser.
inline constexpr qsizetype MaxBodyBytes = 256 * 1024;
inline constexpr int MaxPositions = 500;
inline constexpr int MaxTags = 100;
inline constexpr qsizetype MaxUniqueSaleNumber = 64;

using Inputs = std::vector<std::pair<PropId, QVariant>>;

// One driver call of a plan. Inputs of the method that are not listed take
// their defaults, so nothing left over from an earlier call goes with it.
struct Step {
    MethodId method{};
    Inputs inputs;
    QString what; // "position 2", "payments": where in the request it comes from
};

struct ReceiptPlan {
    QString uniqueSaleNumber; // empty: none given
    // The calls up to and including the closing, in order.
    std::vector<Step> steps;
    // The receipt as given without its number, to tell a repeated request
    // from another receipt under a number seen before.
    QByteArray fingerprint;
};

// The error of a refused body: the reason, naming the field.
struct BodyError {
    QString reason;
};

std::variant<ReceiptPlan, BodyError> parseReceipt(const QByteArray &body);

// Whether a caller may give this input: not the connection's properties,
// which the service keeps, nor a file name on the service's computer.
bool callerInput(PropId id);

// The inputs of 'method' from a JSON object {"Name": value, ...}; an empty
// body is no inputs. A name that is no declared input of the method (or no
// caller's input), a value of the wrong JSON type or outside its property's
// range is refused.
std::variant<Inputs, BodyError> parseCallInputs(MethodId method, const QByteArray &body);

// A JSON object of a body that takes no fields but these (e.g. cash in and out's
// "amount"); an empty body is an empty object.
std::variant<QJsonObject, BodyError> parseObject(const QByteArray &body, const QStringList &fields);

// One value for a property, from JSON: numbers for Integer and Double,
// numbers or text ("12.34") for Currency, booleans for Boolean, text for
// strings and dates (ISO 8601), hexadecimal text for bytes.
std::variant<QVariant, BodyError> valueFromJson(PropId id, const QJsonValue &v);
// A property's value as JSON, the reverse of valueFromJson (amounts as
// numbers of roubles, dates in ISO 8601, bytes in hexadecimal).
QJsonValue valueToJson(PropId id, const QVariant &v);

} // namespace kassio::http
