#pragma once
// Property values as the command-line tools read and show them: why a value
// does not fit its property, and an amount as text.

#include "driver/KassioMembers.h"

#include <QString>

namespace kassio {

// Why 'why' keeps a value out of the property, in the words of its type.
QString conversionErrorText(PropId id, ConversionError why);

// Ten-thousandths as an amount: two decimals at least, four at most
// ("12.5" -> "12.50", "0.0001").
QString formatCurrency(qint64 v);

} // namespace kassio
