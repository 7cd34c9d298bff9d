// kassio-http as its users meet it: the program started on a port of its own,
// in front of the built-in emulator and a kassio-emulator on TCP, spoken to
// over plain HTTP on loopback. The registers' state files are checked by the
// emulator's verifier after the receipts.
#include "EmulatorProcess.h"
#include "HttpClient.h"
#include "KassioTestEnv.h"

#include "driver/KassioMembers.h"
#include "tools/http/HttpRequests.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace httptest;

// What the emulator's verifier finds in a state file; "" when nothing.
QString verify(const QString &stateFile)
{
    // Exit code 0 means the verifier found nothing; otherwise its combined output becomes the
    // finding.
    const Run r = runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--verify", "--state", stateFile});
    return r.exitCode == 0 ? QString() : r.out;
}

// Three positions of 185.90 in all.
const QString kPositions = QStringLiteral(R"([{"name": "Хлеб", "price": 45.50, "quantity": 2, "tax": "vat10"},
    {"name": "Молоко", "price": 89.90, "quantity": 1, "tax": "vat10", "paymentMethod": 4, "itemSign": 1},
    {"name": "Пакет", "price": 5, "quantity": 1, "tax": "vat20"}])");

// Builds a cash sale body. An empty saleNumber leaves uniqueSaleNumber out. extra must begin with
// a comma, since it is pasted right after the payments array. Example: receipt("S-1") gives
// {"uniqueSaleNumber": "S-1", "type": "sale", "positions": [...], "payments": [{"type": "cash",
// "amount": 1000}]}.
QByteArray receipt(const QString &saleNumber, double cash = 1000, const QString &extra = {},
                   const QString &positions = kPositions)
{
    QString number = saleNumber.isEmpty() ? QString() : QStringLiteral("\"uniqueSaleNumber\": \"%1\", ").arg(saleNumber);
    // Number and positions go in with one multi-argument call; cash then fills %3 and extra fills
    // %4, each being the lowest placeholder left.
    return QStringLiteral(R"({%1"type": "sale", "positions": %2, "payments": [{"type": "cash", "amount": %3}]%4})")
        .arg(number, positions)
        .arg(cash)
        .arg(extra)
        .toUtf8();
}

// The number of the drive's last document.
int lastDocument(quint16 port, const QByteArray &id)
{
    const Reply r = request(port, "GET", "/registers/" + id + "/status");
    // -1 when the request fails or the field is missing, since a status-0 reply parses as an empty
    // object.
    return r.json().value(QStringLiteral("drive")).toObject().value(QStringLiteral("DocumentNumber")).toInt(-1);
}

} // namespace

// One service process and one TCP emulator serve every test function, so document numbers, shift
// state and tapes carry over from test to test. This is why each test takes its own before values
// instead of expecting fixed numbers.
class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endpoints_data();
    void endpoints();
    void receiptFailingHalfWayLeavesNoOpenReceipt();
    void sameSaleNumberPrintsOnce();
    void malformedBodiesReachNoRegister_data();
    void malformedBodiesReachNoRegister();
    void callTakesDeclaredInputsOnly();
    void openApiFollowsTheMemberTable();
    void silentRegisterTimesOutWhileOthersAnswer();
    void fiftyClientsOnTwoRegisters();
    void tokenGuardsOtherAddresses();
    void announcedRegistersAreServed();

private:
    KassioTestEnv m_env;
    QString m_builtInState;
    QString m_tcpState;
    EmulatorProcess m_emulator{EmulatorProcess::ShowTape};
    HttpProcess m_http;
    // The id the service gives the TCP emulator's register: tcp-, then host and port; set in
    // initTestCase.
    QByteArray m_tcpId;
};

// Both state files become fresh registers with an open shift before any process opens them. The
// emulator starts before the service because its port goes into the --tcp argument.
void TestHttp::initTestCase()
{
    m_builtInState = m_env.freshPath(QStringLiteral("builtin.kkt"));
    m_tcpState = m_env.freshPath(QStringLiteral("tcp.kkt"));
    QVERIFY(prepareRegister(m_builtInState));
    QVERIFY(prepareRegister(m_tcpState));
    QVERIFY2(m_emulator.start(m_tcpState), qPrintable(m_emulator.errors()));
    m_tcpId = "tcp-127.0.0.1-" + QByteArray::number(m_emulator.port());
    // The --tcp value pairs the emulator's address with its state file; the built-in register
    // takes its file through --state.
    QVERIFY2(m_http.start({"--state", m_builtInState, "--tcp",
                           QStringLiteral("127.0.0.1:%1,%2").arg(m_emulator.port()).arg(m_tcpState)}),
             qPrintable(m_http.errors()));
}

