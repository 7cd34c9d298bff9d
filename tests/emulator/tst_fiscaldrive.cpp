// The emulated register's fiscal drive: a new register's drive, the shift and
// report commands with their documents, the drive's errors, registers without
// a drive, and the drive surviving in the state file.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"
#include "FnFixture.h"

#include "common/Tlv.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/History.h"

#include <QFile>
#include <QtTest>

#include <sqlite3.h>

using namespace emu;
using kassio::MethodId;
using kassio::PropId;

namespace {

using emutest::output;
using emutest::run;

// Builds the one input that FNFindDocument and FNReadFiscalBarcode take. The quint32 is cast to
// int, so 3000000000u arrives as a negative int.
kassio::PropList documentNumber(quint32 n) { return {{PropId::DocumentNumber, static_cast<int>(n), true}}; }

// A register's whole life through the handlers, one document of each kind:
// registration, re-registration, shift open, receipt, correction receipt,
// calculation state report, shift close, archive close.
void liveALife(EmulatedRegister &reg)
{
    // Runs one method and logs the method id and code when it fails. Chained with &&, the first
    // failure skips every later call, and the QVERIFY below fails.
    const auto ok = [&](MethodId m, kassio::PropList props = {}) {
        const auto r = run(reg, m, std::move(props));
        if (r.resultCode != 0)
            qWarning() << "method" << static_cast<int>(m) << "answered" << r.resultCode;
        return r.resultCode == 0;
    };
    const kassio::PropList registration{{PropId::INN, QStringLiteral("7712345678"), true},
                                        {PropId::KKTRegistrationNumber, QStringLiteral("0000000001012345"), true},
                                        {PropId::TaxType, 1, true},
                                        {PropId::WorkMode, 0, true}};
    const kassio::PropList reregistration{{PropId::INN, QStringLiteral("7712345678"), true},
                                          {PropId::KKTRegistrationNumber, QStringLiteral("0000000001012345"), true},
                                          {PropId::TaxType, 2, true},
                                          {PropId::WorkMode, 0, true},
                                          {PropId::RegistrationReasonCode, 4, true}};
    // The order fixes the document numbers that documentBodiesAreTlv_data expects: registration 1,
    // re-registration 2, shift open 3, receipt 4, correction 5, calculation report 6, shift close
    // 7, archive close 8. The receipt is a price of 2500000 times a quantity of 2, paid with Summ1
    // 5000000, which prints as 500.00.
    const bool lived = ok(MethodId::FNBeginRegistrationReport, {{PropId::ReportTypeInt, 0, true}})
        && ok(MethodId::FNBuildRegistrationReport, registration)
        && ok(MethodId::FNBuildReregistrationReport, reregistration) && ok(MethodId::OpenSession)
        && ok(MethodId::FNOperation,
              {{PropId::CheckType, 1, true}, {PropId::Price, QVariant::fromValue<qint64>(2500000), true},
               {PropId::Quantity, 2.0, true}, {PropId::StringForPrinting, QStringLiteral("хлеб"), true}})
        && ok(MethodId::FNSendTag, {{PropId::TagNumber, kassio::tag::CustomerContact, true},
                                    {PropId::TagType, kassio::tlv::typecode::Text, true},
                                    {PropId::TagValueStr, QStringLiteral("+70000000000"), true}})
        && ok(MethodId::FNCloseCheckEx, {{PropId::Summ1, QVariant::fromValue<qint64>(5000000), true}})
        && ok(MethodId::FNBeginCorrectionReceipt)
        && ok(MethodId::FNBuildCorrectionReceipt, {{PropId::CheckType, 3, true}, {PropId::Summ1, 1500000, true}})
        && ok(MethodId::FNBuildCalculationStateReport) && ok(MethodId::PrintReportWithCleaning)
        && ok(MethodId::FNBeginCloseFiscalMode) && ok(MethodId::FNCloseFiscalMode);
    QVERIFY(lived);
}

} // namespace

// Exercises the emulated fiscal drive through the method handlers, the register's snapshot and the
// state file.
class TestFiscalDrive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void cleanup()
    {
        // std::exchange empties the list, so each file is verified once, right after the test that
        // made it, and a failure names the file and what the verifier found.
        for (const QString &file : std::exchange(m_files, {}))
            QVERIFY2(emutest::violations(file).isEmpty(), qPrintable(file + u'\n' + emutest::violations(file)));
    }
    void newRegisterHasReadyDrive();
    void newFiscalDriveReplacesTheDrive();
    void sessionCycleWritesDocuments();
    void refusedCommandsChangeNothing_data();
    void refusedCommandsChangeNothing();
    void calculationReportCountsUnsentDocuments();
    void closeFiscalModeEndsFiscalMode();
    void findDocumentGivesTypeData();
    void receiptQrCode();
    void keyUpdateCommandAndSessionOpen();
    void registerWithoutDriveRefusesDriveCommands();
    void driveSurvivesReopening();
    void registrationAndCountersHaveOneSource();
    void historyMakesAWornRegister();
    void historyText_data();
    void historyText();
    void documentBodiesAreTlv_data();
    void documentBodiesAreTlv();
    void olderJsonBodiesStillRead();

