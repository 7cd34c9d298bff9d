// What the register does with text, straight through its handlers: the one
// rule for printed characters, lines laid out by the font's width, the print
// buffer and its three forms (past a thousand lines), delayed printing, the
// print the paper-out interrupts, non-fiscal documents, the test run, the
// journal, the presenter, the IBM status from the register's state and the
// error descriptions.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"

#include "emulator/History.h"
#include "emulator/model/PrintText.h"

#include <QtTest>

using namespace emu;
using namespace emu::model;
using namespace emutest;
using kassio::MethodId;
using kassio::PropId;

// Calls the emulated register's handlers directly through run(), each test on a new state file
// named by the running m_case, so tape, buffer and modes never carry over; cleanup drops the
// register. Print adds the text and the receipt-station flag in front of any extra properties and
// returns only the result code. Tape converts the register's tape lines into records, and Texts
// keeps the text records of one station in tape order, so checks can target either whole layouts
// (boundaries, cuts) or just printed strings. Replies are read with output() by property id.
class TestPrintEmulator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    void cleanup() { m_reg.reset(); }

    void printableText_data();
    void printableText();
    void linesByFontWidth_data();
    void linesByFontWidth();
    void fontsHaveTheirOwnMetrics();
    void bufferPastAThousandLines();
    void bufferFormats_data();
    void bufferFormats();
    void delayedLinesWaitForTheFlush();
    void paperOutInterruptsUntilContinue();
    void nonFiscalDocument();
    void testRunHoldsTheRegister();
    void journalPrintAndClear();
    void presenterSensors();
    void ibmStatusFromTheRegister();
    void errorDescriptionIsTheResultText_data();
    void errorDescriptionIsTheResultText();

private:
    kassio::Reply Call(MethodId m, kassio::PropList props = {}) { return run(*m_reg, m, std::move(props)); }
    int Print(MethodId m, const QString &text, kassio::PropList more = {});
    std::vector<TapeRecord> Tape();
    QStringList Texts(Station station = Station::Receipt);

    std::unique_ptr<KassioTestEnv> m_env;
    std::unique_ptr<EmulatedRegister> m_reg;
    int m_case = 0;
};

void TestPrintEmulator::init()
{
    // The counter gives every test its own database file; a shared file would keep the previous
    // test's tape and buffer.
    m_reg = std::make_unique<EmulatedRegister>(m_env->freshPath(QStringLiteral("print%1.db").arg(++m_case)));
}

int TestPrintEmulator::Print(MethodId m, const QString &text, kassio::PropList more)
{
    // The extra properties are appended after these two, and the whole list goes to the handler in
    // one call.
    kassio::PropList props{{PropId::StringForPrinting, text, true}, {PropId::UseReceiptRibbon, true, true}};
    props.insert(props.end(), more.begin(), more.end());
    return Call(m, props).resultCode;
}

std::vector<TapeRecord> TestPrintEmulator::Tape()
{
    std::vector<TapeRecord> out;
    for (const TapeLine &l : m_reg->tape())
        out.push_back(toRecord(l));
    return out;
}

QStringList TestPrintEmulator::Texts(Station station)
{
    QStringList out;
    for (const TapeRecord &r : Tape())
        if (const auto *t = std::get_if<TapeText>(&r); t && t->station == station)
            out << t->text;
    return out;
}

void TestPrintEmulator::printableText_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("printed");
    QTest::newRow("plain") << "ИТОГ =100.00 №5" << "ИТОГ =100.00 №5";
    // Per these rows, references up to 255 go through the register's code page and larger ones are
    // read as Unicode.
    QTest::newRow("code page references") << "&#65;&#192;&#255;&#185;" << "AАя№";
    QTest::newRow("unicode reference") << "&#1046;" << "Ж";
    // Tab, &#0; and &#152; each become '?', as does every character without a glyph in the next
    // row.
    QTest::newRow("controls and an empty code") << "a\tb&#0;&#152;" << "a?b??";
    QTest::newRow("no glyph") << QString::fromUtf8("Ա€ü") << "?€?";
    // Hex, empty and unterminated references are not decoded and print as typed.
    QTest::newRow("not a reference") << "&#x41; &#; &#12" << "&#x41; &#; &#12";
}

