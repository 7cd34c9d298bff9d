/*
 * Turns the text of a marking code field into the bytes to send, either as the field's text or as
 * hexadecimal digits, and refuses a code that cannot be used by raising EKassioError.
 * TMarkingCodeEdit makes the group separator visible: when the character 1Dh is typed or pasted,
 * the field stores the six characters of SeparatorText in its place, and MarkingCodeText later
 * gets the bytes from kassio::marking::codeBytes.
 */
#include "testbench/pages/fn/MarkingInput.h"

#include "common/MarkingCode.h"
#include "driver/Helpers.h"
#include "testbench/shell/Translation.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>

namespace {

// The visible form the field stores in place of the control character 1Dh.
const QString SeparatorText = QStringLiteral("<0x1D>");

} // namespace

QByteArray MarkingCodeText(const QString &Text)
{
    const QByteArray code = kassio::marking::codeBytes(Text);
    if (code.isEmpty())
        throw EKassioError(KassioTest::tr("Код маркировки пуст"));
    // A code that starts as a GS1 code (AI 01 and digits) but does not parse
    // as one has been cut short or damaged: sending it would only test the
    // copy, not the drive.
    static const QRegularExpression gs1Start(QStringLiteral("^01[0-9]{2}"));
    kassio::marking::TMarkingDesc desc;
    // Only codes that begin with "01" and two digits are parsed as GS1, and a nonzero result from
    // parse_gs1 refuses them; any other code is sent as it is.
    if (gs1Start.match(QString::fromLatin1(code)).hasMatch() && kassio::marking::parse_gs1(code, desc) != 0)
        throw EKassioError(KassioTest::tr("Код маркировки поврежден или обрезан: разбор кода GS1 не удался"));
    return code;
}

QByteArray MarkingCodeHex(const QString &Text)
{
    QString digits = Text;
    // All whitespace is removed first, so "01 02\n0A" becomes "01020A".
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression hexPairs(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    if (digits.isEmpty())
        throw EKassioError(KassioTest::tr("Код маркировки пуст"));
    // An odd count of digits such as "ABC", or any character that is not a hex digit, fails the
    // whole-string match.
    if (!hexPairs.match(digits).hasMatch())
        throw EKassioError(KassioTest::tr("Код маркировки: в шестнадцатеричной записи нужны пары цифр 0-9, A-F"));
    return HexToBytes(digits);
}

void TMarkingCodeEdit::keyPressEvent(QKeyEvent *Event)
{
    // Only the exact character 1Dh is replaced; every other key goes to the default handling
    // below.
    if (Event->text() == QString(QChar(0x1D))) {
        insertPlainText(SeparatorText);
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}

void TMarkingCodeEdit::insertFromMimeData(const QMimeData *Source)
{
    // Data without text, such as an image, goes to the default handling unchanged.
    if (!Source->hasText()) {
        QPlainTextEdit::insertFromMimeData(Source);
        return;
    }
    QString text = Source->text();
    // Every 1Dh in the pasted text is replaced, so "01…<GS>21…" becomes "01…<0x1D>21…".
    text.replace(QChar(0x1D), SeparatorText);
    insertPlainText(text);
}