private:
    // Every register a test makes is checked by the verifier when it ends.
    QString freshFile(const QString &name)
    {
        // Files obtained here are checked by cleanup. Files made directly with m_env are not.
        m_files << m_env->freshPath(name);
        return m_files.back();
    }
    QStringList m_files;
    std::unique_ptr<KassioTestEnv> m_env;
    // Set by the first row of documentBodiesAreTlv, so later rows reuse life.db instead of running
    // liveALife again.
    bool m_lived = false;   // the register of documentBodiesAreTlv is made
};

void TestFiscalDrive::newRegisterHasReadyDrive()
{
    EmulatedRegister reg(freshFile(QStringLiteral("ready.db")));
    const auto status = run(reg, MethodId::FNGetStatus);
    QCOMPARE(status.resultCode, 0);
    QCOMPARE(output(status, PropId::FNLifeState).toInt(), fnphase::Ready);
    QCOMPARE(output(status, PropId::FNCurrentDocument).toInt(), 0);
    QCOMPARE(output(status, PropId::FNSessionState).toInt(), 0);
    QCOMPARE(output(status, PropId::DocumentNumber).toInt(), 0);
    const QString serial = output(status, PropId::SerialNumber).toString();
    // The serial must be exactly 16 digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{16}$")).match(serial).hasMatch(), qPrintable(serial));
    // The same drive answers every query.
    QCOMPARE(output(run(reg, MethodId::FNGetSerial), PropId::SerialNumber).toString(), serial);
    const auto expiry = run(reg, MethodId::FNGetExpirationTime);
    // The expiry must lie more than two years past the current time.
    QVERIFY(output(expiry, PropId::Date).toDateTime() > QDateTime::currentDateTime().addYears(2));
    QCOMPARE(output(expiry, PropId::FreeRegistration).toInt(), 30);
    QCOMPARE(output(expiry, PropId::RegistrationNumber).toInt(), 0);
}

void TestFiscalDrive::newFiscalDriveReplacesTheDrive()
{
    EmulatedRegister reg(freshFile(QStringLiteral("replace.db")));
    QVERIFY(fnfixture::FiscalizeRegister(reg));
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);

    // The new drive starts ready, with no documents and a serial different from the fixture's
    // drive.
    QVERIFY(reg.newFiscalDrive());
    const auto status = run(reg, MethodId::FNGetStatus);
    QCOMPARE(output(status, PropId::FNLifeState).toInt(), fnphase::Ready);
    QCOMPARE(output(status, PropId::DocumentNumber).toInt(), 0);
    QVERIFY(output(status, PropId::SerialNumber).toString() != fnfixture::Serial);
    // The shift of the old drive did not move over.
    QCOMPARE(reg.snapshot().ecrMode, 4);
}

void TestFiscalDrive::sessionCycleWritesDocuments()
{
    // The fixture leaves documents up to 6 and shift 1 behind, so the shift opened here is number
    // 2 and its documents are 7 and 8.
    EmulatedRegister reg(freshFile(QStringLiteral("session.db")));
    QVERIFY(fnfixture::FiscalizeRegister(reg));

    QCOMPARE(run(reg, MethodId::FNBeginOpenSession).resultCode, 0);
    // Beginning a shift open marks it as the drive's current document before the shift is actually
    // opened.
    QCOMPARE(output(run(reg, MethodId::FNGetStatus), PropId::FNCurrentDocument).toInt(), fnopen::OpenSession);
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    auto params = run(reg, MethodId::FNGetCurrentSessionParams);
    QCOMPARE(output(params, PropId::SessionNumber).toInt(), 2);
    QCOMPARE(output(params, PropId::FNSessionState).toInt(), 1);
    QCOMPARE(reg.snapshot().ecrMode, 2);

    QCOMPARE(run(reg, MethodId::FNBeginCloseSession).resultCode, 0);
    QCOMPARE(run(reg, MethodId::PrintReportWithCleaning).resultCode, 0);
    params = run(reg, MethodId::FNGetCurrentSessionParams);
    QCOMPARE(output(params, PropId::FNSessionState).toInt(), 0);
    QCOMPARE(reg.snapshot().ecrMode, 4);
    // The register's status answers the drive's counters.
    const auto status = run(reg, MethodId::GetECRStatus);
    QCOMPARE(output(status, PropId::SessionNumber).toInt(), 2);
    // After the close report, the register reports document 8 as its last document.
    QCOMPARE(output(status, PropId::OpenDocumentNumber).toInt(), 8);

    const auto open = run(reg, MethodId::FNFindDocument, documentNumber(7));
    QCOMPARE(output(open, PropId::DocumentType).toInt(), fdtype::OpenSession);
    QCOMPARE(output(open, PropId::SessionNumber).toInt(), 2);
    const auto close = run(reg, MethodId::FNFindDocument, documentNumber(8));
    QCOMPARE(output(close, PropId::DocumentType).toInt(), fdtype::CloseSession);
    QCOMPARE(output(close, PropId::SessionNumber).toInt(), 2);
    const QString tape = tapeText(reg.tape());
    QVERIFY2(tape.contains(QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ")) && tape.contains(QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ")),
             qPrintable(tape));
}