void TestPrintEmulator::printableText()
{
    QFETCH(QString, sent);
    QFETCH(QString, printed);
    QCOMPARE(model::printableText(sent), printed);
    QCOMPARE(Print(MethodId::PrintString, sent), 0);
    // The printed tape shows the same text as printableText, so both go through one rule.
    QCOMPARE(Texts(), QStringList{printed});
}

void TestPrintEmulator::linesByFontWidth_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("carry");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<bool>("wide");
    const auto m = [](MethodId id) { return static_cast<int>(id); };
    QTest::newRow("cut to 48") << m(MethodId::PrintString) << 1 << false << 100 << QList<int>{48} << false;
    // With carrying, 100 characters at 48 columns split into 48, 48 and 4; without it, the first
    // row keeps 48 and drops the rest.
    QTest::newRow("carried at 48") << m(MethodId::PrintString) << 1 << true << 100 << QList<int>{48, 48, 4} << false;
    // The wrap method splits 50 into 48 and 2 even with CarryStrings off.
    QTest::newRow("wrap method") << m(MethodId::PrintStringWithWrap) << 1 << false << 50 << QList<int>{48, 2} << false;
    // A wide line has half the columns, 24 for font 1, and its records are marked wide.
    QTest::newRow("wide: half") << m(MethodId::PrintWideString) << 1 << true << 30 << QList<int>{24, 6} << true;
    QTest::newRow("font 2: 24") << m(MethodId::PrintStringWithFont) << 2 << true << 30 << QList<int>{24, 6} << false;
    QTest::newRow("font 7 no width: 40") << m(MethodId::PrintStringWithFont) << 7 << false << 50 << QList<int>{40} << false;
    QTest::newRow("font 10: 18") << m(MethodId::PrintStringWithFont) << 10 << true << 20 << QList<int>{18, 2} << false;
}

void TestPrintEmulator::linesByFontWidth()
{
    QFETCH(int, method);
    QFETCH(int, font);
    QFETCH(bool, carry);
    QFETCH(int, length);
    QFETCH(QList<int>, lines);
    QFETCH(bool, wide);
    // Ten digits repeated eleven times make 110 characters, enough for the longest length, 100.
    const QString text = QStringLiteral("0123456789").repeated(11).left(length);
    QCOMPARE(Print(static_cast<MethodId>(method), text,
                   {{PropId::FontType, font, true}, {PropId::CarryStrings, carry, true}}),
             0);
    QList<int> got;
    for (const TapeRecord &r : Tape()) {
        // Every record here must be text; std::get throws on a boundary or cut, which fails the
        // test.
        const auto &t = std::get<TapeText>(r);
        QCOMPARE(t.font, font);
        QCOMPARE(t.wide, wide);
        got << static_cast<int>(t.text.size());
    }
    QCOMPARE(got, lines);
}

void TestPrintEmulator::fontsHaveTheirOwnMetrics()
{
    // The number of fonts comes from the reply for font 1 and sets the loop's range.
    const auto count = output(Call(MethodId::GetFontMetrics, {{PropId::FontType, 1, true}}), PropId::FontCount).toInt();
    QVERIFY(count >= 10);
    QSet<QString> metrics;
    for (int f = 1; f <= count; ++f) {
        const auto reply = Call(MethodId::GetFontMetrics, {{PropId::FontType, f, true}});
        QCOMPARE(reply.resultCode, 0);
        metrics << QStringLiteral("%1/%2/%3")
                       .arg(output(reply, PropId::PrintWidth).toInt())
                       .arg(output(reply, PropId::CharWidth).toInt())
                       .arg(output(reply, PropId::CharHeight).toInt());
    }
    // As many distinct width/char-width/height triples as fonts means no two fonts share metrics.
    QCOMPARE(metrics.size(), count);
    // One past the last font is rejected with BadParameter.
    QCOMPARE(Call(MethodId::GetFontMetrics, {{PropId::FontType, count + 1, true}}).resultCode, code::BadParameter);
}