void TestHttp::endpoints_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("stateFile");
    // Each row runs endpoints once against one register; com1 is the built-in emulator's id.
    QTest::newRow("built-in emulator") << QByteArray("com1") << m_builtInState;
    QTest::newRow("kassio-emulator on TCP") << m_tcpId << m_tcpState;
}

void TestHttp::endpoints()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, stateFile);
    const quint16 port = m_http.port();
    const QByteArray base = "/registers/" + id;

    const Reply list = request(port, "GET", "/registers");
    QCOMPARE(list.status, 200);
    const QJsonArray registers = list.json().value(QStringLiteral("registers")).toArray();
    QVERIFY(!registers.isEmpty());
    // The built-in register must be listed first, and the row's register must appear somewhere in
    // the list.
    QCOMPARE(registers.first().toObject().value(QStringLiteral("id")).toString(), QStringLiteral("com1"));
    QVERIFY(std::any_of(registers.begin(), registers.end(),
                        [&](const QJsonValue &r) { return r.toObject().value(QStringLiteral("id")).toString().toUtf8() == id; }));

    const Reply status = request(port, "GET", base + "/status");
    QCOMPARE(status.status, 200);
    const QJsonObject mode = status.json().value(QStringLiteral("mode")).toObject();
    QVERIFY(!mode.value(QStringLiteral("modeText")).toString().isEmpty());
    QVERIFY(mode.contains(QStringLiteral("subModeText")));
    // toBool(true) makes a missing receiptOpen fail the comparison instead of passing as false.
    QCOMPARE(status.json().value(QStringLiteral("receiptOpen")).toBool(true), false);
    QVERIFY(status.json().value(QStringLiteral("long")).toObject().contains(QStringLiteral("SerialNumber")));
    QVERIFY(status.json().value(QStringLiteral("shift")).toObject().contains(QStringLiteral("SessionNumber")));
    QVERIFY(status.json().value(QStringLiteral("ofd")).toObject().contains(QStringLiteral("MessageCount")));
    const int before = lastDocument(port, id);
    // The receipt printed below must get exactly the next number after before.
    QVERIFY(before > 0);

    QCOMPARE(request(port, "POST", base + "/cash/in", R"({"amount": 500})").status, 200);
    // The same three positions, the last one marked.
    const QString marked = QStringLiteral(R"([{"name": "Хлеб", "price": 45.50, "quantity": 2, "tax": "vat10"},
        {"name": "Молоко", "price": 89.90, "quantity": 1, "tax": "vat10"},
        {"name": "Туфли", "price": 5, "quantity": 1, "tax": "vat20", "itemSign": 33,
         "markingCode": "0104601234567890215abcdefghijklm\u001d93ABCD"}])");
    // The last position is the marked one; rounding and the extra tags ride in through the extra
    // argument.
    const QByteArray body = receipt({}, 200, QStringLiteral(R"(, "customerContact": "buyer@example.org",
                                            "tags": [{"tag": 1192, "value": "ABC-1"}], "rounding": 0.30)"),
                                    marked);
    const Reply printed = request(port, "POST", base + "/receipt", body);
    QVERIFY2(printed.status == 200, printed.body.constData());
    const QJsonObject result = printed.json();
    // 45.50 x 2 + 89.90 + 5 = 185.90, less the rounding 0.30; 200 given.
    QCOMPARE(result.value(QStringLiteral("total")).toDouble(), 185.60);
    // 200 given less the 185.60 total leaves 14.40 in change.
    QCOMPARE(result.value(QStringLiteral("change")).toDouble(), 14.40);
    QCOMPARE(result.value(QStringLiteral("documentNumber")).toInt(), before + 1);
    QVERIFY(result.value(QStringLiteral("fiscalSign")).toDouble() > 0);
    QVERIFY(QDateTime::fromString(result.value(QStringLiteral("dateTime")).toString(), Qt::ISODate).isValid());
    QVERIFY(!result.value(QStringLiteral("uniqueSaleNumber")).toString().isEmpty());

    // Reads back the printed document, collecting top-level tags by number and, among each tag's
    // children, the values of tag 2000, where the marking code must show up.
    const Reply doc = request(port, "GET", base + "/documents/" + QByteArray::number(before + 1));
    QCOMPARE(doc.status, 200);
    QMap<int, QString> tags;
    QStringList codes;
    for (const QJsonValue &t : doc.json().value(QStringLiteral("tags")).toArray()) {
        tags.insert(t.toObject().value(QStringLiteral("tag")).toInt(), t.toObject().value(QStringLiteral("value")).toString());
        for (const QJsonValue &member : t.toObject().value(QStringLiteral("children")).toArray())
            if (member.toObject().value(QStringLiteral("tag")).toInt() == 2000)
                codes << member.toObject().value(QStringLiteral("value")).toString();
    }
    QCOMPARE(codes, QStringList{QStringLiteral("0104601234567890215abcdefghijklm\u001d93ABCD")});
    QCOMPARE(tags.value(1020), QStringLiteral("185.60")); // the total, decoded by the dictionary
    // Each tag is checked against the value sent in the body: the contact and the extra tag given
    // under tags.
    QCOMPARE(tags.value(1008), QStringLiteral("buyer@example.org"));
    QCOMPARE(tags.value(1192), QStringLiteral("ABC-1"));
    // A document number far past the last one is a 404.
    QCOMPARE(request(port, "GET", base + "/documents/999999").status, 404);

    QCOMPARE(request(port, "POST", base + "/copy").status, 200);
    QCOMPARE(request(port, "POST", base + "/cash/out", R"({"amount": "100.00"})").status, 200);
    QCOMPARE(request(port, "POST", base + "/reports/x").status, 200);

    // The tape comes as PNG by default and as PDF with format=pdf; each is checked by its leading
    // signature bytes, and the PNG is also decoded.
    const Reply png = request(port, "GET", base + "/tape?last=2");
    QCOMPARE(png.status, 200);
    QCOMPARE(png.contentType, QByteArray("image/png"));
    QVERIFY(png.body.startsWith("\x89PNG"));
    QImage image;
    QVERIFY(image.loadFromData(png.body, "PNG"));
    QVERIFY(image.height() > 100);
    const Reply pdf = request(port, "GET", base + "/tape?format=pdf&last=1");
    QCOMPARE(pdf.status, 200);
    QVERIFY(pdf.body.startsWith("%PDF"));

    // After the Z report the shift is closed, so a receipt gets 409 until shift/open succeeds, and
    // then prints again.
    const Reply z = request(port, "POST", base + "/reports/z");
    QVERIFY2(z.status == 200, z.body.constData());
    const Reply closed = request(port, "POST", base + "/receipt", receipt({}));
    QCOMPARE(closed.status, 409); // the shift is closed
    QCOMPARE(request(port, "POST", base + "/shift/open").status, 200);
    QCOMPARE(request(port, "POST", base + "/receipt", receipt({})).status, 200);

    // verify is called a second time to supply the failure message.
    QVERIFY2(verify(stateFile).isEmpty(), qPrintable(verify(stateFile)));
}

