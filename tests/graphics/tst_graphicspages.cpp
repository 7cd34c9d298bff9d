// The pages "Изображение", "Изображение из файла" and "Линия" driven through
// their widgets against the built-in emulator: where each load path puts a
// picture in the register's graphics memory and that it prints alike, the
// question after a failed load (Yes repeats or goes on, No ends), the loads
// the page refuses, the two conversions, the driver's own LoadImage with its
// threshold, centring and progress window, and the dot lines of "Линия".
#include "BenchFixture.h"
#include "SeamAnswers.h"

#include "emulator/model/Graphics.h"
#include "emulator/model/Tape.h"
#include "testbench/pages/graphics/PrintImage.h"
#include "testbench/pages/graphics/PrintImage2.h"
#include "testbench/pages/graphics/PrintLine.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTimer>

using namespace emu;
using namespace emu::model;

namespace {

// A test picture: a frame, a diagonal and a filled block, black on white,
// so rows and dot positions all differ.
QImage Drawing(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || x == y || (x > w / 2 && y < h / 3))
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Row y as the tape keeps it: dot x in bit 7 - x % 8 of byte x / 8, black
// where 'black' says, shifted right by offset dots, cut at 'dots'.
QByteArray TapeRow(const QImage &image, int y, int dots, int offset, const std::function<bool(QRgb)> &black)
{
    QByteArray row(dots / 8, '\0');
    for (int x = 0; x < image.width(); ++x) {
        const int dot = x + offset;
        if (dot >= 0 && dot < dots && black(image.pixel(x, y)))
            row[dot / 8] = char(uchar(row[dot / 8]) | 0x80 >> (dot % 8));
    }
    return row;
}

bool Black(QRgb p) { return (p & 0xFFFFFF) == 0; }

} // namespace

class TestGraphicsPages : public QObject, BenchPageFixture<TfmPrintImage, TfmPrintImage2, TfmPrintLine>
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openShowsSizeAndLines();
    void notAPictureKeepsTheFormerOne();
    void loadPathsLandAndPrintAlike_data();
    void loadPathsLandAndPrintAlike();
    void bigPictureLoadsWithProgressAndStops_data();
    void bigPictureLoadsWithProgressAndStops();
    void refusedLineAsksAndNoEnds();
    void failedLineYesRepeatsIt();
    void failedBlockYesGoesOnWithTheNext();
    void commandTooShortIsRefused_data();
    void commandTooShortIsRefused();
    void monochrome1AgainstTheMean_data();
    void monochrome1AgainstTheMean();
    void monochrome2AgainstTheNeighbours();
    void printButtonsScaleAndStations();
    void driverLoadsTheFile_data();
    void driverLoadsTheFile();
    void driverLoadFailureStillShowsLines();
    void driverProgressWindowStops();
    void lineFromHexOnStations();
    void blackLine();

private:
    QString SavePicture(const QImage &image, const char *format = "BMP");
    // A 24-bit bitmap file whose header says 0 pixels wide, 4 high.
    QString ZeroWidthBitmap();
    // Opens the picture on "Изображение" through the open dialog.
    void Open(const QImage &image);
    GraphicsMemory Memory(GraphicsBuffer b = GraphicsBuffer::Extended) const
    {
        return GraphicsMemory::load(Register()->snapshot(), b);
    }
    void SetModelParam(int number, int value)
    {
        QVERIFY(Register()->modify([&](RegisterState &s) {
            QJsonObject o = s.section(QStringLiteral("modelParams"));
            o.insert(QString::number(number), value);
            s.setSection(QStringLiteral("modelParams"), o);
        }));
    }
    std::vector<TapeRaster> Rasters() const;

    std::unique_ptr<FileAnswers> FFiles;
    int FPictures = 0;
};

void TestGraphicsPages::init()
{
    QVERIFY(StartFresh());
    FFiles = std::make_unique<FileAnswers>();
    OpenWindow();
}

void TestGraphicsPages::cleanup()
{
    FFiles.reset();
    Finish();
}