// Each refused command answers its code and leaves the drive as it was.
void TestFiscalDrive::refusedCommandsChangeNothing_data()
{
    // Each row sets up the drive as fiscal or not, with a shift open or not and paper out or not,
    // then runs one method and expects the given result code.
    QTest::addColumn<bool>("fiscal");
    QTest::addColumn<bool>("sessionOpen");
    QTest::addColumn<bool>("paperOut");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("code");
    const auto m = [](MethodId id) { return static_cast<int>(id); };
    QTest::newRow("open session before fiscalization") << false << false << false << m(MethodId::OpenSession) << 2;
    QTest::newRow("begin open session before fiscalization") << false << false << false << m(MethodId::FNBeginOpenSession) << 2;
    QTest::newRow("calculation report before fiscalization") << false << false << false << m(MethodId::FNBuildCalculationStateReport) << 2;
    QTest::newRow("close fiscal mode before fiscalization") << false << false << false << m(MethodId::FNCloseFiscalMode) << 2;
    QTest::newRow("open session twice") << true << true << false << m(MethodId::OpenSession) << 0x3C;
    QTest::newRow("close a closed session") << true << false << false << m(MethodId::PrintReportWithCleaning) << 0x3D;
    QTest::newRow("begin closing a closed session") << true << false << false << m(MethodId::FNBeginCloseSession) << 2;
    QTest::newRow("close fiscal mode in a session") << true << true << false << m(MethodId::FNCloseFiscalMode) << 2;
    QTest::newRow("open session without paper") << true << false << true << m(MethodId::OpenSession) << 107;
    QTest::newRow("Z report without paper") << true << true << true << m(MethodId::PrintReportWithCleaning) << 107;
}

void TestFiscalDrive::refusedCommandsChangeNothing()
{
    QFETCH(bool, fiscal);
    QFETCH(bool, sessionOpen);
    QFETCH(bool, paperOut);
    QFETCH(int, method);
    QFETCH(int, code);
    EmulatedRegister reg(freshFile(QStringLiteral("refused.db")));
    if (fiscal)
        QVERIFY(fnfixture::FiscalizeRegister(reg));
    if (sessionOpen)
        QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    // The paper flag is set in every row, so the state always matches the row, whatever the
    // default.
    QVERIFY(reg.setPaperOut(paperOut));
    const RegisterState before = reg.snapshot();

    QCOMPARE(run(reg, static_cast<MethodId>(method)).resultCode, code);
    const RegisterState after = reg.snapshot();
    // Only the drive's section of the snapshot and the register mode are compared, and both must
    // be unchanged by the refused call.
    QCOMPARE(after.section(FiscalDrive::SectionName), before.section(FiscalDrive::SectionName));
    QCOMPARE(after.ecrMode, before.ecrMode);
}

void TestFiscalDrive::calculationReportCountsUnsentDocuments()
{
    EmulatedRegister reg(freshFile(QStringLiteral("calc.db")));
    QVERIFY(fnfixture::FiscalizeRegister(reg));
    QCOMPARE(run(reg, MethodId::FNBeginCalculationStateReport).resultCode, 0);
    const auto report = run(reg, MethodId::FNBuildCalculationStateReport);
    QCOMPARE(report.resultCode, 0);
    // The fixture's last document is 6, so the report is document 7. It counts the fixture's
    // unconfirmed documents 3 to 6, which makes 4.
    QCOMPARE(output(report, PropId::DocumentNumber).toInt(), 7);
    QCOMPARE(output(report, PropId::DocumentCount).toInt(), 4); // documents 3 to 6
    // The first unsent document is the receipt, 10:30.
    QCOMPARE(output(report, PropId::Date).toDateTime().date(), QDate(2026, 3, 14));
    QCOMPARE(output(report, PropId::Time).toDateTime().time(), QTime(10, 30));
    const auto found = run(reg, MethodId::FNFindDocument, documentNumber(7));
    QCOMPARE(output(found, PropId::DocumentType).toInt(), fdtype::CalculationReport);
    QCOMPARE(output(found, PropId::DocumentCount).toInt(), 4);
    QCOMPARE(output(found, PropId::FiscalSign), output(report, PropId::FiscalSign));
    // Building the report also clears the drive's current document.
    QCOMPARE(output(run(reg, MethodId::FNGetStatus), PropId::FNCurrentDocument).toInt(), fnopen::None);
}