void TestHttp::receiptFailingHalfWayLeavesNoOpenReceipt()
{
    const quint16 port = m_http.port();
    // Neither refused receipt below may add a document; before is compared at the end.
    const int before = lastDocument(port, "com1");
    // Short payment: refused at the closing, after every position was taken.
    const Reply shortPaid = request(port, "POST", "/registers/com1/receipt", receipt({}, 10));
    // A refusal at the closing is 422 with a step naming the driver method that failed, a nonzero
    // result code, its description, and receiptOpen false.
    QCOMPARE(shortPaid.status, 422);
    const QJsonObject failure = shortPaid.json();
    QCOMPARE(failure.value(QStringLiteral("step")).toObject().value(QStringLiteral("method")).toString(),
             QStringLiteral("FNCloseCheckEx"));
    QVERIFY(failure.value(QStringLiteral("resultCode")).toInt() != 0);
    QVERIFY(!failure.value(QStringLiteral("resultCodeDescription")).toString().isEmpty());
    QCOMPARE(failure.value(QStringLiteral("receiptOpen")).toBool(true), false);

    // The second position's sum is past what the register takes: refused there.
    const QByteArray overflow = R"({"type": "sale", "positions": [
        {"name": "A", "price": 10, "quantity": 1, "tax": "vat20"},
        {"name": "B", "price": 10000000000, "quantity": 99999999, "tax": "vat20"}],
        "payments": [{"type": "cash", "amount": 10}]})";
    // 10000000000 times 99999999 is far past what the register takes. The step's field,
    // positions[1], points at the second entry, so the first position had been taken before the
    // refusal.
    const Reply halfWay = request(port, "POST", "/registers/com1/receipt", overflow);
    QCOMPARE(halfWay.status, 422);
    QCOMPARE(halfWay.json().value(QStringLiteral("step")).toObject().value(QStringLiteral("field")).toString(),
             QStringLiteral("positions[1]"));
    QCOMPARE(halfWay.json().value(QStringLiteral("receiptOpen")).toBool(true), false);

    // Besides the failure body, a fresh status must also report no open receipt.
    QCOMPARE(request(port, "GET", "/registers/com1/status").json().value(QStringLiteral("receiptOpen")).toBool(true), false);
    QCOMPARE(lastDocument(port, "com1"), before);
    // The next receipt is a receipt of its own, not the failed ones' positions.
    const Reply next = request(port, "POST", "/registers/com1/receipt", receipt({}));
    QCOMPARE(next.status, 200);
    // 185.90 is the kPositions total with no rounding, so nothing from the failed attempts was
    // added to it.
    QCOMPARE(next.json().value(QStringLiteral("total")).toDouble(), 185.90);
    QVERIFY2(verify(m_builtInState).isEmpty(), qPrintable(verify(m_builtInState)));
}