QString TestGraphicsPages::SavePicture(const QImage &image, const char *format)
{
    const QString path = FHome->filePath(QStringLiteral("picture%1.%2").arg(++FPictures).arg(QString::fromLatin1(format).toLower()));
    if (!image.save(path, format))
        qWarning("picture not saved");
    return path;
}

QString TestGraphicsPages::ZeroWidthBitmap()
{
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(54) << quint32(0) << quint32(54);                  // file size, reserved, pixel offset
    out << quint32(40) << qint32(0) << qint32(4) << quint16(1) << quint16(24); // width 0, height 4
    out << quint32(0) << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    const QString path = FHome->filePath(QStringLiteral("zero.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size())
        qWarning("bitmap not written");
    return path;
}

void TestGraphicsPages::Open(const QImage &image)
{
    FFiles->setNextFileName(SavePicture(image));
    Press(Show<TfmPrintImage>(), "btnOpenPicture");
}

std::vector<TapeRaster> TestGraphicsPages::Rasters() const
{
    std::vector<TapeRaster> out;
    for (const TapeLine &l : Register()->tape()) {
        const TapeRecord record = toRecord(l);
        if (const auto *r = std::get_if<TapeRaster>(&record))
            out.push_back(*r);
    }
    return out;
}

void TestGraphicsPages::openShowsSizeAndLines()
{
    Open(Drawing(100, 30));
    auto *page = Show<TfmPrintImage>();
    QCOMPARE(On<QLabel>(page, "lblImageSize")->text(), QStringLiteral("100x30"));
    QCOMPARE(On<QSpinBox>(page, "seFirstLineNumber")->value(), 1);
    QCOMPARE(On<QSpinBox>(page, "seLastLineNumber")->value(), 30);
    QCOMPARE(FFiles->requests().size(), 1);
    QCOMPARE(FFiles->requests()[0].filter, QStringLiteral("Bitmaps (*.bmp)"));
    QCOMPARE(FFiles->requests()[0].folder, QCoreApplication::applicationDirPath());
    QVERIFY(!On<QLabel>(page, "pnlImage")->pixmap().isNull());
    QVERIFY(FMessages.isEmpty());
}

void TestGraphicsPages::notAPictureKeepsTheFormerOne()
{
    Open(Drawing(100, 30));
    const QString junk = FHome->filePath(QStringLiteral("junk.bmp"));
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    FFiles->setNextFileName(junk);
    auto *page = Show<TfmPrintImage>();
    Press(page, "btnOpenPicture");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages[0].text.contains(junk), qPrintable(FMessages[0].text));
    QCOMPARE(page->Picture().size(), QSize(100, 30));
    QCOMPARE(On<QLabel>(page, "lblImageSize")->text(), QStringLiteral("100x30"));
}

void TestGraphicsPages::loadPathsLandAndPrintAlike_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("buffer");
    QTest::addColumn<int>("firstSpin"); // seFirstLineNumber before the load
    QTest::addColumn<int>("landsAt");
    // "Загрузка изображения" numbers its lines from 1 whatever the spin says.
    QTest::newRow("line by line") << 0 << "btnLoadImage" << 0 << 40 << 1;
    // The 512 buffer's 64-byte lines, one a command.
    QTest::newRow("line by line, 512 buffer") << 0 << "btnLoadImage" << 1 << 40 << 1;
    // Blocks start at the register's first graphics line (parameter 27).
    QTest::newRow("blocks") << 0 << "btnLoadImageEx" << 0 << 40 << 1;
    // A register without block loading: one line a command from the spin.
    QTest::newRow("extended, line by line") << 110 << "btnLoadImageEx" << 0 << 40 << 40;
    QTest::newRow("one command") << 0 << "btnWideLoadLineData" << 0 << 40 << 40;
    QTest::newRow("512 path, extended buffer") << 0 << "btnLoadGraphics512" << 0 << 40 << 40;
    QTest::newRow("512 path, 512 buffer") << 0 << "btnLoadGraphics512" << 1 << 40 << 40;
    QTest::newRow("512 path, FM model") << 110 << "btnLoadGraphics512" << 0 << 7 << 7;
}

