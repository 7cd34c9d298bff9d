// The tape drawn as paper: lines wrapped at the font's characters a line,
// wide characters twice as wide, feeds blank, cuts torn, raster dots in
// their bit order, the last documents, and the PNG and PDF files.
#include "TapePictures.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace emu::model;
using namespace tapetest;

namespace {

// The records as the state file gives them, numbered from 1.
std::vector<emu::TapeLine> Lines(const std::vector<TapeRecord> &records)
{
    std::vector<emu::TapeLine> lines;
    for (const TapeRecord &r : records) {
        lines.push_back(toLine(r));
        lines.back().id = static_cast<qint64>(lines.size());
    }
    return lines;
}

tape::Paper Draw(const std::vector<TapeRecord> &records, tape::Options options = {})
{
    options.fonts = Fonts();
    return tape::Paper(Lines(records), std::move(options));
}

} // namespace

class TestTapeRender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrap_data();
    void wrap();
    void wideIsDoubled();
    void paper();
    void cuts_data();
    void cuts();
    void rasterDots();
    void barcode();
    void barcodeDots_data();
    void barcodeDots();
    void lastDocuments_data();
    void lastDocuments();
    void pdfPages();
    void refused_data();
    void refused();
    void stripsCaptionedInRussian();
};

void TestTapeRender::wrap_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("rows");
    QTest::newRow("font 1 full line") << 1 << false << 0 << 48 << 1;
    QTest::newRow("font 1 one more") << 1 << false << 0 << 49 << 2;
    QTest::newRow("font 2 wide full") << 2 << true << 0 << 12 << 1;
    QTest::newRow("font 2 wide one more") << 2 << true << 0 << 13 << 2;
    QTest::newRow("no character width: 40") << 7 << false << 0 << 40 << 1;
    QTest::newRow("no character width, 41") << 7 << false << 0 << 41 << 2;
    QTest::newRow("unknown font prints in the first") << 99 << false << 0 << 97 << 3;
    QTest::newRow("empty line still feeds") << 1 << false << 0 << 0 << 1;
    QTest::newRow("the register's columns win") << 1 << false << 32 << 33 << 2;
    QTest::newRow("the register's columns, wide") << 2 << true << 32 << 16 << 1;
}

// A line longer than the font's line goes on over the next rows.
void TestTapeRender::wrap()
{
    QFETCH(int, font);
    QFETCH(bool, wide);
    QFETCH(int, columns);
    QFETCH(int, length);
    QFETCH(int, rows);
    const tape::Paper paper = Draw({TapeText{Station::Receipt, font, wide, QStringLiteral("x"), columns},
                                    TapeText{Station::Receipt, font, wide, QString(length, u'Ж'), columns}});
    const int row = paper.recordRect(1)->height();
    QVERIFY(row > 0);
    QCOMPARE(paper.recordRect(2)->height(), rows * row);
}

void TestTapeRender::wideIsDoubled()
{
    const tape::Paper paper = Draw({TapeText{Station::Receipt, 2, false, QStringLiteral("Привет")},
                                    TapeText{Station::Receipt, 2, true, QStringLiteral("Привет")}});
    const QImage image = tape::toImage(paper);
    const auto [narrowFirst, narrowLast] = InkColumns(image, *paper.recordRect(1));
    const auto [wideFirst, wideLast] = InkColumns(image, *paper.recordRect(2));
    QVERIFY(narrowFirst >= 0 && wideFirst >= 0);
    const double ratio = double(wideLast - wideFirst) / (narrowLast - narrowFirst);
    QVERIFY2(ratio > 1.8 && ratio < 2.2, qPrintable(QString::number(ratio)));
    // Six cells of 24 dots, doubled: the word spans nearly 12 cells.
    QVERIFY2(wideLast - wideFirst > 11 * 24 - 24, qPrintable(QString::number(wideLast - wideFirst)));
}

