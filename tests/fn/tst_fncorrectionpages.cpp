// The pages "Чек коррекции (ФФД 1.05)" and "Агент" driven through their
// widgets against the built-in emulator: the correction receipts they leave
// in the drive's archive with their sums and tags, the amount errors, the
// drive's refusals, and the agent attributes attached to the receipt.
#include "FnFixture.h"
#include "BenchFixture.h"

#include "testbench/pages/fn/AgentTags.h"
#include "testbench/pages/fn/FNAgent.h"
#include "testbench/pages/fn/FNOperation2.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

using namespace emu;

namespace {

// What a test expects of a sent tag: number, value as text, bound to the
// operation, and the numbers and values of a composite's members.
QString TagText(const QJsonObject &t)
{
    // Builds one tag's text from its JSON: the number, then "@op" when the tag is bound to the
    // operation, then either "=value" or the members in braces. For example, tag 1223 bound to the
    // operation with two phone members gives "1223@op{1075=+79990001122; 1075=+79990003344}", the
    // form the expected lists below use.
    QString text = QString::number(t.value(u"tag").toInt());
    if (t.value(u"operation").toBool())
        text += QStringLiteral("@op");
    if (t.contains(u"members")) {
        QStringList members;
        // Members go back through TagText, so a composite nested in a composite prints its own
        // braces inside the outer ones.
        for (const QJsonValue &m : t.value(u"members").toArray())
            members << TagText(m.toObject());
        return text + QStringLiteral("{") + members.join(QStringLiteral("; ")) + QStringLiteral("}");
    }
    // The value passes through QVariant, so a number and a string both print as plain text, e.g.
    // 65 for a number and the text itself for a string.
    return text + QStringLiteral("=") + t.value(u"value").toVariant().toString();
}

// One line a tag, so that a failing comparison shows them all.
QString TagTexts(const QJsonArray &tags)
{
    // An empty array gives an empty string, which is what the tests compare against when nothing
    // may be sent.
    QStringList texts;
    for (const QJsonValue &t : tags)
        texts << TagText(t.toObject());
    return texts.join(QLatin1Char('\n'));
}

} // namespace

// FPage is the correction receipt page; the window shows it first.
class TestFnCorrectionPages : public QObject, BenchPageFixture<TfmFNOperation2, TfmFNAgent>
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void correctionInArchive_data();
    void correctionInArchive();
    void amountErrors_data();
    void amountErrors();
    void driveRefusalsEndSilently_data();
    void driveRefusalsEndSilently();
    void agentTagsAttached_data();
    void agentTagsAttached();
    void receiptPageOrder();
    void nothingToSend_data();
    void nothingToSend();
    void refusedMemberStopsComposite();
    void innFieldsTakeDigitsOnly();
    void englishCatalogue();

private:
    void OpenPages();
    // Looks the control up by object name among all of the page's descendants. qFatal stops the
    // whole run rather than failing one test, so a renamed control shows at once instead of as a
    // null dereference.
    template <class T> T *Find(QWidget *page, const char *name) const
    {
        T *widget = page->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    void Click(QWidget *page, const char *name) { Find<QPushButton>(page, name)->click(); }
    // The result memo of the correction page; the agent page's memo is never read here.
    QString MemoText() const { return Find<QPlainTextEdit>(FPage, "Memo")->toPlainText(); }
    // A fiscalized drive with its shift open.
    void OpenShift();
    // Fills the agent page in position mode or in document mode. It sets two agent bits, two agent
    // phones, an operation, an operator INN, two supplier phones, a supplier name and a supplier
    // INN, and turns off four agent boxes.
    void SetAgentFields(bool position);

    // The agent page of the current window, fetched by OpenPages; it is cleared before the window
    // goes so no test reaches a page of a closed window.
    TfmFNAgent *FAgent = nullptr;
};

