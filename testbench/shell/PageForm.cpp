/*
 * Builds test pages from declarations and binds their controls to driver properties. TPageForm
 * lays out a page as bands: each band is a horizontal row of columns ending in a stretch. A column
 * holds a field grid, group boxes, tabbed sheets, push buttons or the memo. Its current grid,
 * group, sheet and button pointers say where the next control goes, and opening a new kind of
 * column clears the others. Each bound control carries a hidden child holding a send and a show
 * function: RunCommand writes controls into the driver, calls a driver method and shows results
 * back. TEditDecl and TButtonDecl chain rules, bindings and handlers onto one control, and
 * TStopFlag lets a button-driven loop run events between turns and end on a stop.
 */
#include "testbench/shell/PageForm.h"

#include "common/DateText.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/Page.h"
#include "testbench/shell/ReportMemo.h"
#include "testbench/shell/TabRows.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPointer>

#include <algorithm>

namespace {

// Compact enough that the pages' buttons fit the design size.
constexpr int PageMargin = 4;
// Pixels between the rows of a grid; the page layout itself uses twice this between bands.
constexpr int RowSpacing = 2;
constexpr int ColumnSpacing = 6;
// A label whose natural width exceeds this many pixels is wrapped by Row.
constexpr int MaxLabelWidth = 160;

// The binding of one control, kept as the control's child.
class TBindingHolder : public QObject
{
public:
    // Parented to the control, so the binding is deleted with it; the object name is how BindingOf
    // finds it among the control's children.
    TBindingHolder(QWidget *control, std::function<void(TKassio &)> send, std::function<void(const TKassio &)> show)
        : QObject(control)
        , Send(std::move(send))
        , Show(std::move(show))
    {
        setObjectName(QStringLiteral("kassioBinding"));
    }
    // Writes the control's value into a driver property; it may raise, as StrToInt does on bad
    // text.
    const std::function<void(TKassio &)> Send;
    // Writes a driver property into the control; empty for a combo bound with a value mapping,
    // which ShowFromDriver then skips.
    const std::function<void(const TKassio &)> Show;
};

// The static_cast holds because only TBindingHolder gives a child this object name.
TBindingHolder *BindingOf(const QWidget *control)
{
    for (QObject *child : control->children())
        if (child->objectName() == QLatin1String("kassioBinding"))
            return static_cast<TBindingHolder *>(child);
    return nullptr;
}

// Deletes any earlier binding first, so binding a control twice keeps only the last pair of
// functions.
void SetBinding(QWidget *control, std::function<void(TKassio &)> send, std::function<void(const TKassio &)> show)
{
    delete BindingOf(control);
    new TBindingHolder(control, std::move(send), std::move(show));
}

// A document number is an unsigned 32-bit value; the property carries its bits.
int StrToUnsigned(const QString &text)
{
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    // E.g. "4294967295" fits and is stored as the int -1; BindUnsigned's show casts it back to
    // quint32 and prints 4294967295 again. Any other text is left to StrToInt.
    if (ok && value <= 0xFFFFFFFFull)
        return static_cast<int>(static_cast<quint32>(value));
    return StrToInt(text); // raises the conversion error
}

// "ИНН:" names the field "ИНН"; a starred label drops its star too.
QString FieldName(QString label)
{
    // Strips trailing colons, stars and spaces in any order, e.g. "Name *:" gives "Name".
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char('*')) || label.endsWith(QLatin1Char(' ')))
        label.chop(1);
    return label;
}

// One allowed character as a regular expression; SetFieldRule appends the repetition. Any and
// Range allow every character here, because Range is judged by TRangeValidator.
QString RulePattern(TFieldRule rule)
{
    switch (rule) {
    case TFieldRule::Digits: return QStringLiteral("[0-9]");
    case TFieldRule::DigitsAndPoint: return QStringLiteral("[0-9.]");
    case TFieldRule::Hex: return QStringLiteral("[0-9A-Fa-f ]");
    case TFieldRule::Any:
    case TFieldRule::Range: break;
    }
    return QStringLiteral(".");
}

