// The receipt pages of the drive's newer formats driven through their
// widgets against the built-in emulator: a receipt of several positions
// (with the agent's data, a marking code checked and accepted on "КТ 2", a
// fraction) and every kind of payment, its document decoded with the
// shared tag dictionary and compared tag by tag with what the pages sent;
// the notification of the marked sale read and confirmed on "КТ 2"; and the
// inputs the pages refuse before anything reaches the register.
#include "FnFixture.h"
#include "BenchFixture.h"

#include "common/Tlv.h"
#include "driver/FrameCodec.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FNAgent.h"
#include "testbench/pages/fn/FNCheckAttributes.h"
#include "testbench/pages/fn/FNKTN.h"
#include "testbench/pages/fn/FNKTN2.h"
#include "testbench/pages/fn/FNOperation.h"
#include "testbench/pages/fn/FNTag.h"
#include "testbench/pages/receipt/ExPayments.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>

using namespace emu;
namespace tag = kassio::tag;

namespace {

// Every tag of a document as "path=value": the members of a composite under
// its number ("1059.2000=..."), so that a comparison names what differs.
void Flatten(const std::vector<kassio::tlv::Tlv> &items, const QString &prefix, QStringList &out)
{
    // Each item adds its tag number to the prefix. An item with children recurses with a dot
    // appended. An item without children adds one "path=value" line. For example, a 1059 holding
    // 1030 "Молоко" yields "1059.1030=Молоко". A composite with no children is written as a leaf,
    // so it still appears.
    for (const kassio::tlv::Tlv &t : items) {
        const QString path = prefix + QString::number(t.tag);
        if (!t.children.empty())
            Flatten(t.children, path + QLatin1Char('.'), out);
        else
            out << path + QLatin1Char('=') + kassio::tlv::valueText(t);
    }
}

// The separators are typed as the literal text "<0x1D>". In the decoded document, tag 2000 holds
// the real 0x1D character at those spots, so the page must convert the written-out form before
// sending. Forty-four 'A's complete the code.
const QString SampleCode = QStringLiteral("0104600439931256215Kk+0<0x1D>91EE06<0x1D>92") + QString(44, QLatin1Char('A'));

} // namespace

// FPage, the fixture's first page, serves as the operation page. The other pages are created on
// demand through Show, and the fixture collects any message boxes in FMessages.
class TestFnReceiptPages : public QObject,
                           BenchPageFixture<TfmFNOperation, TfmFNCheckAttributes, TfmFNTag, TfmFNKTN, TfmFNKTN2, TfmFNAgent>
{
    Q_OBJECT
private slots:
    // The Russian default locale makes a typed "123,45" read as a decimal, which the expected tag
    // 1079=123.45 relies on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // Each test starts from a freshly started register with the main window open, so documents and
    // drive state never carry over between tests.
    void init();
    void cleanup() { Finish(); }

    void receiptOfEveryKind();
    void refusedBeforeSending_data();
    void refusedBeforeSending();

private:
    // Both steps must succeed before any receipt can be opened: the register is fiscalized first,
    // then the driver opens the session and must return 0.
    void OpenShift();
    template <class T>
    T *On(QWidget *page, const char *name) const
    {
        T *w = page->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // SetText, Click and Memo all go through On, so they share its fatal stop on a missing
    // control.
    void SetText(QWidget *page, const char *name, const QString &text) { On<QLineEdit>(page, name)->setText(text); }
    void Click(QWidget *page, const char *name) { On<QPushButton>(page, name)->click(); }
    QString Memo(QWidget *page) const { return On<QPlainTextEdit>(page, "Memo")->toPlainText(); }
    // Fills the dialog of the extra sums (Summ3 .. Summ13) when it opens.
    void FillExtraSums(const QString &each);
};

void TestFnReceiptPages::init()
{
    QVERIFY(StartFresh());
    OpenWindow();
}

void TestFnReceiptPages::OpenShift()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QCOMPARE(Driver()->OpenSession(), 0);
}

void TestFnReceiptPages::FillExtraSums(const QString &each)
{
    // The zero-delay timer runs only once the event loop spins, which happens inside the modal
    // dialog that the next click opens. This must therefore be armed before clicking btnSummEx. It
    // fills fields 3 to 13 (eleven sums) with the same text and presses OK.
    QTimer::singleShot(0, [each] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TfmExPayments *>(w)) {
                for (int n = 3; n <= 13; ++n)
                    dialog->Field(n)->setText(each);
                dialog->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            }
    });
}

