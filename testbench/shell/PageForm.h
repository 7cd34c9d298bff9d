#pragma once
// The page kit. A page declares its form and its commands; the kit builds
// the controls with their names (the names settings are stored under, see
// SettingsWalker.h), lays them out the way the forms are drawn (bands of
// columns: labelled fields beside columns of buttons, the report memo
// filling the rest), gives edit fields their input rules and runs every
// button's handler in the call frame (TPage::RunFrame). A page whose form
// is really different is written by hand on TPage and may still use the
// parts: TFieldEdit, Bind*/SendToDriver/ShowFromDriver, RunCommand, the memo.
//
//   TPageForm form(this);
//   form.Fields();
//   edtDocumentNumber = form.Edit("edtDocumentNumber", KassioTest::tr("№ документа:"), "0")
//                           .Number().BindsUnsigned(&TKassio::DocumentNumber, "DocumentNumber");
//   form.Buttons();
//   form.Button("btnFNFindDocument", KassioTest::tr("Найти фиск. документ"), "FNFindDocument")
//       .Command(TCommand(&TKassio::FNFindDocument).Sends({edtDocumentNumber}).Then([this] { ... }));
//   FReport = TFnReport(form.Memo());

#include "driver/Kassio.h"
#include "testbench/shell/FieldEdit.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;
class TPage;

template<class T>
using TProperty = T TKassio::*;

// Bindings between a control and a driver property. Sending writes the
// control's value into the property (a text that is not a value of the
// property's kind raises the conversion error naming the text, or for an
// amount the field's property name); showing puts the property's value into
// the control. A control has at most one binding; binding again replaces it.
void BindText(QLineEdit *edit, TProperty<QString> property, bool trimmed = false);
void BindInt(QLineEdit *edit, TProperty<int> property);
// An unsigned 32-bit number (document numbers, fiscal signs) in an int property.
void BindUnsigned(QLineEdit *edit, TProperty<int> property);
// An amount (GetSumm) in a Currency property; field names the property in errors.
void BindAmount(QLineEdit *edit, TProperty<qint64> property, const QString &field);
void BindChecked(QCheckBox *box, TProperty<bool> property);
void BindValue(QSpinBox *spin, TProperty<int> property);
void BindDate(QDateEdit *date, TProperty<QDateTime> property);
// The item index, or the value that value() makes of it (sending only).
void BindIndex(QComboBox *combo, TProperty<int> property, std::function<int(int index)> value = {});

// Sends or shows the bound controls, in the order given.
void SendToDriver(const QList<QWidget *> &controls);
void ShowFromDriver(const QList<QWidget *> &controls);

// One driver command, as a button runs it in the call frame: the page's memo
// is cleared (unless keepsMemo), the sends go to the driver, the method is
// called and its result checked (a failure ends the handler silently, the
// result panel shows it); then the further steps and the shows. With
// onSuccessOnly the result is not checked: then and shows run only when the
// call succeeded, and the handler ends quietly otherwise.
class TCommand
{
public:
    explicit TCommand(int (TKassio::*method)())
        : method(method)
    {
    }
    TCommand &Sends(QList<QWidget *> controls)
    {
        sends = std::move(controls);
        return *this;
    }
    TCommand &Then(std::function<void()> steps)
    {
        then = std::move(steps);
        return *this;
    }
    TCommand &Shows(QList<QWidget *> controls)
    {
        shows = std::move(controls);
        return *this;
    }
    TCommand &OnSuccessOnly()
    {
        onSuccessOnly = true;
        return *this;
    }
    TCommand &KeepsMemo()
    {
        keepsMemo = true;
        return *this;
    }

    int (TKassio::*method)();
    QList<QWidget *> sends;
    std::function<void()> then;
    QList<QWidget *> shows;
    bool onSuccessOnly = false;
    bool keepsMemo = false;
};

// Runs the command's steps (the caller is inside the frame).
void RunCommand(TPage *page, const TCommand &command);

// The input rules of an edit field. Typed characters that break the rule are
// dropped; a paste that breaks it is refused with a message naming the field
// and what the field takes (or how long it may be).
enum class TFieldRule {
    Any,
    Digits,         // 0-9
    DigitsAndPoint, // 0-9 and '.', the number fields of the FN pages
    Hex,            // hexadecimal digits and blanks
    Range           // a whole number within a range
};
// Sets the rule; maxLength > 0 limits what can be typed or pasted without
// cutting a text the program sets (a stored value, a device answer).
void SetFieldRule(TFieldEdit *edit, const QString &field, TFieldRule rule, int maxLength = 0, int minimum = 0,
                  int maximum = 0);

// An edit field as declared; converts to the edit.
class TEditDecl
{
public:
    TEditDecl(TFieldEdit *edit, QString field)
        : FEdit(edit)
        , FField(std::move(field))
    {
    }
    TEditDecl &Digits(int maxLength = 0);
    TEditDecl &Number(int maxLength = 0);
    TEditDecl &Hex(int maxLength = 0);
    TEditDecl &Range(int minimum, int maximum);
    TEditDecl &MaxLength(int length);
    // Shown grey, not typed into and not stored.
    TEditDecl &ReadOnly();
    TEditDecl &Hint(const QString &hint);
    // The binding; property names the driver property and becomes the hint.
    TEditDecl &Binds(TProperty<QString> member, const char *property, bool trimmed = false);
    TEditDecl &Binds(TProperty<int> member, const char *property);
    TEditDecl &BindsUnsigned(TProperty<int> member, const char *property);
    TEditDecl &BindsAmount(TProperty<qint64> member, const char *property);

