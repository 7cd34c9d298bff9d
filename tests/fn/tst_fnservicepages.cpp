// The pages "Данные" and "ОФД" driven through their widgets against the
// built-in emulator: documents of every kind read as text and as TLV and
// compared with the drive's own bytes through the shared tag codec; the
// list read on a worker, stopped half-way and cancelled; a document and an
// OFD ticket printed; hex refused whole when a group is bad; the OFD queue
// left waiting and then drained, with the exchange lines following it.
#include "FnFixture.h"
#include "BenchFixture.h"
#include "SeamAnswers.h"

#include "common/Tlv.h"
#include "driver/Helpers.h"
#include "emulator/History.h"
#include "testbench/pages/fn/FNData.h"
#include "testbench/pages/fn/FNOFD.h"
#include "testbench/pages/fn/SelectFNDocumentRange.h"
#include "testbench/pages/fn/ServiceManager.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>

using namespace emu;

namespace {

// The headings are keyed by document type. Any other type yields an empty string, so a title
// comparison for it expects an empty first line.
QString DocumentTitle(int type)
{
    switch (type) {
    case fdtype::Registration: return QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ");
    case fdtype::OpenSession: return QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
    case fdtype::Receipt: return QStringLiteral("КАССОВЫЙ ЧЕК");
    case fdtype::OperatorConfirmation: return QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА");
    case fdtype::Reregistration: return QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ");
    case fdtype::CalculationReport: return QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
    default: return {};
    }
}

// Answers the range dialog when it opens: the numbers, then OK or Отмена.
void AnswerRange(int first, int last, bool ok = true)
{
    // Polling every 10 ms catches the dialog once it becomes the active modal widget, even though
    // it opens inside the click that follows. The first tick that finds it schedules the timer's
    // deletion, so the dialog is answered only once.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto *dialog = qobject_cast<TfmSelectFNDocumentRange *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->deleteLater();
        // The last number is set before the first. The chosen button then closes the dialog with
        // those numbers, or without them on cancel.
        dialog->findChild<QSpinBox *>(QStringLiteral("udLastDocumentNumber"))->setValue(last);
        dialog->findChild<QSpinBox *>(QStringLiteral("udFirstDocumentNumber"))->setValue(first);
        dialog->findChild<QPushButton *>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))->click();
    });
    poll->start(10);
}

// Collects every column of a row, so one comparison covers the whole line.
QStringList Row(const QTreeWidgetItem *item)
{
    QStringList cells;
    for (int i = 0; i < item->columnCount(); ++i)
        cells << item->text(i);
    return cells;
}

} // namespace

class TestFnServicePages : public QObject, BenchPageFixture<TfmFNData, TfmFNOFD>
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // Every test starts on a freshly fiscalized register. The tests take its six documents as
    // given, with number 6 the newest.
    void init()
    {
        QVERIFY(StartFresh());
        OpenWindow();
        QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    }
    // Clearing FOfd puts control lookups back on FPage before the next test's fixture opens.
    void cleanup()
    {
        FOfd = nullptr;
        Finish();
    }

    void everyDocumentAsTextAndTlv();
    void longDocumentInBlocks();
    void listOfDocuments();
    void listStoppedHalfWay();
    void printedDocument();
    void hexSentWholeOrNotAtAll();
    void savedUnderItsNumber();
    void ofdQueueWaitsThenDrains();
    void extendedStatusFromTheRegistersTables();
    void serviceStates_data();
    void serviceStates();