// A receipt and a journal line: two strips, ink where text is and nowhere
// in a feed, a document's boundary across both.
void TestTapeRender::paper()
{
    const tape::Paper paper = Draw({TapeBoundary{true, QStringLiteral("ЧЕК")},
                                    TapeText{Station::Receipt, 2, true, QStringLiteral("Привет")},
                                    TapeFeed{Station::Receipt, 3},
                                    TapeText{Station::Journal, 1, false, QStringLiteral("КОНТРОЛЬ")},
                                    TapeBoundary{false, QStringLiteral("ЧЕК")},
                                    TapeText{Station::Receipt, 1, false, QStringLiteral("после")}});
    QCOMPARE(paper.stations(), (std::vector<Station>{Station::Receipt, Station::Journal}));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tape.png"));
    QString error;
    QVERIFY2(tape::writePaper(paper, file, &error), qPrintable(error));
    const QImage image(file);
    QCOMPARE(image.size(), paper.size());

    const QRect text = *paper.recordRect(2);
    const QRect feed = *paper.recordRect(3);
    const QRect journal = *paper.recordRect(4);
    QVERIFY(text.left() >= paper.stripLeft(Station::Receipt));
    QVERIFY(journal.left() >= paper.stripLeft(Station::Journal));
    for (int y = text.top(); y <= text.bottom(); y += text.height() / 4)
        QVERIFY2(HasInk(image, QRect(text.left(), y, text.width(), text.height() / 4)), qPrintable(QString::number(y)));
    QVERIFY(!HasInk(image, feed));
    QCOMPARE(image.pixel(feed.center()), QColor(Qt::white).rgb());
    QVERIFY(HasInk(image, journal));
    // The line after the document starts below both strips' content.
    QVERIFY(paper.recordRect(6)->top() > journal.bottom());
    QVERIFY(paper.recordRect(6)->top() > feed.bottom());
    QVERIFY(!HasInk(image, QRect(0, paper.recordRect(6)->bottom() + 1, image.width(), image.height())));
}

void TestTapeRender::cuts_data()
{
    QTest::addColumn<bool>("partial");
    QTest::newRow("full") << false;
    QTest::newRow("partial") << true;
}

// The paper parts at a cut: background across the strip between the torn
// edges, except the bridge a partial cut leaves in the middle.
void TestTapeRender::cuts()
{
    QFETCH(bool, partial);
    const tape::Paper paper = Draw({TapeText{Station::Receipt, 1, false, QStringLiteral("до")}, TapeCut{partial},
                                    TapeText{Station::Receipt, 1, false, QStringLiteral("после")}});
    const QImage image = tape::toImage(paper);
    const QRect cut = *paper.recordRect(2);
    const int left = paper.stripLeft(Station::Receipt);
    const int y = cut.center().y();
    const QRgb white = QColor(Qt::white).rgb();
    QVERIFY(image.pixel(left + 4, y) != white);
    QVERIFY(image.pixel(left + paper.stripWidth() - 4, y) != white);
    QCOMPARE(image.pixel(left + paper.stripWidth() / 2, y) == white, partial);
    // Paper again above and below the torn edges.
    QCOMPARE(image.pixel(left + 4, cut.top() - 2), white);
    QCOMPARE(image.pixel(left + 4, cut.bottom() + 2), white);
}

// Dots packed eight to a byte, the first in the high bit, scaled.
void TestTapeRender::rasterDots()
{
    const tape::Paper paper = Draw({TapeRaster{Station::Receipt, 16, 2, 3, {QByteArray("\x80\x01", 2)}}});
    const QImage image = tape::toImage(paper);
    const QRect r = *paper.recordRect(1);
    QCOMPARE(r.size(), QSize(32, 3));
    QVERIFY(IsInk(image.pixel(r.left(), r.top())));
    QVERIFY(IsInk(image.pixel(r.left() + 1, r.bottom())));
    QVERIFY(!IsInk(image.pixel(r.left() + 2, r.top())));
    QVERIFY(!IsInk(image.pixel(r.left() + 29, r.top())));
    QVERIFY(IsInk(image.pixel(r.left() + 30, r.top())));
    QVERIFY(IsInk(image.pixel(r.left() + 31, r.bottom())));
}

// A barcode is a box with its type and data until a picture is given.
void TestTapeRender::barcode()
{
    const TapeBarcode code{Station::Receipt, 0, 3, QStringLiteral("4601234567893"), {}, 0, {}};
    const tape::Paper box = Draw({code});
    QVERIFY(HasInk(tape::toImage(box), *box.recordRect(1)));

    tape::Options options;
    options.barcodePicture = [](const TapeBarcode &b) {
        QImage picture(b.data.size() * 4, 50, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return picture;
    };
    const tape::Paper drawn = Draw({code}, options);
    const QImage image = tape::toImage(drawn);
    QCOMPARE(drawn.recordRect(1)->height(), 50 + 8);
    QCOMPARE(QColor(image.pixel(drawn.recordRect(1)->center())), QColor(Qt::red));
}

void TestTapeRender::barcodeDots_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("left");   // of the ink, from the printable line's left edge
    QTest::newRow("centre") << 0 << 575 / 2 - 12;  // the line's middle dot is 287
    QTest::newRow("left") << 1 << 0;
    QTest::newRow("right") << 2 << 576 - 24;
}

