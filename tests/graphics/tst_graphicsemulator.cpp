// The register's graphics memory through its handlers: where lines land and
// what each load refuses (line numbers, line length, the command length, a
// register without block loading), the byte hand-over of LineData, and what
// Draw, DrawEx, DrawScale, PrintGraphics512 and PrintLine put on the tape.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"

#include "emulator/model/Graphics.h"

#include <QtTest>

using namespace emu;
using namespace emu::model;
using namespace emutest;
using kassio::MethodId;
using kassio::PropId;

namespace {

// Each byte becomes the character with the same code, so every value 0x00..0xFF reaches LineData
// as exactly one character, which the handler can turn back into that byte.
QString latin1(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

// A line whose bytes differ: byte k is k + 1 (line 'seed' adds seed * 3).
QByteArray pattern(int bytes, int seed = 0)
{
    QByteArray out;
    // Byte k is (k + 1 + 3 * seed) masked to eight bits. For example, pattern(3, 1) gives 0x04
    // 0x05 0x06, and a long line wraps after 0xFF.
    for (int k = 0; k < bytes; ++k)
        out.append(static_cast<char>((k + 1 + seed * 3) & 0xFF));
    return out;
}

} // namespace

// Each case gets a fresh EmulatedRegister on its own database file, made in init and dropped in
// cleanup, while one KassioTestEnv serves the whole run. The helpers read back its graphics memory
// and tape.
class TestGraphicsEmulator : public QObject
{
    Q_OBJECT
private slots:
    // Built once, in initTestCase; every register created later takes its file path from it.
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    // Dropping the register after each case means the next init starts on a new file, so memory,
    // tape and model never carry over between cases.
    void cleanup() { m_reg.reset(); }

    void firstDotIsTheLowBitOnTheDevice();
    void loadsLandAtTheirLines();
    void loadRefusals_data();
    void loadRefusals();
    void lineDataCarriesEveryByte();
    void characterPastAByteIsRefused();
    void drawOnStationsScaledAndDelayed();
    void drawRangeRefusals_data();
    void drawRangeRefusals();
    void buffer512KeepsItsLineLength();
    void printLineTakesTheSourceLastAssigned();
    void printLineRepeatsSwapsAndRefuses();
    void modelParameterOverride();

private:
    // Runs one method on the current register and returns the whole reply, so a case can check
    // resultCode or the description text.
    kassio::Reply Call(MethodId m, kassio::PropList p = {}) { return run(*m_reg, m, std::move(p)); }
    // Reads the chosen buffer from a snapshot of the register state rather than through a method
    // call, so checks see exactly what a handler stored. Extended is the 40-byte-line buffer most
    // loads here use.
    GraphicsMemory Memory(GraphicsBuffer b = GraphicsBuffer::Extended)
    {
        return GraphicsMemory::load(m_reg->snapshot(), b);
    }
    std::vector<TapeRaster> Rasters();