void TestGraphicsPages::loadPathsLandAndPrintAlike()
{
    QFETCH(int, model);
    QFETCH(QString, button);
    QFETCH(int, buffer);
    QFETCH(int, firstSpin);
    QFETCH(int, landsAt);
    if (model)
        QVERIFY(Register()->factoryReset(model));
    // 100 dots wide: 13 bytes carry the picture, the rest of a line is white.
    const QImage picture = Drawing(100, 30);
    Open(picture);
    auto *page = Show<TfmPrintImage>();
    On<QComboBox>(page, "cbGraphBufferType")->setCurrentIndex(buffer);
    On<QSpinBox>(page, "seFirstLineNumber")->setValue(firstSpin);
    Press(page, button.toLatin1().constData());
    QVERIFY2(FMessages.isEmpty(), FMessages.isEmpty() ? "" : qPrintable(FMessages[0].text));
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(0)")), qPrintable(ResultPanel()));

    const auto b = buffer == 1 ? GraphicsBuffer::Dots512 : GraphicsBuffer::Extended;
    const GraphicsMemory memory = Memory(b);
    QCOMPARE(memory.line(landsAt - 1), QByteArray(lineBytes(b), '\0'));
    QCOMPARE(memory.line(landsAt + 30), QByteArray(lineBytes(b), '\0'));
    for (int y = 0; y < 30; ++y)
        QCOMPARE(memory.line(landsAt + y).mid(13), QByteArray(lineBytes(b) - 13, '\0'));

    // Printed from where it landed, it is the picture dot for dot.
    On<QSpinBox>(page, "seFirstLineNumber")->setValue(landsAt);
    On<QSpinBox>(page, "seLastLineNumber")->setValue(landsAt + 29);
    Press(page, buffer == 1 ? "btnPrintGraphics512" : "btnDraw");
    // Draw prints on the receipt; PrintGraphics512 on the three stations checked.
    const auto rasters = Rasters();
    QCOMPARE(rasters.size(), buffer == 1 ? 3u : 1u);
    const int dots = buffer == 1 ? 512 : 320;
    for (const TapeRaster &r : rasters) {
        QCOMPARE(r.width, dots);
        QCOMPARE(r.lines.size(), 30u);
        for (int y = 0; y < 30; ++y)
            QCOMPARE(r.lines[std::size_t(y)], TapeRow(picture, y, dots, 0, Black));
    }
}

void TestGraphicsPages::bigPictureLoadsWithProgressAndStops_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("button");
    QTest::newRow("line by line") << 0 << "btnLoadImage";
    QTest::newRow("blocks") << 0 << "btnLoadImageEx";
    QTest::newRow("extended, line by line (FM model)") << 110 << "btnLoadImageEx";
    QTest::newRow("one command") << 0 << "btnWideLoadLineData";
    QTest::newRow("512 path") << 0 << "btnLoadGraphics512";
}

void TestGraphicsPages::bigPictureLoadsWithProgressAndStops()
{
    QFETCH(int, model);
    QFETCH(QString, button);
    if (model)
        QVERIFY(Register()->factoryReset(model));
    const int firstLine = 1;
    // 500 wide: cut at 320 dots in the extended buffer.
    const QImage picture = Drawing(500, 300);
    Open(picture);
    auto *page = Show<TfmPrintImage>();
    auto *bar = On<QProgressBar>(page, "ProgressBar");
    // The bar shows while the load runs.
    bool barSeen = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] { barSeen = barSeen || bar->isVisible(); });
    watch.start(0);
    Press(page, button.toLatin1().constData());
    watch.stop();
    QVERIFY(barSeen);
    QVERIFY(!bar->isVisible());
    const int rows = button == u"btnLoadImage" ? 200 : 300; // "Загрузка изображения" stops at 200
    QCOMPARE(bar->maximum(), rows);
    const GraphicsMemory full = Memory();
    for (int y : {0, 150, rows - 1})
        QCOMPARE(rasterLine(full.line(firstLine + y), 320), TapeRow(picture, y, 320, 0, Black));
    QCOMPARE(full.line(firstLine + rows), QByteArray(40, '\0'));

    // "Прервать" ends the load after the step it was pressed in (one
    // command is a single step: nothing to stop).
    if (button == u"btnWideLoadLineData")
        return;
    QVERIFY(Register()->factoryReset(0));
    PressWhenEnabled(On<QPushButton>(page, "btnStop"));
    Press(page, button.toLatin1().constData());
    QVERIFY(!bar->isVisible());
    QVERIFY(bar->value() < rows);
    QCOMPARE(Memory().line(firstLine + rows - 1), QByteArray(40, '\0'));
    QVERIFY(On<QPushButton>(page, button.toLatin1().constData())->isEnabled());
}

