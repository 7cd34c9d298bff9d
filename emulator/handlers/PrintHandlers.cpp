// Text printing: the four stations, fonts, wrapping and delayed printing,
// non-fiscal documents with cliché and trailer, attributes, the print
// buffer, paper feed and cut, the interrupted print, the test run and the
// journal. What a printed line becomes (references, "?") is decided in
// model/PrintText and Context::print, nowhere here.
#include "emulator/EmulatedRegister.h"
#include "emulator/model/PrintText.h"

#include <QJsonObject>

#include <vector>

namespace emu {
namespace {

using model::Station;
using model::TapeBoundary;
using model::TapeCut;
using model::TapeFeed;
using model::TapeText;

inline constexpr int WaitingForContinue = 0x58; // "Ожидание команды продолжения печати"
inline constexpr int TestRunMode = 10;          // ECRMode "Тестовый прогон"
inline constexpr int ReceiptTextsTable = 4;     // rows 1-4 cliché, 5-8 trailer
// The longest text one call prints, in characters (docs/protocol.md): it
// bounds what one request costs in time and in the state file.
inline constexpr qsizetype MaxPrintText = 65535;

const QString NonFiscalTitle = QStringLiteral("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ");
const QString TestRunTitle = QStringLiteral("ТЕСТОВЫЙ ПРОГОН");
const QString JournalTitle = QStringLiteral("КОНТРОЛЬНАЯ ЛЕНТА");

// The printer's own state, kept in the register's "print" section.
struct PrintState {
    bool interrupted = false;  // paper ran out during a print: waits for ContinuePrint
    int openDocument = 0;      // number of the open non-fiscal document, 0 for none
    int lastDocument = 0;      // running number of non-fiscal documents and titles
    bool testRun = false;
    int testPeriod = 0;        // minutes
    int modeBeforeTest = 4;
    qint64 journalFrom = 0;    // the journal holds the tape's records after this id

