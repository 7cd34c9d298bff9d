// The page kit through the test bench's real pages: every button of every
// page in view at the design size, settings that survive a layout change
// (and old-format keys carried over), the report memo's save path and the
// messages of the field rules.

#include "BenchFixture.h"

#include "testbench/pages/fn/FNAgent.h"
#include "testbench/pages/fn/FNFiscalization.h"
#include "testbench/pages/fn/FNForm.h"
#include "testbench/pages/status/FullStatusPage.h"
#include "testbench/shell/FieldEdit.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/SaveFileDialog.h"
#include "testbench/shell/SettingsWalker.h"
#include "testbench/shell/TabbedPage.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>

namespace {

// A page whose one field sits in a different place in each layout version,
// as when a later change moves a control on its form.
class TMovingPage : public TPage
{
    Q_OBJECT
public:
    static inline int Layout = 0;

    TMovingPage()
    {
        setWindowTitle(QStringLiteral("Тест"));
        TPageForm form(this);
        if (Layout == 1) {
            form.Buttons();
            form.Button("btnRun", QStringLiteral("Выполнить"));
            form.Band();
            form.Group(QStringLiteral("Рамка"));
        }
        form.Edit("edtValue", QStringLiteral("Значение:"));
        form.Check("chbFlag", QStringLiteral("Флаг"));
    }
};

// One field of each rule the current pages do not use yet.
class TRulesPage : public TPage
{
    Q_OBJECT
public:
    TRulesPage()
    {
        TPageForm form(this);
        form.Edit("edtPort", QStringLiteral("Порт:")).Range(1, 255);
        form.Edit("edtBytes", QStringLiteral("Байты:")).Hex(8);
    }
};

// The value names stored under the key, and their values.
QMap<QString, QVariant> StoredValues()
{
    QMap<QString, QVariant> values;
    const auto key = OpenParamKey();
    for (const QString &name : key->allKeys())
        values.insert(name, key->value(name));
    return values;
}

} // namespace

class TestPageKit : public QObject, BenchFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyButtonInViewAtDesignSize_data();
    void everyButtonInViewAtDesignSize();
    void storedNamesAreOwnedByOneControl();
    void storedValueSurvivesLayoutChange();
    void oldFormatKeyCarriedOver_data();
    void oldFormatKeyCarriedOver();
    void memoSavedAlikeOnEveryPage_data();
    void memoSavedAlikeOnEveryPage();
    void saveDialogAddsTextExtension();
    void refusedPasteNamesTheField_data();
    void refusedPasteNamesTheField();
    void innWithLettersNamedAsSuch();
    void rangeAndHexRules_data();
    void rangeAndHexRules();

private:
    void OpenWindow(const TPageTable &table = StandardPageTable());
    template<class T>
    T *Page() const
    {
        return FWindow->Pages().PageByClass<T>();
    }
};

void TestPageKit::init()
{
    QVERIFY(StartFresh());
}

void TestPageKit::cleanup()
{
    Finish();
    SetSaveFileChooser({});
}

void TestPageKit::OpenWindow(const TPageTable &table)
{
    FWindow = std::make_unique<TfmMain>(table);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    // A group's pages are made when it is first shown; the tests here look
    // any page up by name, so all are made now (loading their stored values
    // as a group shown later does).
    for (int g = 0; g < FWindow->GroupCount(); ++g)
        FWindow->Group(g)->CreatePages();
}

// Each page of each group at 745 by 510, in both languages: the page fits
// its tab (no scroll bar), every push button is shown and wholly inside the
// tab's viewport, no caption is cut (a label, box or button narrower than
// its text), and an edit the program filled shows the start of its text.
void TestPageKit::everyButtonInViewAtDesignSize_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << "RU";
    QTest::newRow("English") << "EN";
}