void TestFiscalDrive::closeFiscalModeEndsFiscalMode()
{
    EmulatedRegister reg(freshFile(QStringLiteral("close.db")));
    QVERIFY(fnfixture::FiscalizeRegister(reg));
    QCOMPARE(run(reg, MethodId::FNBeginCloseFiscalMode).resultCode, 0);
    QCOMPARE(output(run(reg, MethodId::FNGetStatus), PropId::FNCurrentDocument).toInt(), fnopen::CloseFiscalMode);
    const auto closed = run(reg, MethodId::FNCloseFiscalMode);
    QCOMPARE(closed.resultCode, 0);
    // The fixture's last document is 6, so the closing is document 7.
    QCOMPARE(output(closed, PropId::DocumentNumber).toInt(), 7);
    QCOMPARE(output(run(reg, MethodId::FNGetStatus), PropId::FNLifeState).toInt(), fnphase::Closed);
    const auto found = run(reg, MethodId::FNFindDocument, documentNumber(7));
    QCOMPARE(output(found, PropId::DocumentType).toInt(), fdtype::CloseFiscalMode);
    QCOMPARE(output(found, PropId::INN).toString(), QStringLiteral("7701234567"));
    // No shift, no second closing.
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 2);
    QCOMPARE(run(reg, MethodId::FNCloseFiscalMode).resultCode, 2);
    // Once the OFD has every document, the transfer bit follows.
    QVERIFY(fnfixture::ChangeDrive(reg, [](FiscalDrive &fn) { fn.confirmUpTo(fn.lastDocumentNumber()); }));
    QCOMPARE(output(run(reg, MethodId::FNGetStatus), PropId::FNLifeState).toInt(), fnphase::Finished);
}

void TestFiscalDrive::findDocumentGivesTypeData()
{
    EmulatedRegister reg(freshFile(QStringLiteral("find.db")));
    QVERIFY(fnfixture::FiscalizeRegister(reg));
    const auto receipt = run(reg, MethodId::FNFindDocument, documentNumber(3));
    QCOMPARE(receipt.resultCode, 0);
    QCOMPARE(output(receipt, PropId::DocumentType).toInt(), fdtype::Receipt);
    QCOMPARE(output(receipt, PropId::OFDTicketReceived).toBool(), false);
    // The sign 3000000000 does not fit in an int, so it is compared after a cast back to quint32.
    QCOMPARE(static_cast<quint32>(output(receipt, PropId::FiscalSign).toInt()), 3000000000u);
    QCOMPARE(output(receipt, PropId::Summ1).toLongLong(), 12345000);
    QCOMPARE(output(receipt, PropId::OperationType).toInt(), 1);

    const auto rereg = run(reg, MethodId::FNFindDocument, documentNumber(5));
    QCOMPARE(output(rereg, PropId::RegistrationReasonCode).toInt(), 4);
    QCOMPARE(static_cast<quint32>(output(rereg, PropId::RegistrationReasonCodeEx).toInt()), 0x80000001u);
    QCOMPARE(output(rereg, PropId::KKTRegistrationNumber).toString(), QStringLiteral("0000000001012345"));
    QCOMPARE(output(run(reg, MethodId::FNFindDocument, documentNumber(1)), PropId::OFDTicketReceived).toBool(), true);

    // Both a number past the last document and one above the int range answer NoData.
    QCOMPARE(run(reg, MethodId::FNFindDocument, documentNumber(99)).resultCode, fnerror::NoData);
    QCOMPARE(run(reg, MethodId::FNFindDocument, documentNumber(3000000000u)).resultCode, fnerror::NoData);
}

void TestFiscalDrive::receiptQrCode()
{
    EmulatedRegister reg(freshFile(QStringLiteral("qr.db")));
    QVERIFY(fnfixture::FiscalizeRegister(reg));
    const auto qr = run(reg, MethodId::FNReadFiscalBarcode, documentNumber(3));
    QCOMPARE(qr.resultCode, 0);
    QCOMPARE(output(qr, PropId::BarCode).toString(),
             QStringLiteral("t=20260314T1030&s=1234.50&fn=9999000000000001&i=3&fp=3000000000&n=1"));
    // Document 2 exists but answers BadParameters instead of a code; document 42 does not exist
    // and answers NoData.
    QCOMPARE(run(reg, MethodId::FNReadFiscalBarcode, documentNumber(2)).resultCode, fnerror::BadParameters);
    QCOMPARE(run(reg, MethodId::FNReadFiscalBarcode, documentNumber(42)).resultCode, fnerror::NoData);
}