void TestFnCorrectionPages::initTestCase()
{
    // Under this default locale the comma is the decimal separator, which the sums typed below
    // use, as in "1,25".
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestFnCorrectionPages::init()
{
    // StartFresh runs before the window opens so the pages see the new register; a failure here
    // skips the test body.
    QVERIFY(StartFresh());
    OpenPages();
}

void TestFnCorrectionPages::cleanup()
{
    // Cleared before Finish so a pointer to the destroyed page cannot carry into the next test.
    FAgent = nullptr;
    Finish();
}

void TestFnCorrectionPages::OpenPages()
{
    OpenWindow();
    // The agent page is found among the window's pages by its class; FPage, the correction page,
    // comes from the fixture.
    FAgent = FWindow->Pages().PageByClass<TfmFNAgent>();
    QVERIFY(FAgent);
}

void TestFnCorrectionPages::OpenShift()
{
    // The drive must be fiscalized before the shift can open, and a nonzero OpenSession result
    // fails here rather than later as a puzzling correction error.
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QCOMPARE(Driver()->OpenSession(), 0);
}

// Every sum edit gets its own value (n.25 for Summn), so a sum that lands in
// the wrong place shows.
void TestFnCorrectionPages::correctionInArchive_data()
{
    // The combo indices turn into tag values as the rows show: calculationSign 0 and 1 give 1054=1
    // and 1054=3, correctionType gives 1173 as it is, and taxSystem index i gives 1055 = 1 << i,
    // so indices 0, 3 and 5 give 1, 8 and 32.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("beginFirst");
    QTest::addColumn<int>("correctionType");
    QTest::addColumn<int>("calculationSign");
    QTest::addColumn<int>("taxSystem");
    QTest::addColumn<bool>("addTaxes");
    QTest::addColumn<QStringList>("expectedTags"); // "key=value" of the document
    QTest::addColumn<QStringList>("sentTags");
    // Sums are kept in units of 1/10000: edtSumm n holds "n,25", so edtSumm1 gives 1020=12500 and
    // edtSumm12 gives 1107=122500, in the order of this list.
    const QStringList fullSums{"1020=12500",  "1031=22500",  "1081=32500",  "1215=42500",
                               "1216=52500",  "1217=62500",  "1102=72500",  "1103=82500",
                               "1104=92500",  "1105=102500", "1106=112500", "1107=122500"};
    // These keys come only with chkAddTaxes on in the full forms; edtSumm17 to edtSumm20 give
    // 172500 to 202500.
    const QStringList addedSums{"vat5=172500", "vat7=182500", "vat5/105=192500", "vat7/107=202500"};
    QTest::newRow("full form, own, income, general")
        << "btnFNBuildCorrectionReceipt2" << true << 0 << 0 << 0 << false
        << (QStringList{"1054=1", "1173=0", "1055=1"} + fullSums) << QStringList{};
    QTest::newRow("full form by order, expense, ЕНВД, 5% and 7%")
        << "btnFNBuildCorrectionReceipt2" << true << 1 << 1 << 3 << true
        << (QStringList{"1054=3", "1173=1", "1055=8"} + fullSums + addedSums) << QStringList{};
    QTest::newRow("with basis, ПСН") << "btnCorrectionReceiptWithTags" << false << 1 << 0 << 5 << false
                                     << (QStringList{"1054=1", "1173=1", "1055=32"} + fullSums)
                                     << QStringList{"1179=ПР-17/2024", "1178=2024-02-29T00:00:00"};
    // The one-sum form stores 1054 and Summ1 alone, whatever the other edits and the tax system
    // hold, and adds no tax keys although chkAddTaxes is on.
    QTest::newRow("one-sum form, expense") << "btnFNBuildCorrectionReceipt" << true << 0 << 1 << 0 << true
                                           << QStringList{"1054=3", "1020=12500"} << QStringList{};
}

void TestFnCorrectionPages::correctionInArchive()
{
    QFETCH(QString, button);
    QFETCH(bool, beginFirst);
    QFETCH(int, correctionType);
    QFETCH(int, calculationSign);
    QFETCH(int, taxSystem);
    QFETCH(bool, addTaxes);
    QFETCH(QStringList, expectedTags);
    QFETCH(QStringList, sentTags);
    OpenShift();
    // The correction must add exactly one document to the OFD queue, counted from here because the
    // fixture's documents are already queued.
    const int unsentBefore = Drive().unsentCount();
    Find<QComboBox>(FPage, "cbCorrectionType")->setCurrentIndex(correctionType);
    Find<QComboBox>(FPage, "cbCalculationSign")->setCurrentIndex(calculationSign);
    Find<QComboBox>(FPage, "cbTaxSystem")->setCurrentIndex(taxSystem);
    Find<QCheckBox>(FPage, "chkAddTaxes")->setChecked(addTaxes);
    // Edits 13 to 16 are left as they are; the expected tags use only the edits listed here.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20})
        Find<QLineEdit>(FPage, qPrintable(QStringLiteral("edtSumm%1").arg(n)))->setText(QStringLiteral("%1,25").arg(n));
    Find<QLineEdit>(FPage, "edtDocNumber")->setText(QStringLiteral("ПР-17/2024"));
    Find<QDateEdit>(FPage, "dtpDate")->setDate(QDate(2024, 2, 29));
    if (beginFirst)
        Click(FPage, "btnFNBeginCorrectionReceipt");
    Click(FPage, qPrintable(button));
    // value(0) yields an empty text when no message was shown, so the failure text can name the
    // first message only when one exists.
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.value(0).text));
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));

    const FiscalDrive fn = Drive();
    // The correction is the newest document, so back() is that document.
    const FnDocument &d = fn.documents.back();
    QCOMPARE(d.type, fdtype::CorrectionReceipt);
    QStringList tags;
    for (auto it = d.tags.begin(); it != d.tags.end(); ++it)
        if (it.key() != fntag::Sent && it.key() != QString::number(fntag::ReceiptNumber))
            tags << it.key() + QLatin1Char('=') + it.value().toVariant().toString();
    // Both lists are sorted, so the order in which the document keeps its tags does not matter.
    tags.sort();
    expectedTags.sort();
    QCOMPARE(tags, expectedTags);
    // Only the "with basis" row sends tags: the document number field and the date field as 1179
    // and 1178, in that order.
    QCOMPARE(TagTexts(d.sentTags()), sentTags.join(QLatin1Char('\n')));
    QCOMPARE(fn.unsentCount(), unsentBefore + 1);
    // Building the correction also closes it, so no document stays open.
    QCOMPARE(fn.currentDocument, fnopen::None);
    // The fixture's six documents and the shift's open report come first.
    QCOMPARE(d.number, 8u);
    QCOMPARE(MemoText(), QStringLiteral(" Номер чека              : 1\n"
                                        " Номер ФД                : 8\n"
                                        " Фискальный признак      : %1")
                             .arg(d.fiscalSign));
}