// The error a refused paste raises; Any has none, and Range names its bounds.
QString RuleMessage(TFieldRule rule, const QString &field, int minimum, int maximum)
{
    switch (rule) {
    case TFieldRule::Digits: return KassioTest::tr("В поле \"%1\" допускаются только цифры").arg(field);
    case TFieldRule::DigitsAndPoint: return KassioTest::tr("В поле \"%1\" допускаются только цифры и точка").arg(field);
    case TFieldRule::Hex:
        return KassioTest::tr("В поле \"%1\" допускаются только шестнадцатеричные цифры и пробелы").arg(field);
    case TFieldRule::Range:
        return KassioTest::tr("В поле \"%1\" допускается целое число от %2 до %3").arg(field).arg(minimum).arg(maximum);
    case TFieldRule::Any: break;
    }
    return {};
}

// A whole number within a range as typed: a number above the range cannot
// get in (QIntValidator would let it stand as "intermediate"), one below it
// may still grow into it.
class TRangeValidator : public QValidator
{
public:
    TRangeValidator(int minimum, int maximum, QObject *parent)
        : QValidator(parent)
        , FMinimum(minimum)
        , FMaximum(maximum)
    {
    }

    // Empty text, and a lone minus when negatives are allowed, may still become a number, so they
    // are Intermediate.
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty() || (input == QLatin1String("-") && FMinimum < 0))
            return Intermediate;
        bool ok = false;
        const qlonglong value = input.toLongLong(&ok);
        // toLongLong would also take a leading plus or spaces; these are refused so the text stays
        // a plain number.
        if (!ok || input.startsWith(QLatin1Char('+')) || input.contains(QLatin1Char(' ')))
            return Invalid;
        // A value above the maximum can never become valid by typing more digits, and neither can
        // a negative one below a negative minimum.
        if (value > FMaximum || (value < 0 && value < FMinimum))
            return Invalid;
        // Range 10..99: "5" is Intermediate (it may become 50), "50" is Acceptable, "150" was
        // refused above.
        return value < FMinimum ? Intermediate : Acceptable;
    }

private:
    int FMinimum;
    int FMaximum;
};

// Gives the edit the window's background colour, so a read-only field stands apart from editable
// ones.
void MakeGrey(QLineEdit *edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

} // namespace

// Show always trims the driver's text; Send trims only when trimmed is set.
void BindText(QLineEdit *edit, TProperty<QString> property, bool trimmed)
{
    SetBinding(
        edit, [=](TKassio &d) { d.*property = trimmed ? edit->text().trimmed() : edit->text(); },
        [=](const TKassio &d) { edit->setText((d.*property).trimmed()); });
}

// Send passes the text to StrToInt, so bad text raises before the command's driver method is
// called, since RunCommand sends first.
void BindInt(QLineEdit *edit, TProperty<int> property)
{
    SetBinding(
        edit, [=](TKassio &d) { d.*property = StrToInt(edit->text()); },
        [=](const TKassio &d) { edit->setText(QString::number(d.*property)); });
}

// Keeps an unsigned 32-bit value in an int property, as StrToUnsigned's example traces.
void BindUnsigned(QLineEdit *edit, TProperty<int> property)
{
    SetBinding(
        edit, [=](TKassio &d) { d.*property = StrToUnsigned(edit->text()); },
        [=](const TKassio &d) { edit->setText(QString::number(static_cast<quint32>(d.*property))); });
}

// The driver holds amounts in ten-thousandths: 12345000 shows as "1234.50". GetSumm parses the
// typed text back and is given the field's name.
void BindAmount(QLineEdit *edit, TProperty<qint64> property, const QString &field)
{
    SetBinding(
        edit, [=](TKassio &d) { d.*property = GetSumm(edit->text(), field); },
        [=](const TKassio &d) { edit->setText(QString::number(static_cast<double>(d.*property) / 10000.0, 'f', 2)); });
}

