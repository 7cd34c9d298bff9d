// kassio-emulator --render-tape: the register's tape drawn into a PNG or a
// PDF, whole or its last documents, in the register's own fonts.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"
#include "TapePictures.h"

#include "emulator/EmulatedRegister.h"

#include <QProcess>
#include <QtTest>

using namespace emu::model;
using namespace tapetest;

class TestRenderTape : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void render_data();
    void render();
    void refused_data();
    void refused();
    void everyDocumentIsMarked();

private:
    // Starts the emulator with the shared state file before the test's arguments and waits up to
    // 60 s; a timeout or a crash gives -1, otherwise the exit code; the output streams are read
    // only when asked for.
    int Run(const QStringList &args, QString *errors = nullptr, QString *output = nullptr)
    {
        QProcess process;
        process.start(QStringLiteral(KASSIO_EMULATOR_BIN), QStringList{"--state", FStateFile} + args);
        if (!process.waitForFinished(60000))
            return -1;
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Created once in initTestCase, so the state file it names lasts for every test in this class.
    std::unique_ptr<KassioTestEnv> FEnv;
    QString FStateFile;
};

// A register with two documents on its tape, the second "Привет" in font 2
// wide on the receipt station.
void TestRenderTape::initTestCase()
{
    FEnv = std::make_unique<KassioTestEnv>();
    FStateFile = FEnv->freshPath(QStringLiteral("render.db"));
    // Opening the register on a fresh path creates its state; a non-empty serial number shows it
    // is initialised.
    QVERIFY(emu::EmulatedRegister::shared(FStateFile)->isOpen());
    QVERIFY(!emu::EmulatedRegister::shared(FStateFile)->snapshot().serialNumber.isEmpty());
    emu::StateStore store(FStateFile);
    // Seven records: begin, text, cut and end for the first document, then begin, text and end for
    // the second.
    QVERIFY(Append(store, {TapeBoundary{true, QStringLiteral("ПЕРВЫЙ")}, TapeText{Station::Receipt, 1, false, QStringLiteral("раз")},
                           TapeCut{false}, TapeBoundary{false, QStringLiteral("ПЕРВЫЙ")},
                           TapeBoundary{true, QStringLiteral("ВТОРОЙ")}, TapeText{Station::Receipt, 2, true, QStringLiteral("Привет")},
                           TapeBoundary{false, QStringLiteral("ВТОРОЙ")}}));
}

void TestRenderTape::render_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("last");
    // A count of 0 draws the whole tape.
    QTest::newRow("whole tape") << "all.png" << 0;
    QTest::newRow("last document") << "last.png" << 1;
    QTest::newRow("pdf") << "all.pdf" << 0;
}

// The picture is the renderer's paper for the same records in the model's
// fonts: its size, and ink in the greeting's rows.
void TestRenderTape::render()
{
    QFETCH(QString, name);
    QFETCH(int, last);
    const QString file = FEnv->freshPath(name);
    QStringList args{"--render-tape", file};
    // --last is passed only for a positive count.
    if (last > 0)
        args << "--last" << QString::number(last);
    QString errors, output;
    QCOMPARE(Run(args, &errors, &output), 0);

    const auto reg = emu::EmulatedRegister::shared(FStateFile);
    tape::Options options;
    options.fonts = emu::findModel(reg->snapshot().modelId)->fonts;
    const auto lines = tape::lastDocuments(reg->tape(), last);
    // The last document alone is its three records (begin, text, end); the whole tape is all
    // seven.
    QCOMPARE(lines.size(), last == 1 ? std::size_t(3) : std::size_t(7));
    QCOMPARE(output.trimmed(), QStringLiteral("%1 tape records drawn into %2").arg(lines.size()).arg(file));
    const tape::Paper paper(lines, options);
    // For a PDF only the file's header is checked, not its pixels.
    if (name.endsWith(u".pdf")) {
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
        return;
    }
    const QImage image(file);
    QCOMPARE(image.size(), paper.size());
    // The second-to-last line is the "Привет" text, which lies between its document's marks.
    const QRect greeting = *paper.recordRect(lines[lines.size() - 2].id);
    const auto [first, lastInk] = InkColumns(image, greeting);
    // Six wide characters span about twelve 24-dot cells, so more than ten cells of ink is
    // expected.
    QVERIFY2(lastInk - first > 10 * 24, qPrintable(QString::number(lastInk - first)));
    // The first document's line is there only on the whole tape.
    QCOMPARE(paper.recordRect(2).has_value(), last == 0);
}