private:
    TfmFNData *Data() { return Show<TfmFNData>(); }
    // The OFD page becomes the one the fixture's controls are looked up on.
    void OnOfdPage() { FOfd = Show<TfmFNOFD>(); }
    template <class T>
    T *Control(const char *name) const
    {
        // Lookups go to the OFD page once OnOfdPage has set FOfd, and to FPage otherwise. A
        // missing control yields null.
        QWidget *page = FOfd ? static_cast<QWidget *>(FOfd) : static_cast<QWidget *>(FPage);
        return page->findChild<T *>(QLatin1String(name));
    }
    QPushButton *Button(const char *name) const { return Control<QPushButton>(name); }
    QLineEdit *Edit(const char *name) const { return Control<QLineEdit>(name); }
    QCheckBox *Box(const char *name) const { return Control<QCheckBox>(name); }
    QString MemoText() const { return Control<QPlainTextEdit>("Memo")->toPlainText(); }
    // After clicking, the button must be enabled again, so a page left busy or locked by the click
    // fails by name.
    void Click(const char *name)
    {
        QPushButton *button = Button(name);
        QVERIFY2(button, name);
        button->click();
        QVERIFY2(button->isEnabled(), name);
    }
    // Returns 0 for an empty tape. The result is the mark passed to tape() to collect what was
    // printed after it.
    qint64 LastTapeId() const
    {
        const auto tape = Register()->tape();
        return tape.empty() ? 0 : tape.back().id;
    }
    TfmFNOFD *FOfd = nullptr;
    QTreeWidget *List() { return Control<QTreeWidget>("lvDocuments"); }
    // Waits up to 60 s for the data page's reading flag to clear. It returns false on timeout, so
    // callers wrap it in QVERIFY.
    bool WaitForList() const
    {
        auto *page = FWindow->Pages().PageByClass<TfmFNData>();
        return QTest::qWaitFor([page] { return !page->Reading(); }, 60000);
    }
};

void TestFnServicePages::everyDocumentAsTextAndTlv()
{
    const FiscalDrive fn = Drive();
    // Every document number from 1 to the drive's last is read both ways and compared with the
    // drive's own record of it.
    for (quint32 number = 1; number <= fn.lastDocumentNumber(); ++number) {
        const FnDocument d = *fn.find(number);
        Edit("edtDocumentNumber")->setText(QString::number(number));

        // As TLV: the request names the type and length, the read gives the
        // drive's bytes, and they decode whole.
        Click("btnFNRequestFiscalDocumentTLV");
        // The request alone fills the memo with the type and byte length. The next button then
        // fetches the bytes as hex, which are converted back and compared with the stored body.
        QCOMPARE(MemoText(), QStringLiteral("Тип документа: %1\nДлина док-та: %2").arg(d.type).arg(d.body.size()));
        Click("btnReadFiscalDocumentTLV");
        const QByteArray read = HexToStr(MemoText());
        QCOMPARE(read, d.body);
        const auto items = kassio::tlv::decode(read);
        QVERIFY2(items, qPrintable(QString::number(number)));

        // As text, with and without the tag numbers: the title of its kind,
        // then (beyond registrations, whose text the drive builds from its
        // registration data) its tags as the dictionary renders them.
        for (const bool numbers : {true, false}) {
            // The text is read twice, with and without tag numbers. The regular expression checks
            // that every line after the title starts with "[number] " exactly when numbers are on.
            Box("chbShowTag")->setChecked(numbers);
            Click("btnReadTLVDoc");
            const QStringList lines = MemoText().split(QLatin1Char('\n'));
            QCOMPARE(lines.value(0), DocumentTitle(d.type));
            // Registration and reregistration texts are built from registration data rather than
            // from the TLV, so only their titles are compared.
            if (d.type != fdtype::Registration && d.type != fdtype::Reregistration)
                QCOMPARE(lines.mid(1), kassio::tlv::renderLines(*items, numbers));
            static const QRegularExpression numbered(QStringLiteral("^\\s*\\[\\d+\\] "));
            for (const QString &line : lines.mid(1))
                QVERIFY2(numbered.match(line).hasMatch() == numbers, qPrintable(line));
        }
    }

    // A number the drive has not: nothing is shown, the panel says why.
    Edit("edtDocumentNumber")->setText(QStringLiteral("99"));
    // Number 99 is past the six documents, so the memo stays empty and the panel shows error 8.
    Click("btnReadTLVDoc");
    QCOMPARE(MemoText(), QString());
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(8)")), qPrintable(ResultPanel()));

    // The last document, found through the status.
    Click("btnReadLastDocument");
    QCOMPARE(Edit("edtDocumentNumber")->text(), QStringLiteral("6"));
    QVERIFY(MemoText().startsWith(DocumentTitle(fdtype::CalculationReport)));

    // Reading without a request: the drive has nothing, nothing is shown.
    Edit("edtDocumentNumber")->setText(QStringLiteral("3"));
    Click("btnReadFiscalDocumentTLV");
    QCOMPARE(MemoText(), QString());
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(8)")), qPrintable(ResultPanel()));
}