    std::unique_ptr<KassioTestEnv> m_env;
    std::unique_ptr<EmulatedRegister> m_reg;
    int m_case = 0;
};

void TestGraphicsEmulator::init()
{
    // Raising the counter first names the files graphics1.db, graphics2.db and so on, one file per
    // case.
    m_reg = std::make_unique<EmulatedRegister>(m_env->freshPath(QStringLiteral("graphics%1.db").arg(++m_case)));
}

std::vector<TapeRaster> TestGraphicsEmulator::Rasters()
{
    std::vector<TapeRaster> out;
    // Walks the tape in order and keeps only the raster records. Text lines such as a PrintString
    // are skipped, so indexes here count pictures only.
    for (const TapeLine &l : m_reg->tape())
    {
        const TapeRecord record = toRecord(l);
        if (const auto *r = std::get_if<TapeRaster>(&record))
            out.push_back(*r);
    }
    return out;
}

void TestGraphicsEmulator::firstDotIsTheLowBitOnTheDevice()
{
    // Dots 0 and 9 black: 0x01 0x02 on the device, 0x80 0x40 on the tape.
    QCOMPARE(Call(MethodId::LoadLineData, props({{PropId::LineNumber, 1}, {PropId::LineData, latin1("\x01\x02")}}))
                 .resultCode,
             0);
    // Draw gets only line numbers; the checks below expect a single raster, on the receipt.
    QCOMPARE(Call(MethodId::Draw, props({{PropId::FirstLineNumber, 1}, {PropId::LastLineNumber, 1}})).resultCode, 0);
    const auto rasters = Rasters();
    QCOMPARE(rasters.size(), 1u);
    QCOMPARE(rasters[0].station, Station::Receipt);
    // 320 dots is the 40-byte extended line times 8.
    QCOMPARE(rasters[0].width, 320);
    QCOMPARE(rasters[0].lines.size(), 1u);
    QByteArray expected(40, '\0');
    // Device byte 0 is 0x01: its low bit is dot 0, which the tape holds in bit 7, giving 0x80.
    // Device 0x02 in byte 1 is dot 9, the second dot of that byte, which becomes 0x40.
    expected[0] = char(0x80);
    expected[1] = char(0x40);
    QCOMPARE(rasters[0].lines[0], expected);
    // rasterLine keeps dots past an odd width white.
    QCOMPARE(rasterLine(QByteArray("\xFF\xFF", 2), 12), QByteArray("\xFF\xF0", 2));
}

void TestGraphicsEmulator::loadsLandAtTheirLines()
{
    // One line padded to 40; six lines in one block (250 - 10 = 240 bytes);
    // 300 lines in one wide call, past what a command holds.
    QCOMPARE(Call(MethodId::LoadLineData, props({{PropId::LineNumber, 0}, {PropId::LineData, latin1(pattern(13))}}))
                 .resultCode,
             0);
    // Six 40-byte lines, each with its own seed, so a line landing at the wrong number shows up in
    // the loop below.
    QByteArray block;
    for (int i = 0; i < 6; ++i)
        block += pattern(40, i);
    QCOMPARE(Call(MethodId::LoadLineDataEx, props({{PropId::LineNumber, 10}, {PropId::LineData, latin1(block)}}))
                 .resultCode,
             0);
    QByteArray wide;
    for (int i = 0; i < 300; ++i)
        wide += pattern(40, i);
    // 300 lines from 900 end exactly at 1199, the last line, so the load is accepted right at the
    // edge of the range check.
    QCOMPARE(Call(MethodId::WideLoadLineData, props({{PropId::LineNumber, 900}, {PropId::LineData, latin1(wide)}}))
                 .resultCode,
             0);
    const GraphicsMemory m = Memory();
    // The 13-byte line is padded with 27 zero (white) bytes to the full 40.
    QCOMPARE(m.line(0), pattern(13) + QByteArray(27, '\0'));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(m.line(10 + i), pattern(40, i));
    QCOMPARE(m.line(16), QByteArray(40, '\0'));
    QCOMPARE(m.line(900), pattern(40, 0));
    QCOMPARE(m.line(1199), pattern(40, 299));
    QCOMPARE(m.line(899), QByteArray(40, '\0'));
}

void TestGraphicsEmulator::loadRefusals_data()
{
    // Model 0 keeps the default register; any other value is passed to factoryReset first.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("code");
    // The columns hold ints, so method ids are cast here and cast back in loadRefusals.
    const auto m = [](MethodId id) { return static_cast<int>(id); };
    const int ln = m(MethodId::LoadLineData), ex = m(MethodId::LoadLineDataEx), wide = m(MethodId::WideLoadLineData);
    // A wrong length (80, 64 or 0 bytes) is BadLength, while a wrong line number is BadParameters.
    QTest::newRow("80-byte line") << 0 << ln << 1 << 80 << graphicserror::BadLength;
    QTest::newRow("64-byte line") << 0 << ln << 1 << 64 << graphicserror::BadLength;
    QTest::newRow("empty line") << 0 << ln << 1 << 0 << graphicserror::BadLength;
    QTest::newRow("line 1200") << 0 << ln << 1200 << 40 << graphicserror::BadParameters;
    QTest::newRow("line -1") << 0 << ln << -1 << 40 << graphicserror::BadParameters;
    // 280 bytes are seven lines, one more than a block may carry.
    QTest::newRow("block past the command") << 0 << ex << 1 << 280 << graphicserror::BadLength;
    // 50 bytes are not whole 40-byte lines.
    QTest::newRow("not whole lines") << 0 << ex << 1 << 50 << graphicserror::BadLength;
    QTest::newRow("block past line 1199") << 0 << ex << 1199 << 80 << graphicserror::BadParameters;
    // Model 110 refuses the 80-byte block, yet the next row shows that one 40-byte line still
    // loads there.
    QTest::newRow("no block loading (FM model)") << 110 << ex << 1 << 80 << graphicserror::BadLength;
    QTest::newRow("FM model: one line") << 110 << ex << 1 << 40 << 0;
    // 201 lines from 1000 would end at 1200, one past the memory.
    QTest::newRow("wide past the memory") << 0 << wide << 1000 << 40 * 201 << graphicserror::BadParameters;
}

void TestGraphicsEmulator::loadRefusals()
{
    QFETCH(int, model);
    QFETCH(int, method);
    QFETCH(int, line);
    QFETCH(int, bytes);
    QFETCH(int, code);
    if (model)
        QVERIFY(m_reg->factoryReset(model));
    QCOMPARE(Call(static_cast<MethodId>(method),
                  props({{PropId::LineNumber, line}, {PropId::LineData, latin1(pattern(bytes))}}))
                 .resultCode,
             code);
    // A refused load leaves every line white.
    if (code != 0)
        QCOMPARE(Memory().lines(0, 1199), std::vector<QByteArray>(1200, QByteArray(40, '\0')));
}

void TestGraphicsEmulator::lineDataCarriesEveryByte()
{
    // Bytes 0x80..0xA7: undefined or changed in many code pages.
    QByteArray line;
    // Bytes 0x80..0xA7 make exactly one 40-byte line; after latin1, each must come back from
    // memory unchanged.
    for (int b = 0x80; b < 0x80 + 40; ++b)
        line.append(static_cast<char>(b));
    QCOMPARE(Call(MethodId::LoadLineData, props({{PropId::LineNumber, 5}, {PropId::LineData, latin1(line)}})).resultCode,
             0);
    QCOMPARE(Memory().line(5), line);
}

void TestGraphicsEmulator::characterPastAByteIsRefused()
{
    const auto reply = Call(MethodId::LoadLineData,
                            props({{PropId::LineNumber, 5}, {PropId::LineData, QStringLiteral("\xFF\u0401")}}));
    QCOMPARE(reply.resultCode, graphicserror::BadParameters);
    QVERIFY2(reply.description.contains(u"U+0401"), qPrintable(reply.description));
    QCOMPARE(Memory().line(5), QByteArray(40, '\0'));
}

void TestGraphicsEmulator::drawOnStationsScaledAndDelayed()
{
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(Call(MethodId::LoadLineData, props({{PropId::LineNumber, n}, {PropId::LineData, latin1(pattern(40, n))}}))
                     .resultCode,
                 0);
    QCOMPARE(Call(MethodId::DrawScale, props({{PropId::FirstLineNumber, 2},
                                              {PropId::LastLineNumber, 3},
                                              {PropId::UseReceiptRibbon, false},
                                              {PropId::UseJournalRibbon, true},
                                              {PropId::UseSlipDocument, true},
                                              {PropId::HorizScale, 2},
                                              {PropId::VertScale, 3}}))
                 .resultCode,
             0);
    auto rasters = Rasters();
    QCOMPARE(rasters.size(), 2u);
    QCOMPARE(rasters[0].station, Station::Journal);
    QCOMPARE(rasters[1].station, Station::Slip);
    for (const TapeRaster &r : rasters) {
        QCOMPARE(r.scaleX, 2);
        QCOMPARE(r.scaleY, 3);
        QCOMPARE(r.lines, (std::vector<QByteArray>{rasterLine(pattern(40, 2), 320), rasterLine(pattern(40, 3), 320)}));
    }

    // Delayed: nothing until the next print that is not.
    QVERIFY(m_reg->clearTape());
    QCOMPARE(Call(MethodId::DrawEx, props({{PropId::FirstLineNumber, 1},
                                           {PropId::LastLineNumber, 1},
                                           {PropId::UseReceiptRibbon, true},
                                           {PropId::DelayedPrint, true}}))
                 .resultCode,
             0);
    QVERIFY(Rasters().empty());
    QCOMPARE(Call(MethodId::PrintString, props({{PropId::StringForPrinting, QStringLiteral("после")},
                                                {PropId::UseReceiptRibbon, true}}))
                 .resultCode,
             0);
    // The tape holds the raster that was held back, then the text, in that order.
    const auto tape = m_reg->tape();
    QCOMPARE(tape.size(), 2u);
    QCOMPARE(std::get<TapeRaster>(toRecord(tape[0])).lines.front(), rasterLine(pattern(40, 1), 320));
    QCOMPARE(std::get<TapeText>(toRecord(tape[1])).text, QStringLiteral("после"));
}

void TestGraphicsEmulator::drawRangeRefusals_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<int>("scale");
    const auto m = [](MethodId id) { return static_cast<int>(id); };
    // Each row must be refused with BadParameters and leave no raster. The rows cover a reversed
    // range, a last line past 1199, no station chosen, and a horizontal scale of 0 or 256.
    QTest::newRow("reversed") << m(MethodId::Draw) << 5 << 4 << true << 1;
    QTest::newRow("past the memory") << m(MethodId::Draw) << 1 << 1200 << true << 1;
    QTest::newRow("no station") << m(MethodId::DrawEx) << 1 << 2 << false << 1;
    QTest::newRow("scale 0") << m(MethodId::DrawScale) << 1 << 2 << true << 0;
    QTest::newRow("scale 256") << m(MethodId::PrintGraphics512) << 1 << 2 << true << 256;
}