void TestHttp::sameSaleNumberPrintsOnce()
{
    const quint16 port = m_http.port();
    // Runs on the TCP register, and every count below is relative to before.
    const int before = lastDocument(port, m_tcpId);
    const Reply first = request(port, "POST", "/registers/" + m_tcpId + "/receipt", receipt(QStringLiteral("S-1")));
    QCOMPARE(first.status, 200);
    const Reply again = request(port, "POST", "/registers/" + m_tcpId + "/receipt", receipt(QStringLiteral("S-1")));
    QCOMPARE(again.status, 200);
    // The repeat must return the same bytes as the first answer, and only one document may be
    // printed.
    QCOMPARE(again.body, first.body);
    QCOMPARE(lastDocument(port, m_tcpId), before + 1);

    // The header serves a request without a number.
    const Headers key{{"Idempotency-Key", "K-1"}};
    const Reply byHeader = request(port, "POST", "/registers/" + m_tcpId + "/receipt", receipt({}), key);
    QCOMPARE(byHeader.status, 200);
    // The Idempotency-Key value becomes the receipt's uniqueSaleNumber, and a repeat with the same
    // key prints nothing new.
    QCOMPARE(byHeader.json().value(QStringLiteral("uniqueSaleNumber")).toString(), QStringLiteral("K-1"));
    QCOMPARE(request(port, "POST", "/registers/" + m_tcpId + "/receipt", receipt({}), key).body, byHeader.body);
    QCOMPARE(lastDocument(port, m_tcpId), before + 2);

    // A number seen before with another receipt prints nothing either.
    const Reply other = request(port, "POST", "/registers/" + m_tcpId + "/receipt", receipt(QStringLiteral("S-1"), 2000));
    // S-1 again, but with 2000 cash, is a different body under a used number: 409, and the count
    // stays at before + 2.
    QCOMPARE(other.status, 409);
    QCOMPARE(lastDocument(port, m_tcpId), before + 2);

    // Another start of the service still knows the numbers.
    HttpProcess restarted;
    // The second service shares the TCP emulator with the first; its --tcp value gives no state
    // file.
    QVERIFY(restarted.start({"--state", m_builtInState, "--tcp", QStringLiteral("127.0.0.1:%1").arg(m_emulator.port())}));
    const Reply afterRestart = request(restarted.port(), "POST", "/registers/" + m_tcpId + "/receipt", receipt(QStringLiteral("S-1")));
    QCOMPARE(afterRestart.status, 200);
    QCOMPARE(afterRestart.body, first.body);
    // lastDocument asks the first service, which reaches the same emulator, so an unchanged count
    // shows the restarted service printed nothing.
    QCOMPARE(lastDocument(port, m_tcpId), before + 2);
}