void BindChecked(QCheckBox *box, TProperty<bool> property)
{
    SetBinding(
        box, [=](TKassio &d) { d.*property = box->isChecked(); },
        [=](const TKassio &d) { box->setChecked(d.*property); });
}

void BindValue(QSpinBox *spin, TProperty<int> property)
{
    SetBinding(
        spin, [=](TKassio &d) { d.*property = spin->value(); }, [=](const TKassio &d) { spin->setValue(d.*property); });
}

// Only the date travels: Send sets the time to midnight, Show ignores the driver's time.
void BindDate(QDateEdit *date, TProperty<QDateTime> property)
{
    SetBinding(
        date, [=](TKassio &d) { d.*property = QDateTime(date->date(), QTime(0, 0)); },
        [=](const TKassio &d) { date->setDate((d.*property).date()); });
}

// With a value mapping, Send stores value(index) and there is no Show, so ShowFromDriver leaves
// the combo as it is; without one the index itself goes both ways.
void BindIndex(QComboBox *combo, TProperty<int> property, std::function<int(int index)> value)
{
    if (value) {
        SetBinding(combo, [=](TKassio &d) { d.*property = value(combo->currentIndex()); }, {});
        return;
    }
    SetBinding(
        combo, [=](TKassio &d) { d.*property = combo->currentIndex(); },
        [=](const TKassio &d) { combo->setCurrentIndex(d.*property); });
}

// Writes the bound controls in list order; unbound ones are skipped, and a Send that raises stops
// the rest and the command.
void SendToDriver(const QList<QWidget *> &controls)
{
    TDriver &d = *Driver();
    for (QWidget *control : controls)
        if (const TBindingHolder *binding = BindingOf(control))
            binding->Send(d);
}

// Skips unbound controls and bindings without a Show.
void ShowFromDriver(const QList<QWidget *> &controls)
{
    const TDriver &d = *Driver();
    for (QWidget *control : controls)
        if (const TBindingHolder *binding = BindingOf(control); binding && binding->Show)
            binding->Show(d);
}

// Order matters: the child named Memo is cleared unless keepsMemo, the sends fill the driver, the
// method runs, then the then step and the shows. With code 3 and onSuccessOnly the command just
// ends; without it Check raises the silent abort. Either way then and shows are skipped.
void RunCommand(TPage *page, const TCommand &command)
{
    if (!command.keepsMemo)
        if (auto *memo = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo")))
            memo->clear();
    SendToDriver(command.sends);
    // Called after every send, so the driver method sees the page's current values.
    const int code = (Driver()->*command.method)();
    if (command.onSuccessOnly && code != 0)
        return;
    TPage::Check(code);
    if (command.then)
        command.then();
    ShowFromDriver(command.shows);
}

// Replaces the edit's validator and paste check. Range gets TRangeValidator; another rule, or Any
// with a length, gets the character class repeated up to maxLength, e.g. Digits with 5 gives
// "[0-9]{0,5}", and with no length "[0-9]*". Any with no length gets no validator.
void SetFieldRule(TFieldEdit *edit, const QString &field, TFieldRule rule, int maxLength, int minimum, int maximum)
{
    // The old validator is the edit's child; deleting it keeps repeated calls from leaving unused
    // validators behind.
    delete edit->validator();
    if (rule == TFieldRule::Range) {
        edit->setValidator(new TRangeValidator(minimum, maximum, edit));
    } else if (rule != TFieldRule::Any || maxLength > 0) {
        const QString limit = maxLength > 0 ? QStringLiteral("{0,%1}").arg(maxLength) : QStringLiteral("*");
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(RulePattern(rule) + limit), edit));
    } else {
        edit->setValidator(nullptr);
    }
    // A paste is checked as a whole, against the characters, the length and, for Range, the
    // validator. Each failure raises an EKassioError naming the field.
    edit->SetPasteCheck([=](const QString &pasted) {
        if (rule != TFieldRule::Any && rule != TFieldRule::Range
            && !QRegularExpression(QStringLiteral("^") + RulePattern(rule) + QStringLiteral("*$")).match(pasted).hasMatch())
            throw EKassioError(RuleMessage(rule, field, minimum, maximum));
        // The text the field would hold: the paste replaces the selection.
        QString result = edit->text();
        // E.g. "1234" with "23" selected from position 1 and "9" pasted gives "194"; with no
        // selection the paste goes in at the cursor.
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        result.replace(start, edit->selectedText().size(), pasted);
        // Digits with 5: "1234" plus a pasted "56" makes 6 characters and is refused.
        if (maxLength > 0 && result.size() > maxLength)
            throw EKassioError(KassioTest::tr("В поле \"%1\" не более %2 символов").arg(field).arg(maxLength));
        int position = 0;
        // Range needs the whole result to be Acceptable: pasting "5" into an empty 10..99 field
        // fails, though typing it is allowed as Intermediate.
        if (rule == TFieldRule::Range && edit->validator()->validate(result, position) != QValidator::Acceptable)
            throw EKassioError(RuleMessage(rule, field, minimum, maximum));
    });
}