void TestFnReceiptPages::receiptOfEveryKind()
{
    // Each Show creates or brings up a page. The pointers are kept so later steps can reach
    // controls on pages that are not currently in front.
    OpenShift();
    auto *operation = FPage;
    auto *attributes = Show<TfmFNCheckAttributes>();
    auto *tags = Show<TfmFNTag>();
    auto *ktn2 = Show<TfmFNKTN2>();
    auto *agent = Show<TfmFNAgent>();

    // The marking code: typed with its separators written out, checked with
    // the marking system answering, accepted for the next position.
    QVERIFY(fnfixture::ChangeDrive(*Register(), [](FiscalDrive &fn) { fn.marking.serverAnswers = true; }));
    // "КТ 2" is shown again after the drive change, before its memo is filled.
    Show<TfmFNKTN2>();
    On<QPlainTextEdit>(ktn2, "memBarcode")->setPlainText(SampleCode);
    Click(ktn2, "btnFNCheckItemBarcode");
    // When the list is empty, value(0) gives an empty message, so the diagnostic text is
    // well-formed whether or not the check passes.
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.value(0).text));
    const QString checked = Memo(ktn2);
    QVERIFY2(checked.contains(QStringLiteral("Распознанный тип КМ          : 4, ")), qPrintable(checked));
    QVERIFY(checked.contains(QStringLiteral("Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет")));
    QVERIFY(checked.contains(QStringLiteral("  \"от ОИСМ получены сведения, что планируемый статус товара корректен\"")));
    Click(ktn2, "btnFNAcceptMakringCode");
    // The result stored on acceptance, 15, reappears as tag 2106=15 in the first position of the
    // closed receipt.
    QCOMPARE(Memo(ktn2).section(QLatin1Char('\n'), 0, 0), QStringLiteral("Сохраненный результат проверки КМ: 15"));

    // First position: two of 123.45 at 20% with the agent's data.
    On<QRadioButton>(agent, "rbTagsPosition")->setChecked(true);
    // Agent flag 6 becomes tag 1222=64 in the document, that is 1<<6. Of the optional agent tags,
    // only the phone 1075 stays in use, which gives 1223.1075 and no other member.
    On<QCheckBox>(agent, "chkAgent6")->setChecked(true);
    SetText(agent, "edt1075", QStringLiteral("+79990001122"));
    for (const char *off : {"chkUse1044", "chkUse1073", "chkUse1074", "chkUse1026", "chkUse1005", "chkUse1016", "chkUse1171"})
        On<QCheckBox>(agent, off)->setChecked(false);
    SetText(agent, "edt1225", QStringLiteral("ООО Поставщик"));
    SetText(agent, "edtSupplierINN", QStringLiteral("123456789012"));
    Show<TfmFNOperation>();
    SetText(operation, "edtName", QStringLiteral("Молоко"));
    SetText(operation, "edtPrice", QStringLiteral("123,45"));
    SetText(operation, "edtQuantity", QStringLiteral("2"));
    // The combo indexes map to tags 1212=33 and 1214=4 in the expected list: index 30 is "33. ТМ",
    // and index 3 gives the value 4.
    On<QComboBox>(operation, "cbPaymentItemSign")->setCurrentIndex(30); // "33. ТМ"
    On<QComboBox>(operation, "cbPaymentTypeSign")->setCurrentIndex(3);
    // The agent button sends this position together with the agent and supplier data (1222, 1223,
    // 1224, 1226). The marking code accepted above is attached to it as well.
    Click(operation, "btnFNOperationAgent");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    // A tag of that position, then the second position: a quarter of 100.00 without VAT.
    Show<TfmFNTag>();
    // Sent through btnSendTagOperation, the string tag lands inside the first position, which
    // gives "1059.1191=партия 7".
    SetText(tags, "edtTagNumber", QString::number(tag::ItemExtra));
    On<QComboBox>(tags, "cbTagType")->setCurrentIndex(7); // string
    SetText(tags, "edtTagValueStr", QStringLiteral("партия 7"));
    Click(tags, "btnSendTagOperation");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    Show<TfmFNOperation>();
    SetText(operation, "edtName", QStringLiteral("Сыр весовой"));
    SetText(operation, "edtPrice", QStringLiteral("100"));
    // Ticking the fraction disables the quantity field. The sum 100.00 × 1/4 gives 1043=25.00,
    // with 1023=1.000000 and the fraction carried as 1291.1293=1 and 1291.1294=4.
    On<QCheckBox>(operation, "chkDivisionalQuantity")->setChecked(true);
    QVERIFY(!On<QLineEdit>(operation, "edtQuantity")->isEnabled());
    SetText(operation, "edtNumerator", QStringLiteral("1"));
    SetText(operation, "edtDenominator", QStringLiteral("4"));
    On<QComboBox>(operation, "cbTax1")->setCurrentIndex(3);
    On<QComboBox>(operation, "cbMeasureUnit")->setCurrentIndex(2); // "11. Килограмм"
    Click(operation, "btnFNOperation");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));

    // The receipt's own attributes.
    Show<TfmFNCheckAttributes>();
    // Three groups are sent from the attributes page: the email as 1008, the customer as composite
    // 1256, and the operation requisite as 1270. With its date unchecked, 1270 carries only 1271
    // and 1272. The citizenship box is left on, so 1256.1244=643 still appears.
    SetText(attributes, "edtCustomerEmail", QStringLiteral("buyer@example.org"));
    Click(attributes, "btnFnSendCustomerEmail");
    SetText(attributes, "edtCustomer", QStringLiteral("Иванов И. И."));
    SetText(attributes, "edtCustomerINN", QStringLiteral("7701234567"));
    for (const char *off : {"chkCustomerBirthday", "chkCustomerDocumentType", "chkCustomerDocumentData", "chkCustomerAddress"})
        On<QCheckBox>(attributes, off)->setChecked(false);
    Click(attributes, "btnSendCustomerData");
    SetText(attributes, "edtOperationID", QStringLiteral("200"));
    SetText(attributes, "edtOperationData", QStringLiteral("данные"));
    On<QCheckBox>(attributes, "chkOperationDateTime")->setChecked(false);
    Click(attributes, "btnSendOperationRequisite");
    // Only the document number and value are typed here. The 1261.1262 and 1261.1263 values in the
    // expected list come from the page's own fields.
    SetText(attributes, "edtIndustryDocNumber", QStringLiteral("12/3"));
    SetText(attributes, "edtIndustryReqValue", QStringLiteral("значение"));
    Click(attributes, "btnSendIndustryRequisite");
    // The checks run once, after all four sends. An error message from any of them fails here, but
    // the result panel reflects only the last call.
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.value(0).text));
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));

    // Every kind of payment: 271.90 due, 10.00 in each of the fifteen other
    // kinds and 130.00 in cash, so 8.10 change.
    Show<TfmFNOperation>();
    // Due is 246.90 + 25.00 = 271.90. Paid is 130 in cash plus fifteen sums of 10 (eleven from the
    // dialog and four typed here), 280.00 in all, which leaves 8.10 change and cash 1031 = 130.00
    // − 8.10 = 121.90.
    FillExtraSums(QStringLiteral("10"));
    Click(operation, "btnSummEx");
    SetText(operation, "edtSumm1", QStringLiteral("130"));
    for (const char *name : {"edtSumm2", "edtSumm14", "edtSumm15", "edtSumm16"})
        SetText(operation, name, QStringLiteral("10"));
    Click(operation, "btnFNCloseCheckEx");
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.value(0).text));
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    // The receipt just closed is the drive's newest document.
    const FnDocument d = Drive().documents.back();
    const QStringList closed = Memo(operation).split(QLatin1Char('\n'));
    QCOMPARE(closed.size(), 3);
    // The change line is checked only for "8" at its start and "10" at its end, so the comparison
    // does not depend on which decimal separator the page uses.
    QVERIFY2(closed[0].startsWith(QStringLiteral("Сдача: 8")) && closed[0].endsWith(QStringLiteral("10")), qPrintable(closed[0]));
    QCOMPARE(closed[1], QStringLiteral("№ ФД : %1").arg(d.number));
    QCOMPARE(closed[2], QStringLiteral("ФП   : %1").arg(d.fiscalSign));

    // QVERIFY(items) fails the test when the body does not decode as a whole.
    const auto items = kassio::tlv::decode(d.body);
    QVERIFY(items);
    QStringList found;
    // The empty prefix makes top-level tags appear as bare numbers, such as "1020=271.90".
    Flatten(*items, {}, found);
    const QStringList expected{
        "1059.1030=Молоко", "1059.1079=123.45", "1059.1023=2.000000", "1059.1043=246.90", "1059.1214=4", "1059.1212=33",
        "1059.2000=0104600439931256215Kk+0" + QString(QChar(0x1D)) + "91EE06" + QChar(0x1D) + "92" + QString(44, QLatin1Char('A')),
        "1059.2106=15", "1059.2110=1", "1059.1222=64", "1059.1223.1075=+79990001122", "1059.1226=123456789012",
        "1059.1224.1225=ООО Поставщик", "1059.1191=партия 7",
        "1059.1030=Сыр весовой", "1059.1023=1.000000", "1059.1043=25.00", "1059.2108=11", "1059.1291.1293=1", "1059.1291.1294=4",
        "1020=271.90", "1031=121.90", "1081=120.00", "1215=10.00", "1216=10.00", "1217=10.00",
        "1008=buyer@example.org", "1256.1227=Иванов И. И.", "1256.1228=7701234567", "1256.1244=643",
        "1270.1271=200", "1270.1272=данные", "1261.1262=001", "1261.1263=04.04.2020", "1261.1264=12/3",
        "1261.1265=значение",
    };
    // Each expected line is only looked for in the list. Order and extra tags go unchecked, which
    // lets the two positions both contribute "1059.1030" and "1059.1023" lines.
    for (const QString &e : expected)
        QVERIFY2(found.contains(e), qPrintable(e + QStringLiteral(" not in\n") + found.join(QLatin1Char('\n'))));

    // The notification of the sale, read whole and confirmed on "КТ 2".
    Show<TfmFNKTN2>();
    Click(ktn2, "btnFNBeginReadNotifications");
    // Exactly one notification is waiting: the one produced by the marked sale above.
    QVERIFY2(Memo(ktn2).startsWith(QStringLiteral("Количество уведомлений    : 1\n")), qPrintable(Memo(ktn2)));
    Click(ktn2, "btnReadNotification");
    const QByteArray stored = Drive().marking.first()->data;
    // The checksum covers the stored notification minus its bytes 2 and 3, the first two bytes
    // joined to everything from byte 4 on. A 10-byte record gives 8 covered bytes, hashed with
    // CRC-16/CCITT-FALSE.
    const QByteArray covered = stored.left(2) + stored.mid(4);
    const quint16 crc = kassio::crc16CcittFalse(covered.constData(), covered.size());
    QCOMPARE(On<QLineEdit>(ktn2, "edtCheckSum")->text(), QString::number(crc));
    QCOMPARE(On<QLineEdit>(ktn2, "edtNotificationNumber")->text(), QString::number(Drive().marking.first()->number));
    QVERIFY(Memo(ktn2).contains(StrToHex(stored)));
    Click(ktn2, "btnFNConfirmNotificationRead");
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    // Confirming the read removes the notification from the drive.
    QVERIFY(Drive().marking.notifications.empty());
    // Nothing more to read: the fields keep what they hold.
    Click(ktn2, "btnFNBeginReadNotifications");
    Click(ktn2, "btnReadNotification");
    QCOMPARE(On<QLineEdit>(ktn2, "edtCheckSum")->text(), QString::number(crc));
}

