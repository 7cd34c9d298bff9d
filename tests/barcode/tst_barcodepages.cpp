// The barcode pages driven through their widgets against the built-in
// emulator. A printed symbol must come back: the tape renderer draws the
// tape, a barcode reader reads the symbol off the picture, and the text (or
// the bytes) must be what was asked for. Then the refusals: a type the
// method or the printer does not draw, a 2D code the register refuses, a
// file larger than the 2D block memory.
#define ZX_USE_UTF8 1

#include "BenchFixture.h"
#include "SeamAnswers.h"

#include "emulator/DeviceCatalog.h"
#include "emulator/model/Graphics.h"
#include "tape/TapeRenderer.h"
#include "testbench/pages/graphics/Barcode2D.h"
#include "testbench/pages/graphics/PDF417.h"
#include "testbench/pages/graphics/PrintBarcode.h"
#include "testbench/pages/graphics/PrintBarcodePrinter.h"

#include <ZXing/ReadBarcode.h>

#include <QComboBox>
#include <QProcess>
#include <QSpinBox>

using namespace emu::model;

namespace {

struct TRead {
    QString format;
    QString text;
    QByteArray bytes;
};

// The one symbol found in the area of the picture.
std::optional<TRead> ReadSymbol(const QImage &picture, const QRect &area)
{
    const QImage part = picture.copy(area).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setReturnCodabarStartEnd(true);
    const ZXing::Result r = ZXing::ReadBarcode(
        {part.constBits(), part.width(), part.height(), ZXing::ImageFormat::Lum, static_cast<int>(part.bytesPerLine())},
        hints);
    if (!r.isValid())
        return std::nullopt;
    const auto &bytes = r.bytes();
    return TRead{QString::fromStdString(ZXing::ToString(r.format())), QString::fromStdString(r.text()),
                 QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()))};
}

} // namespace

class TestBarcodePages : public QObject, public BenchPageFixture<TfmPrintBarcode, TfmPrintBarcodePrinter, Tfm2DBarcode, TfmPDF417>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void sizeAlignmentAndTextAsAsked_data();
    void sizeAlignmentAndTextAsAsked();
    void typeOfTheOtherMethodRefused_data();
    void typeOfTheOtherMethodRefused();
    void ruleThenCut_data();
    void ruleThenCut();
    void graphicsBarcodeStaysInGraphicsMemory();
    void printAllStopsAtRefusedType();
    void refused2DCodeIsShownAndNotCut();
    void fileLargerThanBlockMemoryNotLoaded();
    void fileLoadedInBlocksAndPrintedAsBytes();
    void qrCodeReadFromRenderedTape();

private:
    template <class T>
    T *Show()
    {
        T *page = FWindow->Pages().PageByClass<T>();
        FWindow->SetPage(page);
        FCurrent = page;
        return page;
    }
    template <class W>
    W *On(const char *name) const
    {
        W *w = FCurrent->findChild<W *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void Press(const char *name) { On<QPushButton>(name)->click(); }
    void SelectCode(int code)
    {
        auto *combo = On<QComboBox>("cbBarcodeType");
        combo->setCurrentIndex(combo->findData(code));
    }
    QString FileOf(const QByteArray &data)
    {
        const QString name = FHome->filePath(QStringLiteral("data%1.bin").arg(++FFileCount));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(name));
        return name;
    }
    void OpenFile(const QByteArray &data)
    {
        FFiles->setNextFileName(FileOf(data));
        Press("btnOpenFile");
    }
    void Print(const QString &page, int type, const QString &data, const QList<int> &parameters);
    // The tape since the last look.
    std::vector<emu::TapeLine> NewTape()
    {
        auto lines = Register()->tape(FSeen);
        if (!lines.empty())
            FSeen = lines.back().id;
        return lines;
    }
    static std::vector<TapeRecord> Records(const std::vector<emu::TapeLine> &lines)
    {
        std::vector<TapeRecord> out;
        for (const auto &l : lines)
            out.push_back(toRecord(l));
        return out;
    }
    std::vector<std::optional<TRead>> ReadBarcodes(const std::vector<emu::TapeLine> &lines)
    {
        tape::Options options;
        options.fonts = emu::findModel(Register()->snapshot().modelId)->fonts;
        const tape::Paper paper(lines, options);
        const QImage picture = tape::toImage(paper);
        std::vector<std::optional<TRead>> out;
        for (const auto &l : lines)
            if (l.kind == u"barcode")
                out.push_back(ReadSymbol(picture, paper.recordRect(l.id)->adjusted(-16, 0, 16, 0)));
        return out;
    }

    QWidget *FCurrent = nullptr;
    std::unique_ptr<FileAnswers> FFiles;
    qint64 FSeen = 0;
    int FFileCount = 0;
};