void TestPageKit::everyButtonInViewAtDesignSize()
{
    QFETCH(QString, language);
    SwitchLanguage(language);
    OpenWindow();
    QCOMPARE(FWindow->size(), QSize(TfmMain::DesignWidth, TfmMain::DesignHeight));
    auto *groups = FWindow->findChild<QListWidget *>(QStringLiteral("lbGroups"));
    QStringList failures;
    int pages = 0;
    for (int g = 0; g < FWindow->GroupCount(); ++g) {
        groups->setCurrentRow(g);
        TfmTabbedPage *group = FWindow->Group(g);
        for (int t = 0; t < group->PageControl()->count(); ++t) {
            group->PageControl()->setCurrentIndex(t);
            TPage *page = group->TabPage(t);
            QVERIFY(page);
            ++pages;
            QCoreApplication::processEvents();
            auto *tab = qobject_cast<QScrollArea *>(group->PageControl()->widget(t));
            QVERIFY(tab);
            QCOMPARE(tab->horizontalScrollBar()->value(), 0);
            QCOMPARE(tab->verticalScrollBar()->value(), 0);
            if (tab->horizontalScrollBar()->maximum() > 0 || tab->verticalScrollBar()->maximum() > 0)
                failures << QStringLiteral("%1: scrolls by %2, %3 (needs %4 by %5 in %6 by %7)")
                                .arg(page->windowTitle())
                                .arg(tab->horizontalScrollBar()->maximum())
                                .arg(tab->verticalScrollBar()->maximum())
                                .arg(page->minimumSizeHint().width())
                                .arg(page->minimumSizeHint().height())
                                .arg(tab->viewport()->width())
                                .arg(tab->viewport()->height());
            for (QWidget *control : page->findChildren<QWidget *>()) {
                if (!control->isVisible())
                    continue;
                // A caption narrower than its text. A push button's size hint
                // holds a minimum width of the style's beyond its text.
                const auto *label = qobject_cast<QLabel *>(control);
                const auto *button = qobject_cast<QAbstractButton *>(control);
                int needed = 0;
                if (label && !label->wordWrap())
                    needed = label->sizeHint().width();
                else if (qobject_cast<const QPushButton *>(button))
                    needed = button->fontMetrics().horizontalAdvance(button->text()) + 4;
                else if (button)
                    needed = button->sizeHint().width();
                if (control->width() < needed)
                    failures << QStringLiteral("%1 %2: cut, %3 of %4")
                                    .arg(page->windowTitle(), control->objectName())
                                    .arg(control->width())
                                    .arg(needed);
                const auto *edit = qobject_cast<TFieldEdit *>(control);
                if (edit && !edit->hasFocus() && edit->cursorPosition() != 0)
                    failures << QStringLiteral("%1 %2: shows the end of \"%3\"")
                                    .arg(page->windowTitle(), edit->objectName(), edit->text());
            }
            const QRect viewport = tab->viewport()->rect();
            for (QPushButton *button : page->findChildren<QPushButton *>()) {
                const QRect place(button->mapTo(tab->viewport(), QPoint(0, 0)), button->size());
                // A button the form keeps hidden on purpose is not looked at.
                if (button->isHidden())
                    continue;
                if (!button->isVisible() || !viewport.contains(place))
                    failures << QStringLiteral("%1 %2: %3,%4 %5x%6 outside %7x%8")
                                    .arg(page->windowTitle(), button->objectName())
                                    .arg(place.x())
                                    .arg(place.y())
                                    .arg(place.width())
                                    .arg(place.height())
                                    .arg(viewport.width())
                                    .arg(viewport.height());
            }
        }
    }
    int listed = 0;
    for (const auto &group : StandardPageTable())
        listed += static_cast<int>(group.pages.size());
    QCOMPARE(pages, listed);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A value is found again by its page's class and its control's name: two
// storable controls of one page under one name would overwrite each other,
// one without a name would not be stored at all.
void TestPageKit::storedNamesAreOwnedByOneControl()
{
    OpenWindow();
    QStringList failures;
    for (int i = 0; i < FWindow->Pages().Count(); ++i) {
        TPage *page = FWindow->Pages().Items(i);
        if (qobject_cast<TfmTabbedPage *>(page))
            continue;
        QStringList names;
        for (QWidget *control : page->findChildren<QWidget *>()) {
            const auto *edit = qobject_cast<QLineEdit *>(control);
            // Edits of their own (not a spin box's or a combo box's), combo
            // boxes, check and radio boxes, spin and date edits.
            const bool ownEdit = edit && !edit->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
                                 && !qobject_cast<QComboBox *>(edit->parentWidget());
            const bool box = qobject_cast<QAbstractButton *>(control) && !qobject_cast<QPushButton *>(control);
            const bool storable = ownEdit || box || qobject_cast<QComboBox *>(control)
                                  || qobject_cast<QAbstractSpinBox *>(control);
            if (storable)
                names << control->objectName();
        }
        const QString pageName = QString::fromLatin1(page->metaObject()->className());
        for (const QString &name : names)
            if (name.isEmpty() || names.count(name) > 1)
                failures << pageName + QLatin1Char('.') + name;
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestPageKit::storedValueSurvivesLayoutChange()
{
    TPageTable table = StandardPageTable();
    table.at(0).pages = {&CreatePage<TMovingPage>};
    TMovingPage::Layout = 0;
    OpenWindow(table);
    FWindow->findChild<QLineEdit *>(QStringLiteral("edtValue"))->setText(QStringLiteral("сохранено"));
    FWindow->findChild<QCheckBox *>(QStringLiteral("chbFlag"))->setChecked(true);
    FWindow.reset();
    QCOMPARE(StoredValues().value(QStringLiteral("TMovingPage.edtValue")).toString(), QStringLiteral("сохранено"));

    // The next version of the program has the field inside a frame below a button.
    TMovingPage::Layout = 1;
    OpenWindow(table);
    auto *edit = FWindow->findChild<QLineEdit *>(QStringLiteral("edtValue"));
    QVERIFY(qobject_cast<QGroupBox *>(edit->parentWidget()));
    QCOMPARE(edit->text(), QStringLiteral("сохранено"));
    QVERIFY(FWindow->findChild<QCheckBox *>(QStringLiteral("chbFlag"))->isChecked());
    TMovingPage::Layout = 0;
}

// Values stored under the old names (every widget's name from the window
// down, Qt's inner widgets included) come back once and move to the new
// name, also where the control now sits elsewhere on its page.
void TestPageKit::oldFormatKeyCarriedOver_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QVariant>("value");
    const QString tabs = QStringLiteral("fmMain.Splitter.pnlPages.fmTabbedPage%1.PageControl.qt_tabwidget_stackedwidget"
                                        ".ts%2.qt_scrollarea_viewport.%2.");
    QTest::newRow("edit, same place") << tabs.arg(2).arg(QStringLiteral("fmFN")) + QStringLiteral("edtDocumentNumber")
                                      << "TfmFN.edtDocumentNumber" << QVariant(QStringLiteral("17"));
    // The box sat in an unnamed frame of the old layout.
    QTest::newRow("check box, moved") << tabs.arg(2).arg(QStringLiteral("fmFNFiscalization")) + QStringLiteral(".chkWorkModeEx2")
                                      << "TfmFNFiscalization.chkWorkModeEx2" << QVariant(true);
    QTest::newRow("edit in a group box") << tabs.arg(3).arg(QStringLiteral("fmFNAgent")) + QStringLiteral(".edt1044")
                                         << "TfmFNAgent.edt1044" << QVariant(QStringLiteral("Перевод"));
}

void TestPageKit::oldFormatKeyCarriedOver()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QVariant, value);
    OpenParamKey()->setValue(oldName, value);
    OpenWindow();
    // Several pages have a control of that name: it is looked up on its own.
    const QString pageClass = newName.section(QLatin1Char('.'), 0, 0);
    const QString control = newName.section(QLatin1Char('.'), 1);
    QWidget *widget = nullptr;
    for (TPage *page : FWindow->findChildren<TPage *>())
        if (QLatin1String(page->metaObject()->className()) == pageClass)
            widget = page->findChild<QWidget *>(control);
    QVERIFY(widget);
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        QCOMPARE(box->isChecked(), value.toBool());
    else
        QCOMPARE(qobject_cast<QLineEdit *>(widget)->text(), value.toString());
    QMap<QString, QVariant> stored = StoredValues();
    QVERIFY(!stored.contains(oldName));
    QCOMPARE(stored.value(newName), value);

    // Read once: a value planted again under the old name no longer counts.
    FWindow.reset();
    OpenParamKey()->setValue(oldName, QVariant());
    OpenWindow();
    stored = StoredValues();
    QCOMPARE(stored.value(newName), value);
}