void TestFnServicePages::longDocumentInBlocks()
{
    // A receipt of 1600 bytes and more comes in two blocks, joined by a blank.
    std::vector<kassio::tlv::Tlv> tags;
    for (int i = 0; i < 24; ++i)
        tags.push_back(kassio::tlv::Tlv::text(1008, QStringLiteral("buyer%1@example.org").arg(i).leftJustified(64, QLatin1Char('x'))));
    QVERIFY(fnfixture::ChangeDrive(*Register(), [&](FiscalDrive &fn) {
        // The added receipt follows the six documents of fiscalization and becomes number 7.
        fn.addDocument({fdtype::Receipt, 1, 0, {}, tags}, fnfixture::Day.addSecs(8000));
    }));
    const FnDocument d = *Drive().find(7);
    QVERIFY(d.body.size() > 1024);
    Edit("edtDocumentNumber")->setText(QStringLiteral("7"));
    Click("btnFNRequestFiscalDocumentTLV");
    Click("btnReadFiscalDocumentTLV");
    const QString hex = MemoText();
    QCOMPARE(HexToStr(hex), d.body);
    // Each block's hex is followed by one blank: the first 1024 bytes, a blank, the remainder, and
    // a trailing blank.
    QCOMPARE(hex, StrToHex(d.body.left(1024)) + QLatin1Char(' ') + StrToHex(d.body.mid(1024)) + QLatin1Char(' '));
}

void TestFnServicePages::listOfDocuments()
{
    Data();
    // The answer is armed before the click that opens the range dialog. The range 2 to 5 yields
    // four rows.
    AnswerRange(2, 5);
    Button("btnUpdateDocuments")->click();
    QVERIFY(WaitForList());
    QCOMPARE(List()->topLevelItemCount(), 4);
    const QString day = fnfixture::Day.date().toString(QStringLiteral("dd.MM.yyyy"));
    // A row has five columns: number, date and time, kind, sum ("-" when there is none), and a
    // final value.
    QCOMPARE(Row(List()->topLevelItem(0)),
             (QStringList{"2", day + " 09:01:00", QStringLiteral("откр. смены №1"), "-", "222222222"}));
    QCOMPARE(Row(List()->topLevelItem(1)),
             (QStringList{"3", day + " 10:30:00", QStringLiteral("чек прихода"), "1234.50", "3000000000"}));
    QCOMPARE(List()->topLevelItem(2)->text(2), QStringLiteral("подтв. оператора"));
    QCOMPARE(List()->topLevelItem(3)->text(2), QStringLiteral("изм. парам. регистрации"));
    // Once reading ends, the label and button captions return to their idle text.
    QCOMPARE(Control<QLabel>("lblDocs")->text(), QStringLiteral("Документы ФН:"));
    QCOMPARE(Button("btnUpdateDocuments")->text(), QStringLiteral("Обновить список"));

    // The first row is selected and shown; another row shows its document.
    QCOMPARE(Edit("edtDocumentNumber")->text(), QStringLiteral("2"));
    QVERIFY(MemoText().startsWith(DocumentTitle(fdtype::OpenSession)));
    List()->setCurrentItem(List()->topLevelItem(1));
    QCOMPARE(Edit("edtDocumentNumber")->text(), QStringLiteral("3"));
    QVERIFY(MemoText().startsWith(DocumentTitle(fdtype::Receipt)));

    // The range dialog cancelled: the list stays as it was.
    AnswerRange(1, 1, false);
    Button("btnUpdateDocuments")->click();
    QCOMPARE(List()->topLevelItemCount(), 4);
    QVERIFY(!FWindow->Pages().PageByClass<TfmFNData>()->Reading());

    // A range of one.
    AnswerRange(6, 6);
    Button("btnUpdateDocuments")->click();
    QVERIFY(WaitForList());
    QCOMPARE(List()->topLevelItemCount(), 1);
    QCOMPARE(List()->topLevelItem(0)->text(0), QStringLiteral("6"));
}