void TestBarcodePages::init()
{
    QVERIFY(StartFresh());
    FFiles = std::make_unique<FileAnswers>();
    FSeen = 0;
    OpenWindow();
}

void TestBarcodePages::cleanup()
{
    FCurrent = nullptr;
    FFiles.reset();
    Finish();
}

void TestBarcodePages::Print(const QString &page, int type, const QString &data, const QList<int> &parameters)
{
    if (page == u"graph" || page == u"line" || page == u"ean13") {
        Show<TfmPrintBarcode>();
        On<QLineEdit>("edtBarcode")->setText(data);
        On<QComboBox>("cbBarcodeType")->setCurrentIndex(type);
        Press(page == u"graph" ? "btnPrintBarcodeGraph" : page == u"line" ? "btnPrintBarcodeLine" : "btnPrintBarcode");
        return;
    }
    if (page == u"printer") {
        Show<TfmPrintBarcodePrinter>();
        On<QCheckBox>("chbPrintMaxWidth")->setChecked(false);
        On<QLineEdit>("edtBarcode")->setText(data);
        SelectCode(type);
        Press("btnPrintBarcode");
        return;
    }
    if (page == u"pdf417") {
        Show<TfmPDF417>();
        OpenFile(data.toUtf8());
        Press("btnPrint");
        return;
    }
    Show<Tfm2DBarcode>();
    SelectCode(type);
    for (int i = 0; i < parameters.size(); ++i)
        On<QSpinBox>(qPrintable(QStringLiteral("seBarcodeParameter%1").arg(i + 1)))->setValue(parameters[i]);
    if (page == u"2d") {
        On<QLineEdit>("edtBarcode")->setText(data);
        Press("btnPrintFromString");
    } else {
        OpenFile(data.toUtf8());
        Press("btnLoadData");
        Press("btnPrintFromFile");
    }
}

