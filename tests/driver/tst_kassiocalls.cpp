// What a driver call takes in and shows: the one checked conversion of
// property values (in the component and in kassio-call), the frames in
// ECRInput/ECROutput after every call, and the dialog methods where no
// window can be shown.
#include "KassioTestEnv.h"

#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/PropertiesDialog.h"
#include "driver/ResultCodes.h"
#include "driver/TablesDialog.h"
#include "emulator/EmulatedRegister.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <limits>
#include <thread>

using kassio::ConversionError;
using kassio::PropId;

// Registering both enums with the meta-type system lets them be stored in QTest data columns and
// read back with QFETCH.
Q_DECLARE_METATYPE(kassio::PropId)
Q_DECLARE_METATYPE(kassio::ConversionError)

class TestKassioCalls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void goodValues_data();
    void goodValues();
    void badValues_data();
    void badValues();
    void badValueLeavesPropertyAsItWas();
    void kassioCallRefusesBadValues_data();
    void kassioCallRefusesBadValues();
    void framesShowEveryCall();
    void dialogsWithoutAScreen();
    void kassioCallShowPropertiesWithoutAScreen_data();
    void kassioCallShowPropertiesWithoutAScreen();

private:
    // Runs kassio-call with these arguments; env entries "NAME" are removed,
    // "NAME=value" set.
    static QProcess *runCall(QObject *owner, const QStringList &args, const QStringList &env = {});
    // Created once in initTestCase and kept for every slot. Its path() supplies the state file
    // passed to kassio-call.
    std::unique_ptr<KassioTestEnv> m_env;
};

void TestKassioCalls::initTestCase()
{
    m_env = std::make_unique<KassioTestEnv>();
    // Factory-resets the shared emulated register behind the default state file to the default
    // model, so the calls below start from a known state.
    QVERIFY(emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile())->factoryReset(emu::defaultModelId()));
}

// For amount properties, kassio::coerce turns text into a count of ten-thousandths held as qint64.
// "12.34" becomes 123400, a comma counts as the decimal point, and surrounding blanks are dropped.
// Exponents are applied exactly, so "1.5e3" is 1500.0000, stored as 15000000. Numeric inputs are
// taken as ten-thousandths already, so 15000.0 stays 15000.
void TestKassioCalls::goodValues_data()
{
    QTest::addColumn<PropId>("prop");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");
    const auto curr = [](qint64 v) { return QVariant::fromValue<qint64>(v); };
    QTest::newRow("amount") << PropId::Summ1 << QVariant("12.34") << curr(123400);
    QTest::newRow("amount, comma, blanks") << PropId::Summ1 << QVariant(" -0,5 ") << curr(-5000);
    QTest::newRow("amount, four decimals") << PropId::Summ1 << QVariant("0.0001") << curr(1);
    QTest::newRow("amount, trailing zeros") << PropId::Summ1 << QVariant("1.234500000") << curr(12345);
    QTest::newRow("amount, exponent") << PropId::Summ1 << QVariant("1.5e3") << curr(15000000);
    QTest::newRow("amount, negative exponent") << PropId::Summ1 << QVariant("125e-4") << curr(125);
    // The largest and smallest qint64 values, written with four decimals, are the exact edges of
    // the accepted range.
    QTest::newRow("amount, largest") << PropId::Summ1 << QVariant("922337203685477.5807")
                                     << curr(std::numeric_limits<qint64>::max());
    QTest::newRow("amount, smallest") << PropId::Summ1 << QVariant("-922337203685477.5808")
                                      << curr(std::numeric_limits<qint64>::min());
    // A zero mantissa stays zero whatever its exponent, so even e999 is accepted.
    QTest::newRow("amount, zero with exponent") << PropId::Summ1 << QVariant("0.00000e999") << curr(0);
    QTest::newRow("ten-thousandths as a number") << PropId::Summ1 << curr(4500000) << curr(4500000);
    QTest::newRow("ten-thousandths as a whole double") << PropId::Summ1 << QVariant(15000.0) << curr(15000);
    // Integer properties accept text that fits in 32 bits. An unsigned value such as 4294967295
    // wraps to -1, and a whole double converts to int.
    QTest::newRow("integer") << PropId::TableNumber << QVariant("17") << QVariant(17);
    QTest::newRow("integer, lowest") << PropId::TableNumber << QVariant("-2147483648") << QVariant(INT_MIN);
    QTest::newRow("integer, unsigned wraps") << PropId::DocumentNumber << QVariant("4294967295") << QVariant(-1);
    QTest::newRow("integer from a whole double") << PropId::TableNumber << QVariant(3.0) << QVariant(3);
    QTest::newRow("double") << PropId::Quantity << QVariant("2,5") << QVariant(2.5);
}