void TestHttp::malformedBodiesReachNoRegister_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    // Each row gives a path, a body, and a piece of text the 400 error must contain.
    const QByteArray r = "/registers/com1/receipt";
    // Wraps one position in an otherwise valid cash sale, so only that position's fields can be at
    // fault.
    const auto position = [](const char *fields) {
        return QByteArray(R"({"type": "sale", "payments": [{"type": "cash", "amount": 100}], "positions": [)") + fields + "]}";
    };
    QTest::newRow("not JSON") << r << QByteArray("{\"type\": ") << "malformed JSON";
    QTest::newRow("an array") << r << QByteArray("[]") << "JSON object";
    // One byte past MaxBodyBytes, all spaces, so size is the only thing wrong with it.
    QTest::newRow("over the limit") << r << QByteArray(kassio::http::MaxBodyBytes + 1, ' ') << "over";
    QTest::newRow("unknown type") << r << QByteArray(R"({"type": "gift", "positions": []})") << "type";
    QTest::newRow("no positions") << r << QByteArray(R"({"type": "sale", "positions": []})") << "positions";
    QTest::newRow("unknown field") << r << position(R"({"name": "A", "price": 1, "quantity": 1, "tax": 1, "prise": 2})")
                                   << "positions[0].prise: unknown field";
    QTest::newRow("unknown top field") << r << QByteArray(R"({"type": "sale", "positions": [{"name": "A", "price": 1,
        "quantity": 1, "tax": 1}], "discount": 1})")
                                       << "discount: unknown field";
    QTest::newRow("negative price") << r << position(R"({"name": "A", "price": -1, "quantity": 1, "tax": 1})")
                                    << "positions[0].price";
    QTest::newRow("price past Currency") << r << position(R"({"name": "A", "price": 1e300, "quantity": 1, "tax": 1})")
                                         << "positions[0].price";
    // Amounts may have at most two decimals; 1.005 has three.
    QTest::newRow("tenths of a kopeck") << r << position(R"({"name": "A", "price": 1.005, "quantity": 1, "tax": 1})")
                                        << "two decimals";
    QTest::newRow("price as object") << r << position(R"({"name": "A", "price": {}, "quantity": 1, "tax": 1})")
                                     << "needs an amount";
    QTest::newRow("zero quantity") << r << position(R"({"name": "A", "price": 1, "quantity": 0, "tax": 1})")
                                   << "positions[0].quantity";
    // Numeric tax codes run from 1 to 10, so 11 is refused.
    QTest::newRow("tax out of range") << r << position(R"({"name": "A", "price": 1, "quantity": 1, "tax": 11})")
                                      << "positions[0].tax: outside 1 to 10";
    QTest::newRow("unknown tax") << r << position(R"({"name": "A", "price": 1, "quantity": 1, "tax": "vat18"})")
                                 << "vat18";
    QTest::newRow("empty name") << r << position(R"({"name": " ", "price": 1, "quantity": 1, "tax": 1})")
                                << "positions[0].name: may not be empty";
    QTest::newRow("department 17") << r << position(R"({"name": "A", "price": 1, "quantity": 1, "tax": 1, "department": 17})")
                                   << "department";
    QTest::newRow("marking code not ASCII") << r
                                            << position(R"({"name": "A", "price": 1, "quantity": 1, "tax": 1, "markingCode": "код"})")
                                            << "markingCode";
    QTest::newRow("payment type 17") << r << QByteArray(R"({"type": "sale", "positions": [{"name": "A", "price": 1,
        "quantity": 1, "tax": 1}], "payments": [{"type": 17, "amount": 1}]})") << "payments[0].type";
    QTest::newRow("tag unknown") << r << QByteArray(R"({"type": "sale", "positions": [{"name": "A", "price": 1,
        "quantity": 1, "tax": 1}], "tags": [{"tag": 9999, "value": 1}]})") << "no tag";
    QTest::newRow("tag text too long") << r << QByteArray(R"({"type": "sale", "positions": [{"name": "A", "price": 1,
        "quantity": 1, "tax": 1}], "tags": [{"tag": 1192, "value": ")" + QByteArray(100, 'x') + R"("}]})") << "tags[0].value";
    QTest::newRow("rounding a rouble") << r << QByteArray(R"({"type": "sale", "positions": [{"name": "A", "price": 1,
        "quantity": 1, "tax": 1}], "rounding": 1})") << "rounding";
    // Only uniqueSaleNumber is given, yet the error must name it rather than the missing type or
    // positions.
    QTest::newRow("sale number too long") << r << QByteArray(R"({"uniqueSaleNumber": ")" + QByteArray(65, '1') + R"("})")
                                          << "uniqueSaleNumber";
    QTest::newRow("cash in negative") << QByteArray("/registers/com1/cash/in") << QByteArray(R"({"amount": -5})") << "amount";
    QTest::newRow("cash in extra field") << QByteArray("/registers/com1/cash/in") << QByteArray(R"({"amount": 5, "x": 1})")
                                         << "x: unknown field";
    // The call rows test the generic method endpoint: an argument that is no input of the method,
    // a number past the Integer range (4294967296 is 2 to the 32nd), a wrong JSON type, and a
    // connection setting, a local file and a window, which are refused over HTTP.
    QTest::newRow("call: not an input") << QByteArray("/registers/com1/call/PrintString")
                                        << QByteArray(R"({"StringForPrinting": "a", "Price": 1})")
                                        << "Price is no input of PrintString";
    QTest::newRow("call: Integer range") << QByteArray("/registers/com1/call/FNFindDocument")
                                         << QByteArray(R"({"DocumentNumber": 4294967296})") << "Integer range";
    QTest::newRow("call: wrong type") << QByteArray("/registers/com1/call/PrintString")
                                      << QByteArray(R"({"StringForPrinting": 5})") << "needs text";
    QTest::newRow("call: the connection") << QByteArray("/registers/com1/call/LockPort")
                                          << QByteArray(R"({"ComNumber": 3})") << "connection";
    QTest::newRow("call: a local file") << QByteArray("/registers/com1/call/ExportTables")
                                        << QByteArray(R"({"FileName": "/tmp/overwritten"})") << "file";
    // The body is empty; the method itself is what gets refused.
    QTest::newRow("call: a window") << QByteArray("/registers/com1/call/ShowProperties") << QByteArray() << "window";
}