// An amount that cannot be read stops the correction before it is built,
// with the message naming the property; the correction stays open.
void TestFnCorrectionPages::amountErrors_data()
{
    // Each row breaks one sum edit and clicks one build button. The message names the property
    // without the "edt" prefix, e.g. edtSumm7 gives "Summ7".
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("full form, letters") << "btnFNBuildCorrectionReceipt2" << "edtSumm7" << "12р"
                                        << "Некорректное значение в поле\r\n\"Summ7\"";
    // An empty edit counts as unreadable, not as zero.
    QTest::newRow("full form, empty 5/105 sum") << "btnFNBuildCorrectionReceipt2" << "edtSumm19" << ""
                                                << "Некорректное значение в поле\r\n\"Summ19\"";
    QTest::newRow("with basis, two separators") << "btnCorrectionReceiptWithTags" << "edtSumm20" << "1,2.3"
                                                << "Некорректное значение в поле\r\n\"Summ20\"";
    QTest::newRow("one-sum form, too large") << "btnFNBuildCorrectionReceipt" << "edtSumm1" << "10995116278"
                                             << "Некорректное значение в поле\r\n\"Summ1\"";
}

void TestFnCorrectionPages::amountErrors()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    OpenShift();
    const std::size_t documents = Drive().documents.size();
    // The correction is begun before the bad sum is entered, so the test can show that it stays
    // open after the refusal.
    Click(FPage, "btnFNBeginCorrectionReceipt");
    Find<QLineEdit>(FPage, qPrintable(edit))->setText(text);
    Click(FPage, qPrintable(button));
    // Unlike a drive refusal, the page's own check shows a critical box.
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.at(0).kind, TMessageKind::Critical);
    QCOMPARE(FMessages.at(0).text, message);
    const FiscalDrive fn = Drive();
    QCOMPARE(fn.documents.size(), documents);
    QCOMPARE(fn.currentDocument, fnopen::CorrectionReceipt);
    // The memo stays empty because no document was built.
    QCOMPARE(MemoText(), QString());
    // The button stays enabled, so the sum can be corrected and the build tried again.
    QVERIFY(Find<QPushButton>(FPage, qPrintable(button))->isEnabled());
}