void TestGraphicsPages::refusedLineAsksAndNoEnds()
{
    Open(Drawing(100, 30));
    auto *page = Show<TfmPrintImage>();
    On<QComboBox>(page, "cbGraphBufferType")->setCurrentIndex(1);
    QVERIFY(Register()->injectFault(QStringLiteral("LoadGraphics512"), 126, 3));
    FAnswer = QMessageBox::No;
    Press(page, "btnLoadImage");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].kind, TMessageKind::Question);
    QCOMPARE(FMessages[0].title, ApplicationTitle());
    QCOMPARE(FMessages[0].text, QStringLiteral("Error 126: Неверное значение в поле длины\n\rContinue?"));
    QCOMPARE(FMessages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(Memory(GraphicsBuffer::Dots512).line(1), QByteArray(64, '\0'));

    // Yes sends the same line again (refused again), then No ends the load.
    MessageAnswers answers;
    answers.setNextAnswer(QMessageBox::Yes);
    answers.setDefaultAnswer(QMessageBox::No);
    Press(page, "btnLoadImage");
    QCOMPARE(answers.texts(), QStringList(2, FMessages[0].text));
    QCOMPARE(Memory(GraphicsBuffer::Dots512).line(1), QByteArray(64, '\0'));
    QCOMPARE(Memory(GraphicsBuffer::Dots512).line(2), QByteArray(64, '\0'));
}

void TestGraphicsPages::failedLineYesRepeatsIt()
{
    const QImage picture = Drawing(100, 30);
    Open(picture);
    QVERIFY(Register()->injectFault(QStringLiteral("LoadLineData"), 0x50, 1));
    FAnswer = QMessageBox::Yes;
    Press(Show<TfmPrintImage>(), "btnLoadImage");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages[0].text.startsWith(QStringLiteral("Error 80: ")));
    // The refused first line went again: every line is there.
    for (int y = 0; y < 30; ++y)
        QCOMPARE(rasterLine(Memory().line(1 + y), 320), TapeRow(picture, y, 320, 0, Black));
}

void TestGraphicsPages::failedBlockYesGoesOnWithTheNext()
{
    const QImage picture = Drawing(100, 30);
    Open(picture);
    QVERIFY(Register()->injectFault(QStringLiteral("LoadLineDataEx"), 0x50, 1));
    FAnswer = QMessageBox::Yes;
    Press(Show<TfmPrintImage>(), "btnLoadImageEx");
    QCOMPARE(FMessages.size(), 1);
    // MaxCmdLength 250: six lines a block; the first block is not sent again.
    for (int y = 0; y < 6; ++y)
        QCOMPARE(Memory().line(1 + y), QByteArray(40, '\0'));
    for (int y = 6; y < 30; ++y)
        QCOMPARE(rasterLine(Memory().line(1 + y), 320), TapeRow(picture, y, 320, 0, Black));
}

void TestGraphicsPages::commandTooShortIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("maxCmdLength");
    QTest::newRow("blocks: 49") << "btnLoadImageEx" << 49;
    QTest::newRow("512: 13-byte lines, 24") << "btnLoadGraphics512" << 24;
}

void TestGraphicsPages::commandTooShortIsRefused()
{
    QFETCH(QString, button);
    QFETCH(int, maxCmdLength);
    SetModelParam(53, maxCmdLength);
    Open(Drawing(100, 30));
    Press(Show<TfmPrintImage>(), button.toLatin1().constData());
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].kind, TMessageKind::Critical);
    QVERIFY2(FMessages[0].text.contains(QString::number(maxCmdLength)), qPrintable(FMessages[0].text));
    QCOMPARE(Memory().lines(0, 1199), std::vector<QByteArray>(1200, QByteArray(40, '\0')));
}

