#include "testbench/pages/graphics/PrintImage.h"

#include "driver/Driver.h"
#include "testbench/pages/graphics/PrintImageCommon.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <vector>

KASSIO_PAGE_FACTORY(TfmPrintImage)

namespace {

// Bytes of each load command taken by its own fields.
constexpr int BlockCommandFields = 10;
constexpr int Buffer512CommandFields = 12;
// "Загрузка изображения" loads at most this many rows.
constexpr int LineLoadRows = 200;

int Bytes(int dots) { return (dots + 7) / 8; }

[[noreturn]] void NoRoomForALine(int maxCmdLength)
{
    throw EKassioError(
        KassioTest::tr("Максимальная длина команды (%1 байт) меньше одной строки графики: загрузка невозможна")
            .arg(maxCmdLength));
}

} // namespace

TfmPrintImage::TfmPrintImage(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Изображение"));
    TPageForm form(this);

    // Three columns, so every button shows at the window's design size:
    // the picture, the buttons that load and print it, the print settings.
    form.Group(KassioTest::tr("Изображение"));
    form.RowButton("btnOpenPicture", KassioTest::tr("Открыть файл")).Call([this] { OpenPicture(); });
    form.Note(KassioTest::tr("Размер изображения:"));
    lblImageSize = new QLabel(form.Parent());
    lblImageSize->setObjectName(QStringLiteral("lblImageSize"));
    form.Add(lblImageSize);
    pnlImage = new QLabel(form.Parent());
    pnlImage->setObjectName(QStringLiteral("pnlImage"));
    pnlImage->setFixedSize(140, 70);
    pnlImage->setFrameShape(QFrame::StyledPanel);
    pnlImage->setAlignment(Qt::AlignCenter);
    form.Add(pnlImage);
    form.Note(KassioTest::tr("Графический буфер:"));
    cbGraphBufferType = new QComboBox(form.Parent());
    cbGraphBufferType->setObjectName(QStringLiteral("cbGraphBufferType"));
    cbGraphBufferType->addItems({KassioTest::tr("Буфер расшир. графики"), KassioTest::tr("Буфер графики 512")});
    cbGraphBufferType->setToolTip(QStringLiteral("GraphBufferType"));
    form.Add(cbGraphBufferType);
    ProgressBar = new QProgressBar(form.Parent());
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    form.Add(ProgressBar);

    form.Buttons();
    form.Button("btnLoadImage", KassioTest::tr("Загрузка изображения"), QStringLiteral("LoadLineData"))
        .Call([this] { LoadByLines(); });
    form.Button("btnLoadImageEx", KassioTest::tr("Расширенная загрузка"), QStringLiteral("LoadLineDataEx"))
        .Call([this] { LoadExtended(); });
    form.Button("btnWideLoadLineData", KassioTest::tr("Загрузка одной командой"), QStringLiteral("WideLoadLineData"))
        .Call([this] { LoadOneCommand(); });
    form.Button("btnLoadGraphics512", KassioTest::tr("Загрузка графики 512"), QStringLiteral("LoadGraphics512"))
        .Call([this] { LoadGraphics512(); });
    FStop = std::make_unique<TStopFlag>(this, form.Button("btnStop", KassioTest::tr("Прервать")));
    form.Button("btnMonochrome1", KassioTest::tr("Монохромизировать1")).Click([this] { Monochrome1(); });
    form.Button("btnMonochrome2", KassioTest::tr("Монохромизировать2")).Click([this] { Monochrome2(); });
    form.Button("btnDraw", KassioTest::tr("Печать изображения"), QStringLiteral("Draw"))
        .Call([this] { DrawLines(seFirstLineNumber, seLastLineNumber); });
    form.Button("btnDrawEx", KassioTest::tr("Расширенная печать"), QStringLiteral("DrawEx"))
        .Call([this] { DrawLinesEx(*FBoxes, seFirstLineNumber, seLastLineNumber); });
    form.Button("btnPrintScale", KassioTest::tr("Печать с масштабир."), QStringLiteral("DrawScale"))
        .Call([this] { DrawScaled(&TKassio::DrawScale); });
    form.Button("btnPrintGraphics512", KassioTest::tr("Печать графики 512"), QStringLiteral("PrintGraphics512"))
        .Call([this] { DrawScaled(&TKassio::PrintGraphics512); });

    form.Group(KassioTest::tr("Печать"));
    seFirstLineNumber = form.Spin("seFirstLineNumber", KassioTest::tr("№ первой строки:"), 0, 65535, 1);
    seFirstLineNumber->setToolTip(QStringLiteral("FirstLineNumber"));
    seLastLineNumber = form.Spin("seLastLineNumber", KassioTest::tr("№ посл. строки:"), 0, 65535, 200);
    seLastLineNumber->setToolTip(QStringLiteral("LastLineNumber"));
    edtVertScale = form.Spin("edtVertScale", KassioTest::tr("Коэф. верт. масшт.:"), 1, 255, 1);
    edtVertScale->setToolTip(QStringLiteral("VertScale"));
    edtHorizScale = form.Spin("edtHorizScale", KassioTest::tr("Коэф. гориз. масшт.:"), 1, 255, 1);
    edtHorizScale->setToolTip(QStringLiteral("HorizScale"));
    FBoxes = std::make_unique<TPrintBoxes>(TPrintBoxes::Add(form));
}

