/*
 * Builds the "Кодировки" page: a memo of text printed line by line in the font number from the
 * spin box, with a line count, file load and save, and a font dialog that changes only how the
 * memo looks on screen. Three buttons replace the memo with tables from CodePageLines,
 * EcrCodePageLines and ArmenianLines. Before PrintLines, printing sets the receipt, journal and
 * slip document flags on and slip check off.
 */
#include "testbench/pages/print/TestEncoding.h"

#include "driver/Driver.h"
#include "testbench/pages/print/TextMemo.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmTestEncoding)

namespace {

// "0x1A", upper-case digits, at least 'digits' of them.
QString Hex(int value, int digits)
{
    // Hex(26, 2) gives "0x1A" and Hex(0x530, 4) gives "0x0530". rightJustified pads but does not
    // cut, so a longer value keeps all its digits.
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

// True for U+0000..U+001F and for U+007F..U+009F.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

} // namespace

QStringList CodePageLines()
{
    QStringList lines;
    // Row r holds codes 16r to 16r+15; for example, row 4 is "0x40 " followed by U+0040..U+004F.
    // Rows 0, 1, 8 and 9 are all dots, and row 7 ends with one.
    for (int r = 0; r < 16; ++r) {
        QString text;
        // The bound is cast so that both sides of the comparison are char32_t.
        for (char32_t c = 16 * r; c < static_cast<char32_t>(16 * r + 16); ++c)
            text += IsControl(c) ? QStringLiteral(".") : QString::fromUcs4(&c, 1);
        lines << Hex(16 * r, 2) + u' ' + text;
    }
    return lines;
}

QStringList EcrCodePageLines()
{
    QStringList lines;
    for (int r = 0; r < 32; ++r) {
        QString text;
        // The references stay literal text here. Row 1 reads "0x08 &#8;&#9;…&#15;", and the last
        // row starts "0xF8".
        for (int code = 8 * r; code < 8 * r + 8; ++code)
            text += QStringLiteral("&#%1;").arg(code);
        lines << Hex(8 * r, 2) + u' ' + text;
    }
    return lines;
}

QStringList ArmenianLines()
{
    QStringList lines;
    // (0x590 − 0x530) / 8 gives 12 lines, labelled 0x0530, 0x0538 and so on up to 0x0588.
    for (char32_t first = 0x0530; first < 0x0590; first += 8) {
        QString text;
        for (char32_t c = first; c < first + 8; ++c)
            text += QString::fromUcs4(&c, 1);
        lines << Hex(static_cast<int>(first), 4) + QStringLiteral(": ") + text;
    }
    return lines;
}

TfmTestEncoding::TfmTestEncoding(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Кодировки"));
    TPageForm form(this);
    form.Fields();
    lblStrCount = new QLabel(form.Parent());
    lblStrCount->setObjectName(QStringLiteral("lblStrCount"));
    form.Row(KassioTest::tr("Количество строк:"), lblStrCount);
    seFontType = form.Spin("seFontType", KassioTest::tr("Шрифт:"), 1, 10, 1);
    seFontType->setToolTip(QStringLiteral("FontType"));

    form.Buttons(5);
    auto print = form.Button("btnPrint", KassioTest::tr("Печать"), QStringLiteral("PrintStringWithFont"));
    auto stop = form.Button("btnStop", KassioTest::tr("Прервать"));
    form.Button("btnOpen", KassioTest::tr("Загрузить")).Click([this] { LoadMemoFromFile(this, Memo); });
    form.Button("btnSave", KassioTest::tr("Сохранить")).Click([this] { SaveMemoToFile(this, Memo); });
    form.Button("btnFont1", KassioTest::tr("Шрифт (Font)")).Click([this] {
        bool chosen = false;
        // A cancelled dialog leaves the memo's font unchanged. This font is only for display; the
        // printed font comes from seFontType.
        const QFont font = QFontDialog::getFont(&chosen, Memo->font(), this);
        if (chosen)
            Memo->setFont(font);
    });
    form.Button("edtFontCodepage", KassioTest::tr("Кодовая страница")).Click([this] {
        // setPlainText fires textChanged, so the count label follows the new table.
        Memo->setPlainText(CodePageLines().join(u'\n'));
    });
    form.Button("edtEcrCodePage", KassioTest::tr("Кодовая страница ФР")).Click([this] {
        Memo->setPlainText(EcrCodePageLines().join(u'\n'));
    });
    form.Button("btnArmenianText", KassioTest::tr("Армянский текст")).Click([this] {
        Memo->setPlainText(ArmenianLines().join(u'\n'));
    });

    Memo = form.Memo();
    Memo->setReadOnly(false);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ShowLineCount(Memo, lblStrCount);
    FStop = std::make_unique<TStopFlag>(this, stop);
    print.Call([this] {
        TDriver *driver = Driver();
        driver->FontType = seFontType->value();
        driver->UseReceiptRibbon = true;
        driver->UseJournalRibbon = true;
        driver->UseSlipDocument = true;
        driver->UseSlipCheck = false;
        PrintLines(*FStop, MemoLines(Memo));
    });
}

TfmTestEncoding::~TfmTestEncoding() = default;