void TestGraphicsPages::monochrome1AgainstTheMean_data()
{
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    QTest::addColumn<bool>("leftBlack");
    // 300 x 100 pixels: a 32-bit sum of R² + G² + B² overflows here and
    // would leave every pixel white.
    QTest::newRow("dark grey and white") << QColor(60, 60, 60) << QColor(Qt::white) << true;
    QTest::newRow("one colour: all white") << QColor(60, 60, 60) << QColor(60, 60, 60) << false;
}

void TestGraphicsPages::monochrome1AgainstTheMean()
{
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    QFETCH(bool, leftBlack);
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(right);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            picture.setPixelColor(x, y, left);
    Open(picture);
    auto *page = Show<TfmPrintImage>();
    // Not pure black: nothing loads black before the conversion.
    Press(page, "btnWideLoadLineData");
    QCOMPARE(Memory().line(1), QByteArray(40, '\0'));
    Press(page, "btnMonochrome1");
    QCOMPARE(page->Picture().format(), QImage::Format_Mono);
    Press(page, "btnWideLoadLineData");
    QByteArray expected(40, '\0');
    if (leftBlack)
        expected = QByteArray(18, '\xFF') + QByteArray(1, '\x3F') + QByteArray(21, '\0'); // dots 0..149
    QCOMPARE(Memory().line(1), expected);
    QCOMPARE(Memory().line(100), expected);
}

void TestGraphicsPages::monochrome2AgainstTheNeighbours()
{
    // 4 x 4 white with three black pixels: (1,1) inside, (0,0) on the first
    // row and column, (3,1) in the last column.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(3, 1, qRgb(0, 0, 0));
    Open(picture);
    auto *page = Show<TfmPrintImage>();
    Press(page, "btnMonochrome2");
    const QImage &mono = page->Picture();
    QCOMPARE(mono.format(), QImage::Format_Mono);
    const auto black = [&](int x, int y) { return Black(mono.pixel(x, y)); };
    QVERIFY(black(1, 1));  // darker than its neighbours
    QVERIFY(black(0, 0));  // first row and column keep their colour
    QVERIFY(!black(3, 1)); // the last column goes white
    QVERIFY(!black(2, 2)); // lighter than neighbours holding a black pixel
    QVERIFY(!black(1, 3)); // the last row goes white
}

void TestGraphicsPages::printButtonsScaleAndStations()
{
    Open(Drawing(16, 4));
    auto *page = Show<TfmPrintImage>();
    Press(page, "btnWideLoadLineData");
    On<QSpinBox>(page, "edtVertScale")->setValue(3);
    On<QSpinBox>(page, "edtHorizScale")->setValue(2);
    On<QCheckBox>(page, "chbUseReceiptRibbon")->setChecked(false);
    Press(page, "btnPrintScale");
    const auto rasters = Rasters();
    QCOMPARE(rasters.size(), 2u); // journal and slip, checked by default
    QCOMPARE(rasters[0].station, Station::Journal);
    QCOMPARE(rasters[1].station, Station::Slip);
    QCOMPARE(rasters[0].scaleX, 2);
    QCOMPARE(rasters[0].scaleY, 3);
    QCOMPARE(rasters[0].lines.size(), 4u);

    // Delayed print holds the picture back; a failed print only shows its code.
    QVERIFY(Register()->clearTape());
    On<QCheckBox>(page, "chbDelayedPrint")->setChecked(true);
    Press(page, "btnDrawEx");
    QVERIFY(Rasters().empty());
    On<QSpinBox>(page, "seLastLineNumber")->setValue(1200);
    Press(page, "btnDraw");
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(51)")));
    QVERIFY(FMessages.isEmpty());
}

void TestGraphicsPages::driverLoadsTheFile_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("centre");
    QTest::newRow("blocks, centred") << 0 << true;
    QTest::newRow("blocks, at the left") << 0 << false;
    QTest::newRow("FM model: line by line, centred") << 110 << true;
}