// A barcode the register drew is its dots, one a pixel, placed across the
// line as the register aligned it; a record of an older file (no dots) is
// still the box.
void TestTapeRender::barcodeDots()
{
    QFETCH(int, alignment);
    QFETCH(int, left);
    // 24 dots a line, the first 8 black, two lines.
    const QByteArray line("\xFF\x00\x00", 3);
    const TapeBarcode code{Station::Receipt, 4, 3, QStringLiteral("42"), QJsonObject{{QStringLiteral("alignment"), alignment}},
                           24, {line, line}};
    const tape::Paper paper = Draw({code});
    const QImage image = tape::toImage(paper);
    const QRect r = *paper.recordRect(1);
    QCOMPARE(r.height(), 2 + 8);
    const auto [first, last] = InkColumns(image, r);
    QCOMPARE(first - r.left(), left);
    QCOMPARE(last - r.left(), left + 7);
}

void TestTapeRender::lastDocuments_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstShown");
    QTest::addColumn<int>("shown");
    QTest::newRow("all") << 0 << "вне" << 10;
    QTest::newRow("the open one") << 1 << "C" << 2;
    QTest::newRow("two") << 2 << "B" << 5;
    QTest::newRow("all three") << 3 << "A" << 8;
    QTest::newRow("more than there are") << 7 << "вне" << 10;
}

void TestTapeRender::lastDocuments()
{
    QFETCH(int, count);
    QFETCH(QString, firstShown);
    QFETCH(int, shown);
    const auto lines = Lines({TapeText{Station::Receipt, 1, false, QStringLiteral("вне")},
                              TapeFeed{Station::Receipt, 1},
                              TapeBoundary{true, QStringLiteral("A")}, TapeText{}, TapeBoundary{false, QStringLiteral("A")},
                              TapeBoundary{true, QStringLiteral("B")}, TapeText{}, TapeBoundary{false, QStringLiteral("B")},
                              TapeBoundary{true, QStringLiteral("C")}, TapeText{}});
    const auto last = tape::lastDocuments(lines, count);
    QCOMPARE(int(last.size()), shown);
    QCOMPARE(last.front().text, firstShown);
    QCOMPARE(last.back().id, lines.back().id);
}

// A long tape goes onto several pages of one PDF.
void TestTapeRender::pdfPages()
{
    std::vector<TapeRecord> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(TapeText{Station::Receipt, 1, false, QStringLiteral("строка %1").arg(i)});
    const tape::Paper paper = Draw(records);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tape.pdf"));
    QString error;
    QVERIFY2(tape::writePaper(paper, file, &error), qPrintable(error));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    const int pages = static_cast<int>(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    QCOMPARE(pages, (paper.size().height() + 2399) / 2400);
    QVERIFY(pages > 1);
}

void TestTapeRender::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("records");
    QTest::newRow("not png or pdf") << "tape.jpg" << 1;
    QTest::newRow("too long for one picture") << "tape.png" << 8000;
}

// What cannot be written is refused with a reason, and no file is left.
void TestTapeRender::refused()
{
    QFETCH(QString, name);
    QFETCH(int, records);
    std::vector<TapeRecord> lines(static_cast<std::size_t>(records), TapeText{Station::Receipt, 2, false, QStringLiteral("x")});
    QTemporaryDir dir;
    QString error;
    QVERIFY(!tape::writePaper(Draw(lines), dir.filePath(name), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(name)));
}

// Without a caption of the caller's, a strip is captioned as the register's
// own printout speaks: the picture is the one drawn with the Russian names,
// not with the stations' names in the state file ("receipt").
void TestTapeRender::stripsCaptionedInRussian()
{
    const std::vector<TapeRecord> records{TapeText{Station::Receipt, 1, false, QStringLiteral("чек")},
                                          TapeText{Station::Journal, 1, false, QStringLiteral("журнал")}};
    tape::Options russian;
    russian.caption = [](Station s) {
        return s == Station::Journal ? QStringLiteral("Контрольная лента") : QStringLiteral("Чековая лента");
    };
    tape::Options english;
    english.caption = [](Station s) { return stationName(s); };
    const QImage drawn = tape::toImage(Draw(records));
    QCOMPARE(drawn, tape::toImage(Draw(records, russian)));
    QVERIFY(drawn != tape::toImage(Draw(records, english)));
}

QTEST_MAIN(TestTapeRender)
#include "tst_taperender.moc"