    static PrintState load(const Context &c)
    {
        const QJsonObject o = c.state.section(QStringLiteral("print"));
        PrintState p;
        p.interrupted = o.value(u"interrupted").toBool();
        p.openDocument = o.value(u"openDocument").toInt();
        p.lastDocument = o.value(u"lastDocument").toInt();
        p.testRun = o.value(u"testRun").toBool();
        p.testPeriod = o.value(u"testPeriod").toInt();
        p.modeBeforeTest = o.value(u"modeBeforeTest").toInt(4);
        p.journalFrom = o.value(u"journalFrom").toInteger();
        return p;
    }
    void store(Context &c) const
    {
        c.state.setSection(QStringLiteral("print"),
                           QJsonObject{{QStringLiteral("interrupted"), interrupted},
                                       {QStringLiteral("openDocument"), openDocument},
                                       {QStringLiteral("lastDocument"), lastDocument},
                                       {QStringLiteral("testRun"), testRun},
                                       {QStringLiteral("testPeriod"), testPeriod},
                                       {QStringLiteral("modeBeforeTest"), modeBeforeTest},
                                       {QStringLiteral("journalFrom"), journalFrom}});
        c.changed();
    }
};

// Whether a print may start now.
int canPrint(const Context &c, const PrintState &p)
{
    if (p.interrupted)
        return WaitingForContinue;
    if (p.testRun)
        return code::BadMode;
    return code::Ok;
}

// The paper ran out: the print waits for ContinuePrint.
int interrupt(Context &c, PrintState &p)
{
    p.interrupted = true;
    c.state.advancedMode = 2; // active lack of paper
    p.store(c);
    return code::NoReceiptPaper;
}

struct StationFlags {
    bool slipCheck = false; // the method reads UseSlipCheck
};

struct TextJob {
    QString text;
    std::vector<Station> stations{Station::Receipt};
    int font = 1;
    bool wide = false;
    bool wrap = false;
    bool delayed = false;
};

// Lays the text out in the font's width (half of it for wide characters)
// and prints it line by line on every station asked for. Once the paper runs
// out the rest is held in the print buffer, so ContinuePrint prints it all.
int printText(Context &c, const TextJob &job)
{
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    if (job.stations.empty())
        return code::BadParameter;
    if (job.text.size() > MaxPrintText) {
        c.description = QStringLiteral("%1: текст длиннее %2 символов")
                            .arg(errorDescription(code::BadParameter))
                            .arg(MaxPrintText);
        return code::BadParameter;
    }
    const int columns = c.columns(job.font);
    const auto lines = model::layoutLines(job.text, job.wide ? std::max(1, columns / 2) : columns, job.wrap);
    bool stopped = false;
    for (const auto &line : lines)
        for (Station s : job.stations)
            if (!c.printLine(TapeText{s, job.font, job.wide, line.text, columns}, line.sent, job.delayed || stopped))
                stopped = true;
    return stopped ? interrupt(c, p) : code::Ok;
}

TextJob jobOf(const Context &c, StationFlags flags)
{
    TextJob job;
    job.text = c.call.s(P::StringForPrinting);
    job.stations = c.requestedStations(flags.slipCheck);
    job.wrap = c.call.b(P::CarryStrings);
    job.delayed = c.call.b(P::DelayedPrint);
    return job;
}

int printString(Context &c) { return printText(c, jobOf(c, {true})); }

int printStringWithWrap(Context &c)
{
    TextJob job = jobOf(c, {true});
    job.wrap = true;
    return printText(c, job);
}

int printWideString(Context &c)
{
    TextJob job = jobOf(c, {false});
    job.wide = true;
    return printText(c, job);
}

int printStringWithFont(Context &c)
{
    TextJob job = jobOf(c, {false});
    job.font = c.call.i(P::FontType);
    const bool known = std::any_of(c.model.fonts.begin(), c.model.fonts.end(),
                                   [&](const FontDef &f) { return f.number == job.font; });
    if (!known)
        return code::BadParameter;
    return printText(c, job);
}

// Lines of the receipt texts table: the cliché (rows 1-4) or the trailer
// (rows 5-8); empty rows are not printed.
QStringList receiptTexts(const Context &c, int firstRow)
{
    QStringList lines;
    for (int row = firstRow; row < firstRow + 4; ++row) {
        const QString line = c.tableValue(ReceiptTextsTable, row, 1).toString();
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

int printLines(Context &c, const QStringList &lines)
{
    for (const QString &line : lines) {
        TextJob job;
        job.text = line;
        if (const int rc = printText(c, job))
            return rc;
    }
    return code::Ok;
}

int printCliche(Context &c) { return printLines(c, receiptTexts(c, 1)); }
int printTrailer(Context &c) { return printLines(c, receiptTexts(c, 5)); }

bool cutterPresent(const Context &c)
{
    const ModelParamDef *cutter = c.param(35);
    return !cutter || cutter->value.toBool();
}

// A cut receipt drops into the presenter: paper at its input.
void receiptIntoPresenter(Context &c)
{
    QJsonObject presenter = c.state.section(QStringLiteral("presenter"));
    presenter.insert(QStringLiteral("in"), true);
    presenter.insert(QStringLiteral("out"), false);
    c.state.setSection(QStringLiteral("presenter"), presenter);
    c.changed();
}

int cut(Context &c, bool partial)
{
    if (!cutterPresent(c))
        return code::NotSupported;
    if (!c.print(TapeCut{partial}))
        return code::NoReceiptPaper;
    receiptIntoPresenter(c);
    return code::Ok;
}

int openNonfiscalDocument(Context &c)
{
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    if (p.openDocument != 0 || c.state.ecrMode == 8)
        return code::BadMode;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    p.openDocument = ++p.lastDocument;
    p.store(c);
    c.print(TapeBoundary{true, NonFiscalTitle});
    return printLines(c, receiptTexts(c, 1) << NonFiscalTitle << QStringLiteral("№ %1").arg(p.openDocument));
}

// Ends the document: held lines printed, the trailer when asked for, the
// end of an open non-fiscal document, and the cut.
int finishDocument(Context &c, bool withTrailer)
{
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    if (!c.flushPrintBuffer())
        return interrupt(c, p);
    if (withTrailer)
        if (const int rc = printTrailer(c))
            return rc;
    if (p.openDocument != 0) {
        p.openDocument = 0;
        p.store(c);
        c.print(TapeBoundary{false, NonFiscalTitle});
    }
    return cutterPresent(c) ? cut(c, false) : code::Ok;
}

int closeNonFiscalDocument(Context &c)
{
    if (PrintState::load(c).openDocument == 0)
        return code::BadMode;
    return finishDocument(c, true);
}

int finishDocumentCommand(Context &c)
{
    const int mode = c.call.i(P::FinishDocumentMode);
    if (mode != 0 && mode != 1)
        return code::BadParameter;
    return finishDocument(c, mode == 1);
}

// The title carries the caller's document number; OpenDocumentNumber is the
// register's running number: the open non-fiscal document's, or a new one.
int printDocumentTitle(Context &c)
{
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    const int running = p.openDocument != 0 ? p.openDocument : p.lastDocument + 1;
    TextJob job;
    job.text = QStringLiteral("%1 № %2").arg(c.call.s(P::DocumentName)).arg(c.call.i(P::DocumentNumber));
    job.wrap = true;
    if (const int rc = printText(c, job))
        return rc;
    if (p.openDocument == 0) {
        p.lastDocument = running;
        p.store(c);
    }
    c.call.set(P::OpenDocumentNumber, running);
    return code::Ok;
}

// The register's attribute table: what it prints before an attribute's value.
QString attributeName(int number)
{
    static const std::vector<std::pair<int, const char *>> named{
        {0, "ОРГАНИЗАЦИЯ"}, {1, "КАССИР"},  {2, "ПОКУПАТЕЛЬ"}, {3, "АДРЕС"},   {4, "ТЕЛЕФОН"},
        {5, "EMAIL"},       {6, "ДОГОВОР"}, {7, "СЧЕТ"},       {8, "ЗАКАЗ"},   {9, "КОММЕНТАРИЙ"},
    };
    for (const auto &[n, name] : named)
        if (n == number)
            return QString::fromUtf8(name);
    return QStringLiteral("РЕКВИЗИТ %1").arg(number);
}

int printAttribute(Context &c)
{
    const int n = c.call.i(P::AttributeNumber);
    if (n < 0 || n > 255)
        return code::BadParameter;
    TextJob job;
    job.text = QStringLiteral("%1: %2").arg(attributeName(n), c.call.s(P::AttributeValue));
    job.wrap = true;
    return printText(c, job);
}

int readPrintBufferLineNumber(Context &c)
{
    const auto [count, printed] = c.store.printBufferCounts();
    c.call.set(P::PrintBufferLineNumber, count);
    c.call.set(P::LineNumber, printed);
    return code::Ok;
}

int readPrintBufferLine(Context &c)
{
    const int format = c.call.i(P::PrintBufferFormat);
    if (format < 0 || format > 2)
        return code::BadParameter;
    const auto line = c.store.printBufferLine(c.call.i(P::LineNumber));
    if (!line)
        return code::BadParameter;
    const TapeText text = std::get<TapeText>(model::toRecord(line->line));
    const int columns = text.columns > 0 ? text.columns : 40;
    c.call.set(P::StringForPrinting, model::bufferLineText(line->sent, text.text, text.wide ? columns / 2 : columns,
                                                           static_cast<model::BufferFormat>(format)));
    return code::Ok;
}

int clearPrintBuffer(Context &c)
{
    c.store.clearPrintBuffer();
    return code::Ok;
}

int waitForPrinting(Context &c)
{
    PrintState p = PrintState::load(c);
    if (p.interrupted)
        return WaitingForContinue;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    c.flushPrintBuffer();
    return code::Ok;
}

int continuePrint(Context &c)
{
    PrintState p = PrintState::load(c);
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    if (!p.interrupted)
        return code::Ok;
    c.flushPrintBuffer();
    p.interrupted = false;
    c.state.advancedMode = 0;
    p.store(c);
    return code::Ok;
}

int feedDocument(Context &c)
{
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    const int n = c.call.i(P::StringQuantity);
    const auto where = c.requestedStations(false);
    if (n < 1 || n > 255 || where.empty())
        return code::BadParameter;
    if (!c.flushPrintBuffer())
        return interrupt(c, p);
    for (Station s : where)
        if (!c.print(TapeFeed{s, n}))
            return code::NoReceiptPaper;
    return code::Ok;
}

int cutCheck(Context &c)
{
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    if (!c.flushPrintBuffer())
        return interrupt(c, p);
    return cut(c, c.call.b(P::CutType));
}

// The test run prints its header and holds the register in the test mode
// until InterruptTest.
int testRun(Context &c)
{
    const int period = c.call.i(P::RunningPeriod);
    if (period < 0 || period > 99)
        return code::BadParameter;
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    if (c.state.ecrMode == 8 || p.openDocument != 0)
        return code::BadMode;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    c.print(TapeBoundary{true, TestRunTitle});
    for (const QString &line : {TestRunTitle, QStringLiteral("ПЕРИОД %1 МИН").arg(period)})
        c.print(line);
    p.testRun = true;
    p.testPeriod = period;
    p.modeBeforeTest = c.state.ecrMode;
    c.state.previousMode = c.state.ecrMode;
    c.state.ecrMode = TestRunMode;
    p.store(c);
    return code::Ok;
}

int interruptTest(Context &c)
{
    PrintState p = PrintState::load(c);
    if (!p.testRun)
        return code::BadMode;
    p.testRun = false;
    c.state.previousMode = c.state.ecrMode;
    c.state.ecrMode = p.modeBeforeTest;
    p.store(c);
    c.print(QStringLiteral("ТЕСТОВЫЙ ПРОГОН ПРЕРВАН"));
    c.print(TapeBoundary{false, TestRunTitle});
    return code::Ok;
}

// The journal is every line printed on the journal station since it was
// last cleared; printing it copies those lines onto the receipt ribbon.
int journalOperation(Context &c)
{
    const int operation = c.call.i(P::OperationType);
    if (operation != 0 && operation != 1)
        return code::BadParameter;
    PrintState p = PrintState::load(c);
    if (const int rc = canPrint(c, p))
        return rc;
    if (operation == 1) {
        p.journalFrom = c.store.lastTapeId();
        p.store(c);
        return code::Ok;
    }
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    const qint64 upTo = c.store.lastTapeId();
    c.print(TapeBoundary{true, JournalTitle});
    c.print(JournalTitle);
    for (const TapeLine &line : c.store.tape(p.journalFrom)) {
        if (line.id > upTo)
            break;
        const auto record = model::toRecord(line);
        if (const auto *t = std::get_if<TapeText>(&record); t && t->station == Station::Journal) {
            TapeText copy = *t;
            copy.station = Station::Receipt;
            c.printLine(copy, t->text);
        }
    }
    c.print(TapeBoundary{false, JournalTitle});
    return code::Ok;
}

} // namespace

void addPrintHandlers(HandlerTable &t)
{
    t.add(MethodId::PrintString, printString);
    t.add(MethodId::PrintStringWithFont, printStringWithFont);
    t.add(MethodId::PrintWideString, printWideString);
    t.add(MethodId::PrintStringWithWrap, printStringWithWrap);
    t.add(MethodId::OpenNonfiscalDocument, openNonfiscalDocument);
    t.add(MethodId::CloseNonFiscalDocument, closeNonFiscalDocument);
    t.add(MethodId::PrintDocumentTitle, printDocumentTitle);
    t.add(MethodId::PrintCliche, printCliche);
    t.add(MethodId::PrintTrailer, printTrailer);
    t.add(MethodId::FinishDocument, finishDocumentCommand);
    t.add(MethodId::PrintAttribute, printAttribute);
    t.add(MethodId::ReadPrintBufferLineNumber, readPrintBufferLineNumber);
    t.add(MethodId::ReadPrintBufferLine, readPrintBufferLine);
    t.add(MethodId::ClearPrintBuffer, clearPrintBuffer);
    t.add(MethodId::WaitForPrinting, waitForPrinting);
    t.add(MethodId::ContinuePrint, continuePrint);
    t.add(MethodId::FeedDocument, feedDocument);
    t.add(MethodId::CutCheck, cutCheck);
    t.add(MethodId::Test, testRun);
    t.add(MethodId::InterruptTest, interruptTest);
    t.add(MethodId::JournalOperation, journalOperation);
}

} // namespace emu