void TestGraphicsPages::driverLoadsTheFile()
{
    QFETCH(int, model);
    QFETCH(bool, centre);
    if (model)
        QVERIFY(Register()->factoryReset(model));
    // Grey levels around the middle, with transparency, in a PNG: the
    // driver reads any picture format.
    QImage picture(100, 20, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 255, 255, 255));
    for (int x = 0; x < 100; ++x) {
        picture.setPixel(x, 0, qRgb(100, 100, 100));     // dark grey: black
        picture.setPixel(x, 1, qRgb(200, 200, 200));     // light grey: white
        picture.setPixel(x, 2, qRgba(0, 0, 0, 40));      // faint black over white: white
        picture.setPixel(x, 3, qRgba(0, 0, 0, 220));     // nearly opaque black: black
        picture.setPixel(x, 19, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    const QString file = SavePicture(picture, "PNG");
    auto *page = Show<TfmPrintImage2>();
    FFiles->setNextFileName(file);
    Press(page, "btnOpen");
    QCOMPARE(On<QLineEdit>(page, "edtFileName")->text(), file);
    QVERIFY(!On<QLabel>(page, "pnlImage")->pixmap().isNull());
    On<QCheckBox>(page, "chbCenterImage")->setChecked(centre);
    Press(page, "btnLoadFromFile");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(0)")), qPrintable(ResultPanel()));
    QCOMPARE(On<QSpinBox>(page, "seFirstLineNumber")->value(), 1);
    QCOMPARE(On<QSpinBox>(page, "seLastLineNumber")->value(), 20);

    const int offset = centre ? 110 : 0;
    const auto dark = [](QRgb p) { return qGray(p) * qAlpha(p) / 255 + 255 - qAlpha(p) < 128; };
    const GraphicsMemory memory = Memory();
    for (int y = 0; y < 20; ++y)
        QCOMPARE(rasterLine(memory.line(1 + y), 320), TapeRow(picture, y, 320, offset, dark));
    QCOMPARE(rasterLine(memory.line(1), 320), TapeRow(picture, 3, 320, offset, dark)); // rows 0 and 3 black
    QCOMPARE(memory.line(2), QByteArray(40, '\0'));
    QCOMPARE(memory.line(3), QByteArray(40, '\0'));
    QCOMPARE(memory.line(21), QByteArray(40, '\0'));

    Press(page, "btnDraw");
    const auto rasters = Rasters();
    QCOMPARE(rasters.size(), 1u);
    QCOMPARE(rasters[0].lines.size(), 20u);
    QCOMPARE(rasters[0].lines[19], TapeRow(picture, 19, 320, offset, dark));
}

void TestGraphicsPages::driverLoadFailureStillShowsLines()
{
    auto *page = Show<TfmPrintImage2>();
    On<QLineEdit>(page, "edtFileName")->setText(FHome->filePath(QStringLiteral("missing.bmp")));
    Press(page, "btnLoadFromFile");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(-10)")), qPrintable(ResultPanel()));
    QCOMPARE(On<QSpinBox>(page, "seFirstLineNumber")->value(), 1);
    QCOMPARE(On<QSpinBox>(page, "seLastLineNumber")->value(), 0);

    // A bitmap 0 pixels wide is no picture: refused, nothing divided by its width.
    On<QLineEdit>(page, "edtFileName")->setText(ZeroWidthBitmap());
    Press(page, "btnLoadFromFile");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(-10)")), qPrintable(ResultPanel()));
    QCOMPARE(On<QSpinBox>(page, "seLastLineNumber")->value(), 0);
    FFiles->setNextFileName(ZeroWidthBitmap());
    Press(Show<TfmPrintImage>(), "btnOpenPicture");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(Show<TfmPrintImage>()->Picture().isNull());
    Show<TfmPrintImage2>();

    // A picture taller than the memory from line 1: loaded up to the last
    // line, and the register's refusal told.
    const QString tall = SavePicture(Drawing(8, 1300));
    On<QLineEdit>(page, "edtFileName")->setText(tall);
    Press(page, "btnLoadFromFile");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(51)")), qPrintable(ResultPanel()));
    QCOMPARE(On<QSpinBox>(page, "seLastLineNumber")->value(), 1194); // whole blocks of six up to 1199
    QVERIFY(Memory().line(1194) != QByteArray(40, '\0'));
}

void TestGraphicsPages::driverProgressWindowStops()
{
    const QString file = SavePicture(Drawing(500, 300));
    auto *page = Show<TfmPrintImage2>();
    On<QLineEdit>(page, "edtFileName")->setText(file);
    On<QCheckBox>(page, "chbShowProgress")->setChecked(true);
    // "Прервать" in the driver's window as soon as it shows.
    bool seen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && dialog->isVisible()) {
                seen = true;
                dialog->cancel();
            }
    });
    poll.start(0);
    Press(page, "btnLoadFromFile");
    poll.stop();
    QVERIFY(seen);
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(-11)")), qPrintable(ResultPanel()));
    const int last = On<QSpinBox>(page, "seLastLineNumber")->value();
    QVERIFY2(last >= 1 && last < 300, qPrintable(QString::number(last)));
    QVERIFY(Memory().line(last) != QByteArray(40, '\0'));
    QCOMPARE(Memory().line(300), QByteArray(40, '\0'));
}

