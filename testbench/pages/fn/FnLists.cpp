/*
 * Holds the fixed code lists that the receipt, tag and marking pages load into combo boxes, with
 * helpers that fill such a box, read its chosen code back and select a code. Each list is a
 * constant array of code and source-text pairs. FillCodes stores each code as the item's data, so
 * pages work with codes rather than row indices, and CodeOf and SelectCode go through that data.
 * Texts are translated through KassioTest::tr when a box is filled, so a filled box keeps those
 * texts until it is filled again. The remaining helpers create unparented date and time pickers
 * and side-by-side rows for the page forms.
 */
#include "testbench/pages/fn/FnLists.h"

#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

namespace {

// Payment item signs in display order. Codes 28 and 29 have no item, so the row index is not code
// - 1 for the last four rows.
const TCodeItem PaymentItemSignItems[] = {
    {1, QT_TRANSLATE_NOOP("KassioTest", "1. Товар")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "2. Подакцизный товар")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "3. Работа")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "4. Услуга")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "5. Ставка азартной игры")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "6. Выигрыш азартной игры")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "7. Лотерейный билет")},
    {8, QT_TRANSLATE_NOOP("KassioTest", "8. Выигрыш лотереи")},
    {9, QT_TRANSLATE_NOOP("KassioTest", "9. Предоставление РИД")},
    {10, QT_TRANSLATE_NOOP("KassioTest", "10. Платеж")},
    {11, QT_TRANSLATE_NOOP("KassioTest", "11. Агентское вознаграждение")},
    {12, QT_TRANSLATE_NOOP("KassioTest", "12. Выплата")},
    {13, QT_TRANSLATE_NOOP("KassioTest", "13. Иной предмет расчета")},
    {14, QT_TRANSLATE_NOOP("KassioTest", "14. Имущественное право")},
    {15, QT_TRANSLATE_NOOP("KassioTest", "15. Внереализационный доход")},
    {16, QT_TRANSLATE_NOOP("KassioTest", "16. Страховые взносы")},
    {17, QT_TRANSLATE_NOOP("KassioTest", "17. Торговый сбор")},
    {18, QT_TRANSLATE_NOOP("KassioTest", "18. Курортный сбор")},
    {19, QT_TRANSLATE_NOOP("KassioTest", "19. Залог")},
    {20, QT_TRANSLATE_NOOP("KassioTest", "20. Расход")},
    {21, QT_TRANSLATE_NOOP("KassioTest", "21. Взносы на ОПС ИП")},
    {22, QT_TRANSLATE_NOOP("KassioTest", "22. Взносы на ОПС")},
    {23, QT_TRANSLATE_NOOP("KassioTest", "23. Взносы на ОМС ИП")},
    {24, QT_TRANSLATE_NOOP("KassioTest", "24. Взносы на ОМС")},
    {25, QT_TRANSLATE_NOOP("KassioTest", "25. Взносы на ОСС")},
    {26, QT_TRANSLATE_NOOP("KassioTest", "26. Платеж казино")},
    {27, QT_TRANSLATE_NOOP("KassioTest", "27. Выдача ДС")},
    {30, QT_TRANSLATE_NOOP("KassioTest", "30. АТНМ")},
    {31, QT_TRANSLATE_NOOP("KassioTest", "31. АТМ")},
    {32, QT_TRANSLATE_NOOP("KassioTest", "32. ТНМ")},
    {33, QT_TRANSLATE_NOOP("KassioTest", "33. ТМ")},
};

// Measure units, with codes grouped by tens. 0 is a real unit here, and CodeOf also returns 0 when
// nothing is selected.
const TCodeItem MeasureUnitItems[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "0. шт. или ед.")},
    {10, QT_TRANSLATE_NOOP("KassioTest", "10. Грамм")},
    {11, QT_TRANSLATE_NOOP("KassioTest", "11. Килограмм")},
    {12, QT_TRANSLATE_NOOP("KassioTest", "12. Тонна")},
    {20, QT_TRANSLATE_NOOP("KassioTest", "20. Сантиметр")},
    {21, QT_TRANSLATE_NOOP("KassioTest", "21. Дециметр")},
    {22, QT_TRANSLATE_NOOP("KassioTest", "22. Метр")},
    {30, QT_TRANSLATE_NOOP("KassioTest", "30. Квадратный сантиметр")},
    {31, QT_TRANSLATE_NOOP("KassioTest", "31. Квадратный дециметр")},
    {32, QT_TRANSLATE_NOOP("KassioTest", "32. Квадратный метр")},
    {40, QT_TRANSLATE_NOOP("KassioTest", "40. Миллилитр")},
    {41, QT_TRANSLATE_NOOP("KassioTest", "41. Литр")},
    {42, QT_TRANSLATE_NOOP("KassioTest", "42. Кубический метр")},
    {50, QT_TRANSLATE_NOOP("KassioTest", "50. Киловатт час")},
    {51, QT_TRANSLATE_NOOP("KassioTest", "51. Гигакалория")},
    {70, QT_TRANSLATE_NOOP("KassioTest", "70. Сутки")},
    {71, QT_TRANSLATE_NOOP("KassioTest", "71. Час")},
    {72, QT_TRANSLATE_NOOP("KassioTest", "72. Минута")},
    {73, QT_TRANSLATE_NOOP("KassioTest", "73. Секунда")},
    {80, QT_TRANSLATE_NOOP("KassioTest", "80. Килобайт")},
    {81, QT_TRANSLATE_NOOP("KassioTest", "81. Мегабайт")},
    {82, QT_TRANSLATE_NOOP("KassioTest", "82. Гигабайт")},
    {83, QT_TRANSLATE_NOOP("KassioTest", "83. Терабайт")},
    {255, QT_TRANSLATE_NOOP("KassioTest", "255. Иное")},
};