void TestGraphicsEmulator::drawRangeRefusals()
{
    QFETCH(int, method);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, receipt);
    QFETCH(int, scale);
    kassio::PropList p = props({{PropId::FirstLineNumber, first}, {PropId::LastLineNumber, last}});
    // Draw takes no station flags, so only the other methods get the receipt flag. The third field
    // marks the property as assigned, the same field printLineTakesTheSourceLastAssigned varies.
    if (static_cast<MethodId>(method) != MethodId::Draw)
        p.push_back({PropId::UseReceiptRibbon, receipt, true});
    // Only the scaling methods get scales. Vertical stays 1, so a refusal comes from the
    // horizontal value or the range.
    if (static_cast<MethodId>(method) == MethodId::DrawScale || static_cast<MethodId>(method) == MethodId::PrintGraphics512) {
        p.push_back({PropId::HorizScale, scale, true});
        p.push_back({PropId::VertScale, 1, true});
    }
    QCOMPARE(Call(static_cast<MethodId>(method), p).resultCode, graphicserror::BadParameters);
    QVERIFY(Rasters().empty());
}

void TestGraphicsEmulator::buffer512KeepsItsLineLength()
{
    // Three rows of 13 bytes into the 512 buffer from line 7.
    const QByteArray rows = pattern(13, 0) + pattern(13, 1) + pattern(13, 2);
    // LineNumber here carries the count of lines, the data size over the line length; qMax keeps a
    // zero length from dividing by zero.
    const auto load = [&](int buffer, int length, const QByteArray &data) {
        return Call(MethodId::LoadGraphics512, props({{PropId::FirstLineNumber, 7},
                                                      {PropId::LineLength, length},
                                                      {PropId::LineNumber, data.size() / qMax(1, length)},
                                                      {PropId::GraphBufferType, buffer},
                                                      {PropId::LineData, latin1(data)}}))
            .resultCode;
    };
    QCOMPARE(load(1, 13, rows), 0);
    QCOMPARE(Memory(GraphicsBuffer::Dots512).line(8), pattern(13, 1) + QByteArray(51, '\0'));
    // Loading the 512 buffer leaves the extended buffer white.
    QCOMPARE(Memory().line(8), QByteArray(40, '\0'));
    QCOMPARE(load(0, 64, pattern(64)), graphicserror::BadLength);       // 64 bytes into the 40-byte buffer
    QCOMPARE(load(1, 64, pattern(64 * 4)), graphicserror::BadLength);   // 256 > 250 - 12
    // Buffer type 2 is refused as a parameter error, not a length error.
    QCOMPARE(load(2, 13, rows), graphicserror::BadParameters);

    QCOMPARE(Call(MethodId::PrintGraphics512, props({{PropId::FirstLineNumber, 7},
                                                     {PropId::LastLineNumber, 9},
                                                     {PropId::UseReceiptRibbon, true},
                                                     {PropId::GraphBufferType, 1},
                                                     {PropId::HorizScale, 1},
                                                     {PropId::VertScale, 1}}))
                 .resultCode,
             0);
    const auto rasters = Rasters();
    QCOMPARE(rasters.size(), 1u);
    QCOMPARE(rasters[0].width, 512);
    QCOMPARE(rasters[0].lines.size(), 3u);
    QCOMPARE(rasters[0].lines[2], rasterLine(pattern(13, 2), 512));
}