void TestGraphicsPages::lineFromHexOnStations()
{
    auto *page = Show<TfmPrintLine>();
    Press(page, "btnPrintLine");
    auto rasters = Rasters();
    // Receipt, journal and slip are checked by default; the line ten times.
    QCOMPARE(rasters.size(), 3u);
    for (const TapeRaster &r : rasters) {
        QCOMPARE(r.width, 96);
        QCOMPARE(r.scaleY, 10);
        QCOMPARE(r.lines, std::vector<QByteArray>{QByteArray(12, '\xFF')});
    }
    QVERIFY(Register()->clearTape());
    On<QLineEdit>(page, "edtLineData")->setText(QStringLiteral("01 80"));
    On<QSpinBox>(page, "seLineNumber")->setValue(1);
    On<QCheckBox>(page, "chbUseJournalRibbon")->setChecked(false);
    On<QCheckBox>(page, "chbUseSlipDocument")->setChecked(false);
    Press(page, "btnPrintLine");
    On<QCheckBox>(page, "chbLineSwapBytes")->setChecked(true);
    Press(page, "btnPrintLine");
    rasters = Rasters();
    QCOMPARE(rasters.size(), 2u);
    QCOMPARE(rasters[0].lines.front(), QByteArray("\x80\x01", 2)); // dot 0 first on the tape
    QCOMPARE(rasters[1].lines.front(), QByteArray("\x01\x80", 2)); // each byte turned round
}

void TestGraphicsPages::blackLine()
{
    auto *page = Show<TfmPrintLine>();
    // The hex line printed first must not come back instead of the black one.
    Press(page, "btnPrintLine");
    QVERIFY(Register()->clearTape());
    // Longer than the printable 72 bytes (576 dots): refused by the page.
    On<QSpinBox>(page, "seByteCount")->setValue(73);
    Press(page, "btnPrintBlackLine");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].text, QStringLiteral("Неверная длина линии"));
    QVERIFY(Rasters().empty());

    On<QSpinBox>(page, "seByteCount")->setValue(72);
    Press(page, "btnPrintBlackLine");
    // On the stations the driver holds: the three the hex line was sent with.
    auto rasters = Rasters();
    QCOMPARE(rasters.size(), 3u);
    for (const TapeRaster &r : rasters) {
        QCOMPARE(r.width, 576);
        QCOMPARE(r.scaleY, 20);
        QCOMPARE(r.lines, std::vector<QByteArray>{QByteArray(72, '\xFF')});
    }

    // The default 0 bytes: an empty line, which the register refuses.
    On<QSpinBox>(page, "seByteCount")->setValue(0);
    Press(page, "btnPrintBlackLine");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(126)")), qPrintable(ResultPanel()));
    QCOMPARE(Rasters().size(), 3u);
}

QTEST_MAIN(TestGraphicsPages)
#include "tst_graphicspages.moc"