void TestKassioCalls::goodValues()
{
    QFETCH(PropId, prop);
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    const auto v = kassio::coerce(prop, in);
    QVERIFY(v);
    QCOMPARE(*v, out);
}

// Each failing input names one ConversionError: out of range, not finite, more than four decimals,
// unparseable text, or a fraction given to an integer property. For integer properties, text with
// a point is BadText, while a fractional double is NotWhole.
void TestKassioCalls::badValues_data()
{
    QTest::addColumn<PropId>("prop");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<ConversionError>("why");
    const auto range = ConversionError::OutOfRange;
    QTest::newRow("1e15") << PropId::Summ1 << QVariant("1e15") << range;
    QTest::newRow("1e300") << PropId::Summ1 << QVariant("1e300") << range;
    QTest::newRow("one past the largest") << PropId::Summ1 << QVariant("922337203685477.5808") << range;
    QTest::newRow("one below the smallest") << PropId::Summ1 << QVariant("-922337203685477.5809") << range;
    // Thirty digits parse as text but overflow, so the reason is OutOfRange, not BadText.
    QTest::newRow("thirty digits") << PropId::Summ1 << QVariant("123456789012345678901234567890") << range;
    QTest::newRow("inf") << PropId::Summ1 << QVariant("inf") << ConversionError::NotFinite;
    QTest::newRow("-Infinity") << PropId::Summ1 << QVariant("-Infinity") << ConversionError::NotFinite;
    QTest::newRow("nan") << PropId::Summ1 << QVariant("nan") << ConversionError::NotFinite;
    QTest::newRow("five decimals") << PropId::Summ1 << QVariant("0.00001") << ConversionError::TooPrecise;
    QTest::newRow("exponent below ten-thousandths") << PropId::Summ1 << QVariant("1e-5")
                                                    << ConversionError::TooPrecise;
    QTest::newRow("text") << PropId::Summ1 << QVariant("12 руб") << ConversionError::BadText;
    QTest::newRow("two points") << PropId::Summ1 << QVariant("1.2.3") << ConversionError::BadText;
    QTest::newRow("bare exponent") << PropId::Summ1 << QVariant("1e") << ConversionError::BadText;
    QTest::newRow("empty") << PropId::Summ1 << QVariant("") << ConversionError::BadText;
    QTest::newRow("double infinity") << PropId::Summ1 << QVariant(std::numeric_limits<double>::infinity())
                                     << ConversionError::NotFinite;
    QTest::newRow("double 1e300") << PropId::Summ1 << QVariant(1e300) << range;
    QTest::newRow("double with a fraction") << PropId::Summ1 << QVariant(0.5) << ConversionError::TooPrecise;
    // As an unsigned value, 2^63 is one past the largest qint64, so it is rejected even though it
    // is already in ten-thousandths.
    QTest::newRow("unsigned beyond 2^63") << PropId::Summ1 << QVariant::fromValue<qulonglong>(1ULL << 63) << range;
    QTest::newRow("integer above 2^32") << PropId::TableNumber << QVariant("4294967296") << range;
    QTest::newRow("integer below -2^31") << PropId::TableNumber << QVariant("-2147483649") << range;
    QTest::newRow("integer of 25 digits") << PropId::TableNumber << QVariant("1234567890123456789012345") << range;
    QTest::newRow("integer double 1e300") << PropId::TableNumber << QVariant(1e300) << range;
    QTest::newRow("integer double nan") << PropId::TableNumber << QVariant(std::numeric_limits<double>::quiet_NaN())
                                        << ConversionError::NotFinite;
    QTest::newRow("integer double with a fraction") << PropId::TableNumber << QVariant(2.5) << ConversionError::NotWhole;
    QTest::newRow("integer text with a fraction") << PropId::TableNumber << QVariant("2.5") << ConversionError::BadText;
    QTest::newRow("double nan") << PropId::Quantity << QVariant("nan") << ConversionError::NotFinite;
    QTest::newRow("double 1e999") << PropId::Quantity << QVariant("1e999") << range;
}

void TestKassioCalls::badValues()
{
    QFETCH(PropId, prop);
    QFETCH(QVariant, in);
    QFETCH(ConversionError, why);
    // seen starts value-initialised, so the comparison below passes only when coerce stores the
    // expected reason.
    ConversionError seen{};
    const auto v = kassio::coerce(prop, in, &seen);
    // On failure, the message shows the value that coerce produced instead of rejecting the input.
    QVERIFY2(!v, qPrintable(v ? v->toString() : QString()));
    QCOMPARE(seen, why);
}