void TestFiscalDrive::keyUpdateCommandAndSessionOpen()
{
    EmulatedRegister reg(freshFile(QStringLiteral("keys.db")));
    QVERIFY(fnfixture::FiscalizeRegister(reg));
    const kassio::PropList command = {{PropId::BinaryConversion, 1, true},
                                      {PropId::TransferBytes, QStringLiteral("FE E1 00 00 00 00"), true}};
    // The same command is sent twice and answers differently, so the first call changes the
    // drive's state. Clearing okpLink below gives a third answer.
    const auto first = run(reg, MethodId::ExchangeBytes, command);
    QCOMPARE(first.resultCode, 0);
    QCOMPARE(output(first, PropId::TransferBytes).toString(), QStringLiteral("FE 00 02"));
    QCOMPARE(output(run(reg, MethodId::ExchangeBytes, command), PropId::TransferBytes).toString(), QStringLiteral("FE 00 FE"));

    // Updated already: the session open has nothing to do, and the status says so.
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    const auto status = run(reg, MethodId::GetShortECRStatus);
    QCOMPARE(output(status, PropId::UpdateKeysResultCode).toInt(), FiscalDrive::KeysNotNeeded);
    QCOMPARE(output(status, PropId::UpdateKeysStatus).toInt(), 0);

    QVERIFY(fnfixture::ChangeDrive(reg, [](FiscalDrive &fn) { fn.okpLink = false; }));
    QCOMPARE(output(run(reg, MethodId::ExchangeBytes, command), PropId::TransferBytes).toString(), QStringLiteral("FE 00 FF"));
}

void TestFiscalDrive::registerWithoutDriveRefusesDriveCommands()
{
    EmulatedRegister reg(freshFile(QStringLiteral("fm.db")));
    // A register made with model 110 has no drive, and each drive method answers NotSupported.
    QVERIFY(reg.factoryReset(110));
    QVERIFY(!reg.snapshot().drive);
    for (MethodId m : {MethodId::FNGetStatus, MethodId::FNGetSerial, MethodId::FNFindDocument, MethodId::FNCancelDocument,
                       MethodId::FNGetImplementation})
        QCOMPARE(run(reg, m).resultCode, code::NotSupported);
    const kassio::PropList command = {{PropId::TransferBytes, QStringLiteral("FE E1 00 00 00 00"), true}};
    QCOMPARE(run(reg, MethodId::ExchangeBytes, command).resultCode, code::NotSupported);
    // Its shift is the register's own.
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    QCOMPARE(run(reg, MethodId::PrintReportWithCleaning).resultCode, 0);
    // The register still counts its own shifts, with no drive involved: one closed shift gives
    // session number 1.
    QCOMPARE(reg.snapshot().sessionNumber, 1);
    QVERIFY(!reg.snapshot().drive);
}

void TestFiscalDrive::driveSurvivesReopening()
{
    const QString file = freshFile(QStringLiteral("reopen.db"));
    QString serial;
    QVariant sign;
    {
        EmulatedRegister reg(file);
        QVERIFY(fnfixture::FiscalizeRegister(reg));
        QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
        serial = output(run(reg, MethodId::FNGetSerial), PropId::SerialNumber).toString();
        sign = output(run(reg, MethodId::FNFindDocument, documentNumber(7)), PropId::FiscalSign);
    }
    EmulatedRegister reg(file);
    QCOMPARE(output(run(reg, MethodId::FNGetSerial), PropId::SerialNumber).toString(), serial);
    const auto found = run(reg, MethodId::FNFindDocument, documentNumber(7));
    QCOMPARE(output(found, PropId::FiscalSign), sign);
    QCOMPARE(output(run(reg, MethodId::FNGetCurrentSessionParams), PropId::FNSessionState).toInt(), 1);
}

// The register's status and the drive answer the same INN, shift and
// document numbers, made through the handlers as a technician would.
void TestFiscalDrive::registrationAndCountersHaveOneSource()
{
    EmulatedRegister reg(freshFile(QStringLiteral("counters.db")));
    const QString inn = QStringLiteral("7712345678");
    QCOMPARE(run(reg, MethodId::FNBeginRegistrationReport, {{PropId::ReportTypeInt, 0, true}}).resultCode, 0);
    QCOMPARE(run(reg, MethodId::FNBuildRegistrationReport,
                 {{PropId::INN, inn, true}, {PropId::KKTRegistrationNumber, QStringLiteral("0000000001012345"), true},
                  {PropId::TaxType, 1, true}, {PropId::WorkMode, 0, true}})
                 .resultCode,
             0);
    QCOMPARE(output(run(reg, MethodId::FNGetFiscalizationResult), PropId::INN).toString(), inn);
    QCOMPARE(output(run(reg, MethodId::GetECRStatus), PropId::INN).toString(), inn);

    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    QCOMPARE(run(reg, MethodId::FNBeginCorrectionReceipt).resultCode, 0);
    const auto correction = run(reg, MethodId::FNBuildCorrectionReceipt,
                                {{PropId::CheckType, 1, true}, {PropId::Summ1, 1500000, true}});
    QCOMPARE(correction.resultCode, 0);
    QCOMPARE(output(correction, PropId::ReceiptNumber).toInt(), 1);
    const int document = output(correction, PropId::DocumentNumber).toInt();
    // Registration is document 1, the shift open is 2 and the correction is 3. The correction is
    // receipt 1 of shift 1.
    QCOMPARE(document, 3); // registration, shift open, correction

    const auto params = run(reg, MethodId::FNGetCurrentSessionParams);
    QCOMPARE(output(params, PropId::SessionNumber).toInt(), 1);
    QCOMPARE(output(params, PropId::ReceiptNumber).toInt(), 1);
    QCOMPARE(output(run(reg, MethodId::FNGetStatus), PropId::DocumentNumber).toInt(), document);
    auto status = run(reg, MethodId::GetECRStatus);
    QCOMPARE(output(status, PropId::OpenDocumentNumber).toInt(), document);
    // GetECRStatus counts only closed shifts, so it reports 0 until the Z report and 1 after it;
    // the close report then becomes document 4.
    QCOMPARE(output(status, PropId::SessionNumber).toInt(), 0); // none closed yet

    // The document keeps its shift, sign and sum in the archive.
    const auto found = run(reg, MethodId::FNFindDocument, documentNumber(3));
    QCOMPARE(output(found, PropId::DocumentType).toInt(), fdtype::CorrectionReceipt);
    QCOMPARE(output(found, PropId::Summ1).toLongLong(), 1500000);
    QCOMPARE(output(found, PropId::FiscalSign), output(correction, PropId::FiscalSign));

    QCOMPARE(run(reg, MethodId::PrintReportWithCleaning).resultCode, 0);
    status = run(reg, MethodId::GetECRStatus);
    QCOMPARE(output(status, PropId::SessionNumber).toInt(), 1);
    QCOMPARE(output(status, PropId::OpenDocumentNumber).toInt(), 4);
}