void TestBarcodePages::roundTrip_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QList<int>>("parameters");  // of a 2D code; none: the page's
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    const QString digits = QStringLiteral("12345678901234567890");
    // "Штрихкод": graphics, lines and the EAN-13 command.
    QTest::newRow("graph QR") << "graph" << 3 << digits << QList<int>{} << "QRCode" << digits;
    QTest::newRow("graph Code128") << "graph" << 4 << digits << QList<int>{} << "Code128" << digits;
    QTest::newRow("graph Code39") << "graph" << 5 << "CODE 39" << QList<int>{} << "Code39" << "CODE 39";
    QTest::newRow("graph Code93") << "graph" << 6 << "CODE93" << QList<int>{} << "Code93" << "CODE93";
    QTest::newRow("graph ITF14 with check digit") << "graph" << 7 << "1234567890123" << QList<int>{} << "ITF" << "12345678901231";
    QTest::newRow("graph UPCA") << "graph" << 8 << "12345678901" << QList<int>{} << "UPC-A" << "123456789012";
    QTest::newRow("graph UPCE") << "graph" << 9 << "0123456" << QList<int>{} << "UPC-E" << "01234565";
    QTest::newRow("graph PDF417") << "graph" << 10 << "PDF" << QList<int>{} << "PDF417" << "PDF";
    QTest::newRow("graph Aztec") << "graph" << 11 << digits << QList<int>{} << "Aztec" << digits;
    QTest::newRow("graph ITF") << "graph" << 12 << "123456" << QList<int>{} << "ITF" << "123456";
    QTest::newRow("line Code128A") << "line" << 0 << "ABC-123" << QList<int>{} << "Code128" << "ABC-123";
    QTest::newRow("line Code128B") << "line" << 1 << "abc" << QList<int>{} << "Code128" << "abc";
    QTest::newRow("line Code128C") << "line" << 2 << digits << QList<int>{} << "Code128" << digits;
    QTest::newRow("line ITF") << "line" << 12 << digits << QList<int>{} << "ITF" << digits;
    QTest::newRow("EAN-13 command") << "ean13" << 0 << "460123456789" << QList<int>{} << "EAN-13" << "4601234567893";
    // "Штрихкод 2": the printer's own command.
    QTest::newRow("printer UPC-A") << "printer" << 0 << "123456789012" << QList<int>{} << "UPC-A" << "123456789012";
    QTest::newRow("printer UPC-E from UPC-A digits") << "printer" << 1 << "123456789012" << QList<int>{} << "UPC-E" << "12345670";
    QTest::newRow("printer EAN13") << "printer" << 2 << "123456789012" << QList<int>{} << "EAN-13" << "1234567890128";
    QTest::newRow("printer EAN8") << "printer" << 3 << "1234567" << QList<int>{} << "EAN-8" << "12345670";
    QTest::newRow("printer CODE39") << "printer" << 4 << "123456789012" << QList<int>{} << "Code39" << "123456789012";
    QTest::newRow("printer ITF") << "printer" << 5 << "123456789012" << QList<int>{} << "ITF" << "123456789012";
    QTest::newRow("printer CODABAR") << "printer" << 6 << "A123456789012D" << QList<int>{} << "Codabar" << "A123456789012D";
    QTest::newRow("printer CODE93") << "printer" << 7 << "123456789012" << QList<int>{} << "Code93" << "123456789012";
    QTest::newRow("printer CODE128") << "printer" << 8 << "123456789012" << QList<int>{} << "Code128" << "123456789012";
    QTest::newRow("printer PDF417") << "printer" << 10 << "123456789012" << QList<int>{} << "PDF417" << "123456789012";
    // "2D штрихкод" and "PDF417".
    const QString cyrillic = QStringLiteral("Проверка 123");
    QTest::newRow("2D QR Cyrillic") << "2d" << 3 << cyrillic << QList<int>{} << "QRCode" << cyrillic;
    QTest::newRow("2D QR of 131") << "2d" << 131 << "https://example.org/?id=42" << QList<int>{0, 0, 4, 0, 3} << "QRCode"
                                  << "https://example.org/?id=42";
    QTest::newRow("2D DataMatrix") << "2d" << 1 << "DataMatrix 1" << QList<int>{0, 0, 5, 0, 0} << "DataMatrix" << "DataMatrix 1";
    QTest::newRow("2D Aztec") << "2d" << 2 << "Aztec 2" << QList<int>{0, 0, 5, 0, 0} << "Aztec" << "Aztec 2";
    QTest::newRow("2D PDF417") << "2d" << 0 << "PDF 417" << QList<int>{0, 0, 2, 3, 2} << "PDF417" << "PDF 417";
    QTest::newRow("2D QR from file") << "2dfile" << 3 << cyrillic << QList<int>{} << "QRCode" << cyrillic;
    QTest::newRow("PDF417 page") << "pdf417" << 0 << "PDF417 from a file" << QList<int>{} << "PDF417" << "PDF417 from a file";
}

// Printed through the page, drawn by the renderer and read back: the same
// text in the same symbology.
void TestBarcodePages::roundTrip()
{
    QFETCH(QString, page);
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(QList<int>, parameters);
    QFETCH(QString, format);
    QFETCH(QString, text);

    Print(page, type, data, parameters);
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    const auto lines = NewTape();
    const auto read = ReadBarcodes(lines);
    QCOMPARE(read.size(), std::size_t(1));
    QVERIFY2(read[0], "no barcode read off the tape");
    QCOMPARE(read[0]->format, format);
    QCOMPARE(read[0]->text, text);
    // The record keeps what was asked for beside its dots.
    const auto it = std::find_if(lines.begin(), lines.end(), [](const emu::TapeLine &l) { return l.kind == u"barcode"; });
    const auto barcode = std::get<TapeBarcode>(toRecord(*it));
    QCOMPARE(barcode.type, type);
}

void TestBarcodePages::sizeAlignmentAndTextAsAsked_data()
{
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("text");        // "Печать текста:" index
    QTest::addColumn<QStringList>("order"); // of the records on the tape
    QTest::newRow("no text, centred") << 2 << 100 << 0 << 0 << QStringList{"barcode"};
    QTest::newRow("text below, left") << 3 << 40 << 1 << 1 << QStringList{"barcode", "text"};
    QTest::newRow("text above, right") << 1 << 60 << 2 << 2 << QStringList{"text", "barcode"};
    QTest::newRow("text both") << 2 << 1 << 0 << 3 << QStringList{"text", "barcode", "text"};
}