void TestPrintEmulator::bufferPastAThousandLines()
{
    for (int i = 0; i < 1200; ++i)
        QCOMPARE(Print(MethodId::PrintString, QString::number(i)), 0);
    const auto counts = Call(MethodId::ReadPrintBufferLineNumber);
    QCOMPARE(output(counts, PropId::PrintBufferLineNumber).toInt(), 1200);
    QCOMPARE(output(counts, PropId::LineNumber).toInt(), 1200);
    // Indexes 999 and 1000 sit on either side of a thousand, and 1199 is the last line held.
    for (int index : {0, 999, 1000, 1199}) {
        const auto line = Call(MethodId::ReadPrintBufferLine, {{PropId::LineNumber, index, true}, {PropId::PrintBufferFormat, 1, true}});
        QCOMPARE(line.resultCode, 0);
        QCOMPARE(output(line, PropId::StringForPrinting).toString(), QString::number(index));
    }
    // 1200 is one past the last index, so it is refused.
    QCOMPARE(Call(MethodId::ReadPrintBufferLine, {{PropId::LineNumber, 1200, true}}).resultCode, code::BadParameter);
    QCOMPARE(Call(MethodId::ClearPrintBuffer).resultCode, 0);
    QCOMPARE(output(Call(MethodId::ReadPrintBufferLineNumber), PropId::PrintBufferLineNumber).toInt(), 0);
}

void TestPrintEmulator::bufferFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("line");
    // Format 0 returns the line as sent, reference and trailing spaces included.
    QTest::newRow("as sent") << 0 << "&#65;Б  ";
    QTest::newRow("text only") << 1 << "AБ";
    // Format 2 gives the decoded text padded with spaces to 48 characters.
    QTest::newRow("all characters") << 2 << QStringLiteral("AБ").leftJustified(48, u' ');
}

void TestPrintEmulator::bufferFormats()
{
    QFETCH(int, format);
    QFETCH(QString, line);
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("&#65;Б  ")), 0);
    const auto reply = Call(MethodId::ReadPrintBufferLine, {{PropId::LineNumber, 0, true}, {PropId::PrintBufferFormat, format, true}});
    QCOMPARE(reply.resultCode, 0);
    QCOMPARE(output(reply, PropId::StringForPrinting).toString(), line);
}

void TestPrintEmulator::delayedLinesWaitForTheFlush()
{
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("потом"), {{PropId::DelayedPrint, true, true}}), 0);
    // A delayed line is held: nothing on the tape, the buffer counts 1 line, and the printed count
    // stays 0.
    QVERIFY(Tape().empty());
    auto counts = Call(MethodId::ReadPrintBufferLineNumber);
    QCOMPARE(output(counts, PropId::PrintBufferLineNumber).toInt(), 1);
    QCOMPARE(output(counts, PropId::LineNumber).toInt(), 0);
    // A line printed at once goes after the held ones.
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("сейчас")), 0);
    // The immediate print flushes the held line first, so tape order keeps sending order.
    QCOMPARE(Texts(), (QStringList{QStringLiteral("потом"), QStringLiteral("сейчас")}));
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("в конце"), {{PropId::DelayedPrint, true, true}}), 0);
    // WaitForPrinting flushes what is held without printing anything new.
    QCOMPARE(Call(MethodId::WaitForPrinting).resultCode, 0);
    QCOMPARE(Texts().last(), QStringLiteral("в конце"));
    counts = Call(MethodId::ReadPrintBufferLineNumber);
    // LineNumber counts printed lines: the three strings sent so far.
    QCOMPARE(output(counts, PropId::LineNumber).toInt(), 3);
}