void TestFiscalDrive::historyMakesAWornRegister()
{
    EmulatedRegister reg(freshFile(QStringLiteral("history.db")));
    History h;
    h.receipts = 50;
    h.shifts = 5;
    h.unsent = 7;
    QVERIFY2(writeHistory(reg, h), qPrintable(reg.lastError()));

    // 1 registration, 5 shift opens, 4 closes, 50 receipts.
    const int last = 60;
    QCOMPARE(output(run(reg, MethodId::FNGetStatus), PropId::DocumentNumber).toInt(), last);
    const auto params = run(reg, MethodId::FNGetCurrentSessionParams);
    QCOMPARE(output(params, PropId::SessionNumber).toInt(), 5);
    QCOMPARE(output(params, PropId::FNSessionState).toInt(), 1);
    // 50 receipts over 5 shifts give 10 per shift, so the open shift's receipt counter stands at
    // 10.
    QCOMPARE(output(params, PropId::ReceiptNumber).toInt(), 10);
    QCOMPARE(reg.snapshot().ecrMode, 2);

    const auto queue = run(reg, MethodId::FNGetInfoExchangeStatus);
    QCOMPARE(output(queue, PropId::MessageCount).toInt(), 7);
    // Seven unsent documents end at 60, so the first unsent one is 54 (last - 6) and 53 is already
    // confirmed.
    QCOMPARE(output(queue, PropId::DocumentNumber).toInt(), last - 6);
    QCOMPARE(output(run(reg, MethodId::FNFindDocument, documentNumber(last - 6)), PropId::OFDTicketReceived).toBool(), false);
    QCOMPARE(output(run(reg, MethodId::FNFindDocument, documentNumber(last - 7)), PropId::OFDTicketReceived).toBool(), true);

    const auto receipt = run(reg, MethodId::FNFindDocument, documentNumber(3)); // shift 1's first receipt
    QCOMPARE(output(receipt, PropId::DocumentType).toInt(), fdtype::Receipt);
    QCOMPARE(output(receipt, PropId::Summ1).toLongLong(), h.receiptSum);

    // The register goes on from there through its own commands.
    QCOMPARE(run(reg, MethodId::PrintReportWithCleaning).resultCode, 0);
    const auto status = run(reg, MethodId::GetECRStatus);
    QCOMPARE(output(status, PropId::SessionNumber).toInt(), 5);
    // The Z report becomes document 61 and joins the unsent queue, raising it from 7 to 8; the
    // shift count stays at 5.
    QCOMPARE(output(status, PropId::OpenDocumentNumber).toInt(), last + 1);
    QCOMPARE(output(run(reg, MethodId::FNGetInfoExchangeStatus), PropId::MessageCount).toInt(), 8);

    // A history needs a drive that is not yet registered.
    QVERIFY(!writeHistory(reg, h));
}

void TestFiscalDrive::historyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("receipts");
    QTest::addColumn<int>("shifts");
    QTest::addColumn<int>("unsent");
    // The text has the form receipts[:shifts[:unsent]]. Missing shifts, or shifts of 0, become 1,
    // and missing unsent becomes 0. A negative value, a fourth part, a non-number or an empty part
    // makes it invalid.
    QTest::newRow("receipts only") << "20000" << true << 20000 << 1 << 0;
    QTest::newRow("all three") << "20000:100:50" << true << 20000 << 100 << 50;
    QTest::newRow("no shifts means one") << "5:0" << true << 5 << 1 << 0;
    QTest::newRow("negative") << "-1" << false << 0 << 0 << 0;
    QTest::newRow("four parts") << "1:2:3:4" << false << 0 << 0 << 0;
    QTest::newRow("not a number") << "many" << false << 0 << 0 << 0;
    QTest::newRow("empty part") << "10::2" << false << 0 << 0 << 0;
}