// Each rule call replaces the edit's validator and paste check, so a chain of rules keeps only the
// last one.
TEditDecl &TEditDecl::Digits(int maxLength)
{
    SetFieldRule(FEdit, FField, TFieldRule::Digits, maxLength);
    return *this;
}

TEditDecl &TEditDecl::Number(int maxLength)
{
    SetFieldRule(FEdit, FField, TFieldRule::DigitsAndPoint, maxLength);
    return *this;
}

TEditDecl &TEditDecl::Hex(int maxLength)
{
    SetFieldRule(FEdit, FField, TFieldRule::Hex, maxLength);
    return *this;
}

// Range has no length limit of its own; its bounds decide what may be typed.
TEditDecl &TEditDecl::Range(int minimum, int maximum)
{
    SetFieldRule(FEdit, FField, TFieldRule::Range, 0, minimum, maximum);
    return *this;
}

// Sets the line edit's own limit, separate from the length in a rule's validator.
TEditDecl &TEditDecl::MaxLength(int length)
{
    FEdit->setMaxLength(length);
    return *this;
}

TEditDecl &TEditDecl::ReadOnly()
{
    FEdit->setReadOnly(true);
    MakeGrey(FEdit);
    return *this;
}

TEditDecl &TEditDecl::Hint(const QString &hint)
{
    FEdit->setToolTip(hint);
    return *this;
}

// The driver property's name becomes the tooltip, so hovering a field shows which property it
// carries.
TEditDecl &TEditDecl::Binds(TProperty<QString> member, const char *property, bool trimmed)
{
    BindText(FEdit, member, trimmed);
    return Hint(QLatin1String(property));
}

TEditDecl &TEditDecl::Binds(TProperty<int> member, const char *property)
{
    BindInt(FEdit, member);
    return Hint(QLatin1String(property));
}

TEditDecl &TEditDecl::BindsUnsigned(TProperty<int> member, const char *property)
{
    BindUnsigned(FEdit, member);
    return Hint(QLatin1String(property));
}

// The property name also becomes the field name GetSumm gets.
TEditDecl &TEditDecl::BindsAmount(TProperty<qint64> member, const char *property)
{
    BindAmount(FEdit, member, QLatin1String(property));
    return Hint(QLatin1String(property));
}

// Runs the body in the page's frame through OnClick, so the page's buttons are off during the
// call.
TButtonDecl &TButtonDecl::Call(std::function<void()> body)
{
    FPage->OnClick(FButton, std::move(body));
    return *this;
}

// Only the handler guard, no frame: the page's buttons stay enabled. SaveButton uses this.
TButtonDecl &TButtonDecl::Click(std::function<void()> body)
{
    // The page is the connection's context, so the handler is disconnected when the page is
    // destroyed.
    QObject::connect(FButton, &QPushButton::clicked, FPage, [page = FPage, body = std::move(body)] { Guarded(page, body); });
    return *this;
}