// Tax systems as single-bit codes 1, 2, 4, 16 and 32; unlike the other lists, the texts carry no
// number prefix.
const TCodeItem TaxSystemItems[] = {
    {1, QT_TRANSLATE_NOOP("KassioTest", "ОСН")},    {2, QT_TRANSLATE_NOOP("KassioTest", "УСНД")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "УСНДМР")}, {16, QT_TRANSLATE_NOOP("KassioTest", "ЕСХН")},
    {32, QT_TRANSLATE_NOOP("KassioTest", "ПСН")},
};

const TCodeItem CustomerDocumentTypeItems[] = {
    {21, QT_TRANSLATE_NOOP("KassioTest", "21. Паспорт гражданина Российской Федерации")},
    {22, QT_TRANSLATE_NOOP("KassioTest", "22. Паспорт гражданина Российской Федерации, дипломатический паспорт, служебный паспорт, удостоверяющие личность гражданина Российской Федерации за пределами Российской Федерации")},
    {26, QT_TRANSLATE_NOOP("KassioTest", "26. Временное удостоверение личности гражданина Российской Федерации, выдаваемое на период оформления паспорта гражданина Российской Федерации")},
    {27, QT_TRANSLATE_NOOP("KassioTest", "27. Свидетельство о рождении гражданина Российской Федерации (для граждан Российской Федерации в возрасте до 14 лет)")},
    {28, QT_TRANSLATE_NOOP("KassioTest", "28. Иные документы, признаваемые документами, удостоверяющими личность гражданина Российской Федерации в соответствии с законодательством Российской Федерации")},
    {31, QT_TRANSLATE_NOOP("KassioTest", "31. Паспорт иностранного гражданина")},
    {32, QT_TRANSLATE_NOOP("KassioTest", "32. Иные документы, признаваемые документами, удостоверяющими личность иностранного гражданина в соответствии с законодательством Российской Федерации и международным договором Российской Федерации")},
    {33, QT_TRANSLATE_NOOP("KassioTest", "33. Документ, выданный иностранным государством и признаваемый в соответствии с международным договором Российской Федерации в качестве документа, удостоверяющего личность лица без гражданства.")},
    {34, QT_TRANSLATE_NOOP("KassioTest", "34. Вид на жительство (для лиц без гражданства)")},
    {35, QT_TRANSLATE_NOOP("KassioTest", "35. Разрешение на временное проживание (для лиц без гражданства)")},
    {36, QT_TRANSLATE_NOOP("KassioTest", "36. Свидетельство о рассмотрении ходатайства о признании лица без гражданства беженцем на территории Российской Федерации по существу")},
    {37, QT_TRANSLATE_NOOP("KassioTest", "37. Удостоверение беженца")},
    {38, QT_TRANSLATE_NOOP("KassioTest", "38. Иные документы, признаваемые документами, удостоверяющими личность лиц без гражданства в соответствии с законодательством Российской Федерации и международным договором Российской Федерации")},
    {40, QT_TRANSLATE_NOOP("KassioTest", "40. Документ, удостоверяющий личность лица, не имеющего действительного документа, удостоверяющего личность, на период рассмотрения заявления о признании гражданином Российской Федерации или о приеме в гражданство Российской Федерации")},
};