// Inputs a page refuses with a message before it calls the driver: the
// register's open receipt, its tags and its marking buffer stay as they were.
void TestFnReceiptPages::refusedBeforeSending_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("settings"); // "control=text", "combo#index", "box?on/off"
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // Each row sets a few controls, presses one button, and names the only message expected.
    // Ranges are probed just past their bounds: 300 for a byte, 70000 for 65535, and lengths 9 and
    // 0 for 1 to 8.
    QTest::newRow("operation id past a byte")
        << "TfmFNCheckAttributes" << QStringList{"edtOperationID=300"} << "btnSendOperationRequisite"
        << "Ид. операции: число от 0 до 255";
    QTest::newRow("uint16 past its range") << "TfmFNTag" << QStringList{"edtTagNumber=1192", "cbTagType#1", "edtTagValueInt=70000"}
                                           << "btnFNSendTag" << "Значение тега целое: число от 0 до 65535";
    QTest::newRow("VLN of 9 bytes") << "TfmFNTag" << QStringList{"edtTagNumber=1192", "cbTagType#3", "edtTagValueLength=9"}
                                    << "btnFNSendTag" << "Длина значения тега: от 1 до 8 байт";
    QTest::newRow("VLN of no bytes") << "TfmFNTag" << QStringList{"edtTagNumber=1192", "cbTagType#3", "edtTagValueLength=0"}
                                     << "btnFNSendTag" << "Длина значения тега: от 1 до 8 байт";
    QTest::newRow("byte array, non-hex pair")
        << "TfmFNTag" << QStringList{"edtTagNumber=1162", "cbTagType#9", "edtTagValueBin=45 0G"} << "btnSendTagOperation"
        << "Значение тега BIN: для типа ByteArray нужны пары шестнадцатеричных цифр";
    QTest::newRow("empty marking code") << "TfmFNKTN2" << QStringList{"memBarcode="} << "btnFNSendItemBarcode"
                                        << "Код маркировки пуст";
    QTest::newRow("marking code cut short") << "TfmFNKTN2" << QStringList{"memBarcode=010460043993"} << "btnFNCheckItemBarcode"
                                            << "Код маркировки поврежден или обрезан: разбор кода GS1 не удался";
    // The radio button switches the page to hex input, and the trailing lone "3" gives an odd
    // count of digits.
    QTest::newRow("hex code with an odd digit") << "TfmFNKTN" << QStringList{"rbHEX?on", "memBarcode=45 0D 3"}
                                                << "btnFNSendItemCodeData"
                                                << "Код маркировки: в шестнадцатеричной записи нужны пары цифр 0-9, A-F";
}