// The command is kept in the handler and run through RunCommand on every click, inside the frame.
TButtonDecl &TButtonDecl::Command(TCommand command)
{
    return Call([page = FPage, command = std::move(command)] { RunCommand(page, command); });
}

// Installs the page's vertical layout; bands and a Below memo stack in it from top to bottom.
TPageForm::TPageForm(TPage *page)
    : FPage(page)
    , FPageLayout(new QVBoxLayout(page))
{
    FPageLayout->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    FPageLayout->setSpacing(RowSpacing * 2);
    // The forms were drawn for an 8-point font; the desktop's 9 or 10 points
    // would push the third column of buttons out of the design size.
    QFont font = page->font();
    // Only one point comes off: 9 becomes 8, 10 becomes 9, and 8 or less stays.
    if (font.pointSizeF() > 8)
        font.setPointSizeF(font.pointSizeF() - 1);
    page->setFont(font);
}

// Without a memo nothing takes the page's spare height, so a closing stretch keeps the bands at
// the top; all controls must be declared before the form goes.
TPageForm::~TPageForm()
{
    if (!FMemo)
        FPageLayout->addStretch(1);
}

// Controls go into the current group box, else the current sheet, else the page itself.
QWidget *TPageForm::Parent() const
{
    if (FGroup)
        return FGroup;
    return FSheet ? FSheet : static_cast<QWidget *>(FPage);
}

// Columns are inserted before the band's trailing stretch (count() - 1), so they pack from the
// left in the order they are declared. Clearing the current containers makes the next control open
// a new column in this band.
void TPageForm::Band()
{
    FBand = new QHBoxLayout;
    FBand->setSpacing(ColumnSpacing);
    FBand->addStretch(1);
    FPageLayout->addLayout(FBand);
    FGrid = nullptr;
    FGroup = nullptr;
    FButtons = nullptr;
    FSheets = nullptr;
    FSheet = nullptr;
}

// A plain column of label and control rows, with a stretch below so the rows keep their height.
void TPageForm::Fields()
{
    if (!FBand)
        Band();
    auto *column = new QVBoxLayout;
    FGrid = new QGridLayout;
    FGrid->setVerticalSpacing(RowSpacing);
    FGrid->setHorizontalSpacing(ColumnSpacing);
    column->addLayout(FGrid);
    column->addStretch(1);
    FBand->insertLayout(FBand->count() - 1, column);
    FGroup = nullptr;
    FButtons = nullptr;
    FSheets = nullptr;
    FSheet = nullptr;
}

// With below set right after another group, the new group goes under it in the same column;
// otherwise it opens a new column. E.g. Group("A") then Group("B", true) stacks B under A, while
// Group("B") puts B beside A. Any other container in between breaks the stacking.
QGroupBox *TPageForm::Group(const QString &caption, bool below)
{
    if (!FBand)
        Band();
    const bool stack = below && FGroup && FColumn;
    FGroup = new QGroupBox(caption, FPage);
    FGrid = new QGridLayout(FGroup);
    FGrid->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    FGrid->setVerticalSpacing(RowSpacing);
    FGrid->setHorizontalSpacing(ColumnSpacing);
    if (!stack) {
        FColumn = new QVBoxLayout;
        FColumn->addStretch(1);
        FBand->insertLayout(FBand->count() - 1, FColumn);
    }
    FColumn->insertWidget(FColumn->count() - 1, FGroup);
    FButtons = nullptr;
    FSheets = nullptr;
    FSheet = nullptr;
    return FGroup;
}

