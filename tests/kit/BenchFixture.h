#pragma once
// The test bench window in a throwaway settings home: each test starts on a
// fresh emulated register (its state lives in the data folder) and with the
// message boxes answered by FAnswer and collected in FMessages. A page
// fixture builds the window with only the pages it tests (every group is
// there, empty), so a case costs one page, not the whole window.

#include "driver/Driver.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "testbench/shell/Language.h"
#include "testbench/shell/MainForm.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/Page.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

class BenchFixture
{
protected:
    // For init(), under QVERIFY: false when no temporary home could be made.
    bool StartFresh()
    {
        FHome = std::make_unique<QTemporaryDir>();
        if (!FHome->isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome->filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHome->filePath(QStringLiteral("data"))));
        ForgetCachedLanguage();
        BindCatalogue();
        FMessages.clear();
        FAnswer = QMessageBox::Ok;
        SetMessageResponder([this](const TMessage &message) {
            FMessages.append(message);
            return FAnswer;
        });
        return true;
    }

    // For cleanup(); page pointers must be dropped before, the window goes here.
    void Finish()
    {
        FWindow.reset();
        FreeDriver();
        SetMessageResponder({});
        ForgetCachedLanguage();
        FHome.reset();
    }

    // The language is read at start-up, so the window must be closed first.
    static void SwitchLanguage(const QString &language)
    {
        SetLanguage(language);
        ForgetCachedLanguage();
        BindCatalogue();
    }

    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<TfmMain> FWindow;
    QList<TMessage> FMessages;
    QMessageBox::StandardButton FAnswer = QMessageBox::Ok;
};

// The window of TMainPage and the pages a test needs beside it
// (TOtherPages), shown on the page under test, FPage.
template <class TMainPage, class... TOtherPages>
class BenchPageFixture : public BenchFixture
{
protected:
    static TPageTable PagesUnderTest()
    {
        return OnlyPages(StandardPageTable(), {QLatin1String(TMainPage::staticMetaObject.className()),
                                               QLatin1String(TOtherPages::staticMetaObject.className())...});
    }

    void OpenWindow()
    {
        FWindow = std::make_unique<TfmMain>(PagesUnderTest());
        FPage = FWindow->Pages().PageByClass<TMainPage>();
        QVERIFY(FPage);
        FWindow->SetPage(FPage);
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }

    void CloseWindow()
    {
        FPage = nullptr;
        FWindow.reset();
    }

    void Finish()
    {
        FPage = nullptr;
        BenchFixture::Finish();
    }

    template <class T>
    T *Control(const char *name) const
    {
        return FPage->template findChild<T *>(QLatin1String(name));
    }
    // Another page of the window, made current.
    template <class P>
    P *Show()
    {
        P *page = FWindow->Pages().PageByClass<P>();
        FWindow->SetPage(page);
        return page;
    }
    // A control of any page; warns when it has none of that name.
    template <class W>
    static W *On(QWidget *page, const char *name)
    {
        W *w = page->findChild<W *>(QLatin1String(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    static void Press(QWidget *page, const char *name) { On<QPushButton>(page, name)->click(); }
    // Clicks the button (a stop button) as soon as a running loop enables it.
    static void PressWhenEnabled(QPushButton *button)
    {
        auto *poll = new QTimer(button);
        QObject::connect(poll, &QTimer::timeout, button, [button, poll] {
            if (button->isEnabled()) {
                button->click();
                poll->deleteLater();
            }
        });
        poll->start(0);
    }
    QPushButton *Button(const char *name) const { return Control<QPushButton>(name); }
    QLineEdit *Edit(const char *name) const { return Control<QLineEdit>(name); }
    QCheckBox *Box(const char *name) const { return Control<QCheckBox>(name); }
    QString MemoText() const { return Control<QPlainTextEdit>("Memo")->toPlainText(); }
    QString ResultPanel() const { return FWindow->findChild<QLineEdit *>(QStringLiteral("edtResult"))->text(); }
    std::shared_ptr<emu::EmulatedRegister> Register() const
    {
        return emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
    }
    emu::FiscalDrive Drive() const
    {
        return emu::FiscalDrive::load(Register()->snapshot(), QDateTime::currentDateTime());
    }

    // For a call a page runs on a worker: true once the page's buttons are
    // back and the result panel shows the call's result.
    bool WaitForCallEnd(int timeoutMs = 10000) const
    {
        return QTest::qWaitFor(
            [this] {
                const auto buttons = FPage->template findChildren<QPushButton *>();
                return !ResultPanel().isEmpty()
                       && std::all_of(buttons.begin(), buttons.end(), [](QPushButton *b) { return b->isEnabled(); });
            },
            timeoutMs);
    }

    void Click(const char *name)
    {
        QPushButton *button = Button(name);
        QVERIFY2(button, name);
        button->click();
        QVERIFY2(button->isEnabled(), name); // buttons are back after every handler
    }

    TMainPage *FPage = nullptr;
};