void TestRenderTape::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Bad arguments exit with 2, a file that cannot be written with 1.
    QTest::newRow("not png or pdf") << QStringList{"--render-tape", "tape.jpg"} << 2 << ".png or .pdf";
    QTest::newRow("no count") << QStringList{"--render-tape", "tape.png", "--last", "0"} << 2 << "--last needs";
    QTest::newRow("last without drawing") << QStringList{"--last", "2", "--once"} << 2 << "--last goes with --render-tape";
    QTest::newRow("folder missing") << QStringList{"--render-tape", "/nonexistent/folder/tape.png"} << 1 << "cannot write";
}

void TestRenderTape::refused()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QString errors;
    QCOMPARE(Run(args, &errors), exitCode);
    // The reason is looked for in standard error.
    QVERIFY2(errors.contains(message), qPrintable(errors));
}

// A register's first day: its registration, the shift, a receipt, the Z
// report and a report on the settlements are five documents on the tape,
// each between its marks, so the last five are the whole tape and none of
// its lines is loose.
void TestRenderTape::everyDocumentIsMarked()
{
    using kassio::MethodId;
    using kassio::PropId;
    using emutest::props;
    // A separate state file, so the two-document tape of initTestCase is left as it is.
    const QString stateFile = FEnv->freshPath(QStringLiteral("day.db"));
    {
        // Scoped, so this instance is gone before the file is read again through shared() and by
        // the child process.
        emu::EmulatedRegister reg(stateFile);
        QVERIFY(reg.isOpen());
        // Starting from an empty tape, only this day's records are counted.
        QVERIFY(reg.clearTape());
        // Eight calls make five documents: registration (begin, build), the opened shift, the
        // receipt (operation, close), the Z report and the settlements report (begin, build).
        const std::pair<MethodId, kassio::PropList> calls[] = {
            {MethodId::FNBeginRegistrationReport, props({{PropId::ReportTypeInt, 0}})},
            {MethodId::FNBuildRegistrationReport,
             props({{PropId::INN, QStringLiteral("7712345678")},
                    {PropId::KKTRegistrationNumber, QStringLiteral("0000000001012345")},
                    {PropId::TaxType, 1},
                    {PropId::WorkMode, 0}})},
            {MethodId::OpenSession, {}},
            {MethodId::FNOperation, props({{PropId::CheckType, 1}, {PropId::Price, emutest::money(25000)},
                                           {PropId::Quantity, 1.0}, {PropId::StringForPrinting, QStringLiteral("хлеб")}})},
            {MethodId::FNCloseCheckEx, props({{PropId::Summ1, emutest::money(25000)}})},
            {MethodId::PrintReportWithCleaning, {}},
            {MethodId::FNBeginCalculationStateReport, {}},
            {MethodId::FNBuildCalculationStateReport, {}},
        };
        for (const auto &[method, inputs] : calls)
            QCOMPARE(emutest::run(reg, method, inputs).resultCode, 0);
    }
    const auto reg = emu::EmulatedRegister::shared(stateFile);
    const std::vector<emu::TapeLine> tape = reg->tape();
    QStringList begun;
    for (const emu::TapeLine &line : tape)
        if (line.kind == u"boundary" && line.data.value(QStringLiteral("begin")).toBool(true))
            begun << line.text;
    QCOMPARE(begun, (QStringList{"ОТЧЕТ О РЕГИСТРАЦИИ", "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ", "КАССОВЫЙ ЧЕК",
                                 "СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ", "ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"}));
    // Marks at both ends mean no line lies outside a document.
    QCOMPARE(tape.front().kind, QStringLiteral("boundary"));
    QCOMPARE(tape.back().kind, QStringLiteral("boundary"));

    const QString file = FEnv->freshPath(QStringLiteral("day.png"));
    QProcess process;
    // Exactly five documents exist, so --last 5 must take in the whole tape.
    process.start(QStringLiteral(KASSIO_EMULATOR_BIN), {"--state", stateFile, "--render-tape", file, "--last", "5"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // The count drawn equals the whole tape's size, which proves the last five documents cover
    // every line.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
             QStringLiteral("%1 tape records drawn into %2").arg(tape.size()).arg(file));
}

QTEST_MAIN(TestRenderTape)
#include "tst_rendertape.moc"
