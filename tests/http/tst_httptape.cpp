// The receipt of docs/http.md's curl example, posted to kassio-http as the
// page shows it, appears on the "Лента" window that follows the register.
#include "FixedTapeSource.h"
#include "HttpClient.h"
#include "KassioTestEnv.h"

#include "testbench/tape/TapeWindow.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The body the page's receipt example sends: the -d '...' of its curl
// command for /receipt.
QByteArray docsReceiptBody()
{
    QFile page(QStringLiteral(KASSIO_SOURCE_DIR "/docs/http.md"));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(page.readAll());
    static const QRegularExpression example(QStringLiteral("/receipt \\\\\\n[^\\n]*-d '([^']*)'"));
    return example.match(text).captured(1).toUtf8();
}

} // namespace

class TestHttpTape : public QObject
{
    Q_OBJECT

private slots:
    void docsReceiptShowsOnTheTapeWindow();

private:
    KassioTestEnv m_env;
};

void TestHttpTape::docsReceiptShowsOnTheTapeWindow()
{
    using namespace httptest;
    const QByteArray body = docsReceiptBody();
    QVERIFY2(body.contains("\"positions\""), "docs/http.md has no receipt example");
    const QString state = m_env.freshPath(QStringLiteral("register.db"));
    QVERIFY(prepareRegister(state));
    HttpProcess http;
    QVERIFY2(http.start({"--state", state}), qPrintable(http.errors()));

    TfmTape tape(std::make_unique<FixedTapeSource>(state));
    tape.show();
    // The page's steps: a new shift, then the receipt.
    QCOMPARE(request(http.port(), "POST", "/registers/com1/reports/z").status, 200);
    QCOMPARE(request(http.port(), "POST", "/registers/com1/shift/open").status, 200);
    const Reply printed = request(http.port(), "POST", "/registers/com1/receipt", body);
    QVERIFY2(printed.status == 200, printed.body.constData());

    tape.Poll();
    QVERIFY(tape.Feed());
    QStringList texts;
    for (const emu::TapeLine &line : tape.Feed()->Lines())
        texts << line.text;
    const QString document = QStringLiteral("ФД %1 ФП %2")
                                 .arg(printed.json().value(QStringLiteral("documentNumber")).toInt())
                                 .arg(qint64(printed.json().value(QStringLiteral("fiscalSign")).toDouble()));
    QVERIFY2(texts.contains(document), qPrintable(texts.join(u'\n')));
    QVERIFY(texts.contains(QStringLiteral("Хлеб")));
    QVERIFY(texts.contains(QStringLiteral("ИТОГ =180.90")));
}

QTEST_MAIN(TestHttpTape)
#include "tst_httptape.moc"
