/*
 * Polls the connection's emulator state file and shows the paper tape printed so far. TTapeFeed
 * holds the tape lines and fonts read from an emu::StateStore, fetching only what changed since
 * its last look. TTapeView paints a tape::Paper. TfmTape ties the two together. Poll, run on a
 * timer while the window is shown, asks the source for the file and replaces the feed when the
 * path changes. Rebuild then turns the kept lines, narrowed by station and document count, into
 * paper. Saving runs on its own thread, one save at a time. Clearing empties the tape in the store
 * itself.
 */
#include "testbench/tape/TapeWindow.h"

#include "common/FileDialog.h"
#include "common/MessageBox.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

using emu::model::Station;

// Milliseconds between looks at the state file while the window is visible.
constexpr int PollMs = 300;

QString StationCaption(Station station)
{
    switch (station) {
    case Station::Journal: return KassioTest::tr("Контрольная лента");
    case Station::Slip: return KassioTest::tr("Подкладной документ");
    case Station::SlipCheck: return KassioTest::tr("Слип-чек");
    // Receipt leaves the switch to share the fallback caption below.
    case Station::Receipt: break;
    }
    return KassioTest::tr("Чековая лента");
}

} // namespace

TTapeFeed::TTapeFeed(QString stateFile) : FStateFile(std::move(stateFile)) {}

bool TTapeFeed::Open()
{
    // The register makes its file on its first command; until then there is
    // nothing to read, and this window must not be the one to make it.
    if (!QFileInfo::exists(FStateFile))
        return false;
    FStore = std::make_unique<emu::StateStore>(FStateFile);
    if (!FStore->isOpen()) {
        FError = FStore->lastError();
        FStore.reset();
        return false;
    }
    FError.clear();
    return true;
}

bool TTapeFeed::Update()
{
    // A store opened by this call is read in full, even when the store reports no change.
    const bool opened = !FStore;
    if (!FStore && !Open())
        return false;
    // Nothing committed by anyone since the last look: nothing to read.
    if (!FStore->changedElsewhere() && !opened)
        return false;
    if (!FStore->beginRead()) {
        FError = FStore->lastError();
        return false;
    }
    bool changed = false;
    bool reread = opened;
    const auto first = FStore->tape(0, 1);
    if (first.empty()) {
        changed = !FLines.empty();
        FLines.clear();
    } else if (FLines.empty() || first.front().id > FLines.back().id) {
        // Cleared and printed again, or more printed than the tape keeps.
        FLines = FStore->tape();
        changed = reread = true;
    } else {
        // Kept lines older than the store's oldest are dropped. Kept 5 to 9 with the store
        // starting at 7 drops 5 and 6. The lines past the last kept id are then appended.
        const auto kept = std::find_if(FLines.begin(), FLines.end(),
                                       [&](const emu::TapeLine &l) { return l.id >= first.front().id; });
        changed = kept != FLines.begin();
        FLines.erase(FLines.begin(), kept);
        auto newer = FStore->tape(FLines.empty() ? 0 : FLines.back().id);
        changed = changed || !newer.empty();
        std::move(newer.begin(), newer.end(), std::back_inserter(FLines));
    }
    // This ends the read begun by beginRead.
    FStore->commit();
    // Fonts are read again only after a full reread, or when none are held yet.
    if (reread || FFonts.empty())
        FFonts = tape::fontsOf(*FStore);
    return changed;
}

bool TTapeFeed::Clear(QString &error)
{
    // No state file means no tape, so there is nothing to clear and no error.
    if (!FStore && !Open())
        return true;
    if (!FStore->begin() || !FStore->clearTape() || !FStore->commit()) {
        error = FStore->lastError();
        FStore->rollback();
        return false;
    }
    // Kept lines are dropped only after the store has committed the clear.
    FLines.clear();
    return true;
}

TTapeView::TTapeView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TapeView"));
    // Qt skips clearing the background, so painting relies on the paper filling the rectangle it
    // is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTapeView::SetPaper(tape::Paper paper)
{
    FPaper = std::move(paper);
    // The view takes the paper's full size; the scroll area does the scrolling.
    resize(FPaper.size());
    update();
}

void TTapeView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    FPaper.paint(painter, event->rect());
}

