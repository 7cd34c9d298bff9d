/*
 * Parses the number fields of the receipt pages that are not amounts into double or Currency
 * values. A failed parse becomes an EKassioError naming the text. The file also builds the tax
 * group lists.
 */
#include "testbench/pages/receipt/ReceiptInputs.h"

#include "driver/Helpers.h"
#include "testbench/shell/Translation.h"

#include <QStringList>

#include <cmath>

namespace {

// Example: " 1 234,5 " becomes "1234.5", then 1234.5. Infinity or NaN counts as unreadable.
double Parse(const QString &text, bool &ok)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    number.remove(QLatin1Char(' '));
    number.remove(QChar(0x00A0));
    const double value = number.toDouble(&ok);
    ok = ok && std::isfinite(value);
    return value;
}

// Long input is cut to 40 characters plus "..." in the error message.
QString Shown(const QString &text) { return text.size() > 40 ? text.left(40) + QStringLiteral("...") : text; }

} // namespace

double StrToFloat(const QString &text)
{
    bool ok = false;
    const double value = Parse(text, ok);
    if (!ok)
        throw EKassioError(KassioTest::tr("\"%1\" не является числом").arg(Shown(text)));
    return value;
}

qint64 StrToCurr(const QString &text)
{
    bool ok = false;
    const double value = Parse(text, ok);
    // Currency holds up to 922337203685477.5807.
    if (!ok || std::fabs(value) >= 922337203685477.0)
        throw EKassioError(KassioTest::tr("\"%1\" не является числом").arg(Shown(text)));
    // Example: "12,34" gives 123400.
    return std::llround(value * 10000.0);
}

QStringList TaxGroupItems(int count)
{
    // Index 0 is "нет", so group n sits at index n.
    QStringList items{KassioTest::tr("нет")};
    for (int i = 1; i <= count; ++i)
        items << KassioTest::tr("%1 группа").arg(i);
    return items;
}
