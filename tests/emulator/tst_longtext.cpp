// A long line printed with wrapping: the state file grows with the text, not
// with the text times the lines it wraps into, and a text past the longest
// a call prints is refused with nothing printed.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"

#include "emulator/EmulatedRegister.h"

#include <QFileInfo>
#include <QtTest>

using emutest::output;
using emutest::props;
using emutest::run;
using kassio::MethodId;
using kassio::PropId;

namespace {

// Bytes the state file takes on disk with its log.
qint64 stored(const QString &path)
{
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

QString sample(qsizetype length)
{
    const QString word = QStringLiteral("строка ");
    return word.repeated(length / word.size() + 1).left(length);
}

} // namespace

class TestLongText : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KassioTestEnv> m_env;

    // Storage a fresh register takes after printing one wrapped line.
    qint64 storageFor(qsizetype length, MethodId method)
    {
        const QString path = m_env->freshPath(QStringLiteral("wrap-%1.db").arg(length));
        emu::EmulatedRegister reg(path);
        const kassio::Reply reply = run(reg, method,
                                        props({{PropId::UseReceiptRibbon, true},
                                               {PropId::CarryStrings, true},
                                               {PropId::StringForPrinting, sample(length)}}));
        if (reply.resultCode != 0)
            return -1;
        return stored(path);
    }

private slots:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }

    // Four times the text takes about four times the room (it took sixteen
    // when every wrapped line kept the whole text again).
    void storageGrowsWithTheText_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("PrintStringWithWrap") << int(MethodId::PrintStringWithWrap);
        QTest::newRow("PrintString, CarryStrings") << int(MethodId::PrintString);
    }
    void storageGrowsWithTheText()
    {
        QFETCH(int, method);
        const qint64 quarter = storageFor(16000, MethodId(method));
        const qint64 whole = storageFor(64000, MethodId(method));
        qInfo("a wrapped line of 16000 characters takes %lld bytes, of 64000 %lld", quarter, whole);
        QVERIFY(quarter > 0 && whole > 0);
        QVERIFY2(whole < 6 * quarter, qPrintable(QStringLiteral("%1 against %2").arg(whole).arg(quarter)));
    }

    // Every wrapped line still reads back as the text it was sent in.
    void wrappedLinesReadBackAsSent()
    {
        emu::EmulatedRegister reg(m_env->freshPath(QStringLiteral("as-sent.db")));
        const QString text = sample(500);
        QCOMPARE(run(reg, MethodId::PrintStringWithWrap,
                     props({{PropId::UseReceiptRibbon, true}, {PropId::UseJournalRibbon, true}, {PropId::StringForPrinting, text}}))
                     .resultCode,
                 0);
        QCOMPARE(run(reg, MethodId::PrintString, props({{PropId::UseReceiptRibbon, true}, {PropId::StringForPrinting, QStringLiteral("ещё")}}))
                     .resultCode,
                 0);
        const int count = output(run(reg, MethodId::ReadPrintBufferLineNumber), PropId::PrintBufferLineNumber).toInt();
        QVERIFY(count > 20);
        for (int index : {0, 1, count / 2, count - 2}) {
            const auto line = run(reg, MethodId::ReadPrintBufferLine,
                                  props({{PropId::LineNumber, index}, {PropId::PrintBufferFormat, 0}}));
            QCOMPARE(output(line, PropId::StringForPrinting).toString(), text);
        }
        const auto last = run(reg, MethodId::ReadPrintBufferLine,
                              props({{PropId::LineNumber, count - 1}, {PropId::PrintBufferFormat, 0}}));
        QCOMPARE(output(last, PropId::StringForPrinting).toString(), QStringLiteral("ещё"));
    }

    // The longest text a call prints, and one character more.
    void longestText_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::newRow("wrapped, at the limit") << int(MethodId::PrintStringWithWrap) << 65535 << 0;
        QTest::newRow("wrapped, past it") << int(MethodId::PrintStringWithWrap) << 65536 << 51;
        QTest::newRow("cut, past it") << int(MethodId::PrintString) << 65536 << 51;
        QTest::newRow("wide, past it") << int(MethodId::PrintWideString) << 65536 << 51;
    }
    void longestText()
    {
        QFETCH(int, method);
        QFETCH(int, length);
        QFETCH(int, result);
        emu::EmulatedRegister reg(m_env->freshPath(QStringLiteral("limit.db")));
        QCOMPARE(run(reg, MethodId(method), props({{PropId::UseReceiptRibbon, true}, {PropId::StringForPrinting, sample(length)}}))
                     .resultCode,
                 result);
        QCOMPARE(reg.tape().empty(), result != 0);
    }
};

QTEST_GUILESS_MAIN(TestLongText)
#include "tst_longtext.moc"