// "Штрихкод" by lines: the bars as wide and the symbol as tall as asked,
// aligned as asked, the data as text above and below as asked.
void TestBarcodePages::sizeAlignmentAndTextAsAsked()
{
    QFETCH(int, barWidth);
    QFETCH(int, height);
    QFETCH(int, alignment);
    QFETCH(int, text);
    QFETCH(QStringList, order);
    Show<TfmPrintBarcode>();
    On<QCheckBox>("chbCutPaper")->setChecked(false);
    On<QLineEdit>("edtBarcode")->setText(QStringLiteral("1234"));
    On<QComboBox>("cbBarcodeType")->setCurrentIndex(2);
    On<QSpinBox>("seBarWidth")->setValue(barWidth);
    On<QSpinBox>("seLineNumber")->setValue(height);
    On<QComboBox>("cbBarcodeAlignment")->setCurrentIndex(alignment);
    On<QComboBox>("cbPrintBarcodeText")->setCurrentIndex(text);
    Press("btnPrintBarcodeLine");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    const auto lines = NewTape();
    QStringList kinds;
    for (const auto &l : lines) {
        kinds << l.kind;
        if (l.kind == u"text")
            QCOMPARE(l.text, QStringLiteral("1234"));
    }
    QCOMPARE(kinds, order);
    const auto barcode = std::get<TapeBarcode>(toRecord(lines[order.indexOf(QStringLiteral("barcode"))]));
    QCOMPARE(int(barcode.lines.size()), height);
    // Code 128 of "1234": start, two pairs of digits, check and stop are
    // 4 x 11 + 13 modules, with ten modules of quiet zone each side.
    QCOMPARE(barcode.width, (57 + 20) * barWidth);
    QCOMPARE(barcode.parameters.value(u"alignment").toInt(), alignment);
}

void TestBarcodePages::typeOfTheOtherMethodRefused_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("type");
    QTest::newRow("lines only as graphics") << QByteArray("btnPrintBarcodeGraph") << 0;
    QTest::newRow("graphics only as lines") << QByteArray("btnPrintBarcodeLine") << 3;
}

// A type only the other method draws is refused by the register, and
// nothing follows on the paper (no rule, no cut).
void TestBarcodePages::typeOfTheOtherMethodRefused()
{
    QFETCH(QByteArray, button);
    QFETCH(int, type);
    Show<TfmPrintBarcode>();
    On<QComboBox>("cbBarcodeType")->setCurrentIndex(type);
    On<QCheckBox>("chbPrintMaxWidth")->setChecked(true);
    Press(button.constData());
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(55)")), qPrintable(ResultPanel()));
    QVERIFY(NewTape().empty());
}

void TestBarcodePages::ruleThenCut_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("ruleDots");
    // Graphics: lines of the extended graphics memory (40 bytes), not more.
    QTest::newRow("Штрихкод graphics") << false << QByteArray("btnPrintBarcodeGraph") << 320;
    QTest::newRow("Штрихкод lines") << false << QByteArray("btnPrintBarcodeLine") << 576;
    QTest::newRow("Штрихкод EAN-13") << false << QByteArray("btnPrintBarcode") << 576;
    QTest::newRow("Штрихкод 2") << true << QByteArray("btnPrintBarcode") << 576;
}