// The first Sheet after another container, or one with beside, builds a new column: a caption row
// over a stack of pages, with currentChanged switching the stack. Later sheets add a page and a
// caption to that stack. The new sheet's grid becomes current, so rows land on it until another
// container starts.
QWidget *TPageForm::Sheet(const QString &caption, bool beside)
{
    if (!FBand)
        Band();
    if (!FSheets || beside) {
        auto *box = new QWidget(FPage);
        auto *captions = new TTabRows(box);
        captions->setObjectName(QStringLiteral("SheetCaptions"));
        FSheets = new QStackedWidget(box);
        FSheets->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(captions);
        layout->addWidget(FSheets);
        QObject::connect(captions, &TTabRows::currentChanged, FSheets, &QStackedWidget::setCurrentIndex);
        FColumn = new QVBoxLayout;
        FColumn->addWidget(box);
        FColumn->addStretch(1);
        FBand->insertLayout(FBand->count() - 1, FColumn);
    }
    FSheet = new QWidget(FSheets);
    auto *column = new QVBoxLayout(FSheet);
    column->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    FGrid = new QGridLayout;
    FGrid->setVerticalSpacing(RowSpacing);
    FGrid->setHorizontalSpacing(ColumnSpacing);
    column->addLayout(FGrid);
    column->addStretch(1);
    FSheets->addWidget(FSheet);
    // Each sheet adds one page and one caption, so tab index and stack index stay equal.
    FSheets->parentWidget()->findChild<TTabRows *>()->AddTab(caption);
    FGroup = nullptr;
    FButtons = nullptr;
    return FSheet;
}

// perColumn above 0 makes Button open a further column after that many buttons; 0 means no limit.
void TPageForm::Buttons(int perColumn)
{
    if (!FBand)
        Band();
    FButtons = new QVBoxLayout;
    FButtons->setSpacing(RowSpacing);
    FButtons->addStretch(1);
    FBand->insertLayout(FBand->count() - 1, FButtons);
    FPerColumn = perColumn;
    FButtonsInColumn = 0;
    FGrid = nullptr;
    FGroup = nullptr;
}

// A row declared with no grid current opens a plain Fields column.
QGridLayout *TPageForm::Grid()
{
    if (!FGrid)
        Fields();
    return FGrid;
}

// The label goes in column 0 and the control in column 1 of the next free row; as the label's
// buddy, the control gets the focus from the label's shortcut.
QLabel *TPageForm::Row(const QString &label, QWidget *control)
{
    QGridLayout *grid = Grid();
    auto *caption = new QLabel(label, Parent());
    // A long label takes two lines rather than the width of the buttons.
    if (caption->sizeHint().width() > MaxLabelWidth) {
        caption->setWordWrap(true);
        caption->setMaximumWidth(MaxLabelWidth);
    }
    caption->setBuddy(control);
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1);
    return caption;
}

// Spans both grid columns on a new row.
void TPageForm::Add(QWidget *control)
{
    QGridLayout *grid = Grid();
    grid->addWidget(control, grid->rowCount(), 0, 1, 2);
}

QLabel *TPageForm::Note(const QString &text)
{
    auto *note = new QLabel(text, Parent());
    note->setWordWrap(true);
    Add(note);
    return note;
}

// The field name in error messages comes from the label, as FieldName shows.
TEditDecl TPageForm::Edit(const char *name, const QString &label, const QString &text)
{
    auto *edit = new TFieldEdit(Parent());
    edit->setObjectName(QLatin1String(name));
    edit->setText(text);
    Row(label, edit);
    return TEditDecl(edit, FieldName(label));
}

// Puts a widget such as a button right of the edit in the same row; the edit takes the spare width
// and stays the label's buddy.
TEditDecl TPageForm::Edit(const char *name, const QString &label, const QString &text, QWidget *after)
{
    auto *row = new QWidget(Parent());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(RowSpacing);
    auto *edit = new TFieldEdit(row);
    edit->setObjectName(QLatin1String(name));
    edit->setText(text);
    layout->addWidget(edit, 1);
    layout->addWidget(after);
    Row(label, row)->setBuddy(edit);
    return TEditDecl(edit, FieldName(label));
}

QComboBox *TPageForm::Combo(const char *name, const QString &label, const QStringList &items, int index)
{
    auto *combo = new QComboBox(Parent());
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setCurrentIndex(index);
    // Long items do not widen the column; the list opens as wide as the longest.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Twelve characters keep the closed combo narrow, while the open list gets the widest item's
    // width plus 10 pixels.
    combo->setMinimumContentsLength(12);
    int widest = 0;
    for (const QString &item : items)
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(item));
    combo->view()->setMinimumWidth(widest + 10);
    Row(label, combo);
    return combo;
}