void TestHttp::malformedBodiesReachNoRegister()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    const quint16 port = m_http.port();
    const int before = lastDocument(port, "com1");
    // The tape's byte size is taken before and after, so a refused body must leave no new document
    // and no new printed output.
    const int tapeBefore = request(port, "GET", "/registers/com1/tape").body.size();
    const Reply r = request(port, "POST", path, body);
    QCOMPARE(r.status, 400);
    const QString error = r.json().value(QStringLiteral("error")).toString();
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(lastDocument(port, "com1"), before);
    QCOMPARE(request(port, "GET", "/registers/com1/tape").body.size(), tapeBefore);
}

void TestHttp::callTakesDeclaredInputsOnly()
{
    const quint16 port = m_http.port();
    // A successful ReadTable gives resultCode 0, a description, and an outputs object whose keys
    // must be exactly the method's outputs from the member table, compared as sorted lists.
    const Reply read = request(port, "POST", "/registers/com1/call/ReadTable",
                               R"({"TableNumber": 1, "RowNumber": 1, "FieldNumber": 1})");
    QCOMPARE(read.status, 200);
    const QJsonObject body = read.json();
    QCOMPARE(body.value(QStringLiteral("resultCode")).toInt(-1), 0);
    QVERIFY(!body.value(QStringLiteral("resultCodeDescription")).toString().isEmpty());
    const QJsonObject outputs = body.value(QStringLiteral("outputs")).toObject();
    QStringList expected;
    for (const kassio::PropId id : kassio::methodOutputs(kassio::MethodId::ReadTable))
        expected << kassio::propName(id);
    QStringList got = outputs.keys();
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);

    // Inputs not given go at their defaults, not at what the call before set:
    // a document found by number, then a search with no number finds none.
    const int last = lastDocument(port, "com1");
    const Reply found = request(port, "POST", "/registers/com1/call/FNFindDocument",
                                QStringLiteral(R"({"DocumentNumber": %1})").arg(last).toUtf8());
    QCOMPARE(found.status, 200);
    // The found document's number comes back among the outputs.
    QCOMPARE(found.json().value(QStringLiteral("outputs")).toObject().value(QStringLiteral("DocumentNumber")).toInt(), last);
    const Reply none = request(port, "POST", "/registers/com1/call/FNFindDocument", "{}");
    QVERIFY2(none.status == 422, none.body.constData());
    QVERIFY(none.json().value(QStringLiteral("resultCode")).toInt() != 0);
    // A password is for its call only: the next caller is the usual operator.
    const Reply asCashier = request(port, "POST", "/registers/com1/call/GetShortECRStatus", R"({"Password": 5})");
    QCOMPARE(asCashier.json().value(QStringLiteral("operatorNumber")).toInt(), 5);
    const Reply status = request(port, "POST", "/registers/com1/call/GetShortECRStatus");
    QCOMPARE(status.status, 200);
    // Without a Password the call runs as operator 30.
    QCOMPARE(status.json().value(QStringLiteral("operatorNumber")).toInt(), 30);
    QVERIFY(status.json().value(QStringLiteral("outputs")).toObject().contains(QStringLiteral("ECRModeDescription")));
    // An unknown method and an unknown register id are both 404.
    QCOMPARE(request(port, "POST", "/registers/com1/call/NoSuchMethod").status, 404);
    QCOMPARE(request(port, "GET", "/registers/com9999/status").status, 404);
}