// The drive's refusals end the handler without a box; the panel shows them.
void TestFnCorrectionPages::driveRefusalsEndSilently_data()
{
    // Each row gives the starting state and an optional injected failure, then the text the result
    // panel must show and the document that must be open afterwards.
    QTest::addColumn<bool>("openShift");
    QTest::addColumn<QString>("faultMethod"); // empty: none
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("openDocument");
    QTest::newRow("full form with no correction begun") << true << "" << "btnFNBuildCorrectionReceipt2"
                                                        << "(2) Другое состояние ФН" << fnopen::None;
    QTest::newRow("one-sum form with no correction begun") << true << "" << "btnFNBuildCorrectionReceipt"
                                                           << "(2) Другое состояние ФН" << fnopen::None;
    // With the shift closed, only the fiscalization runs; beginning a correction is refused with
    // 61.
    QTest::newRow("begin with the shift closed") << false << "" << "btnFNBeginCorrectionReceipt"
                                                 << "(61) Смена не открыта, операция невозможна" << fnopen::None;
    // A refused basis tag stops before the correction; the receipt stays open.
    QTest::newRow("basis tag refused") << true << "FNSendTag" << "btnCorrectionReceiptWithTags"
                                       << "(9) Некорректное значение параметров команды" << fnopen::CorrectionReceipt;
}

void TestFnCorrectionPages::driveRefusalsEndSilently()
{
    QFETCH(bool, openShift);
    QFETCH(QString, faultMethod);
    QFETCH(QString, button);
    QFETCH(QString, panel);
    QFETCH(int, openDocument);
    if (openShift)
        OpenShift();
    else
        QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    if (!faultMethod.isEmpty())
        QVERIFY(Register()->injectFault(faultMethod, 9, 1));
    // Counted after the setup, so only documents made by the click would count.
    const std::size_t documents = Drive().documents.size();
    Click(FPage, qPrintable(button));
    QCOMPARE(ResultPanel(), panel);
    // A drive refusal raises no box; only the result panel reports it.
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(MemoText(), QString());
    const FiscalDrive fn = Drive();
    QCOMPARE(fn.documents.size(), documents);
    // No document is open except in the basis-tag row, where the correction begun by the button
    // stays open.
    QCOMPARE(fn.currentDocument, openDocument);
}

void TestFnCorrectionPages::SetAgentFields(bool position)
{
    // Position mode binds the tags to the operation and sends composites; document mode sends the
    // same data as flat tags.
    Find<QRadioButton>(FAgent, position ? "rbTagsPosition" : "rbTagsDocument")->setChecked(true);
    // Agent bits 0 and 6 give 1 + 64 = 65, the value of 1222 or 1057 in the expected lists.
    Find<QCheckBox>(FAgent, "chkAgent0")->setChecked(true);
    Find<QCheckBox>(FAgent, "chkAgent6")->setChecked(true);
    // Two comma-separated phones become two 1075 entries.
    Find<QLineEdit>(FAgent, "edt1075")->setText(QStringLiteral("+79990001122, +79990003344"));
    Find<QLineEdit>(FAgent, "edt1044")->setText(QStringLiteral("Перевод"));
    Find<QLineEdit>(FAgent, "edt1016")->setText(QStringLiteral("7701234567"));
    // With these four boxes off, the agent data carry only the phones, the operation and the
    // operator INN.
    for (const char *off : {"chkUse1073", "chkUse1074", "chkUse1026", "chkUse1005"})
        Find<QCheckBox>(FAgent, off)->setChecked(false);
    // The blanks around the numbers and the commas are dropped: the tags hold "+71110000001" and
    // "+71110000002".
    Find<QLineEdit>(FAgent, "edt1171")->setText(QStringLiteral(" +71110000001 ,+71110000002"));
    Find<QLineEdit>(FAgent, "edt1225")->setText(QStringLiteral("ООО Поставщик"));
    // In document mode this field and its button are disabled, so the INN is set but never sent.
    Find<QLineEdit>(FAgent, "edtSupplierINN")->setText(QStringLiteral("123456789012"));
}