// setProperty uses the same conversion. A rejected value returns false and leaves Summ1 at 123,
// while "0.01" is stored as 100 ten-thousandths.
void TestKassioCalls::badValueLeavesPropertyAsItWas()
{
    TKassio k;
    k.Summ1 = 123;
    QVERIFY(!k.setProperty(PropId::Summ1, QStringLiteral("1e300")));
    QCOMPARE(k.Summ1, 123);
    QVERIFY(k.setProperty(PropId::Summ1, QStringLiteral("0.01")));
    QCOMPARE(k.Summ1, 100);
}

QProcess *TestKassioCalls::runCall(QObject *owner, const QStringList &args, const QStringList &env)
{
    // The process is parented to owner, so Qt deletes it together with the test object.
    auto *p = new QProcess(owner);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : env) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq < 0)
            e.remove(entry);
        else
            e.insert(entry.left(eq), entry.mid(eq + 1));
    }
    p->setProcessEnvironment(e);
    p->start(QStringLiteral(KASSIO_CALL_BIN), args);
    // Blocks for up to 60 seconds until the program ends. The caller then reads the exit status,
    // exit code and output.
    p->waitForFinished(60000);
    return p;
}

// Each assignment is followed by FNCloseCheckEx on the command line. kassio-call must reject the
// value before any method runs, exit with code 2, and print both the reason and the offending
// value on standard error.
void TestKassioCalls::kassioCallRefusesBadValues_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("message");
    QTest::newRow("1e15") << "Summ1=1e15" << "outside the Currency range";
    QTest::newRow("1e300") << "Summ1=1e300" << "outside the Currency range";
    QTest::newRow("inf") << "Summ1=inf" << "not a finite number";
    QTest::newRow("nan") << "Summ1=nan" << "not a finite number";
    QTest::newRow("precision") << "Summ1=1.00001" << "more than 4 decimal places";
    QTest::newRow("integer") << "TableNumber=99999999999" << "outside the Integer range";
}

void TestKassioCalls::kassioCallRefusesBadValues()
{
    QFETCH(QString, assignment);
    QFETCH(QString, message);
    QProcess *p = runCall(this, {QStringLiteral("--state"), m_env->path(QStringLiteral("call.db")), assignment,
                                 QStringLiteral("FNCloseCheckEx")});
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 2);
    const QString err = QString::fromUtf8(p->readAllStandardError());
    // assignment.section('=', 1) is the value part, for example "1e15" from "Summ1=1e15".
    QVERIFY2(err.contains(message) && err.contains(assignment.section(u'=', 1)), qPrintable(err));
    QVERIFY(p->readAllStandardOutput().isEmpty()); // nothing was called
}

// The frames of every call are there to read, and decode to that call.
void TestKassioCalls::framesShowEveryCall()
{
    TKassio k;
    std::uint16_t lastSequence = 0;
    // GetShortECRStatus runs twice around PrintString, so the check for a new sequence number also
    // covers two calls of the same method.
    for (const auto method : {kassio::MethodId::GetShortECRStatus, kassio::MethodId::PrintString,
                              kassio::MethodId::GetShortECRStatus}) {
        k.StringForPrinting = QStringLiteral("строка");
        QCOMPARE(k.call(method), 0);
        // After each call, ECRInput holds the request frames and ECROutput the reply frames, both
        // as hex text.
        const QString in = k.ECRInput;
        const QString out = k.ECROutput;
        // Reading through property() must give the same texts as reading the members directly.
        QCOMPARE(k.property(PropId::ECRInput).toString(), in);
        QCOMPARE(k.property(PropId::ECROutput).toString(), out);
        QCOMPARE(k.ECRInput.size(), in.size());
        // Removes the blanks and parses the text with QByteArray::fromHex, which is independent of
        // the driver's own hex helpers.
        const auto bytes = [](QString hex) { return QByteArray::fromHex(hex.remove(u' ').toLatin1()); };
        QCOMPARE(kassio::framesToHex(bytes(in)), in); // "02 1A ...": upper case, one blank between bytes
        // The request must scan as one complete frame whose payload decodes to the method that was
        // just called.
        const kassio::FrameScan request = kassio::scanFrame(bytes(in));
        QCOMPARE(request.status, kassio::FrameStatus::Complete);
        const kassio::DecodedRequest sent = kassio::decodeRequest(request.payload);
        QVERIFY(sent.ok);
        QCOMPARE(sent.request.method, method);
        // Each call must use a sequence number different from the previous call. The reply must
        // carry the same number and result code 0.
        QVERIFY(sent.sequence != lastSequence);
        lastSequence = sent.sequence;
        const kassio::FrameScan reply = kassio::scanFrame(bytes(out));
        QCOMPARE(reply.status, kassio::FrameStatus::Complete);
        const auto answered = kassio::decodeReply(reply.payload);
        QVERIFY(answered);
        QCOMPARE(answered->sequence, sent.sequence);
        QCOMPARE(answered->resultCode, 0);
    }
    // Disconnect returns 0 and clears both frame texts.
    QCOMPARE(k.Disconnect(), 0);
    QVERIFY(k.ECRInput.isEmpty());
    QVERIFY(k.ECROutput.isEmpty());
    QCOMPARE(QString(k.ECRInput), QString());
}