QSpinBox *TPageForm::Spin(const char *name, const QString &label, int minimum, int maximum, int value)
{
    auto *spin = new QSpinBox(Parent());
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    Row(label, spin);
    return spin;
}

QDateEdit *TPageForm::Date(const char *name, const QString &label, const QDate &value)
{
    auto *date = new QDateEdit(value, Parent());
    date->setObjectName(QLatin1String(name));
    // Its format and month names in the program's language.
    date->setLocale(DateLocale());
    date->setDisplayFormat(DateLocale().dateFormat(QLocale::ShortFormat));
    date->setCalendarPopup(true);
    Row(label, date);
    return date;
}

// Check boxes and radio buttons carry their own caption, so they take a full row without a label.
QCheckBox *TPageForm::Check(const char *name, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, Parent());
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    Add(box);
    return box;
}

QRadioButton *TPageForm::Radio(const char *name, const QString &caption, bool checked)
{
    auto *radio = new QRadioButton(caption, Parent());
    radio->setObjectName(QLatin1String(name));
    radio->setChecked(checked);
    Add(radio);
    return radio;
}

// Opens a column when none is current or the current one is full. A full column passes its limit
// on, so after Buttons(4) ten buttons fall into 4, 4 and 2. Without a Buttons call the column has
// no limit.
TButtonDecl TPageForm::Button(const char *name, const QString &caption, const QString &hint)
{
    if (!FButtons || (FPerColumn > 0 && FButtonsInColumn == FPerColumn)) {
        const int perColumn = FPerColumn;
        Buttons(FButtons ? perColumn : 0);
    }
    // The button column lies in the band, so buttons are children of the page whichever container
    // is current.
    auto *button = new QPushButton(caption, FPage);
    button->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    FButtons->insertWidget(FButtons->count() - 1, button);
    ++FButtonsInColumn;
    return TButtonDecl(FPage, button);
}

// A button inside the current grid on a row of its own, parented like the other controls there.
TButtonDecl TPageForm::RowButton(const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, Parent());
    button->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    Add(button);
    return TButtonDecl(FPage, button);
}

// One memo per page: later calls return the first whatever place they ask. Below puts it under all
// bands at full width and ends the band, so the next control starts a new one. Under, right after
// a button column, fills that column's remaining height; otherwise the memo becomes a column of
// the band.
QPlainTextEdit *TPageForm::Memo(TMemoPlace place)
{
    if (FMemo)
        return FMemo;
    FMemo = CreateReportMemo(FPage);
    if (place == TMemoPlace::Below) {
        FPageLayout->addWidget(FMemo, 1);
        FBand = nullptr;
        return FMemo;
    }
    if (!FBand)
        Band();
    if (place == TMemoPlace::Under && FButtons) {
        // The memo takes the column's height left under its buttons, and no
        // more: its own preferred height would make the page taller.
        FMemo->setSizePolicy(FMemo->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        FButtons->insertWidget(FButtons->count() - 1, FMemo, 1);
        // The stretch after the buttons drops to 0, so the memo, not empty space, takes the
        // height.
        FButtons->setStretch(FButtons->count() - 1, 0);
    } else {
        FBand->insertWidget(FBand->count() - 1, FMemo, 1);
    }
    // The memo takes the band's spare width, the band the page's spare height.
    FBand->setStretch(FBand->count() - 1, 0);
    // All current containers are cleared afterwards, so a control declared next opens a new column
    // after the memo.
    FPageLayout->setStretchFactor(FBand, 1);
    FGrid = nullptr;
    FGroup = nullptr;
    FSheets = nullptr;
    FSheet = nullptr;
    FButtons = nullptr;
    return FMemo;
}

// Saves the page's child named Memo, and does nothing when the page has none.
TButtonDecl TPageForm::SaveButton(const char *name, const QString &caption)
{
    return Button(name, caption).Click([page = FPage] {
        if (auto *memo = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo")))
            SaveMemoAs(page, memo);
    });
}

namespace {

// Stops a page's loop when the window closes.
class TCloseWatcher : public QObject
{
public:
    // Filters the page's own events. The stop runs when the page hides because its whole window is
    // hidden, not when the window only shows another page.
    TCloseWatcher(TPage *page, std::function<void()> stop)
        : QObject(page)
        , FStop(std::move(stop))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            auto *page = static_cast<QWidget *>(watched);
            if (!page->window()->isVisible())
                FStop();
        }
        // Never consumes the event.
        return false;
    }

private:
    std::function<void()> FStop;
};

} // namespace