// "Печатать максимальную ширину": a black rule as wide as the line the
// register takes follows the barcode, ten dot lines, and only then the cut,
// so the rule belongs to the same document.
void TestBarcodePages::ruleThenCut()
{
    QFETCH(bool, printer);
    QFETCH(QByteArray, button);
    QFETCH(int, ruleDots);
    if (printer)
        Show<TfmPrintBarcodePrinter>();
    else
        Show<TfmPrintBarcode>();
    On<QLineEdit>("edtBarcode")->setText(QStringLiteral("123456789012"));
    On<QCheckBox>("chbPrintMaxWidth")->setChecked(true);
    On<QCheckBox>("chbCutPaper")->setChecked(true);
    if (!printer)
        On<QComboBox>("cbBarcodeType")->setCurrentIndex(4);
    Press(button.constData());
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    // The EAN-13 command prints its digits under the symbol: text aside,
    // the paper holds the symbol, the rule, the feed and the cut.
    auto records = Records(NewTape());
    std::erase_if(records, [](const TapeRecord &r) { return std::holds_alternative<TapeText>(r); });
    QCOMPARE(records.size(), std::size_t(4));
    QVERIFY(std::holds_alternative<TapeBarcode>(records[0]));
    const auto *rule = std::get_if<TapeRaster>(&records[1]);
    QVERIFY(rule);
    QCOMPARE(rule->width, ruleDots);
    QCOMPARE(rule->lines.size() * std::size_t(rule->scaleY), std::size_t(10));
    for (const QByteArray &line : rule->lines)
        QCOMPARE(line, QByteArray(ruleDots / 8, '\xFF'));
    QVERIFY(std::holds_alternative<TapeFeed>(records[2]));
    QCOMPARE(records[3], TapeRecord(TapeCut{true}));
    if (button == "btnPrintBarcodeGraph") {
        const auto memory = GraphicsMemory::load(Register()->snapshot(), GraphicsBuffer::Extended);
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(memory.line(n), QByteArray(ExtendedLineBytes, '\xFF'));
    }
}

// A barcode printed as graphics is what the graphics memory holds from
// "Номер первой линии:" on: the dots on the paper are those lines.
void TestBarcodePages::graphicsBarcodeStaysInGraphicsMemory()
{
    Show<TfmPrintBarcode>();
    On<QComboBox>("cbBarcodeType")->setCurrentIndex(3);
    On<QSpinBox>("seFirstLineNumber")->setValue(300);
    Press("btnPrintBarcodeGraph");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    const auto records = Records(NewTape());
    const auto &barcode = std::get<TapeBarcode>(records.front());
    QVERIFY(barcode.lines.size() > 40);
    const auto memory = GraphicsMemory::load(Register()->snapshot(), GraphicsBuffer::Extended);
    for (std::size_t i = 0; i < barcode.lines.size(); ++i)
        QCOMPARE(rasterLine(memory.line(300 + static_cast<int>(i)), barcode.width), barcode.lines[i]);
    QCOMPARE(memory.line(299), QByteArray(ExtendedLineBytes, '\0'));
    QCOMPARE(memory.line(300 + static_cast<int>(barcode.lines.size())), QByteArray(ExtendedLineBytes, '\0'));

    // A symbol that runs past the memory's last line is refused whole.
    On<QSpinBox>("seFirstLineNumber")->setValue(1199);
    Press("btnPrintBarcodeGraph");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(51)")), qPrintable(ResultPanel()));
    QVERIFY(NewTape().empty());
}

