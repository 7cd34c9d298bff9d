#pragma once
// The "Лента" window: the connected register's paper tape as paper, live.
// It looks at the register's state file a few times a second (one cheap
// question to the file unless something changed), follows new output,
// scrolls back through the bounded history, saves what it shows as PNG or
// PDF and clears the register's tape.

#include "emulator/StateStore.h"
#include "tape/TapeRenderer.h"
#include "testbench/tape/TapeSource.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QThread;

// The tape of one state file as the window holds it: every record the file
// keeps, read again only for what changed since the last look.
class TTapeFeed
{
public:
    explicit TTapeFeed(QString stateFile);

    QString StateFile() const { return FStateFile; }
    // Reads what changed; true when the records did. A file not made yet
    // holds an empty tape until the register makes it.
    bool Update();
    const std::vector<emu::TapeLine> &Lines() const { return FLines; }
    const std::vector<emu::FontDef> &Fonts() const { return FFonts; }
    // Clears the register's tape; false with the reason in error.
    bool Clear(QString &error);
    QString Error() const { return FError; }

private:
    bool Open();

    QString FStateFile;
    std::unique_ptr<emu::StateStore> FStore;
    std::vector<emu::TapeLine> FLines;
    std::vector<emu::FontDef> FFonts;
    QString FError;
};

// The paper itself, painted only where it is seen.
class TTapeView : public QWidget
{
    Q_OBJECT
public:
    explicit TTapeView(QWidget *parent = nullptr);
    void SetPaper(tape::Paper paper);
    const tape::Paper &Paper() const { return FPaper; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    tape::Paper FPaper;
};

class TfmTape : public QWidget
{
    Q_OBJECT
public:
    explicit TfmTape(std::unique_ptr<TTapeSource> source, QWidget *parent = nullptr);
    ~TfmTape() override;

    // The one look the timer takes: the connection's state file, then what
    // changed on its tape.
    void Poll();
    // Null when the connection leads to no tape this window can show.
    const TTapeFeed *Feed() const { return FFeed.get(); }
    const tape::Paper &Paper() const { return FView->Paper(); }
    // The records shown: the station and document choice applied.
    const std::vector<emu::TapeLine> &ShownLines() const { return FShown; }
    // True while a save writes its file.
    bool Saving() const { return FSaver != nullptr; }

protected:
    // Looks at the tape only while the window is open.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Rebuild();
    void Save(bool pdf);
    void SaveEnded(bool saved, const QString &error);
    void UpdateButtons();
    void ClearTape();
    tape::Options PaperOptions() const;

    std::unique_ptr<TTapeSource> FSource;
    std::unique_ptr<TTapeFeed> FFeed;
    std::vector<emu::TapeLine> FShown;
    QTimer FTimer;
    QComboBox *cbStation = nullptr;
    QSpinBox *seDocuments = nullptr;
    QCheckBox *chbFollow = nullptr;
    QPushButton *btnSavePng = nullptr;
    QPushButton *btnSavePdf = nullptr;
    QPushButton *btnClear = nullptr;
    QLabel *lblState = nullptr;
    QProgressBar *pbSaving = nullptr;
    QScrollArea *FScroll = nullptr;
    TTapeView *FView = nullptr;
    // The view shows the tape's end and keeps to it while the print is followed.
    bool FAtEnd = true;
    // A save draws and writes on a thread of its own: a long tape takes a
    // while, and the window stays usable meanwhile.
    std::unique_ptr<QThread> FSaver;
};

// Shows the main window's tape window, making it on first use.
void ShowTapeWindow(QWidget *mainWindow);
