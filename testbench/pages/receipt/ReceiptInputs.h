#pragma once
// Number fields of the receipt pages that are not amounts: quantities, the
// percentage discount, the goods and generator prices. Both decimal
// separators are taken whatever the locale (a '.' typed under a Russian
// locale used to be refused here and accepted by the amount fields beside),
// and blanks are ignored.

#include <QString>
#include <QtGlobal>

// The number, or the conversion error naming the text.
double StrToFloat(const QString &text);
// A Currency value (the amount times 10 000, four decimals kept).
qint64 StrToCurr(const QString &text);

// Tax group items "нет", "1 группа" .. "<count> группа".
QStringList TaxGroupItems(int count);