// In this (offscreen) test program no window can be seen: the dialog
// methods answer so instead of waiting for a click that never comes.
void TestKassioCalls::dialogsWithoutAScreen()
{
    // QTEST_MAIN creates a QApplication here, and the platform must be offscreen. Without both,
    // the checks below would not test the no-screen case.
    QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    TKassio k;
    // ShowProperties returns NoUserInterface, stores it in ResultCode, and writes a description
    // that names the offscreen platform.
    QCOMPARE(k.ShowProperties(), kassio::rc::NoUserInterface);
    QCOMPARE(k.ResultCode, kassio::rc::NoUserInterface);
    QVERIFY2(k.ResultCodeDescription.startsWith(QStringLiteral("Диалог свойств недоступен"))
                 && k.ResultCodeDescription.contains(QStringLiteral("offscreen")),
             qPrintable(k.ResultCodeDescription));
    // ShowTablesDlg answers the same way with its own description.
    QCOMPARE(k.ShowTablesDlg(), kassio::rc::NoUserInterface);
    QVERIFY2(k.ResultCodeDescription.startsWith(QStringLiteral("Диалог таблиц недоступен")),
             qPrintable(k.ResultCodeDescription));
    // A worker thread cannot own a window either.
    int fromThread = 0;
    QString why;
    // A call from a std::thread also returns NoUserInterface, with a description about the thread.
    // join() finishes the thread before fromThread and why are read.
    std::thread([&] {
        fromThread = k.ShowProperties();
        why = k.ResultCodeDescription;
    }).join();
    QCOMPARE(fromThread, kassio::rc::NoUserInterface);
    QVERIFY2(why.contains(QStringLiteral("потока")), qPrintable(why));
}

// Each row removes or sets environment variables so that kassio-call finds no usable display. The
// cases are: no display variables, the offscreen platform, or a DISPLAY where no server listens.
// The program must still end normally, exit with code 1, and print the NoUserInterface result code
// and the reason.
void TestKassioCalls::kassioCallShowPropertiesWithoutAScreen_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("reason");
    const QStringList noDisplay{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                QStringLiteral("WAYLAND_DISPLAY")};
    QTest::newRow("no display") << "ShowProperties" << noDisplay << "нет графического интерфейса";
    QTest::newRow("offscreen") << "ShowProperties" << QStringList{"QT_QPA_PLATFORM=offscreen"} << "offscreen";
    QTest::newRow("tables, no display") << "ShowTablesDlg" << noDisplay << "нет графического интерфейса";
    // Named, but nothing listens there: the platform plugin would abort.
    QTest::newRow("display out of reach") << "ShowProperties"
                                          << QStringList{"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY=:987"}
                                          << "нет графического интерфейса";
    QTest::newRow("xcb, display out of reach") << "ShowTablesDlg"
                                               << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=unix:987.0"}
                                               << "нет графического интерфейса";
}

void TestKassioCalls::kassioCallShowPropertiesWithoutAScreen()
{
    QFETCH(QString, method);
    QFETCH(QStringList, env);
    QFETCH(QString, reason);
    // Only the method name is passed, with no property assignments.
    QProcess *p = runCall(this, {method}, env);
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 1);
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    // The output must contain a line of the form "ResultCode: n", where n is the NoUserInterface
    // code.
    QVERIFY2(out.contains(QStringLiteral("ResultCode: %1").arg(kassio::rc::NoUserInterface)), qPrintable(out));
    QVERIFY2(out.contains(reason), qPrintable(out));
}

// Creates the application object that dialogsWithoutAScreen expects to be a QApplication, then
// runs all the slots.
QTEST_MAIN(TestKassioCalls)
#include "tst_kassiocalls.moc"