void TestGraphicsEmulator::printLineTakesTheSourceLastAssigned()
{
    // The line printed, or the result code when the print failed.
    const auto print = [&](kassio::PropList p) -> QVariant {
        p.push_back({PropId::UseReceiptRibbon, true, true});
        p.push_back({PropId::LineNumber, 1, true});
        if (const int rc = Call(MethodId::PrintLine, p).resultCode)
            return rc;
        return Rasters().back().lines.front();
    };
    // Hex 01 80 becomes bytes 0x01 0x80, and each byte's bits turn round on the tape, giving 0x80
    // 0x01.
    QCOMPARE(print({{PropId::LineDataHex, QStringLiteral("01 80 "), true}}), QVariant(QByteArray("\x80\x01", 2)));
    // LineData assigned since; the hex text is as it was.
    QCOMPARE(print({{PropId::LineDataHex, QStringLiteral("01 80 "), false}, {PropId::LineData, QStringLiteral("\xFF"), true}}),
             QVariant(QByteArray("\xFF", 1)));
    // Neither assigned again: the one taken last time.
    QCOMPARE(print({{PropId::LineDataHex, QStringLiteral("01 80 "), false}, {PropId::LineData, QStringLiteral("\xFF"), false}}),
             QVariant(QByteArray("\xFF", 1)));
    // Assigning the hex text again makes it the source once more: 0x0F turned round is 0xF0.
    QCOMPARE(print({{PropId::LineDataHex, QStringLiteral("0F"), true}, {PropId::LineData, QStringLiteral("\xFF"), false}}),
             QVariant(QByteArray("\xF0", 1)));
}