void TestFnServicePages::listStoppedHalfWay()
{
    // A worn drive: thousands of documents, read on the worker while the
    // page counts them and "Прервать" stops it.
    Finish();
    QVERIFY(StartFresh());
    OpenWindow();
    History h;
    h.receipts = 3000;
    h.shifts = 3;
    QVERIFY(writeHistory(*Register(), h));
    const quint32 last = Drive().lastDocumentNumber();
    QVERIFY(last > 3000);

    auto *page = Data();
    AnswerRange(1, static_cast<int>(last));
    Button("btnUpdateDocuments")->click();
    // The click starts the read on a worker and returns at once. While reading, the button reads
    // "Прервать" and the text read is disabled.
    QVERIFY(page->Reading());
    QCOMPARE(Button("btnUpdateDocuments")->text(), QStringLiteral("Прервать"));
    QVERIFY(!Button("btnReadTLVDoc")->isEnabled());
    QVERIFY(QTest::qWaitFor([page] { return page->Documents().size() >= 50; }, 30000));
    // During the read, the label shows progress as "…/last".
    QVERIFY(Control<QLabel>("lblDocs")->text().endsWith(QStringLiteral("/%1").arg(last)));
    // A second click on the same button stops the worker. The partial list must hold documents 1,
    // 2, 3 … in order, one row each, and fewer than the full range.
    Button("btnUpdateDocuments")->click();
    QVERIFY(WaitForList());

    const auto docs = page->Documents();
    QVERIFY(docs.size() >= 50 && docs.size() < last);
    QCOMPARE(List()->topLevelItemCount(), static_cast<int>(docs.size()));
    for (std::size_t i = 0; i < docs.size(); ++i)
        QCOMPARE(docs[i].DocNumber, static_cast<quint32>(i + 1));
    QVERIFY(Button("btnReadTLVDoc")->isEnabled());
    QVERIFY(Button("btnUpdateDocuments")->isEnabled());
    QCOMPARE(Button("btnUpdateDocuments")->text(), QStringLiteral("Обновить список"));
    QCOMPARE(Control<QLabel>("lblDocs")->text(), QStringLiteral("Документы ФН:"));
}

void TestFnServicePages::printedDocument()
{
    // Every line shown in the memo must also appear on the tape printed since the mark.
    const qint64 before = LastTapeId();
    Edit("edtDocumentNumber")->setText(QStringLiteral("3"));
    Click("btnPrintText");
    const QString shown = MemoText();
    QVERIFY(shown.startsWith(DocumentTitle(fdtype::Receipt)));
    const QString printed = tapeText(Register()->tape(before));
    for (const QString &line : shown.split(QLatin1Char('\n')))
        QVERIFY2(printed.contains(line), qPrintable(line));

    // The last document: the number comes from the status.
    Edit("edtDocumentNumber")->setText(QStringLiteral("1"));
    Click("btnReadAndPrintLastDocument");
    QVERIFY(MemoText().startsWith(DocumentTitle(fdtype::CalculationReport)));
}

