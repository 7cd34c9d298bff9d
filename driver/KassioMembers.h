#pragma once
// Ids, names and types of the driver component's members, derived from the one
// list in KassioMembers.def.

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kassio {

// Wire and storage type of a property value.
enum class ValueType : std::uint8_t { Int = 1, Str, Bool, Curr, Date, Dbl, Bytes, Var };

// Who writes a property: In and InOut travel to the device, Out comes back,
// Local never leaves the component.
enum class Access : std::uint8_t { In, Out, InOut, Local };

enum class PropId : std::uint16_t {
#define KASSIO_PROPERTY(Name, Type, Access, Default) Name,
#include "driver/KassioMembers.def"
};

enum class MethodId : std::uint16_t {
#define KASSIO_METHOD(Name, ...) Name,
#include "driver/KassioMembers.def"
};

inline constexpr std::size_t PropCount = 0
#define KASSIO_PROPERTY(Name, Type, Access, Default) +1
#include "driver/KassioMembers.def"
    ;

inline constexpr std::size_t MethodCount = 0
#define KASSIO_METHOD(Name, ...) +1
#include "driver/KassioMembers.def"
    ;

struct PropInfo {
    std::string_view name;
    ValueType type;
    Access access;
};

const PropInfo &propInfo(PropId id);
std::string_view methodName(MethodId id);

// What a method reads and sets, as its entry in the member table declares.
std::span<const PropId> methodInputs(MethodId id);
std::span<const PropId> methodOutputs(MethodId id);
bool readsInput(MethodId method, PropId prop);
bool setsOutput(MethodId method, PropId prop);

// "ValueOfFieldInteger" and the like, for messages and logs.
QString propName(PropId id);
QString methodNameText(MethodId id);

// The default value of a property, typed as the property is.
const QVariant &propDefault(PropId id);

std::optional<PropId> findProp(std::string_view name);
std::optional<MethodId> findMethod(std::string_view name);

// Why a value does not convert to its property's type.
enum class ConversionError : std::uint8_t {
    BadText,    // not a number, date or flag of the property's kind
    OutOfRange, // a number the property's type cannot hold
    NotFinite,  // infinity or NaN
    TooPrecise, // an amount with more than four decimal places
    NotWhole,   // a fraction where only whole numbers go
};

// Converts v to the property's declared type; nullopt (and the reason in
// *why) when it cannot be. Every numeric value is checked before it is
// converted, so no input reaches a cast it does not fit.
// Integer: whole numbers from -2^31 to 2^32 - 1 (unsigned values, document
// numbers among them, wrap to the 32-bit pattern). Currency: text is an
// amount ("12.34", "-0,5", "1e3") with at most four decimals; a number is
// already in ten-thousandths and must be whole. Double: finite.
std::optional<QVariant> coerce(PropId id, const QVariant &v, ConversionError *why = nullptr);

// Currency: the amount times 10 000 in 64 bits.
using Currency = qint64;
inline constexpr int CurrencyDecimals = 4;

inline bool isValidProp(std::uint16_t raw) { return raw < PropCount; }
inline bool isValidMethod(std::uint16_t raw) { return raw < MethodCount; }

} // namespace kassio