// Both pages that save their memo do it the same way: through the save
// dialog, each line ended by CR LF, an empty memo as an empty file, and
// nothing when the dialog is cancelled.
void TestPageKit::memoSavedAlikeOnEveryPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("Состояние ФН") << "fmFN" << "btnSaveAs";
    QTest::newRow("Полное состояние") << "fmFullStatus" << "btnSaveToFile";
}

void TestPageKit::memoSavedAlikeOnEveryPage()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    OpenWindow();
    auto *form = FWindow->findChild<TPage *>(page);
    QVERIFY(form);
    auto *memo = form->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    auto *save = form->findChild<QPushButton *>(button);
    QVERIFY(memo && save);
    const QString path = FHome->filePath(QStringLiteral("memo.txt"));
    QString chosen = path;
    SetSaveFileChooser([&](QWidget *, const QString &filter) {
        if (!filter.startsWith(QStringLiteral("Текстовые файлы (*.txt)")))
            return QString();
        return chosen;
    });
    const auto saved = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };

    memo->setPlainText(QStringLiteral(" строка\n\n последняя"));
    save->click();
    QCOMPARE(saved(), QStringLiteral(" строка\r\n\r\n последняя\r\n").toUtf8());
    memo->clear();
    save->click();
    QCOMPARE(saved(), QByteArray());
    QFile::remove(path);
    chosen.clear();
    save->click();
    QCOMPARE(saved(), QByteArray("<none>"));
    QVERIFY(FMessages.isEmpty());
}