void TestFiscalDrive::historyText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto h = parseHistory(text);
    QCOMPARE(h.has_value(), valid);
    // The expected counts are fetched only for valid rows, because they are 0 in the invalid rows.
    if (!h)
        return;
    QFETCH(int, receipts);
    QFETCH(int, shifts);
    QFETCH(int, unsent);
    QCOMPARE(h->receipts, receipts);
    QCOMPARE(h->shifts, shifts);
    QCOMPARE(h->unsent, unsent);
}

QTEST_GUILESS_MAIN(TestFiscalDrive)
#include "tst_fiscaldrive.moc"

// Every document the handlers make keeps its tags as TLV: the body decodes
// through the codec to the tags the document stands for. Entries are
// "tag=value as printed", or "tag" where only its presence is known.
void TestFiscalDrive::documentBodiesAreTlv_data()
{
    QTest::addColumn<quint32>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    // The numbers follow the order of liveALife. An entry without "=" only requires that the tag
    // is present.
    QTest::newRow("registration") << 1u << fdtype::Registration
                                  << QStringList{"1018=7712345678", "1037=0000000001012345", "1062=1"};
    QTest::newRow("re-registration") << 2u << fdtype::Reregistration
                                     << QStringList{"1018=7712345678", "1062=2", "1101=4", "1205=0"};
    QTest::newRow("shift open") << 3u << fdtype::OpenSession << QStringList{"1038=1"};
    // 1020=500.00 is the Summ1 of 5000000 passed in liveALife.
    QTest::newRow("receipt") << 4u << fdtype::Receipt
                             << QStringList{"1054=1", "1042=1", "1020=500.00", "1031=500.00", "1059",
                                            "1008=+70000000000"};
    QTest::newRow("correction receipt") << 5u << fdtype::CorrectionReceipt
                                        << QStringList{"1054=3", "1042=2", "1020=150.00"};
    QTest::newRow("calculation state report") << 6u << fdtype::CalculationReport << QStringList{"1097=5", "1098"};
    QTest::newRow("shift close") << 7u << fdtype::CloseSession << QStringList{"1038=1"};
    QTest::newRow("archive close") << 8u << fdtype::CloseFiscalMode
                                   << QStringList{"1018=7712345678", "1037=0000000001012345"};
}

void TestFiscalDrive::documentBodiesAreTlv()
{
    QFETCH(quint32, number);
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    // life.db is made with path, not freshFile, so the verifier in cleanup does not check it.
    const QString file = m_env->path(QStringLiteral("life.db"));
    // Only the first row removes any leftover file and runs liveALife; later rows read the same
    // file.
    if (!m_lived) {
        m_lived = true;
        QFile::remove(file);
        EmulatedRegister reg(file);
        liveALife(reg);
    }
    // Every row opens the file anew, so the bodies are read back from disk and not from memory.
    EmulatedRegister reg(file);   // read back from the state file
    const FiscalDrive fn = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime());
    QCOMPARE(fn.lastDocumentNumber(), 8u);
    const auto d = fn.find(number);
    QVERIFY(d);
    QCOMPARE(d->type, type);
    const auto items = kassio::tlv::decode(d->body);
    QVERIFY2(items, qPrintable(QString::fromLatin1(d->body.toHex())));
    QStringList got;
    for (const auto &t : *items) {
        // Every tag in a body must be one that the codec knows.
        QVERIFY2(kassio::tlv::find(t.tag), qPrintable(QString::number(t.tag)));
        // Each tag is listed both bare and as tag=value, so expected entries of either form match.
        got << QString::number(t.tag) << QStringLiteral("%1=%2").arg(t.tag).arg(kassio::tlv::valueText(t));
    }
    for (const QString &e : expected)
        QVERIFY2(got.contains(e), qPrintable(e + QStringLiteral(" not in ") + got.join(u' ')));
    // The first unconfirmed document's time comes back to the minute.
    if (type == fdtype::CalculationReport) {
        // Nothing in liveALife is confirmed, so the first unconfirmed document is document 1; tag
        // 1098 must give its time to the minute.
        const QString first = fn.find(1)->time.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        QVERIFY2(got.contains(QStringLiteral("1098=") + first), qPrintable(got.join(u' ')));
    }
    // The handlers read the same tags back.
    const auto found = run(reg, MethodId::FNFindDocument, documentNumber(number));
    QCOMPARE(found.resultCode, 0);
    // The handler's answer must match the stored document for the fields each type carries.
    if (type == fdtype::Receipt || type == fdtype::CorrectionReceipt)
        QCOMPARE(output(found, PropId::Summ1).toLongLong(), d->sum);
    if (type == fdtype::Registration || type == fdtype::CloseFiscalMode)
        QCOMPARE(output(found, PropId::INN).toString(), QStringLiteral("7712345678"));
    if (type == fdtype::Reregistration)
        QCOMPARE(output(found, PropId::RegistrationReasonCode).toInt(), 4);
}

