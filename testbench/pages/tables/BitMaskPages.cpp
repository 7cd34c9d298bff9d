/*
 * Shows one field of table 17, row 1, as a column of check boxes, one box per bit that the
 * subclass lists, with the field's number in a read-only edit above them. Read fetches the field,
 * shows it, keeps the bits that have no box in FHidden and sets the boxes to match. A click on a
 * box shows FHidden combined with the checked boxes, so the edit always holds the value Write
 * would send. Write reads the field again before writing, so bits without a box keep the
 * register's current values. The two subclasses supply only the field number, the label, the bit
 * list and the window title.
 */
#include "testbench/pages/tables/BitMaskPages.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

KASSIO_PAGE_FACTORY(TfmPrintCheckAttributeParams)
KASSIO_PAGE_FACTORY(TfmMinimizeEF)

namespace {

// The table both pages use; Read and Write always address row 1 of it.
constexpr int FormTable = 17;

} // namespace

TBitMaskPage::TBitMaskPage(QWidget *parent, int field, const QString &label, const QList<TBit> &bits)
    : TPage(parent)
    , FField(field)
{
    TPageForm form(this);
    form.Fields();
    // The edit is read-only because its text comes only from ShowValue, either the value read or
    // the value the boxes make.
    edtValue = form.Edit("edtValue", label, QStringLiteral("0")).ReadOnly();
    form.Buttons();
    form.Button("btnRead", KassioTest::tr("Прочитать"), QStringLiteral("ReadTable")).Call([this] { Read(); });
    form.Button("btnWrite", KassioTest::tr("Записать"), QStringLiteral("WriteTable")).Call([this] { Write(); });
    form.Band();
    form.Fields();
    // The boxes close together, as a list that scrolls: nineteen of them,
    // some with captions of a hundred characters, are more than a tab holds.
    auto *scroll = new QScrollArea(form.Parent());
    scroll->setObjectName(QStringLiteral("sbBits"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget(scroll);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One box per TBit, in list order. A bit missing from the list gets no box, so it falls into
    // ShownMask's complement and is kept through FHidden.
    for (const TBit &b : bits) {
        auto *box = new QCheckBox(KassioTest::tr(b.caption), list);
        box->setObjectName(QStringLiteral("chbBit%1").arg(b.bit));
        column->addWidget(box);
        // The bit index that BoxesValue, ShownMask and Read shift 1u by; that shift is defined
        // only for indexes 0 to 31.
        box->setProperty("tag", b.bit);
        if (b.hint)
            box->setToolTip(KassioTest::tr(b.hint));
        // Before the first Read, FHidden is 0, so the edit shows only the checked boxes. Example
        // for field 28: a read value of 963 (bits 0, 1 and 6 to 9) leaves FHidden 960 (bits 6 to
        // 9, which have no box). Checking bit 2 then shows 960 | 7 = 967.
        connect(box, &QCheckBox::clicked, this, [this] { ShowValue(FHidden | BoxesValue()); });
        FBoxes.append(box);
    }
    scroll->setWidget(list);
    form.Add(scroll);
}

// Gives 0 when no box is checked.
quint32 TBitMaskPage::BoxesValue() const
{
    quint32 value = 0;
    for (const QCheckBox *box : FBoxes)
        if (box->isChecked())
            value |= 1u << box->property("tag").toInt();
    return value;
}

// Example: the print-attribute page's bits 0 to 18 give 0x7FFFF.
quint32 TBitMaskPage::ShownMask() const
{
    quint32 mask = 0;
    for (const QCheckBox *box : FBoxes)
        mask |= 1u << box->property("tag").toInt();
    return mask;
}

// The value is formatted as unsigned, so a set bit 31 shows as 2147483648 or more, never as a
// negative number.
void TBitMaskPage::ShowValue(quint32 value) { edtValue->setText(QString::number(value)); }

void TBitMaskPage::Read()
{
    // The cast keeps the field as a bit pattern for the masks below.
    const auto value = static_cast<quint32>(Driver()->ReadTableInt(FormTable, 1, FField));
    ShowValue(value);
    // Example for field 12: any bits above 18 of the value read end up here.
    FHidden = value & ~ShownMask();
    // Setting a box programmatically sends no click, so the edit keeps the value read.
    for (QCheckBox *box : FBoxes)
        box->setChecked(value & (1u << box->property("tag").toInt()));
}

// Read, change, write: the bits no box shows keep the register's values
// rather than being cleared.
void TBitMaskPage::Write()
{
    TDriver &d = *Driver();
    // The field is read again rather than reusing FHidden, so bits changed on the register since
    // the last Read are kept. This also covers a Write made before any Read.
    FHidden = static_cast<quint32>(d.ReadTableInt(FormTable, 1, FField)) & ~ShownMask();
    const quint32 value = FHidden | BoxesValue();
    // A value with bit 31 set becomes a negative int that has the same bits.
    d.WriteTableInt(FormTable, 1, FField, static_cast<int>(value));
    // The edit shows the value sent, not a fresh read.
    ShowValue(value);
}

// Field 12, with contiguous bits 0 to 18, so 19 boxes. QT_TRANSLATE_NOOP only marks the texts for
// the "KassioTest" context; the base constructor translates them through KassioTest::tr.
TfmPrintCheckAttributeParams::TfmPrintCheckAttributeParams(QWidget *parent)
    : TBitMaskPage(parent, 12, KassioTest::tr("Значение Т17 П12:"),
                   {
                       {0, QT_TRANSLATE_NOOP("KassioTest", "(1048) Наименование пользователя"),
                        QT_TRANSLATE_NOOP("KassioTest", "Обязательно. Можно отключить, если печатается в шапке в таблице 4")},
                       {1, QT_TRANSLATE_NOOP("KassioTest", "(1009) Адрес расчетов"),
                        QT_TRANSLATE_NOOP("KassioTest", "Обязательно. Можно отключить, если печатается в шапке в таблице 4")},
                       {2, QT_TRANSLATE_NOOP("KassioTest", "(1178) Место расчетов"),
                        QT_TRANSLATE_NOOP("KassioTest", "Обязательно. Можно отключить, если печатается в шапке в таблице 4")},
                       {3, QT_TRANSLATE_NOOP("KassioTest", "(1117) Эл. почта отправителя"), nullptr},
                       {4, QT_TRANSLATE_NOOP("KassioTest", "(1008) Тел. или адр. покупателя"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен")},
                       {5, QT_TRANSLATE_NOOP("KassioTest", "(1212) Признак предмета расчета"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен")},
                       {6, QT_TRANSLATE_NOOP("KassioTest", "(1060) Не печатать сайт ФНС"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен")},
                       {7, QT_TRANSLATE_NOOP("KassioTest", " (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком"),
                        QT_TRANSLATE_NOOP("KassioTest",
                                          "Обязателен только при продажам юр лицам и ИП. Не обязателен при продаже физ лицам")},
                       {8, QT_TRANSLATE_NOOP("KassioTest", " (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен")},
                       {9, QT_TRANSLATE_NOOP("KassioTest", "(1227) Не печатать наименование покупателя"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен на ФФД 1.05. Обязателен на ФФД 1.2.")},
                       {10,
                        QT_TRANSLATE_NOOP("KassioTest", " (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать "
                                                        "признак и данные агента по предмету расчета"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен на ФФД 1.05. Обязателен на ФФД 1.2.")},
                       {11, QT_TRANSLATE_NOOP("KassioTest", " (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен на ФФД 1.05. Обязателен на ФФД 1.2.")},
                       {12, QT_TRANSLATE_NOOP("KassioTest", "(1229) Не печатать акциз"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен")},
                       {13, QT_TRANSLATE_NOOP("KassioTest", "(1230) Не печатать код страны происхождения"),
                        QT_TRANSLATE_NOOP("KassioTest", "Не обязателен")},
                       {14, QT_TRANSLATE_NOOP("KassioTest", "(1038, 1042) Печатать номер смены и номер чека в смене"), nullptr},
                       {15, QT_TRANSLATE_NOOP("KassioTest", " (2106) Не печатать результат проверки КТ"), nullptr},
                       {16, QT_TRANSLATE_NOOP("KassioTest", "(1055) Печатать СНО на 6, 7 и 9 форматах чека"), nullptr},
                       {17, QT_TRANSLATE_NOOP("KassioTest", "(1208) (ФФД 1.2) Не печатать меру количества предмета расчета"),
                        nullptr},
                       {18, QT_TRANSLATE_NOOP("KassioTest", "(1228) (ФФД 1.2) Печатать ИНН покупателя"), nullptr},
                   })
{
    setWindowTitle(KassioTest::tr("Печать реквизитов"));
}

// Field 28. Only bits 0 to 5 and 10 to 12 have boxes, so bits 6 to 9 and 13 and above always
// travel through FHidden.
TfmMinimizeEF::TfmMinimizeEF(QWidget *parent)
    : TBitMaskPage(parent, 28, KassioTest::tr("Значение Т17 П28:"),
                   {
                       {0, QT_TRANSLATE_NOOP("KassioTest", "Не формировать тег 1048  \"Наименование пользователя\""),
                        QT_TRANSLATE_NOOP("KassioTest", "Необязательный в электронной форме")},
                       {1, QT_TRANSLATE_NOOP("KassioTest", "Не формировать тег 1018 \"ИНН пользователя\""),
                        QT_TRANSLATE_NOOP("KassioTest", "Необязательный в электронной форме")},
                       {2, QT_TRANSLATE_NOOP("KassioTest", "Не формировать тег 1009 \"Адрес расчетов\""), nullptr},
                       {3, QT_TRANSLATE_NOOP("KassioTest", "Не формировать тег 1187 \"Место расчетов\""), nullptr},
                       {4, QT_TRANSLATE_NOOP("KassioTest", "Не формировать тег 1200 \"Сумма НДС за предмет расчета\""), nullptr},
                       {5,
                        QT_TRANSLATE_NOOP("KassioTest", "Не формировать автоматически тег 1212 \"Признак предмета расчета\" "
                                                        "(только для ФФД 1.05)"),
                        QT_TRANSLATE_NOOP("KassioTest", "Необязательный")},
                       {10, QT_TRANSLATE_NOOP("KassioTest", "Не формировать тег 1199 \"Ставка НДС\""), nullptr},
                       {11, QT_TRANSLATE_NOOP("KassioTest", "Не формировать тег 1060 \"Адрес сайта ФНС\""), nullptr},
                       {12, QT_TRANSLATE_NOOP("KassioTest", "Формировать тег 1200 \"Сумма НДС за предмет расчета\""), nullptr},
                   })
{
    setWindowTitle(KassioTest::tr("Минимизация ЭФ"));
}