// "Печатать все штрих-коды" stops at the first type the printer lacks (GS1
// DataBar): the ten codes before it are on the paper, readable, with their
// labels; the refusal is on the result panel and no cut follows.
void TestBarcodePages::printAllStopsAtRefusedType()
{
    Show<TfmPrintBarcodePrinter>();
    Press("btnPrintAll");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(55)")), qPrintable(ResultPanel()));
    const auto lines = NewTape();
    const auto records = Records(lines);
    std::vector<int> types;
    QStringList labels;
    for (const TapeRecord &r : records) {
        if (const auto *b = std::get_if<TapeBarcode>(&r))
            types.push_back(b->type);
        else if (const auto *t = std::get_if<TapeText>(&r); t && t->text.endsWith(u": "))
            labels << t->text;
        QVERIFY(!std::holds_alternative<TapeCut>(r));
    }
    QCOMPARE(types, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    QCOMPARE(labels.last(), QStringLiteral("GS1 DataBar Omnidirectional: "));
    for (const auto &read : ReadBarcodes(lines))
        QVERIFY(read.has_value());
}

// A 2D code the register refuses (no data) is what the result panel shows:
// the cut that would follow is not made.
void TestBarcodePages::refused2DCodeIsShownAndNotCut()
{
    Show<Tfm2DBarcode>();
    On<QCheckBox>("chbCutPaper")->setChecked(true);
    SelectCode(3);
    On<QLineEdit>("edtBarcode")->setText(QString());
    Press("btnPrintFromString");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(51)")), qPrintable(ResultPanel()));
    QVERIFY(NewTape().empty());

    // With data the same button prints and cuts.
    On<QLineEdit>("edtBarcode")->setText(QStringLiteral("42"));
    Press("btnPrintFromString");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    const auto records = Records(NewTape());
    QVERIFY(std::holds_alternative<TapeBarcode>(records.front()));
    QCOMPARE(records.back(), TapeRecord(TapeCut{true}));
}

// A file larger than the 256 blocks of 64 bytes is refused with a message
// before anything is loaded.
void TestBarcodePages::fileLargerThanBlockMemoryNotLoaded()
{
    Show<Tfm2DBarcode>();
    OpenFile(QByteArray(256 * 64 + 1, 'x'));
    QCOMPARE(On<QLineEdit>("edtStatus")->text(), QStringLiteral("Файл открыт, длина 16385 байт"));
    Press("btnLoadData");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages[0].text.contains(u"16385"), qPrintable(FMessages[0].text));
    QVERIFY(Register()->snapshot().section(QStringLiteral("barcode2d")).isEmpty());
    QCOMPARE(On<QSpinBox>("seBarcodeDataLength")->value(), 0);

    // The largest file that fits is loaded whole.
    OpenFile(QByteArray(256 * 64, 'x'));
    Press("btnLoadData");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(Register()->snapshot().section(QStringLiteral("barcode2d")).value(u"blocks").toObject().size(), 256);
    QCOMPARE(On<QSpinBox>("seBarcodeDataLength")->value(), 256 * 64);
}

// 130 bytes go in three blocks (64, 64, 2), the last one's text "0A FF ";
// printed from the blocks as a QR code they come back byte for byte, the
// bytes that are no text included.
void TestBarcodePages::fileLoadedInBlocksAndPrintedAsBytes()
{
    QByteArray data;
    for (int i = 0; i < 128; ++i)
        data.append(static_cast<char>(i * 2));
    data.append("\x0A\xFF", 2);
    Show<Tfm2DBarcode>();
    OpenFile(data);
    On<QSpinBox>("seStartBlockNumber")->setValue(5);
    Press("btnLoadData");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    QCOMPARE(Driver()->BlockDataHex, QStringLiteral("0A FF "));
    QCOMPARE(On<QSpinBox>("seStartBlockNumber")->value(), 0);
    QCOMPARE(On<QSpinBox>("seBarcodeDataLength")->value(), 130);
    const QJsonObject blocks = Register()->snapshot().section(QStringLiteral("barcode2d")).value(u"blocks").toObject();
    QCOMPARE(blocks.keys(), (QStringList{"0", "1", "2"}));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(QByteArray::fromBase64(blocks.value(QString::number(k)).toString().toLatin1()), data.mid(k * 64, 64));

    SelectCode(3);
    Press("btnPrintFromFile");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    const auto read = ReadBarcodes(NewTape());
    QCOMPARE(read.size(), std::size_t(1));
    QVERIFY(read[0]);
    QCOMPARE(read[0]->bytes, data);
}

// The done line: a QR code printed from "2D штрихкод" with the text
// "Проверка 123" is read back from the picture kassio-emulator draws.
void TestBarcodePages::qrCodeReadFromRenderedTape()
{
    Show<Tfm2DBarcode>();
    SelectCode(3);
    On<QLineEdit>("edtBarcode")->setText(QStringLiteral("Проверка 123"));
    Press("btnPrintFromString");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));

    const QString file = FHome->filePath(QStringLiteral("tape.png"));
    QProcess emulator;
    emulator.start(QStringLiteral(KASSIO_EMULATOR_BIN),
                   {"--state", emu::EmulatedRegister::defaultStateFile(), "--render-tape", file});
    QVERIFY(emulator.waitForFinished(60000));
    QCOMPARE(emulator.exitCode(), 0);
    const QImage picture(file);
    QVERIFY(!picture.isNull());
    const auto read = ReadSymbol(picture, picture.rect());
    QVERIFY(read);
    QCOMPARE(read->format, QStringLiteral("QRCode"));
    QCOMPARE(read->text, QStringLiteral("Проверка 123"));
}

QTEST_MAIN(TestBarcodePages)
#include "tst_barcodepages.moc"