void TestHttp::openApiFollowsTheMemberTable()
{
    const Reply r = request(m_http.port(), "GET", "/openapi.json");
    QCOMPARE(r.status, 200);
    const QJsonObject doc = r.json();
    // The document must declare an OpenAPI 3.x version.
    QVERIFY(doc.value(QStringLiteral("openapi")).toString().startsWith(QStringLiteral("3.")));
    const QJsonObject paths = doc.value(QStringLiteral("paths")).toObject();
    QVERIFY(paths.contains(QStringLiteral("/registers/{id}/receipt")));
    for (const auto method : {kassio::MethodId::FNOperation, kassio::MethodId::ReadTable, kassio::MethodId::LockPort,
                              kassio::MethodId::ExportTables}) {
        // For each method, the request schema's properties must be Password plus every input not
        // marked Local and not FileName. LockPort and ExportTables are included, so their refused
        // inputs must be missing from the schema.
        const QString path = QStringLiteral("/registers/{id}/call/") + kassio::methodNameText(method);
        const QJsonObject properties = paths.value(path)
                                           .toObject()
                                           .value(QStringLiteral("post"))
                                           .toObject()
                                           .value(QStringLiteral("requestBody"))
                                           .toObject()
                                           .value(QStringLiteral("content"))
                                           .toObject()
                                           .value(QStringLiteral("application/json"))
                                           .toObject()
                                           .value(QStringLiteral("schema"))
                                           .toObject()
                                           .value(QStringLiteral("properties"))
                                           .toObject();
        QStringList expected{QStringLiteral("Password")};
        for (const kassio::PropId id : kassio::methodInputs(method))
            if (kassio::propInfo(id).access != kassio::Access::Local && id != kassio::PropId::FileName)
                expected << kassio::propName(id);
        QStringList got = properties.keys();
        expected.sort();
        got.sort();
        QCOMPARE(got, expected);
    }
    // ShowProperties, refused as a window, has no path at all.
    QVERIFY(!paths.contains(QStringLiteral("/registers/{id}/call/ShowProperties")));
}

void TestHttp::silentRegisterTimesOutWhileOthersAnswer()
{
    // A register that takes the connection and never answers.
    QTcpServer silent;
    // Port 0 lets the system pick a free port. Connections may complete at the socket level, but
    // nothing is ever read or written on them.
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    HttpProcess http;
    // With --timeout at 2000 and --driver-timeout at 60000, the test expects 504 for the silent
    // register long before 60 s.
    QVERIFY(http.start({"--state", m_builtInState, "--timeout", "2000", "--driver-timeout", "60000", "--tcp",
                        QStringLiteral("127.0.0.1:%1").arg(silent.serverPort())}));
    // The id follows the same tcp-host-port pattern as the TCP emulator's.
    const QByteArray silentPath = "/registers/tcp-127.0.0.1-" + QByteArray::number(silent.serverPort()) + "/status";

    // order records which finished first: the silent caller's thread and the main thread each take
    // the next value.
    std::atomic<int> order{0};
    int silentOrder = 0;
    int silentStatus = 0;
    std::thread waiting([&] {
        const Reply r = request(http.port(), "GET", silentPath);
        silentStatus = r.status;
        silentOrder = ++order;
    });
    // The second caller of the silent register waits behind the first and
    // gives up at its own timeout too.
    QTest::qWait(200);
    int queuedStatus = 0;
    std::thread queued([&] { queuedStatus = request(http.port(), "GET", silentPath).status; });
    // A caller that hangs up before its answer comes.
    {
        // Destroyed at the end of the block, which closes the connection while its request still
        // waits on the silent register.
        QTcpSocket gone;
        gone.connectToHost(QHostAddress::LocalHost, http.port());
        QVERIFY(gone.waitForConnected(5000));
        gone.write("GET " + silentPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY(gone.waitForBytesWritten(5000));
    }
    // com1 must answer while the silent register's callers are still waiting, so otherOrder comes
    // out below silentOrder.
    const Reply other = request(http.port(), "GET", "/registers/com1/status");
    const int otherOrder = ++order;
    waiting.join();
    queued.join();
    QCOMPARE(other.status, 200);
    QCOMPARE(silentStatus, 504);
    QCOMPARE(queuedStatus, 504);
    QVERIFY(otherOrder < silentOrder);
    // The hung-up caller's timeout has passed too: the service is still there.
    QTest::qWait(2500);
    QCOMPARE(request(http.port(), "GET", "/registers/com1/status").status, 200);
}

void TestHttp::fiftyClientsOnTwoRegisters()
{
    const quint16 port = m_http.port();
    const QByteArray ids[2] = {"com1", m_tcpId};
    // ids[i % 2] sends even clients to com1 and odd ones to the TCP register, 25 each; before
    // holds each register's last document.
    const int before[2] = {lastDocument(port, ids[0]), lastDocument(port, ids[1])};
    constexpr int Clients = 50;
    std::vector<Reply> first(Clients);
    std::vector<Reply> repeated(Clients);
    std::vector<std::thread> clients;
    for (int i = 0; i < Clients; ++i) {
        // Each client posts a receipt with its own sale number load-i, and clients 0, 5, 10 and so
        // on post it twice. Replies go into slots of their own, so no two threads write the same
        // element.
        clients.emplace_back([&, i] {
            const QByteArray path = "/registers/" + ids[i % 2] + "/receipt";
            const QByteArray body = receipt(QStringLiteral("load-%1").arg(i));
            first[static_cast<std::size_t>(i)] = request(port, "POST", path, body);
            // A client that did not trust its first answer posts again.
            if (i % 5 == 0)
                repeated[static_cast<std::size_t>(i)] = request(port, "POST", path, body);
        });
    }
    for (std::thread &t : clients)
        t.join();
    std::set<int> documents[2];
    for (int i = 0; i < Clients; ++i) {
        const Reply &r = first[static_cast<std::size_t>(i)];
        QVERIFY2(r.status == 200, qPrintable(QStringLiteral("client %1: %2 %3").arg(i).arg(r.status).arg(QString::fromUtf8(r.body))));
        // insert(...).second is false for a number already seen, so two clients sharing a document
        // fail here.
        QVERIFY(documents[i % 2].insert(r.json().value(QStringLiteral("documentNumber")).toInt()).second);
        if (i % 5 == 0)
            QCOMPARE(repeated[static_cast<std::size_t>(i)].body, r.body);
    }
    // 25 distinct numbers from before+1 to before+25 leave no gaps. Example: a before of 40 needs
    // 41 through 65, and the register's last document at 65 shows the repeats printed nothing.
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(int(documents[k].size()), Clients / 2);
        QCOMPARE(*documents[k].begin(), before[k] + 1);
        QCOMPARE(*documents[k].rbegin(), before[k] + Clients / 2);
        QCOMPARE(lastDocument(port, ids[k]), before[k] + Clients / 2);
    }
    QVERIFY2(verify(m_builtInState).isEmpty(), qPrintable(verify(m_builtInState)));
    QVERIFY2(verify(m_tcpState).isEmpty(), qPrintable(verify(m_tcpState)));
}