// The stop button is enabled only while Run loops. A click and the window closing both just set
// the shared stop bit, which the loop sees at its next Turn or Wait. The click's context is the
// watcher, which goes with the page.
TStopFlag::TStopFlag(TPage *page, QPushButton *stopButton)
    : FState(std::make_shared<TState>())
    , FStopButton(stopButton)
    , FWatcher(new TCloseWatcher(page, [state = FState] { state->stop = true; }))
{
    FStopButton->setEnabled(false);
    FStopButton->setProperty("kassioStopButton", true);
    QObject::connect(FStopButton, &QPushButton::clicked, FWatcher, [state = FState] { state->stop = true; });
}

// Sets gone, so a Turn or Wait still running after the flag is destroyed returns false, and Run's
// end leaves the buttons alone.
TStopFlag::~TStopFlag()
{
    FState->stop = true;
    FState->gone = true;
}

// Returns at once while a loop runs, so a second click cannot nest one. During the loop the stop
// button is on and the start button off. end restores both and the start button's focus, also when
// the loop raises, after which the error goes on. QPointer covers buttons deleted during the loop.
void TStopFlag::Run(const std::function<void()> &loop, QPushButton *startButton)
{
    if (FState->running)
        return;
    const std::shared_ptr<TState> state = FState;
    QPointer<QPushButton> button = FStopButton;
    QPointer<QPushButton> start = startButton;
    state->stop = false;
    state->running = true;
    button->setEnabled(true);
    // The focus of the start button waits on the page meanwhile.
    const bool startFocused = HoldFocusAside(start, static_cast<QWidget *>(FWatcher->parent()));
    if (start)
        start->setEnabled(false);
    // Captures by reference locals that live until Run returns; once the flag is gone it only
    // clears running.
    const auto end = [&] {
        state->running = false;
        if (state->gone)
            return;
        if (button)
            button->setEnabled(false);
        if (start)
            start->setEnabled(true);
        if (start && startFocused)
            start->setFocus(Qt::OtherFocusReason);
    };
    try {
        loop();
    } catch (...) {
        end();
        throw;
    }
    end();
}

void TStopFlag::Stop()
{
    FState->stop = true;
}

// Call once each pass of the loop: pending events, clicks included, are handled, then the result
// says whether to go on. It is false after a stop or once the flag is destroyed.
bool TStopFlag::Turn()
{
    // This object may go with its page during the turn: only the shared
    // state is looked at afterwards.
    const std::shared_ptr<TState> state = FState;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !state->stop && !state->gone;
}

// True when ms milliseconds pass; false as soon as a stop or the flag's destruction is seen.
bool TStopFlag::Wait(int ms)
{
    const std::shared_ptr<TState> state = FState;
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(ms)) {
        // Sleeps in the event loop a little at a time, so a click ends the wait.
        QEventLoop pause;
        // Slices of at most 10 ms: with ms 25 they run 10, 10 and about 6, and then the timer has
        // expired.
        QTimer::singleShot(std::clamp<qint64>(ms - timer.elapsed() + 1, 1, 10), &pause, &QEventLoop::quit);
        pause.exec();
        if (state->stop || state->gone)
            return false;
    }
    return true;
}
