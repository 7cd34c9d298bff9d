/*
 * Reads and prints the register's fonts through the driver. The spin box's number goes into the
 * driver's FontType before each GetFontMetrics or PrintStringWithFont call. The answer is then
 * read back from driver fields such as PrintWidth and CharWidth into padded lines for the memo.
 * ShowFonts learns the font count from font 1, then walks fonts 1 to that count. The test print
 * sends a header and sixteen rows of sixteen character codes. LoadFont loads a file and always
 * ends with a success or failure message in the memo.
 */
#include "testbench/pages/tables/Font.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>

#include <climits>

KASSIO_PAGE_FACTORY(TfmFont)

TfmFont::TfmFont(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Шрифты"));
    TPageForm form(this);
    form.Fields();
    // The spin box accepts the whole int range; no number is checked here before it reaches the
    // driver.
    seFontNumber = form.Spin("seFontNumber", KassioTest::tr("Номер шрифта:"), INT_MIN, INT_MAX, 1);
    seFontNumber->setToolTip(QStringLiteral("FontType"));
    form.Note(KassioTest::tr("* Пользовательский шрифт имеет номер 9"));
    form.Buttons(4);
    form.Button("btnGetFontMetrics", KassioTest::tr("Параметры шрифта"), QStringLiteral("GetFontMetrics")).Call([this] {
        ShowFont();
    });
    form.Button("btnGetFontsMetrics", KassioTest::tr("Параметры шрифтов"), QStringLiteral("GetFontMetrics")).Call([this] {
        ShowFonts();
    });
    form.Button("btnPrintFont", KassioTest::tr("Пробная печать"), QStringLiteral("PrintStringWithFont")).Call([this] {
        TestPrint();
    });
    // The file dialog runs before RunFrame. A cancelled dialog returns an empty name and nothing
    // is loaded.
    form.Button("btnLoadFont", KassioTest::tr("Загрузить шрифт...*"), QStringLiteral("LoadFont")).Click([this] {
        TFileDialogRequest request;
        request.filter = KassioTest::tr("Файлы шрифтов (*.spf);;Все файлы (*.*)");
        request.defaultSuffix = QStringLiteral("spf");
        const QString chosen = ChooseFile(this, request);
        if (!chosen.isEmpty())
            RunFrame([this, chosen] { LoadFont(chosen); });
    });
    form.Button("btnLoadSmallFont", KassioTest::tr("Загрузить мелкий шрифт"), QStringLiteral("LoadFont")).Call([this] {
        // The path is relative to the executable's directory; the file name matches user font
        // number 9 from the note above.
        LoadFont(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Fonts/font_9.spf")));
    });
    form.Button("btnReadFontHash", KassioTest::tr("Прочитать хэш шрифта"), QStringLiteral("ReadFontHash")).Call([this] {
        // The memo is cleared first, so an earlier hash is not left showing.
        Memo->clear();
        Check(Driver()->ReadFontHash());
        Memo->setPlainText(Driver()->FontHashHex);
    });
    form.Button("btnResetFont", KassioTest::tr("Сбросить шрифт"), QStringLiteral("ResetFont")).Call([] {
        Check(Driver()->ResetFont());
    });
    Memo = form.Memo();
    // Its height is what the tab has left, not what its text would like.
    Memo->setSizePolicy(Memo->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    Memo->setReadOnly(true);
    Memo->setFont(QFont(QStringLiteral("Courier New")));
}

void TfmFont::AddMetric(QStringList &lines, const QString &name, int value)
{
    // leftJustified pads to 24 characters but does not cut, so the colons line up unless a name is
    // longer than 24. Example: the name "Ширина печати в точках" (22 characters) with 576 gives
    // one space, the name, two pad spaces, ": 576".
    lines << QLatin1Char(' ') + name.leftJustified(24) + QStringLiteral(": ") + QString::number(value);
}

// The metrics of the font the driver holds now.
void TfmFont::AddMetrics(QStringList &lines, bool withCount)
{
    const TDriver &d = *Driver();
    AddMetric(lines, KassioTest::tr("Ширина печати в точках"), d.PrintWidth);
    AddMetric(lines, KassioTest::tr("Ширина символа в точках"), d.CharWidth);
    AddMetric(lines, KassioTest::tr("Высота символа в точках"), d.CharHeight);
    if (withCount)
        AddMetric(lines, KassioTest::tr("Количество шрифтов"), d.FontCount);
    // The guard avoids dividing by zero. Integer division drops any remainder, so 576 / 12 gives
    // 48.
    if (d.CharWidth > 0)
        AddMetric(lines, KassioTest::tr("Символов в строке"), d.PrintWidth / d.CharWidth);
}

void TfmFont::ShowFont()
{
    Memo->clear();
    TDriver &d = *Driver();
    d.FontType = seFontNumber->value();
    // A nonzero result leaves the memo empty.
    if (d.GetFontMetrics() != 0)
        return;
    // The empty first element makes the listing begin with a blank line.
    QStringList lines{QString()};
    AddMetrics(lines, true);
    Memo->setPlainText(lines.join(u'\n'));
}

void TfmFont::ShowFonts()
{
    Memo->clear();
    TDriver &d = *Driver();
    // Font 1 is asked first only to learn FontCount.
    d.FontType = 1;
    if (d.GetFontMetrics() != 0)
        return;
    // The memo is filled once, at the end.
    QStringList lines{QString()};
    const int count = d.FontCount;
    AddMetric(lines, KassioTest::tr("Количество шрифтов"), count);
    // A count of 0 or less lists only the count. If font n fails, the loop stops, but the fonts
    // before it are still shown.
    for (int n = 1; n <= count; ++n) {
        d.FontType = n;
        if (d.GetFontMetrics() != 0)
            break;
        lines << QLatin1Char(' ') + QString(33, QLatin1Char('-'));
        AddMetric(lines, KassioTest::tr("Номер шрифта"), n);
        AddMetrics(lines, false);
    }
    Memo->setPlainText(lines.join(u'\n'));
    // The cursor is moved to the start so the listing shows from its top rather than its end.
    Memo->moveCursor(QTextCursor::Start);
}

// The codes are taken as Unicode points 0 to 255. Example: row 2 gives "0x20 " followed by the
// characters 0x20 to 0x2F. Rows 0 and 1 and rows 8 and 9 are all control characters, so they print
// sixteen dots.
QString TfmFont::TestPrintRow(int row)
{
    QString text;
    for (int code = 16 * row; code < 16 * row + 16; ++code) {
        const QChar c(static_cast<char16_t>(code));
        // A control character would move the paper or end the line instead
        // of showing a glyph; its place keeps the row's columns.
        text += c.category() == QChar::Other_Control ? QChar(u'.') : c;
    }
    // The code is two hex digits with zero padding, and only those digits are upper-cased.
    // Example: row 10 gives "0xA0 ".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(16 * row, 2, 16, QLatin1Char('0')).toUpper() + QLatin1Char(' ')
           + text;
}

void TfmFont::TestPrint()
{
    TDriver &d = *Driver();
    d.FontType = seFontNumber->value();
    d.StringForPrinting = QStringLiteral("%1 %2").arg(KassioTest::tr("Шрифт")).arg(d.FontType);
    Check(d.PrintStringWithFont());
    // Sixteen rows cover codes 0 to 255.
    for (int row = 0; row < 16; ++row) {
        d.StringForPrinting = TestPrintRow(row);
        Check(d.PrintStringWithFont());
    }
    d.StringQuantity = 15;
    Check(d.FeedDocument());
}

void TfmFont::LoadFont(const QString &fileName)
{
    // processEvents lets the memo paint this text before LoadFont blocks the thread.
    Memo->setPlainText(KassioTest::tr("Загрузка шрифта..."));
    QCoreApplication::processEvents();
    bool loaded = false;
    // The destructor runs on any way out of this function, including stack unwinding, so the memo
    // always ends with one of the two messages.
    struct TOutcome {
        QPlainTextEdit *memo;
        // This references the local flag, so the destructor sees its last value. outcome is
        // declared after loaded, so it is destroyed first while loaded still exists.
        const bool &loaded;
        ~TOutcome()
        {
            memo->setPlainText(loaded ? KassioTest::tr("Шрифт загружен") : KassioTest::tr("Ошибка загрузки шрифта"));
        }
    } outcome{Memo, loaded};
    Driver()->FileName = fileName;
    Check(Driver()->LoadFont());
    // This line is reached only if Check returns; any earlier exit leaves the failure text.
    loaded = true;
}