TfmTape::TfmTape(std::unique_ptr<TTapeSource> source, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , FSource(std::move(source))
{
    setObjectName(QStringLiteral("fmTape"));
    setWindowTitle(KassioTest::tr("Лента"));
    resize(720, 640);

    cbStation = new QComboBox(this);
    cbStation->setObjectName(QStringLiteral("cbStation"));
    cbStation->addItem(KassioTest::tr("Все станции"));
    for (Station s : {Station::Receipt, Station::Journal, Station::Slip, Station::SlipCheck})
        cbStation->addItem(StationCaption(s), static_cast<int>(s));
    seDocuments = new QSpinBox(this);
    seDocuments->setObjectName(QStringLiteral("seDocuments"));
    seDocuments->setRange(0, 100000);
    seDocuments->setSpecialValueText(KassioTest::tr("все"));
    chbFollow = new QCheckBox(KassioTest::tr("Следить за печатью"), this);
    chbFollow->setObjectName(QStringLiteral("chbFollow"));
    chbFollow->setChecked(true);
    btnSavePng = new QPushButton(KassioTest::tr("Сохранить PNG..."), this);
    btnSavePng->setObjectName(QStringLiteral("btnSavePng"));
    btnSavePdf = new QPushButton(KassioTest::tr("Сохранить PDF..."), this);
    btnSavePdf->setObjectName(QStringLiteral("btnSavePdf"));
    btnClear = new QPushButton(KassioTest::tr("Очистить"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    lblState = new QLabel(this);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setWordWrap(true);
    lblState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A busy bar while a save runs.
    pbSaving = new QProgressBar(this);
    pbSaving->setObjectName(QStringLiteral("pbSaving"));
    // A range of 0 to 0 makes the bar an endless busy indicator.
    pbSaving->setRange(0, 0);
    pbSaving->setMaximumWidth(120);
    pbSaving->hide();

    // No parent here; setWidget hands the view to the scroll area.
    FView = new TTapeView;
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("sbTape"));
    FScroll->setWidget(FView);
    FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(KassioTest::tr("Станция:"), this));
    tools->addWidget(cbStation);
    tools->addWidget(new QLabel(KassioTest::tr("Документов:"), this));
    tools->addWidget(seDocuments);
    tools->addWidget(chbFollow);
    tools->addStretch(1);
    tools->addWidget(pbSaving);
    tools->addWidget(btnSavePng);
    tools->addWidget(btnSavePdf);
    tools->addWidget(btnClear);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(lblState);
    layout->addWidget(FScroll, 1);

    connect(cbStation, &QComboBox::currentIndexChanged, this, [this] { Guarded(this, [this] { Rebuild(); }); });
    connect(seDocuments, &QSpinBox::valueChanged, this, [this] { Guarded(this, [this] { Rebuild(); }); });
    connect(btnSavePng, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Save(false); }); });
    connect(btnSavePdf, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Save(true); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ClearTape(); }); });
    // New output pulls the view along while it shows the tape's end, also
    // when the window first lays the tape out: it opens at the newest line.
    // Whoever scrolled back to read stays where they are.
    QScrollBar *scroll = FScroll->verticalScrollBar();
    // The view jumps to the new maximum only if it was at the end before the tape grew.
    connect(scroll, &QScrollBar::rangeChanged, this, [this, scroll](int, int maximum) {
        if (FAtEnd && chbFollow->isChecked())
            scroll->setValue(maximum);
    });
    connect(scroll, &QScrollBar::valueChanged, this, [this, scroll](int value) { FAtEnd = value >= scroll->maximum(); });
    connect(chbFollow, &QCheckBox::toggled, this, [this, scroll](bool follow) {
        if (follow)
            scroll->setValue(scroll->maximum());
    });
    connect(&FTimer, &QTimer::timeout, this, [this] { Guarded(this, [this] { Poll(); }); });
    // The first look happens before the window is shown, so its state and tape are filled at once.
    Poll();
}

TfmTape::~TfmTape()
{
    // A save still writing finishes its file first.
    if (FSaver)
        FSaver->wait();
}

void TfmTape::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Guarded(this, [this] { Poll(); });
    // The timer runs only while the window is shown; hideEvent stops it.
    FTimer.start(PollMs);
}

void TfmTape::hideEvent(QHideEvent *event)
{
    FTimer.stop();
    QWidget::hideEvent(event);
}

void TfmTape::Poll()
{
    const QString file = FSource->StateFile();
    bool changed = false;
    if (file.isEmpty()) {
        // A changed path gets a fresh feed, which reads everything on its first Update. An empty
        // path drops the feed.
        changed = FFeed != nullptr;
        FFeed.reset();
    } else if (!FFeed || FFeed->StateFile() != file) {
        FFeed = std::make_unique<TTapeFeed>(file);
        changed = true;
    }
    if (FFeed)
        changed = FFeed->Update() || changed;
    if (changed)
        Rebuild();

    UpdateButtons();
    if (!FFeed)
        lblState->setText(KassioTest::tr("Ленту показать нельзя: подключение ведёт не к эмулятору ККТ. Ленту видно у "
                                         "встроенного эмулятора и у kassio-emulator на этом компьютере с тем же файлом "
                                         "состояния."));
    else if (!FFeed->Error().isEmpty())
        lblState->setText(KassioTest::tr("Файл состояния %1 не открывается: %2").arg(file, FFeed->Error()));
    else
        lblState->setText(KassioTest::tr("Файл состояния: %1; записей на ленте: %2").arg(file).arg(FFeed->Lines().size()));
}