void TestFnReceiptPages::refusedBeforeSending()
{
    QFETCH(QString, page);
    QFETCH(QStringList, settings);
    QFETCH(QString, button);
    QFETCH(QString, message);
    // A receipt with one position is opened first, so the refusal is checked while there is
    // open-receipt state that a stray send could change.
    OpenShift();
    QCOMPARE(Driver()->OpenCheck(), 0);
    Driver()->CheckType = 1;
    Driver()->Price = 10000;
    Driver()->Quantity = 1;
    Driver()->Tax1 = 1;
    QCOMPARE(Driver()->FNOperation(), 0);
    QWidget *target = nullptr;
    // Every page is created through Show and matched by its class name against the row's page
    // column.
    for (TPage *p : {static_cast<TPage *>(FPage), static_cast<TPage *>(Show<TfmFNCheckAttributes>()),
                     static_cast<TPage *>(Show<TfmFNTag>()), static_cast<TPage *>(Show<TfmFNKTN>()),
                     static_cast<TPage *>(Show<TfmFNKTN2>())})
        if (QLatin1String(p->metaObject()->className()) == page)
            target = p;
    QVERIFY(target);
    // The matched page is made the current page before its controls are set.
    FWindow->SetPage(static_cast<TPage *>(target));
    // Settings are tested for '#' first, then '?', then '='. A text value must therefore contain
    // neither '#' nor '?', or it would be taken for a combo or check setting.
    for (const QString &s : settings) {
        if (s.contains(QLatin1Char('#'))) {
            On<QComboBox>(target, qPrintable(s.section(QLatin1Char('#'), 0, 0)))->setCurrentIndex(s.section(QLatin1Char('#'), 1).toInt());
        } else if (s.contains(QLatin1Char('?'))) {
            // Any suffix other than "on" unchecks the button. QAbstractButton covers both the
            // check boxes and the radio buttons.
            On<QAbstractButton>(target, qPrintable(s.section(QLatin1Char('?'), 0, 0)))->setChecked(s.endsWith(QLatin1String("on")));
        } else {
            // Only the first '=' splits the entry, so "memBarcode=" gives empty text. A plain-text
            // editor by that name is preferred, and otherwise SetText is used, which stops the run
            // if no line edit exists either.
            const QString name = s.section(QLatin1Char('='), 0, 0);
            const QString text = s.section(QLatin1Char('='), 1);
            if (auto *memo = target->findChild<QPlainTextEdit *>(name))
                memo->setPlainText(text);
            else
                SetText(target, qPrintable(name), text);
        }
    }
    // A snapshot of the drive is taken before the click, so any tag, composite or marking status
    // written by the refused input would show up as a difference.
    const FiscalDrive before = Drive();
    Click(target, qPrintable(button));
    // Exactly one message is allowed, so a second or follow-up box fails the row.
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).text, message);
    const FiscalDrive after = Drive();
    QCOMPARE(after.pendingTags, before.pendingTags);
    QCOMPARE(after.composite, before.composite);
    QCOMPARE(after.marking.checkStatus, before.marking.checkStatus);
}

QTEST_MAIN(TestFnReceiptPages)
#include "tst_fnreceiptpages.moc"
