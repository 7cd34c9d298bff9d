/*
 * Turns a failed value conversion into a short reason worded for the property's value type, and
 * writes a Currency amount held in ten-thousandths as decimal text.
 */
#include "tools/ValueText.h"

namespace kassio {

QString conversionErrorText(PropId id, ConversionError why)
{
    const ValueType type = propInfo(id).type;
    switch (why) {
    case ConversionError::OutOfRange:
        if (type == ValueType::Curr)
            return QStringLiteral("outside the Currency range -922337203685477.5808 to 922337203685477.5807");
        if (type == ValueType::Int)
            return QStringLiteral("outside the Integer range -2147483648 to 4294967295");
        // Out of range for any type other than Currency or Integer.
        return QStringLiteral("too large");
    case ConversionError::NotFinite:
        return QStringLiteral("not a finite number");
    case ConversionError::TooPrecise:
        return QStringLiteral("more than %1 decimal places (Currency holds ten-thousandths)").arg(CurrencyDecimals);
    case ConversionError::NotWhole:
        return QStringLiteral("not a whole number");
    case ConversionError::BadText:
        // Bad text gets no wording of its own; it falls through to the type-based phrase below.
        break;
    }
    switch (type) {
    case ValueType::Int: return QStringLiteral("not a whole number");
    case ValueType::Curr: return QStringLiteral("not an amount");
    case ValueType::Dbl: return QStringLiteral("not a number");
    case ValueType::Bool: return QStringLiteral("not a boolean");
    case ValueType::Date: return QStringLiteral("not a date");
    default: return QStringLiteral("not a value of this property");
    }
}

QString formatCurrency(qint64 v)
{
    // Negating in unsigned arithmetic gives the magnitude even for the smallest qint64, whose
    // negation does not fit in a qint64.
    const quint64 a = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
    QString frac = QStringLiteral("%1").arg(a % 10000, 4, 10, QChar(u'0'));
    // Trailing zeros are cut but two digits are kept: 125000 gives "5000", then "50", so the
    // result is "12.50"; 1 gives "0001" and stays "0.0001".
    while (frac.size() > 2 && frac.endsWith(u'0'))
        frac.chop(1);
    return (v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + u'.' + frac;
}

} // namespace kassio
