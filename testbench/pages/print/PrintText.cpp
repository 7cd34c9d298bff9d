/*
 * Builds the "Текст" page and copies its controls into the driver just before each call. Each
 * string button runs SendString, which sends the station flags through SendFlags and then the
 * edit's text, and then calls one print method whose result goes to Check. The memo starts with a
 * sample verse and shows its line count. It loads and saves through the TextMemo helpers. Its
 * print button sends the flags and the font, then PrintLines walks the lines under the stop flag
 * tied to "Прервать".
 */
#include "testbench/pages/print/PrintText.h"

#include "driver/Driver.h"
#include "testbench/pages/print/TextMemo.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintText)

namespace {

// The sample text of the memo.
const char *const SampleVerse[] = {
    "Над рекою туман, над туманом луна,",
    "И дорога ведёт от крыльца до окна.",
    "Тихо в доме ночном, только часики бьют,",
    "Да сверчки за печью песню поют.",
    "Утром встанет заря над широким двором,",
    "Зазвенит у колодца ведро серебром,",
    "Побегут ребятишки к реке по росе,",
    "И запахнет травою в берёзовой косе.",
    "А к обеду жара, и гудит пчелиный рой,",
    "И плывут облака над зелёной горой.",
    "Вечер снова придёт, по-над лесом звезда,",
    "И вернётся в родное гнездо тишина.",
    "Так проходит наш день от зари до зари,",
    "Ты его, как подарок, в ладонях бери.",
};

} // namespace

TfmPrintText::TfmPrintText(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Текст"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Печать строк"));
    edtStringForPrinting = form.Edit("edtStringForPrinting", KassioTest::tr("Строка:"), KassioTest::tr("Строка для печати"))
                               .MaxLength(4096)
                               .Hint(QStringLiteral("StringForPrinting"));
    edtStringForPrinting->setFont(QFont(QStringLiteral("Courier New")));
    // Font numbers run from 1 to 9 and start at 1. The value is read only by "Строка шрифтом" and
    // by the memo's print button, each setting FontType after the flags have gone.
    seFontType = form.Spin("seFontType", KassioTest::tr("Шрифт:"), 1, 9, 1);
    chbUseReceiptRibbon = form.Check("chbUseReceiptRibbon", KassioTest::tr("Чековая лента"), true);
    chbUseJournalRibbon = form.Check("chbUseJournalRibbon", KassioTest::tr("Контрольная лента"), true);
    chbUseSlipDocument = form.Check("chbUseSlipDocument", KassioTest::tr("ПД"), true);
    chbCarryStrings = form.Check("chbCarryStrings", KassioTest::tr("Переносить строки"));
    chbDelayedPrint = form.Check("chbDelayedPrint", KassioTest::tr("Отложенная печать"));
    chkUseSlipCheck = form.Check("chkUseSlipCheck", KassioTest::tr("Слип-чек"));
    // The plain and wrapping strings send UseSlipCheck too. The wide string and the font string
    // pass false, so the driver keeps whatever UseSlipCheck it last had.
    form.RowButton("btnPrintString", KassioTest::tr("Печать строки"), QStringLiteral("PrintString")).Call([this] {
        SendString(true);
        Check(Driver()->PrintString());
    });
    form.RowButton("btnPrintStringWithWrap", KassioTest::tr("Печать строки c переносом"),
                   QStringLiteral("PrintStringWithWrap"))
        .Call([this] {
            SendString(true);
            Check(Driver()->PrintStringWithWrap());
        });
    form.RowButton("btnPrintWideString", KassioTest::tr("Жирная строка"), QStringLiteral("PrintWideString")).Call([this] {
        SendString(false);
        Check(Driver()->PrintWideString());
    });
    form.RowButton("btnPrintStringWithFont", KassioTest::tr("Строка шрифтом"), QStringLiteral("PrintStringWithFont"))
        .Call([this] {
            SendString(false);
            Driver()->FontType = seFontType->value();
            Check(Driver()->PrintStringWithFont());
        });

    form.Group(KassioTest::tr("Печать текста"));
    lblStrCount = new QLabel(form.Parent());
    lblStrCount->setObjectName(QStringLiteral("lblStrCount"));
    form.Row(KassioTest::tr("Количество строк:"), lblStrCount);
    // The print and stop buttons are kept because the print action needs the memo and the stop
    // flag, and both are made only further down.
    auto printButton = form.RowButton("btnPrint", KassioTest::tr("Печать"));
    auto stopButton = form.RowButton("btnStop", KassioTest::tr("Прервать"));
    // The lambda reads Memo when it is clicked, not now, so Memo being assigned further down is
    // enough.
    form.RowButton("btnOpen", KassioTest::tr("Открыть файл")).Click([this] { LoadMemoFromFile(this, Memo); });
    form.RowButton("btnSave", KassioTest::tr("Сохранить в файл")).Click([this] { SaveMemoToFile(this, Memo); });

    form.Group(KassioTest::tr("Нефискальный документ"), true);
    form.RowButton("btnOpenNonfiscalDocument", KassioTest::tr("Открыть нефискальный документ"),
                   QStringLiteral("OpenNonfiscalDocument"))
        .Call([] { Check(Driver()->OpenNonfiscalDocument()); });
    form.RowButton("btnCloseNonFiscalDocument", KassioTest::tr("Закрыть нефискальный документ"),
                   QStringLiteral("CloseNonFiscalDocument"))
        .Call([] { Check(Driver()->CloseNonFiscalDocument()); });

    Memo = form.Memo(TPageForm::TMemoPlace::Beside);
    Memo->setReadOnly(false);
    QStringList verse;
    for (const char *line : SampleVerse)
        verse << QString::fromUtf8(line);
    // The 14 verse lines become 14 memo lines, so the count label starts at 14.
    Memo->setPlainText(verse.join(u'\n'));
    // Sets the count now and again on every later change of the text.
    ShowLineCount(Memo, lblStrCount);

    FStop = std::make_unique<TStopFlag>(this, stopButton);
    printButton.Call([this] {
        // Memo printing never touches UseSlipCheck and sends no string here, because PrintLines
        // sets StringForPrinting for each line.
        SendFlags(false);
        Driver()->FontType = seFontType->value();
        // The lines are taken once, at the click. The list handed to PrintLines does not follow
        // edits made while it prints.
        PrintLines(*FStop, MemoLines(Memo));
    });
}

TfmPrintText::~TfmPrintText() = default;

// Five options are copied on every call. UseSlipCheck is copied only when asked; otherwise the
// driver keeps its earlier value.
void TfmPrintText::SendFlags(bool slipCheck)
{
    TDriver *driver = Driver();
    driver->UseReceiptRibbon = chbUseReceiptRibbon->isChecked();
    driver->UseJournalRibbon = chbUseJournalRibbon->isChecked();
    driver->UseSlipDocument = chbUseSlipDocument->isChecked();
    driver->CarryStrings = chbCarryStrings->isChecked();
    driver->DelayedPrint = chbDelayedPrint->isChecked();
    if (slipCheck)
        driver->UseSlipCheck = chkUseSlipCheck->isChecked();
}

// The flags go first, then the string. A caller that needs a font sets FontType after this.
void TfmPrintText::SendString(bool slipCheck)
{
    SendFlags(slipCheck);
    Driver()->StringForPrinting = edtStringForPrinting->text();
}