void TfmTape::UpdateButtons()
{
    // Without a feed there is no tape to filter or clear.
    for (QWidget *w : std::initializer_list<QWidget *>{btnClear, cbStation, seDocuments})
        w->setEnabled(FFeed != nullptr);
    // One save at a time.
    for (QWidget *w : std::initializer_list<QWidget *>{btnSavePng, btnSavePdf})
        w->setEnabled(FFeed != nullptr && !FSaver);
}

tape::Options TfmTape::PaperOptions() const
{
    tape::Options options;
    if (FFeed)
        options.fonts = FFeed->Fonts();
    // The "all stations" item carries no data, so no station is set.
    if (const QVariant station = cbStation->currentData(); station.isValid())
        options.station = static_cast<Station>(station.toInt());
    options.caption = StationCaption;
    return options;
}

void TfmTape::Rebuild()
{
    FShown = FFeed ? tape::lastDocuments(FFeed->Lines(), seDocuments->value()) : std::vector<emu::TapeLine>{};
    FView->SetPaper(tape::Paper(FShown, PaperOptions()));
}

void TfmTape::Save(bool pdf)
{
    TFileDialogRequest request;
    request.save = true;
    request.caption = KassioTest::tr("Сохранить ленту");
    request.fileName = pdf ? QStringLiteral("tape.pdf") : QStringLiteral("tape.png");
    request.filter = pdf ? KassioTest::tr("Документ PDF (*.pdf)") : KassioTest::tr("Рисунок PNG (*.png)");
    request.defaultSuffix = pdf ? QStringLiteral("pdf") : QStringLiteral("png");
    // A PNG too long for one image is refused before the file dialog opens.
    if (!pdf && !tape::fitsOneImage(FView->Paper())) {
        ShowMessage(this, TMessageKind::Warning, windowTitle(),
                    KassioTest::tr("Лента слишком длинная для одного рисунка: выберите меньше документов или "
                                   "сохраните её в PDF."));
        return;
    }
    const QString fileName = ChooseFile(this, request);
    if (fileName.isEmpty())
        return;
    // The paper as shown now, drawn and written on the saver's thread.
    auto result = std::make_shared<std::pair<bool, QString>>();
    // The init-capture gives the thread its own Paper, so later rebuilds do not change what gets
    // written.
    FSaver.reset(QThread::create([paper = FView->Paper(), fileName, result] {
        result->first = tape::writePaper(paper, fileName, &result->second);
    }));
    // finished is emitted on the saver's thread. With the window as context, the handler runs
    // queued on the window's thread.
    connect(FSaver.get(), &QThread::finished, this,
            [this, result] { Guarded(this, [&] { SaveEnded(result->first, result->second); }); });
    pbSaving->show();
    UpdateButtons();
    FSaver->start();
}

void TfmTape::SaveEnded(bool saved, const QString &error)
{
    // finished comes just before the thread really ends, so waiting first keeps the thread object
    // from being deleted while it still runs.
    FSaver->wait();
    FSaver.reset();
    pbSaving->hide();
    UpdateButtons();
    if (!saved)
        ShowMessage(this, TMessageKind::Critical, windowTitle(), KassioTest::tr("Не удалось сохранить ленту: %1").arg(error));
}

void TfmTape::ClearTape()
{
    if (!FFeed)
        return;
    if (ShowMessage(this, TMessageKind::Question, windowTitle(),
                    KassioTest::tr("Очистить ленту ККТ? Все её записи будут удалены."),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QString error;
    if (!FFeed->Clear(error))
        ShowMessage(this, TMessageKind::Critical, windowTitle(), KassioTest::tr("Не удалось очистить ленту: %1").arg(error));
    // The view empties at once. Poll then shows whatever the store holds, also after a failed
    // clear.
    Rebuild();
    Poll();
}

void ShowTapeWindow(QWidget *mainWindow)
{
    // One tape window per main window: it is found among the direct children by object name, and
    // made on first use. Later calls bring it to the front.
    auto *window = mainWindow->findChild<TfmTape *>(QStringLiteral("fmTape"), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new TfmTape(std::make_unique<TDriverTapeSource>(), mainWindow);
    window->show();
    window->raise();
    window->activateWindow();
}