// The real dialog (no chooser set): a name typed without an extension is
// saved as a text file.
void TestPageKit::saveDialogAddsTextExtension()
{
    OpenWindow();
    auto *page = Page<TfmFN>();
    FWindow->SetPage(page);
    page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->setPlainText(QStringLiteral(" отчет"));
    const QString path = FHome->filePath(QStringLiteral("report"));
    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, by the virtual call
        answered = true;
    });
    page->findChild<QPushButton *>(QStringLiteral("btnSaveAs"))->click();
    QVERIFY(answered);
    QFile file(path + QStringLiteral(".txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QStringLiteral(" отчет\r\n").toUtf8());
}

// A paste that breaks a field's rule is refused with a box that names the
// field and what it takes; the field keeps its text. One that keeps the
// rule goes in.
void TestPageKit::refusedPasteNamesTheField_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("message"); // empty: pasted
    QTest::newRow("INN, letter O for zero") << "fmFNFiscalization" << "edtINN" << "77O1234567"
                                            << "В поле \"ИНН\" допускаются только цифры и точка";
    QTest::newRow("INN, 13 digits") << "fmFNFiscalization" << "edtINN" << "7701234567890"
                                    << "В поле \"ИНН\" не более 12 символов";
    QTest::newRow("INN, 12 digits") << "fmFNFiscalization" << "edtINN" << "770123456789" << "";
    QTest::newRow("RNM serial, a blank") << "fmRNM" << "edtSerial" << "0010 6703"
                                         << "В поле \"Зав. Номер ККТ (макс 20 симв.)\" допускаются только цифры";
    QTest::newRow("document number") << "fmFN" << "edtDocumentNumber" << "12" << "";
    QTest::newRow("document number, minus") << "fmFN" << "edtDocumentNumber" << "-1"
                                            << "В поле \"№ документа\" допускаются только цифры и точка";
    QTest::newRow("supplier INN, letters") << "fmFNAgent" << "edtSupplierINN" << "ИНН"
                                           << "В поле \"ИНН поставщика\" допускаются только цифры";
}

void TestPageKit::refusedPasteNamesTheField()
{
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QString, message);
    OpenWindow();
    auto *form = FWindow->findChild<TPage *>(page);
    QVERIFY(form);
    FWindow->SetPage(form);
    auto *edit = form->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    const QString before = edit->text();
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keySequence(edit, QKeySequence::Paste);
    if (message.isEmpty()) {
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(edit->text(), clipboard);
        return;
    }
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).kind, TMessageKind::Critical);
    QCOMPARE(FMessages.at(0).text, message);
    QCOMPARE(edit->text(), before);
}

// A letter that reached the INN some other way (a stored value) is named as
// what is wrong rather than the length; nothing is sent.
void TestPageKit::innWithLettersNamedAsSuch()
{
    OpenWindow();
    auto *page = Page<TfmFNFiscalization>();
    FWindow->SetPage(page);
    page->findChild<QComboBox *>(QStringLiteral("cbINNType"))->setCurrentIndex(1);
    page->findChild<QLineEdit *>(QStringLiteral("edtINN"))->setText(QStringLiteral("77O1234567"));
    page->findChild<QPushButton *>(QStringLiteral("btnFNFiscalization"))->click();
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).text, QStringLiteral("ИНН должен состоять из цифр"));
    QCOMPARE(Driver()->INN, QString());
}

void TestPageKit::rangeAndHexRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept"); // of what was typed
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message"); // empty: pasted
    QTest::newRow("range, in") << "edtPort" << "2x5" << "25" << "255" << "";
    QTest::newRow("range, above") << "edtPort" << "300" << "30" << "300"
                                  << "В поле \"Порт\" допускается целое число от 1 до 255";
    QTest::newRow("range, letters") << "edtPort" << "" << "" << "1a" << "В поле \"Порт\" допускается целое число от 1 до 255";
    QTest::newRow("hex, bytes") << "edtBytes" << "0g A" << "0 A" << "0A FF" << "";
    QTest::newRow("hex, not a digit") << "edtBytes" << "" << "" << "0G"
                                      << "В поле \"Байты\" допускаются только шестнадцатеричные цифры и пробелы";
    QTest::newRow("hex, too long") << "edtBytes" << "" << "" << "01 02 03 04"
                                   << "В поле \"Байты\" не более 8 символов";
}

void TestPageKit::rangeAndHexRules()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    TRulesPage page;
    page.show();
    auto *edit = page.findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    edit->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(edit, QKeySequence::Paste);
    if (message.isEmpty()) {
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(edit->text(), pasted);
        return;
    }
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).text, message);
    QCOMPARE(edit->text(), kept);
}

QTEST_MAIN(TestPageKit)
#include "tst_pagekit.moc"