// A state file from before documents were kept as TLV has JSON bodies (a
// receipt's TLV in hexadecimal under "tlv"): the documents still read, and
// the drive goes on appending to it.
void TestFiscalDrive::olderJsonBodiesStillRead()
{
    using kassio::tlv::Tlv;
    // Bodies written as an older version kept them, receipts without their
    // positions: no register of today's rules, so the verifier is not asked.
    const QString file = m_env->freshPath(QStringLiteral("older-bodies.db"));
    {
        // The register is closed before the database is edited behind it.
        EmulatedRegister reg(file);
        QVERIFY(fnfixture::FiscalizeRegister(reg));
    }
    const QByteArray receiptTlv =
        kassio::tlv::encode({Tlv::byte(kassio::tag::OperationType, 2),
                             Tlv::stlv(kassio::tag::Item, {Tlv::text(kassio::tag::ItemName, QStringLiteral("чай"))}),
                             Tlv::amount(kassio::tag::Total, 123450), Tlv::text(kassio::tag::CustomerContact, QStringLiteral("a@b.c"))});
    // Drops the column "extra" and writes JSON bodies into documents 1, 3 and 6. The receipt's
    // JSON keeps its TLV as hex under "tlv" and lists the 1008 contact under "sent".
    const QByteArray sql =
        "ALTER TABLE documents DROP COLUMN extra;"
        "UPDATE documents SET body = '{\"1018\":\"7700000001\",\"1017\":\"7709876543\",\"1037\":\"0000000001012345\","
        "\"1062\":3,\"workMode\":33,\"workModeEx\":9}' WHERE number = 1;"
        "UPDATE documents SET body = '{\"1020\":\"12345000\",\"1042\":1,\"1054\":2,\"sent\":[{\"tag\":1008,\"type\":7,"
        "\"value\":\"a@b.c\"}],\"tlv\":\"" + receiptTlv.toHex() + "\"}' WHERE number = 3;"
        "UPDATE documents SET body = '{\"1097\":3,\"1098\":\"2026-03-14T10:30:00\"}' WHERE number = 6;";
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    // A null error is read as empty text; sqlite3_free accepts a null pointer.
    const QString why = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    // The database is closed before the register opens the same file.
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(why));

    EmulatedRegister reg(file);
    auto found = run(reg, MethodId::FNFindDocument, documentNumber(1));
    QCOMPARE(found.resultCode, 0);
    QCOMPARE(output(found, PropId::INN).toString(), QStringLiteral("7700000001"));
    // TaxType comes from key 1062, and the work modes come from workMode and workModeEx.
    QCOMPARE(output(found, PropId::TaxType).toInt(), 3);
    QCOMPARE(output(found, PropId::WorkMode).toInt(), 33);
    QCOMPARE(output(found, PropId::WorkModeEx).toInt(), 9);
    found = run(reg, MethodId::FNFindDocument, documentNumber(3));
    QCOMPARE(output(found, PropId::OperationType).toInt(), 2);
    QCOMPARE(output(found, PropId::Summ1).toLongLong(), 12345000);
    found = run(reg, MethodId::FNFindDocument, documentNumber(6));
    QCOMPARE(output(found, PropId::DocumentCount).toInt(), 3);
    // Date2 and Time2 are read from the ISO text under key 1098.
    QCOMPARE(output(found, PropId::Date2).toDate(), QDate(2026, 3, 14));
    QCOMPARE(output(found, PropId::Time2).toTime(), QTime(10, 30));

    // The receipt's TLV is its body now, its sent tags still known as sent.
    FiscalDrive fn = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime());
    const auto receipt = fn.find(3);
    QVERIFY(receipt);
    const auto items = kassio::tlv::decode(receipt->body);
    QVERIFY(items);
    QStringList tags;
    for (const auto &t : *items)
        tags << QStringLiteral("%1=%2").arg(t.tag).arg(t.format == kassio::tlv::Format::Stlv ? QStringLiteral("{}") : kassio::tlv::valueText(t));
    // The amount 123450 encoded for 1020 prints as 1234.50, while Summ1 above reads 12345000 from
    // the JSON 1020. The body combines the TLV tags with 1042 from the JSON.
    QCOMPARE(tags, (QStringList{"1054=2", "1059={}", "1020=1234.50", "1008=a@b.c", "1042=1"}));
    // The "sent" list survives the change, so 1008 is still known as sent.
    QCOMPARE(receipt->sentTags().size(), 1);
    QCOMPARE(receipt->sentTags().at(0).toObject().value(u"tag").toInt(), kassio::tag::CustomerContact);

    // New documents go on in the same file.
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    fn = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime());
    QCOMPARE(fn.lastDocumentNumber(), 7u);
    QCOMPARE(fn.find(7)->tag(fntag::SessionNumber).toInt(), 2);
    QCOMPARE(fn.find(1)->tag(fntag::UserInn).toString(), QStringLiteral("7700000001"));
}