TfmPrintImage::~TfmPrintImage() = default;

void TfmPrintImage::SetPicture(QImage picture)
{
    FPicture = std::move(picture);
    ShowPicture(pnlImage, FPicture);
}

void TfmPrintImage::OpenPicture()
{
    const QString fileName = ChoosePicture(this);
    if (fileName.isEmpty())
        return;
    SetPicture(ReadPicture(fileName));
    lblImageSize->setText(QStringLiteral("%1x%2").arg(FPicture.width()).arg(FPicture.height()));
    // The register's first graphics line, when it tells it.
    TDriver *d = Driver();
    d->ModelParamNumber = 27;
    if (d->ReadModelParamValue() == 0) {
        const int first = d->ModelParamValue.toInt();
        seFirstLineNumber->setValue(first);
        seLastLineNumber->setValue(FPicture.height() + first - 1);
    }
}

// Brightness R² + G² + B² against the mean of the whole picture: darker than
// the mean is black. The sum needs 64 bits: 195 075 a pixel passes 32 bits
// at about 11 000 pixels.
void TfmPrintImage::Monochrome1()
{
    if (FPicture.isNull())
        return;
    QImage image = FPicture.convertToFormat(QImage::Format_RGB32);
    const auto brightness = [](QRgb p) {
        return qint64(qRed(p)) * qRed(p) + qint64(qGreen(p)) * qGreen(p) + qint64(qBlue(p)) * qBlue(p);
    };
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += brightness(image.pixel(x, y));
    const double mean = double(sum) / (double(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, mean > double(brightness(image.pixel(x, y))) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    SetPicture(image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
}

// Brightness R + G + B against the eight neighbours: a pixel darker than
// their average is black. The border's last column and row go white; its
// first column and row keep their colours until the switch to one bit.
void TfmPrintImage::Monochrome2()
{
    if (FPicture.isNull())
        return;
    QImage image = FPicture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const auto brightness = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) + qGreen(p) + qBlue(p);
    };
    std::vector<char> black(std::size_t(w) * std::size_t(h), 0);
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x) {
            int around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        around += brightness(x + dx, y + dy);
            black[std::size_t(y) * w + x] = 8 * brightness(x, y) < around;
        }
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x)
            image.setPixel(x, y, black[std::size_t(y) * w + x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    for (int y = 0; y < h; ++y)
        image.setPixel(w - 1, y, qRgb(255, 255, 255));
    for (int x = 0; x < w; ++x)
        image.setPixel(x, h - 1, qRgb(255, 255, 255));
    SetPicture(image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
}

int TfmPrintImage::BufferLineBytes() const
{
    return cbGraphBufferType->currentIndex() == 1 ? kassio::Graphics512LineBytes : kassio::GraphicsLineBytes;
}

QByteArray TfmPrintImage::Line(int y, bool trimmed) const
{
    const int full = BufferLineBytes();
    const int bytes = trimmed ? qMin(Bytes(FPicture.width()), full) : full;
    return kassio::packRow(FPicture, y, bytes, 0, kassio::isPureBlack);
}

QByteArray TfmPrintImage::Lines(int from, int count) const
{
    QByteArray out;
    for (int y = from; y < from + count; ++y)
        out += kassio::packRow(FPicture, y, kassio::GraphicsLineBytes, 0, kassio::isPureBlack);
    return out;
}

void TfmPrintImage::Progress(int done)
{
    ProgressBar->setValue(done);
}

void TfmPrintImage::RunLoad(int total, const std::function<bool()> &step)
{
    ProgressBar->setRange(0, qMax(1, total));
    ProgressBar->setValue(0);
    ProgressBar->show();
    // The bar goes however the load ends (No, "Прервать", an error), unless
    // the page went while the load gave the queue its turns.
    struct HideBar {
        QPointer<QProgressBar> bar;
        ~HideBar()
        {
            if (bar)
                bar->hide();
        }
    } hide{ProgressBar};
    FStop->Run([&] {
        // A turn first, so the bar is drawn before a long single command.
        if (!FStop->Turn() || FStop->Stopped())
            return;
        while (step())
            if (!FStop->Turn() || FStop->Stopped())
                return;
    });
}

// One line a command, rows 0..199 at lines 1..200, each line the full width
// of the selected buffer. LoadLineData fills the extended buffer's 40-byte
// lines only, so the 512 buffer's 64-byte lines go by LoadGraphics512, one
// line a command. Yes after a failure sends the same line again.
void TfmPrintImage::LoadByLines()
{
    if (FPicture.isNull())
        return;
    const int rows = qMin(FPicture.height(), LineLoadRows);
    const bool buffer512 = cbGraphBufferType->currentIndex() == 1;
    int row = 0;
    RunLoad(rows, [&] {
        TDriver *d = Driver();
        const QByteArray line = Line(row, false);
        d->SetLineData(line);
        int result = 0;
        if (buffer512) {
            d->FirstLineNumber = row + 1;
            d->LineNumber = 1;
            d->LineLength = static_cast<int>(line.size());
            d->GraphBufferType = 1;
            result = d->LoadGraphics512();
        } else {
            d->LineNumber = row + 1;
            result = d->LoadLineData();
        }
        if (result != 0 && !AskToContinue(this))
            return false;
        if (d->ResultCode == 0)
            Progress(++row);
        return row < rows;
    });
}

void TfmPrintImage::LoadExtended()
{
    if (FPicture.isNull())
        return;
    if (Driver()->CapLoadBlockGraphics())
        return LoadBlocks();
    // One 40-byte line a command from the first line spin on.
    const int rows = FPicture.height();
    const int first = seFirstLineNumber->value();
    int row = 0;
    RunLoad(rows, [&] {
        TDriver *d = Driver();
        d->LineNumber = first + row;
        d->SetLineData(Lines(row, 1));
        if (d->LoadLineDataEx() != 0 && !AskToContinue(this))
            return false;
        if (d->ResultCode == 0)
            Progress(++row);
        return row < rows;
    });
}

// As many 40-byte lines a command as the register's command length holds,
// from the register's first graphics line. Yes after a failure goes on with
// the next block.
void TfmPrintImage::LoadBlocks()
{
    TDriver *driver = Driver();
    const int maxCmdLength = driver->MaxCmdLength();
    const int perCommand = kassio::linesPerCommand(maxCmdLength, BlockCommandFields, kassio::GraphicsLineBytes);
    if (perCommand == 0)
        NoRoomForALine(maxCmdLength);
    const int first = driver->FirstDrawLine();
    const int rows = FPicture.height();
    int row = 0;
    RunLoad(rows, [&] {
        TDriver *d = Driver();
        const int count = qMin(perCommand, rows - row);
        d->LineNumber = first + row;
        d->SetLineData(Lines(row, count));
        const bool failed = d->LoadLineDataEx() != 0;
        if (failed && !AskToContinue(this))
            return false;
        row += count;
        Progress(row);
        return row < rows;
    });
}

// Every row's 40-byte line in one command. Yes after a failure sends it again.
void TfmPrintImage::LoadOneCommand()
{
    if (FPicture.isNull())
        return;
    const int rows = FPicture.height();
    RunLoad(rows, [&] {
        TDriver *d = Driver();
        d->LineNumber = seFirstLineNumber->value();
        d->SetLineData(Lines(0, rows));
        if (d->WideLoadLineData() != 0)
            return AskToContinue(this);
        Progress(rows);
        return false;
    });
}

// Blocks of trimmed lines (the picture's width, at most the buffer's line)
// into the buffer the list names, as many rows a command as the command
// length holds. Yes after a failure sends the same block again.
void TfmPrintImage::LoadGraphics512()
{
    if (FPicture.isNull())
        return;
    const int length = Line(0, true).size();
    const int maxCmdLength = Driver()->MaxCmdLength();
    const int perCommand = kassio::linesPerCommand(maxCmdLength, Buffer512CommandFields, length);
    if (perCommand == 0)
        NoRoomForALine(maxCmdLength);
    const int rows = FPicture.height();
    const int first = seFirstLineNumber->value();
    int k = 1; // 1-based picture row
    RunLoad(rows, [&] {
        const int last = qMin(k + perCommand - 1, rows);
        if (last < k)
            return false;
        QByteArray data;
        for (int y = k - 1; y < last; ++y)
            data += Line(y, true);
        TDriver *d = Driver();
        d->FirstLineNumber = k + first - 1;
        d->LineLength = length;
        d->SetLineData(data);
        d->LineNumber = last - k + 1;
        d->GraphBufferType = cbGraphBufferType->currentIndex();
        if (d->LoadGraphics512() != 0)
            return AskToContinue(this);
        k = last + 1;
        Progress(last);
        return last < rows;
    });
}

void TfmPrintImage::DrawScaled(int (TKassio::*method)())
{
    FBoxes->Send();
    TDriver *d = Driver();
    d->FirstLineNumber = seFirstLineNumber->value();
    d->LastLineNumber = seLastLineNumber->value();
    d->VertScale = edtVertScale->value();
    d->HorizScale = edtHorizScale->value();
    Check((d->*method)());
}