// The four buttons in each mode; the tags go into the correction receipt
// built afterwards.
void TestFnCorrectionPages::agentTagsAttached_data()
{
    // "sent" lists the correction's sent tags in TagTexts form, one entry per line.
    QTest::addColumn<bool>("position");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("position") << true
                              << QStringList{"1222@op=65",
                                             "1223@op{1075=+79990001122; 1075=+79990003344; 1044=Перевод; 1016=7701234567}",
                                             "1224@op{1171=+71110000001; 1171=+71110000002; 1225=ООО Поставщик}",
                                             "1226@op=123456789012"};
    // In document mode the supplier's data are its phones only, and the
    // supplier INN button is off.
    QTest::newRow("document") << false
                              << QStringList{"1057=65", "1075=+79990001122", "1075=+79990003344", "1044=Перевод",
                                             "1016=7701234567", "1171=+71110000001", "1171=+71110000002"};
}

void TestFnCorrectionPages::agentTagsAttached()
{
    QFETCH(bool, position);
    QFETCH(QStringList, sent);
    OpenShift();
    // The correction is begun through the driver, so the agent tags go into an open document.
    QCOMPARE(Driver()->FNBeginCorrectionReceipt(), 0);
    FWindow->SetPage(FAgent);
    SetAgentFields(position);
    // Document mode disables the supplier INN button, its field, the supplier name field and its
    // box; position mode enables them.
    QCOMPARE(Find<QPushButton>(FAgent, "btnSendSupplierINN")->isEnabled(), position);
    QCOMPARE(Find<QLineEdit>(FAgent, "edtSupplierINN")->isEnabled(), position);
    QCOMPARE(Find<QLineEdit>(FAgent, "edt1225")->isEnabled(), position);
    QCOMPARE(Find<QCheckBox>(FAgent, "chkUse1225")->isEnabled(), position);
    // The tags are sent in click order: sign, agent data, supplier data, supplier INN. In document
    // mode the last click sends nothing.
    for (const char *button : {"btnFNSendAgentSign", "btnSendAgentData", "btnSendSupplierData", "btnSendSupplierINN"})
        Click(FAgent, button);
    QCOMPARE(ResultPanel(), QStringLiteral("(0) Ошибок нет"));
    // The correction is built through the driver with Summ1 10000 and CheckType 1, so the agent
    // page's tags are all that differs between the rows.
    Driver()->Summ1 = 10000;
    Driver()->CheckType = 1;
    QCOMPARE(Driver()->FNBuildCorrectionReceipt(), 0);
    const FnDocument d = Drive().documents.back();
    QCOMPARE(d.type, fdtype::CorrectionReceipt);
    // The sent tags keep the order of the clicks above.
    QCOMPARE(TagTexts(d.sentTags()), sent.join(QLatin1Char('\n')));
}

// The receipt page sends a position's attributes as sign, agent data,
// supplier INN, supplier data.
void TestFnCorrectionPages::receiptPageOrder()
{
    OpenShift();
    QCOMPARE(Driver()->FNBeginCorrectionReceipt(), 0);
    // Position mode, since the receipt page sends a position's attributes.
    SetAgentFields(true);
    // With these three boxes off, the composites carry only the agent phones and the supplier
    // name.
    Find<QCheckBox>(FAgent, "chkUse1044")->setChecked(false);
    Find<QCheckBox>(FAgent, "chkUse1016")->setChecked(false);
    Find<QCheckBox>(FAgent, "chkUse1171")->setChecked(false);
    // The tags are sent straight from the agent page's tag set without building a receipt, so they
    // stay pending and their order can be read.
    SendPositionAgentTags(FAgent->AgentTags());
    // Here the supplier INN comes before the supplier data, while the agent page's buttons send
    // them the other way round.
    QCOMPARE(TagTexts(Drive().pendingTags),
             QStringList({"1222@op=65", "1223@op{1075=+79990001122; 1075=+79990003344}", "1226@op=123456789012",
                          "1224@op{1225=ООО Поставщик}"})
                 .join(QLatin1Char('\n')));
}