// Tag types. The list puts 11 in the fifth row, between 3 and 5, so row index and code differ
// there and only CodeOf gives the type to send.
const TCodeItem TagTypeItems[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "0. Тип Byte")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "1. Тип Uint16")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "2. Тип UInt32")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "3. Тип VLN")},
    {11, QT_TRANSLATE_NOOP("KassioTest", "11. Тип FVLN")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "5. Тип \"битовое поле\"")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "6. Тип UnixTime\"")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "7. Тип \"строка\"\"")},
    {8, QT_TRANSLATE_NOOP("KassioTest", "8. Тип STLV")},
    {9, QT_TRANSLATE_NOOP("KassioTest", "9. Тип ByteArray")},
};

// Marking code types keyed by a numeric code that each text also shows. The codes are sparse and
// not in ascending order, so finding one goes through SelectCode rather than an index.
const TCodeItem MarkingTypeItems[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "Нераспознанный код (0)")},
    {17672, QT_TRANSLATE_NOOP("KassioTest", "Код EAN-8, UPC-E (17672)")},
    {17677, QT_TRANSLATE_NOOP("KassioTest", "Код EAN-13, UPC-A (17677)")},
    {18702, QT_TRANSLATE_NOOP("KassioTest", "Код ITF-14 (18702)")},
    {17485, QT_TRANSLATE_NOOP("KassioTest", "Код GS1 Data Matrix (17485)")},
    {21062, QT_TRANSLATE_NOOP("KassioTest", "Код мехового изделия (21062)")},
    {50452, QT_TRANSLATE_NOOP("KassioTest", "Код EGAIS 2.0 PDF14 (50452)")},
    {50462, QT_TRANSLATE_NOOP("KassioTest", "Код EGAIS 3.0 Data Matrix (50462)")},
};

} // namespace

// Each accessor returns a span over a static array, valid for the whole run.
std::span<const TCodeItem> PaymentItemSigns() { return PaymentItemSignItems; }
std::span<const TCodeItem> MeasureUnits() { return MeasureUnitItems; }
std::span<const TCodeItem> TaxSystems() { return TaxSystemItems; }
std::span<const TCodeItem> CustomerDocumentTypes() { return CustomerDocumentTypeItems; }
std::span<const TCodeItem> TagTypes() { return TagTypeItems; }
std::span<const TCodeItem> MarkingTypes() { return MarkingTypeItems; }

// Replaces the box's items instead of appending, so a page may call it again without duplicating
// rows.
void FillCodes(QComboBox *Box, std::span<const TCodeItem> Items)
{
    Box->clear();
    // The code goes in as the item's user data, which CodeOf and SelectCode read through
    // currentData and findData.
    for (const TCodeItem &item : Items)
        Box->addItem(KassioTest::tr(item.Text), item.Code);
    // Adding the first item to an empty box already selects it, so slots connected to the box's
    // index change can run while it is filled. This call leaves the first item current once
    // filling ends.
    Box->setCurrentIndex(0);
}

// currentData is the int stored by FillCodes. With no selection the result is 0, which is also a
// valid code in several lists, so 0 alone cannot tell an empty box from a chosen zero item.
int CodeOf(const QComboBox *Box) { return Box->currentIndex() < 0 ? 0 : Box->currentData().toInt(); }

bool SelectCode(QComboBox *Box, int Code)
{
    // findData returns the first row whose data equals Code. On a miss the current selection is
    // left as it was, and false tells the caller to deal with it.
    const int index = Box->findData(Code);
    if (index >= 0)
        Box->setCurrentIndex(index);
    return index >= 0;
}

QDateEdit *NewDateEdit(const char *Name, const QDate &Value)
{
    // The picker is created without a parent and is owned by whatever layout or widget it is later
    // added to.
    auto *edit = new QDateEdit(Value);
    // Name becomes the object name through QLatin1String, so it should be Latin-1 text.
    edit->setObjectName(QLatin1String(Name));
    // The calendar popup lets the user pick a date from a month view instead of typing it.
    edit->setCalendarPopup(true);
    return edit;
}

QTimeEdit *NewTimeEdit(const char *Name, const QTime &Value)
{
    auto *edit = new QTimeEdit(Value);
    edit->setObjectName(QLatin1String(Name));
    // A 24-hour format with seconds; the locale's default time format may not show seconds.
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

// Lays the controls out left to right in a margin-free row, so it lines up with the other fields
// of a form.
QWidget *RowOf(std::initializer_list<QWidget *> Controls)
{
    auto *row = new QWidget;
    // The layout is set on row, which reparents every control added to it; the returned row itself
    // has no parent until it is placed.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only the first control gets stretch 1, so it takes the spare width while the rest keep their
    // natural size; an empty list gives an empty row.
    int stretch = 1;
    for (QWidget *control : Controls) {
        layout->addWidget(control, stretch);
        stretch = 0;
    }
    return row;
}
