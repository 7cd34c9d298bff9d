#pragma once
// The code lists of the fiscal-drive receipt and marking pages: each item
// is shown as "code. name" and sends its code. Every text is translated.
// Also the small controls these pages share: date and time pickers, and
// several controls in one labelled row.

#include <QDate>
#include <QString>
#include <QTime>

#include <initializer_list>
#include <span>

class QComboBox;
class QDateEdit;
class QTimeEdit;
class QWidget;

struct TCodeItem
{
    int Code;
    const char *Text; // source text, "N. name"
};

std::span<const TCodeItem> PaymentItemSigns();
std::span<const TCodeItem> MeasureUnits();
std::span<const TCodeItem> TaxSystems();
std::span<const TCodeItem> CustomerDocumentTypes();
std::span<const TCodeItem> TagTypes();
std::span<const TCodeItem> MarkingTypes();

// Fills the list with the items (their codes as the items' data) and
// selects the first.
void FillCodes(QComboBox *Box, std::span<const TCodeItem> Items);
// The code of the chosen item; 0 when none is chosen.
int CodeOf(const QComboBox *Box);
// Chooses the item of the code; false when the list has none.
bool SelectCode(QComboBox *Box, int Code);

// A date picker with its calendar, and a time picker with seconds.
QDateEdit *NewDateEdit(const char *Name, const QDate &Value);
QTimeEdit *NewTimeEdit(const char *Name, const QTime &Value);
// The controls side by side in one row (for TPageForm::Row or Add); the
// first takes the spare width.
QWidget *RowOf(std::initializer_list<QWidget *> Controls);