void TestFnCorrectionPages::nothingToSend_data()
{
    // Each row turns off boxes so that the clicked button has nothing to send; the test itself
    // blanks the phones field.
    QTest::addColumn<bool>("position");
    QTest::addColumn<QStringList>("boxesOff");
    QTest::addColumn<QString>("button");
    const QStringList agentBoxes{"chkUse1075", "chkUse1044", "chkUse1073", "chkUse1074",
                                 "chkUse1026", "chkUse1005", "chkUse1016"};
    QTest::newRow("agent data, all boxes off, position") << true << agentBoxes << "btnSendAgentData";
    QTest::newRow("agent data, all boxes off, document") << false << agentBoxes << "btnSendAgentData";
    // mid(1) keeps chkUse1075 on, so only the phones field is in use, and since the test blanks
    // it, nothing goes out.
    QTest::newRow("agent data, only empty phones") << true << (agentBoxes.mid(1)) << "btnSendAgentData";
    QTest::newRow("supplier data, both boxes off") << true << QStringList{"chkUse1171", "chkUse1225"}
                                                   << "btnSendSupplierData";
    // The name does not go into a document: with the phones off nothing is sent.
    QTest::newRow("document, phones off, name on") << false << QStringList{"chkUse1171"} << "btnSendSupplierData";
    QTest::newRow("supplier INN box off") << true << QStringList{"chkUse1226"} << "btnSendSupplierINN";
}

void TestFnCorrectionPages::nothingToSend()
{
    QFETCH(bool, position);
    QFETCH(QStringList, boxesOff);
    QFETCH(QString, button);
    OpenShift();
    QCOMPARE(Driver()->FNBeginCorrectionReceipt(), 0);
    FWindow->SetPage(FAgent);
    SetAgentFields(position);
    // Blanks around a comma split into empty phones, which are dropped, so the phones count as
    // empty even while their box is on.
    Find<QLineEdit>(FAgent, "edt1075")->setText(QStringLiteral(" , "));
    for (const QString &box : boxesOff)
        Find<QCheckBox>(FAgent, qPrintable(box))->setChecked(false);
    Click(FAgent, qPrintable(button));
    // Nothing to send raises no error box.
    QVERIFY(FMessages.isEmpty());
    const FiscalDrive fn = Drive();
    QCOMPARE(TagTexts(fn.pendingTags), QString());
    // No composite is left started either.
    QVERIFY(fn.composite.isEmpty());
}

// A member the driver refuses ends the composite: it is not sent.
void TestFnCorrectionPages::refusedMemberStopsComposite()
{
    OpenShift();
    QCOMPARE(Driver()->FNBeginCorrectionReceipt(), 0);
    FWindow->SetPage(FAgent);
    SetAgentFields(true);
    // The driver refuses the first member added with 9.
    QVERIFY(Register()->injectFault(QStringLiteral("FNAddTag"), 9, 1));
    Click(FAgent, "btnSendAgentData");
    QCOMPARE(ResultPanel(), QStringLiteral("(9) Некорректное значение параметров команды"));
    QVERIFY(FMessages.isEmpty());
    // Nothing is left pending for the next document.
    QVERIFY(Drive().pendingTags.isEmpty());
}

void TestFnCorrectionPages::innFieldsTakeDigitsOnly()
{
    // Both INN fields must filter typed keys the same way.
    for (const char *name : {"edt1016", "edtSupplierINN"}) {
        QLineEdit *edit = Find<QLineEdit>(FAgent, name);
        edit->clear();
        // Of the 16 characters typed, the dot and the letter are dropped and the digits stop at
        // 12: "7701" and "2345678901" make 14 digits, of which "770123456789" stays.
        QTest::keyClicks(edit, QStringLiteral("77.01a2345678901"));
        QCOMPARE(edit->text(), QStringLiteral("770123456789"));
    }
}

void TestFnCorrectionPages::englishCatalogue()
{
    // Cleared first because closing the window destroys the agent page.
    FAgent = nullptr;
    CloseWindow();
    // The language switches while no window is open, so the reopened pages take their texts from
    // the English catalogue.
    SwitchLanguage(QStringLiteral("EN"));
    OpenPages();
    QCOMPARE(FPage->windowTitle(), QStringLiteral("Correction receipt (FFD 1.05)"));
    QCOMPARE(Find<QPushButton>(FPage, "btnCorrectionReceiptWithTags")->text(),
             QStringLiteral("Build correction receipt with basis (FFD 1.05)"));
    QCOMPARE(FAgent->windowTitle(), QStringLiteral("Agent"));
    QCOMPARE(Find<QPushButton>(FAgent, "btnSendSupplierData")->text(), QStringLiteral("Send supplier data"));
}

QTEST_MAIN(TestFnCorrectionPages)
#include "tst_fncorrectionpages.moc"