void TestFnServicePages::hexSentWholeOrNotAtAll()
{
    // A session and an open receipt are needed so that a sent tag becomes pending on the drive.
    QCOMPARE(Driver()->OpenSession(), 0);
    QCOMPARE(Driver()->OpenCheck(), 0);
    // The customer's address, tag 1008, then a typo: nothing goes.
    const QByteArray tag = kassio::tlv::encode(kassio::tlv::Tlv::text(1008, QStringLiteral("a@b.ru")));
    auto *memo = Control<QPlainTextEdit>("Memo");
    // A valid tag followed by the bad group "0G" is refused in full. The message quotes the bad
    // group, and no pending tag appears.
    memo->setPlainText(StrToHex(tag) + QStringLiteral(" 0G"));
    Click("btnFNSendTLV");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages[0].text.contains(QStringLiteral("\"0G\"")), qPrintable(FMessages[0].text));
    QVERIFY(Drive().pendingTags.isEmpty());

    // The same tag alone is accepted and becomes the single pending tag.
    memo->setPlainText(StrToHex(tag));
    Click("btnFNSendTLV");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    QCOMPARE(Drive().pendingTags.size(), 1);
}

void TestFnServicePages::savedUnderItsNumber()
{
    // FileAnswers answers the save dialog with the given path and records the name the page
    // suggested.
    FileAnswers files;
    const QString path = FHome->filePath(QStringLiteral("out.hex"));
    files.setNextFileName(path);
    Edit("edtDocumentNumber")->setText(QStringLiteral("15"));
    Control<QPlainTextEdit>("Memo")->setPlainText(QStringLiteral("01 02\n03"));
    Click("btnSave");
    QCOMPARE(files.requests().size(), 1);
    // The suggested name is built from the document number: 15 gives "Doc15.hex".
    QCOMPARE(files.requests()[0].fileName, QStringLiteral("Doc15.hex"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Lines are written with CRLF, including after the last line.
    QCOMPARE(saved.readAll(), QByteArray("01 02\r\n03\r\n"));
}

void TestFnServicePages::ofdQueueWaitsThenDrains()
{
    // From here on, controls are looked up on the OFD page.
    OnOfdPage();
    // Out of reach: documents 3-6 wait, the oldest since March.
    Click("btnFNGetInfoExchangeStatus");
    QString text = MemoText();
    QVERIFY2(text.contains(QStringLiteral(" Статус инф. обмена      : 2h")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral(" Транспортное соединение установлено     : [нет]")));
    QVERIFY(text.contains(QStringLiteral(" Есть сообщение для передачи в ОФД       : [да]")));
    QVERIFY(text.contains(QStringLiteral(" Количество сообщений для ОФД: 4")));
    QVERIFY(text.contains(QStringLiteral(" Номер документа для ОФД первого в очереди: 3")));
    Click("btnFNGetUnconfirmedDocCount");
    QCOMPARE(MemoText(), QStringLiteral(" Кол-во неподтвержденных документов: 4"));
    Edit("edtDocumentNumber")->setText(QStringLiteral("3"));
    Click("btnFNGetOFDTicketByDocNumber");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(8)")), qPrintable(ResultPanel()));

    // Within reach: the OFD takes the queue; the tickets are there.
    QVERIFY(Register()->setOfd(true, 0));
    Click("btnFNGetInfoExchangeStatus");
    text = MemoText();
    QVERIFY2(text.contains(QStringLiteral(" Статус инф. обмена      : 1h")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral(" Количество сообщений для ОФД: 0")));
    Click("btnFNGetUnconfirmedDocCount");
    QCOMPARE(MemoText(), QStringLiteral(" Кол-во неподтвержденных документов: 0"));
    // The number field still holds 3. Its ticket now carries the OFD fiscal sign the drive
    // computes for document 3, shown as hex.
    Click("btnFNGetOFDTicketByDocNumber");
    const FiscalDrive fn = Drive();
    const QByteArray sign = fn.ofdFiscalSign(*fn.find(3));
    QVERIFY2(MemoText().contains(QStringLiteral(" Фискальный признак ОФД  : ") + StrToHex(sign)), qPrintable(MemoText()));
    QVERIFY(MemoText().contains(QStringLiteral(" Номер ФД                : 3")));

    const qint64 before = LastTapeId();
    // The printed confirmation carries the same sign as uppercase hex.
    Click("btnFNPrintOperatorConfirm");
    const QString printed = tapeText(Register()->tape(before));
    QVERIFY2(printed.contains(QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА")), qPrintable(printed));
    QVERIFY(printed.contains(QString::fromLatin1(sign.toHex().toUpper())));

    // The memo printed as it stands, in the small font.
    Click("btnPrint");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    QVERIFY(tapeText(Register()->tape(before)).contains(QStringLiteral("Фискальный признак ОФД")));
}

void TestFnServicePages::extendedStatusFromTheRegistersTables()
{
    OnOfdPage();
    // The default register has the cash core: only the exchange block.
    Click("btnFNGetInfoExchangeStatusEx");
    QVERIFY(!MemoText().contains(QStringLiteral("Лог обмена с ОФД")));

    // The second family has none: the log and the settings follow.
    QVERIFY(Register()->modify([](RegisterState &s) { s.modelId = 19; }));
    FreeDriver();
    QVERIFY(Register()->setOfd(true, 0));
    Click("btnFNGetInfoExchangeStatusEx");
    const QString text = MemoText();
    QVERIFY2(text.contains(QStringLiteral(" Лог обмена с ОФД")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral(" Код ответа ОФД: 0, Нет ошибок")));
    QVERIFY(text.contains(QStringLiteral("ФД 6: квитанция получена")));
    QVERIFY(text.contains(QStringLiteral(" IP ККТ     : 127.0.0.1")));
    QVERIFY(text.contains(QStringLiteral(" Socks5 клиент: Выключен")));
    QVERIFY(text.contains(QStringLiteral(" Порт Socks5: 1080")));
    // The expected service line follows the host's real state as read by QueryService, so this
    // check holds whether the relay is installed or not.
    const QString relay = QueryService(QStringLiteral("ofdrelay")).Installed ? QStringLiteral("Служба") : QStringLiteral("Служба не установлена");
    QVERIFY(text.contains(QStringLiteral(" ofdrelay    : ") + relay));
}

// The systemd rows give "show" output in either key order. "failed" counts as stopped,
// "activating" as start pending, and "not-found" or unparseable output as not installed. The sc
// rows use the STATE line, or exit code 1060 for a missing service.
void TestFnServicePages::serviceStates_data()
{
    QTest::addColumn<bool>("systemd");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("state");
    QTest::newRow("running") << true << "LoadState=loaded\nActiveState=active\n" << 0 << true << int(ssRunning);
    QTest::newRow("stopped") << true << "ActiveState=inactive\nLoadState=loaded\n" << 0 << true << int(ssStopped);
    QTest::newRow("failed") << true << "LoadState=loaded\nActiveState=failed\n" << 0 << true << int(ssStopped);
    QTest::newRow("starting") << true << "LoadState=loaded\nActiveState=activating\n" << 0 << true << int(ssStartPending);
    QTest::newRow("no unit") << true << "LoadState=not-found\nActiveState=inactive\n" << 0 << false << int(ssStopped);
    QTest::newRow("no bus") << true << "Failed to connect to bus" << 0 << false << int(ssStopped);
    QTest::newRow("sc running") << false << "SERVICE_NAME: ofdrelay\n        STATE              : 4  RUNNING\n" << 0 << true
                                << int(ssRunning);
    QTest::newRow("sc none") << false << "[SC] OpenService FAILED 1060:" << 1060 << false << int(ssStopped);
}

void TestFnServicePages::serviceStates()
{
    QFETCH(bool, systemd);
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QFETCH(bool, installed);
    QFETCH(int, state);
    // The parser is chosen per row, and the result's installed flag and state are compared with
    // the row.
    const TServiceQuery q = systemd ? ParseSystemdShow(output) : ParseScQuery(output, exitCode);
    QCOMPARE(q.Installed, installed);
    QCOMPARE(q.State, state);
}

QTEST_MAIN(TestFnServicePages)
#include "tst_fnservicepages.moc"