void TestPrintEmulator::paperOutInterruptsUntilContinue()
{
    QVERIFY(m_reg->setPaperOut(true));
    // The line refused for lack of paper is kept, not dropped.
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("ЖДЁТ")), code::NoReceiptPaper);
    QVERIFY(m_reg->setPaperOut(false));
    // With paper back, printing and waiting both return 0x58 and the tape stays empty until
    // ContinuePrint.
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("ещё")), 0x58);
    QCOMPARE(Call(MethodId::WaitForPrinting).resultCode, 0x58);
    QVERIFY(Tape().empty());
    QCOMPARE(Call(MethodId::ContinuePrint).resultCode, 0);
    // ContinuePrint prints only the interrupted line; the line refused with 0x58 never reaches the
    // tape.
    QCOMPARE(Texts(), QStringList{QStringLiteral("ЖДЁТ")});
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("ещё")), 0);
}

void TestPrintEmulator::nonFiscalDocument()
{
    QCOMPARE(Call(MethodId::CloseNonFiscalDocument).resultCode, code::BadMode);
    QCOMPARE(Call(MethodId::OpenNonfiscalDocument).resultCode, 0);
    // A second open while a document is open is refused just like a close without one.
    QCOMPARE(Call(MethodId::OpenNonfiscalDocument).resultCode, code::BadMode);
    const auto title = Call(MethodId::PrintDocumentTitle, {{PropId::DocumentName, QStringLiteral("АКТ"), true},
                                                          {PropId::DocumentNumber, 7, true}});
    // The running document number is 1 even though the title prints number 7.
    QCOMPARE(output(title, PropId::OpenDocumentNumber).toInt(), 1);
    QCOMPARE(Call(MethodId::PrintAttribute, {{PropId::AttributeNumber, 1, true}, {PropId::AttributeValue, QStringLiteral("ИВАНОВ"), true}}).resultCode, 0);
    // Attribute number 256 is out of range, unlike number 1.
    QCOMPARE(Call(MethodId::PrintAttribute, {{PropId::AttributeNumber, 256, true}}).resultCode, code::BadParameter);
    QCOMPARE(Call(MethodId::CloseNonFiscalDocument).resultCode, 0);
    const auto tape = Tape();
    QCOMPARE(tape.front(), TapeRecord(TapeBoundary{true, QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ")}));
    QCOMPARE(tape.back(), TapeRecord(TapeCut{false}));
    // A document is framed by an opening boundary and a closing one, followed by a cut whose flag
    // is false.
    QCOMPARE(tape[tape.size() - 2], TapeRecord(TapeBoundary{false, QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ")}));
    // The register adds its own header lines and closing line around the document's title and
    // attribute lines.
    QCOMPARE(Texts(), (QStringList{QStringLiteral("КАССИО"), QStringLiteral("ДОБРО ПОЖАЛОВАТЬ!"),
                                   QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ"), QStringLiteral("№ 1"),
                                   QStringLiteral("АКТ № 7"), QStringLiteral("КАССИР: ИВАНОВ"),
                                   QStringLiteral("СПАСИБО ЗА ПОКУПКУ!")}));
    // A title outside a document takes the next running number.
    QCOMPARE(output(Call(MethodId::PrintDocumentTitle), PropId::OpenDocumentNumber).toInt(), 2);
}

void TestPrintEmulator::testRunHoldsTheRegister()
{
    QCOMPARE(Call(MethodId::InterruptTest).resultCode, code::BadMode);
    // A running period of 100 is rejected while 2 is accepted.
    QCOMPARE(Call(MethodId::Test, {{PropId::RunningPeriod, 100, true}}).resultCode, code::BadParameter);
    QCOMPARE(Call(MethodId::Test, {{PropId::RunningPeriod, 2, true}}).resultCode, 0);
    QCOMPARE(output(Call(MethodId::GetShortECRStatus), PropId::ECRMode).toInt(), 10);
    // While the test runs (mode 10), printing is refused; interrupting returns the register to
    // mode 4.
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("нельзя")), code::BadMode);
    QCOMPARE(Call(MethodId::InterruptTest).resultCode, 0);
    QCOMPARE(output(Call(MethodId::GetShortECRStatus), PropId::ECRMode).toInt(), 4);
    const auto tape = Tape();
    QCOMPARE(tape.front(), TapeRecord(TapeBoundary{true, QStringLiteral("ТЕСТОВЫЙ ПРОГОН")}));
    // The test run is framed by boundaries with no cut after it.
    QCOMPARE(tape.back(), TapeRecord(TapeBoundary{false, QStringLiteral("ТЕСТОВЫЙ ПРОГОН")}));
}

void TestPrintEmulator::journalPrintAndClear()
{
    const auto journal = [this](const QString &text) {
        return Call(MethodId::PrintString, {{PropId::StringForPrinting, text, true},
                                            {PropId::UseReceiptRibbon, false, true},
                                            {PropId::UseJournalRibbon, true, true}})
            .resultCode;
    };
    QCOMPARE(journal(QStringLiteral("первая")), 0);
    // Operation 1 clears the journal, so the first line is gone before operation 0 prints it on
    // the receipt station under a heading.
    QCOMPARE(Call(MethodId::JournalOperation, {{PropId::OperationType, 1, true}}).resultCode, 0);
    QCOMPARE(journal(QStringLiteral("вторая")), 0);
    QCOMPARE(Call(MethodId::JournalOperation, {{PropId::OperationType, 0, true}}).resultCode, 0);
    QCOMPARE(Texts(Station::Receipt), (QStringList{QStringLiteral("КОНТРОЛЬНАЯ ЛЕНТА"), QStringLiteral("вторая")}));
    // Operation 2 is not a valid journal operation and is refused.
    QCOMPARE(Call(MethodId::JournalOperation, {{PropId::OperationType, 2, true}}).resultCode, code::BadParameter);
}

void TestPrintEmulator::presenterSensors()
{
    const auto sensors = [this] {
        const auto status = Call(MethodId::GetECRStatus);
        return std::pair{output(status, PropId::PresenterIn).toBool(), output(status, PropId::PresenterOut).toBool()};
    };
    // The pair is (paper at the presenter's inlet, paper at its outlet).
    QCOMPARE(sensors(), std::pair(false, false));
    QCOMPARE(Call(MethodId::CutCheck).resultCode, 0);
    QCOMPARE(sensors(), std::pair(true, false));
    // Output type 1 leaves the receipt where the cut put it; type 0 moves it to the outlet.
    QCOMPARE(Call(MethodId::OutputReceipt, {{PropId::ReceiptOutputType, 1, true}}).resultCode, 0);
    QCOMPARE(sensors(), std::pair(true, false));
    QCOMPARE(Call(MethodId::OutputReceipt, {{PropId::ReceiptOutputType, 0, true}}).resultCode, 0);
    QCOMPARE(sensors(), std::pair(false, true));
    QCOMPARE(Call(MethodId::OutputReceipt, {{PropId::ReceiptOutputType, 3, true}}).resultCode, code::BadParameter);
    QCOMPARE(Call(MethodId::OpenScreen).resultCode, 0);
    // Opening and closing the screen is read back from the presenter section of the register's
    // state.
    QCOMPARE(m_reg->snapshot().section(QStringLiteral("presenter")).value(u"shutterOpen").toBool(), true);
    QCOMPARE(Call(MethodId::CloseScreen).resultCode, 0);
    QCOMPARE(m_reg->snapshot().section(QStringLiteral("presenter")).value(u"shutterOpen").toBool(), false);
}

void TestPrintEmulator::ibmStatusFromTheRegister()
{
    auto status = Call(MethodId::GetShortIBMStatus);
    // A fresh register has bit 0 set with nothing buffered and the cover bit clear.
    QCOMPARE(output(status, PropId::IBMFlags).toInt() & 1, 1); // buffer empty
    QCOMPARE(output(status, PropId::IBMStatusByte1).toInt() & (1 << 5), 0);
    QVERIFY(m_reg->modify([](RegisterState &s) {
        s.lidOpen = true;
        s.drawerOpen = true;
    }));
    // A delayed line keeps the buffer non-empty, clearing bit 0 and setting the held-buffer bit.
    QCOMPARE(Print(MethodId::PrintString, QStringLiteral("держим"), {{PropId::DelayedPrint, true, true}}), 0);
    status = Call(MethodId::GetShortIBMStatus);
    QCOMPARE(output(status, PropId::IBMFlags).toInt() & 1, 0);
    QCOMPARE(output(status, PropId::IBMStatusByte1).toInt() & (1 << 5), 1 << 5); // cover open
    QCOMPARE(output(status, PropId::IBMStatusByte2).toInt() & (1 << 4), 1 << 4); // buffer held
    // Byte 6 equals the number of held lines, here the one delayed line.
    QCOMPARE(output(status, PropId::IBMStatusByte6).toInt(), 1);                  // line count
    QCOMPARE(output(status, PropId::IBMStatusByte7).toInt() & (1 << 3), 1 << 3); // drawer

    const auto full = Call(MethodId::GetIBMStatus);
    QCOMPARE(full.resultCode, 0);
    QCOMPARE(output(full, PropId::IBMFlags).toInt() & (1 << 3), 0); // no shift open
    QCOMPARE(output(full, PropId::IBMSessionDay).toInt(), 0);
    QCOMPARE(output(full, PropId::IBMFlags).toInt() & (1 << 1), 0); // not fiscalized
    History h;
    h.receipts = 2;
    h.shiftOpen = false;
    // History with two receipts and a closed shift is written so that OpenSession can open one.
    QVERIFY(writeHistory(*m_reg, h));
    QCOMPARE(Call(MethodId::OpenSession).resultCode, 0);
    const auto open = Call(MethodId::GetIBMStatus);
    QCOMPARE(output(open, PropId::IBMFlags).toInt() & 0b1011, 0b1011); // serialized, fiscalized, shift open
    // The session date is compared with the Date in the same reply, not the host clock; the year
    // is given modulo 100.
    const QDate today = output(open, PropId::Date).toDateTime().date();
    QCOMPARE(output(open, PropId::IBMSessionDay).toInt(), today.day());
    QCOMPARE(output(open, PropId::IBMSessionYear).toInt(), today.year() % 100);
}

void TestPrintEmulator::errorDescriptionIsTheResultText_data()
{
    QTest::addColumn<int>("code");
    // 200 sits beside the named codes, and each code is injected into Beep for one call.
    for (int code : {0x58, code::NoReceiptPaper, code::BadMode, 200})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void TestPrintEmulator::errorDescriptionIsTheResultText()
{
    QFETCH(int, code);
    QVERIFY(m_reg->injectFault(QStringLiteral("Beep"), code, 1));
    const auto failed = Call(MethodId::Beep);
    QCOMPARE(failed.resultCode, code);
    const auto described = Call(MethodId::ReadErrorDescription, {{PropId::ErrorCode, code, true}});
    QCOMPARE(described.resultCode, 0);
    // The description for a code must match the text returned with the failed call itself.
    QCOMPARE(output(described, PropId::ErrorDescription).toString(), failed.description);
}

QTEST_GUILESS_MAIN(TestPrintEmulator)
#include "tst_printemulator.moc"
