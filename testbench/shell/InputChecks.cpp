/*
 * Converts and checks the text of page fields, raising EKassioError with a message meant for the
 * user's error box when the text is refused. The field messages share one wording, joined to the
 * field's name by a blank or by a line break.
 */
#include "testbench/shell/InputChecks.h"

#include "driver/Helpers.h"
#include "testbench/shell/Translation.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int MaxIntText = 1024;
constexpr double MaxSumm = 10995116277.0;

QString InvalidFieldText(const QString &separator, const QString &field)
{
    return KassioTest::tr("Некорректное значение в поле") + separator + QLatin1Char('"') + field + QLatin1Char('"');
}

} // namespace

void CheckIntStr(const QString &text, const QString &field)
{
    // Only the length is checked, so an empty text or one with other characters passes here and is
    // left to StrToInt.
    if (text.size() > MaxIntText)
        throw EKassioError(InvalidFieldText(QStringLiteral(" "), field));
}

int StrToInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        // Keep the box readable for a long paste.
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
        throw EKassioError(KassioTest::tr("\"%1\" не является целым числом").arg(shown));
    }
    return value;
}

qint64 GetSumm(const QString &text, const QString &field)
{
    // QString::toDouble always reads '.' as the separator, whatever the
    // locale, so nothing process-wide needs switching.
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    number.remove(QLatin1Char(' '));
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Below -MaxSumm too: such a value would overflow the Currency result.
    if (!ok || !std::isfinite(value) || std::fabs(value) > MaxSumm)
        throw EKassioError(InvalidFieldText(QStringLiteral("\r\n"), field));
    // Example: "1 234,567" becomes "1234.567"; once it is rounded to 1234.57, the product with
    // 10000 is about 12345700, and llround takes the nearest whole number.
    return std::llround(ExRound(value, 0.01) * 10000.0);
}

QByteArray HexTextToBytes(const QString &text, const QString &field)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression group(QStringLiteral("^([0-9A-Fa-f]|([0-9A-Fa-f]{2})+)$"));
    QByteArray bytes;
    // Runs of blanks split the groups and empty parts are skipped, so a blank or empty text gives
    // no bytes; "0A 1 b2c3" passes, while "abc" is refused for its odd count.
    for (const QString &g : text.split(blanks, Qt::SkipEmptyParts)) {
        if (!group.match(g).hasMatch())
            throw EKassioError(KassioTest::tr("В поле \"%1\" не шестнадцатеричное значение: \"%2\"").arg(field, g));
        bytes += HexToStr(g);
    }
    return bytes;
}