void TestGraphicsEmulator::printLineRepeatsSwapsAndRefuses()
{
    // LineNumber is the repeat count here, not a memory line.
    const auto print = [&](const QString &hex, int count, bool swap = false) {
        return Call(MethodId::PrintLine, props({{PropId::LineDataHex, hex},
                                                {PropId::LineNumber, count},
                                                {PropId::LineSwapBytes, swap},
                                                {PropId::UseReceiptRibbon, true},
                                                {PropId::UseJournalRibbon, true}}))
            .resultCode;
    };
    // 300 repeats on receipt and journal come out as two rasters per station, four in all.
    QCOMPARE(print(QStringLiteral("01 02 "), 300), 0);
    auto rasters = Rasters();
    // 300 repeats on two stations: 255 + 45 on each.
    QCOMPARE(rasters.size(), 4u);
    // Repeats are carried in scaleY; summed over the receipt rasters, they must give back the 300
    // asked for.
    int receiptRows = 0;
    for (const TapeRaster &r : rasters) {
        QCOMPARE(r.width, 16);
        // Every raster holds the one line, 01 02 with each byte's bits turned round, 16 dots wide.
        QCOMPARE(r.lines, std::vector<QByteArray>{QByteArray("\x80\x40", 2)});
        if (r.station == Station::Receipt)
            receiptRows += r.scaleY;
    }
    QCOMPARE(receiptRows, 300);

    QVERIFY(m_reg->clearTape());
    // With LineSwapBytes set, the bytes reach the tape as written, not turned round.
    QCOMPARE(print(QStringLiteral("01 02 "), 1, true), 0);
    QCOMPARE(Rasters().front().lines.front(), QByteArray("\x01\x02", 2));

    // The default model prints 576 dots: 72 bytes a line at most.
    QCOMPARE(print(QStringLiteral("FF ").repeated(73), 1), graphicserror::BadLength);
    // 72 bytes is the most a line takes: 72 × 8 = 576 dots.
    QCOMPARE(print(QStringLiteral("FF ").repeated(72), 1), 0);
    // A repeat count of 0, an odd number of hex digits and non-hex text are each BadParameters.
    QCOMPARE(print(QStringLiteral("FF "), 0), graphicserror::BadParameters);
    QCOMPARE(print(QStringLiteral("F"), 1), graphicserror::BadParameters);
    QCOMPARE(print(QStringLiteral("GG"), 1), graphicserror::BadParameters);
}

void TestGraphicsEmulator::modelParameterOverride()
{
    // Writes 50 as model parameter 53 straight into the stored state, then checks that
    // ReadModelParamValue reports the override.
    QVERIFY(m_reg->modify([](RegisterState &s) { s.setSection(QStringLiteral("modelParams"), QJsonObject{{QStringLiteral("53"), 50}}); }));
    const auto reply = Call(MethodId::ReadModelParamValue, props({{PropId::ModelParamNumber, 53}}));
    QCOMPARE(output(reply, PropId::ModelParamValue).toInt(), 50);
    // One 40-byte line still fits; two do not.
    QCOMPARE(Call(MethodId::LoadLineDataEx, props({{PropId::LineNumber, 1}, {PropId::LineData, latin1(pattern(80))}}))
                 .resultCode,
             graphicserror::BadLength);
}

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestGraphicsEmulator)
#include "tst_graphicsemulator.moc"