    operator TFieldEdit *() const { return FEdit; }
    operator QLineEdit *() const { return FEdit; }
    TFieldEdit *operator->() const { return FEdit; }

private:
    TFieldEdit *FEdit;
    QString FField;
};

// A push button as declared; converts to the button.
class TButtonDecl
{
public:
    TButtonDecl(TPage *page, QPushButton *button)
        : FPage(page)
        , FButton(button)
    {
    }
    // Runs body in the call frame (buttons off, body, buttons on and the
    // result panel, also after an error); errors reach the standard box.
    TButtonDecl &Call(std::function<void()> body);
    // Runs body outside the frame: for handlers that call no driver method
    // or open the frame themselves (after a question, say).
    TButtonDecl &Click(std::function<void()> body);
    TButtonDecl &Command(TCommand command);

    operator QPushButton *() const { return FButton; }
    QPushButton *operator->() const { return FButton; }

private:
    TPage *FPage;
    QPushButton *FButton;
};

// The stop flag of a page's long loop (printing a text line by line, a
// speed or lock test). The loop runs on the user interface thread and gives
// the message queue a turn between steps, so the page's "Прервать" button
// (enabled only while a loop runs) can set the flag. The loop also ends when
// the window closes, and when the page is destroyed while the loop waits
// (Turn and Wait then return false: the loop must return at once, touching
// nothing of the page).
class TStopFlag
{
public:
    TStopFlag(TPage *page, QPushButton *stopButton);
    ~TStopFlag();
    TStopFlag(const TStopFlag &) = delete;
    TStopFlag &operator=(const TStopFlag &) = delete;

    // Runs the loop: flag cleared, stop button on (and startButton, when
    // given, off); both go back however the loop ends. A loop already
    // running is not started again.
    void Run(const std::function<void()> &loop, QPushButton *startButton = nullptr);
    void Stop();
    bool Stopped() const { return FState->stop; }
    bool Running() const { return FState->running; }
    // One turn of the message queue; false when the loop must end.
    bool Turn();
    // Turns of the message queue for more than ms milliseconds; false when
    // the loop must end.
    bool Wait(int ms);

private:
    struct TState {
        bool stop = false;
        bool running = false;
        bool gone = false;
    };
    std::shared_ptr<TState> FState;
    QPushButton *FStopButton;
    QObject *FWatcher;
};

class TPageForm
{
public:
    explicit TPageForm(TPage *page);
    ~TPageForm();
    TPageForm(const TPageForm &) = delete;
    TPageForm &operator=(const TPageForm &) = delete;

    // Layout. A band is a row of columns; bands stack top to bottom, the
    // memo's band last, taking the height left. Controls go into the
    // current column.
    void Band();
    // A column of labelled rows.
    void Fields();
    // A column of buttons; with perColumn > 0 a further column starts after
    // that many buttons.
    void Buttons(int perColumn = 0);
    // A column of rows inside a captioned frame (caption may be empty); with
    // below, the frame goes under the previous one in the same column.
    QGroupBox *Group(const QString &caption, bool below = false);
    // Groups that fold, for a page with more than its tab holds: sheets in
    // a column of their own, one shown at a time below a strip of their
    // captions. Each call starts the next sheet; rows go into it as into a
    // group. With beside, a new set of sheets starts beside the current one.
    QWidget *Sheet(const QString &caption, bool beside = false);

    // Rows of the current field column or group.
    TEditDecl Edit(const char *name, const QString &label, const QString &text = {});
    // The same with a further control after the edit on its row (a "..."
    // button, a "use" box), which the row takes over.
    TEditDecl Edit(const char *name, const QString &label, const QString &text, QWidget *after);
    QComboBox *Combo(const char *name, const QString &label, const QStringList &items, int index = 0);
    QSpinBox *Spin(const char *name, const QString &label, int minimum, int maximum, int value);
    QDateEdit *Date(const char *name, const QString &label, const QDate &value);
    QCheckBox *Check(const char *name, const QString &caption, bool checked = false);
    QRadioButton *Radio(const char *name, const QString &caption, bool checked = false);
    // Any control with a label before it (the label's buddy).
    QLabel *Row(const QString &label, QWidget *control);
    // A control or a note across the whole column.
    void Add(QWidget *control);
    QLabel *Note(const QString &text);

    TButtonDecl Button(const char *name, const QString &caption, const QString &hint = {});
    // A button across a row of the current field column or group (the
    // buttons a group of a form holds).
    TButtonDecl RowButton(const char *name, const QString &caption, const QString &hint = {});
    // The page's one report memo ("Memo"): in a band of its own below the
    // others, beside the current band's columns, or under the current column
    // of buttons, taking the room left.
    enum class TMemoPlace { Below, Beside, Under };
    QPlainTextEdit *Memo(TMemoPlace place = TMemoPlace::Below);
    // A button that writes the memo to a file (SaveMemoAs).
    TButtonDecl SaveButton(const char *name, const QString &caption);

    TPage *Page() const { return FPage; }
    // The widget that holds the current column's controls (the page or a group).
    QWidget *Parent() const;

private:
    QGridLayout *Grid();

    TPage *FPage;
    QVBoxLayout *FPageLayout;
    QBoxLayout *FBand = nullptr;
    QGridLayout *FGrid = nullptr;
    QGroupBox *FGroup = nullptr;
    QStackedWidget *FSheets = nullptr;
    QWidget *FSheet = nullptr;
    QVBoxLayout *FColumn = nullptr;
    QVBoxLayout *FButtons = nullptr;
    int FPerColumn = 0;
    int FButtonsInColumn = 0;
    QPlainTextEdit *FMemo = nullptr;
};