void TestHttp::tokenGuardsOtherAddresses()
{
    // Binding to all addresses without a token must end the program with exit code 2 and a message
    // about the missing token.
    const Run refused = runProgram(QStringLiteral(KASSIO_HTTP_BIN), {"--bind", "0.0.0.0", "--port", "0"});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.out.contains(QStringLiteral("needs a token")), qPrintable(refused.out));

    const QString tokenFile = m_env.path(QStringLiteral("token"));
    QFile file(tokenFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The trailing newline is not part of the token: the header carrying the text alone is
    // accepted below.
    file.write("s3cret\n");
    file.close();
    HttpProcess http;
    QVERIFY(http.start({"--bind", "0.0.0.0", "--token-file", tokenFile, "--state", m_builtInState}));
    // No header, a wrong token, and a prefix of the right token are each 401, whatever the method
    // or path.
    QCOMPARE(request(http.port(), "GET", "/registers").status, 401);
    QCOMPARE(request(http.port(), "GET", "/registers", {}, {{"Authorization", "Bearer wrong!"}}).status, 401);
    QCOMPARE(request(http.port(), "POST", "/registers/com1/receipt", receipt({}), {{"Authorization", "Bearer s3cre"}}).status, 401);
    QCOMPARE(request(http.port(), "GET", "/registers/com1/status", {}, {{"Authorization", "Bearer s3cret"}}).status, 200);
}

void TestHttp::announcedRegistersAreServed()
{
    // A free UDP port for the announcements.
    QUdpSocket probe;
    // Binding port 0 and then closing the socket leaves a UDP port that was free a moment ago, for
    // the service's --search-port.
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 udpPort = probe.localPort();
    probe.close();
    HttpProcess http;
    QVERIFY(http.start({"--state", m_builtInState, "--search-port", QString::number(udpPort)}));
    EmulatorProcess announcing;
    // The announcing emulator gets its own fresh state file and announces on the port the service
    // searches.
    QVERIFY(announcing.start(m_env.freshPath(QStringLiteral("announcing.kkt")),
                             {"--announce", "--announce-port", QString::number(udpPort)}));
    const QString id = QStringLiteral("tcp-127.0.0.1-%1").arg(announcing.port());
    // Polls for up to 15 s until the announced register appears in the list.
    QTRY_VERIFY_WITH_TIMEOUT(request(http.port(), "GET", "/registers").body.contains(id.toUtf8()), 15000);
    QCOMPARE(request(http.port(), "GET", "/registers/" + id.toUtf8() + "/status").status, 200);
}

// Runs the tests under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
