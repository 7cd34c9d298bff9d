// The pages "SD-карта", "Дамп" (with its viewer), "Прошивка" and "Загрузчик"
// driven through their widgets against the built-in emulator; what the
// register received is checked byte for byte on its side.
#include "BenchFixture.h"
#include "SeamAnswers.h"
#include "emulator/StateStore.h"
#include "testbench/pages/firmware/Dump.h"
#include "testbench/pages/firmware/FirmwareUpdate.h"
#include "testbench/pages/firmware/Loader.h"
#include "testbench/pages/firmware/ReadDump.h"
#include "testbench/pages/firmware/SDCard.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QProgressBar>
#include <QJsonObject>
#include <QLabel>
#include <QRandomGenerator>
#include <QTableWidget>

// The fixture is given the four page types. Each test function gets a fresh emulator state and an
// open window from init, and Finish runs after it.
class TestFirmwarePages : public QObject, BenchPageFixture<TfmSDCard, TfmReadDump, TfmFirmwareUpdate, TfmLoader>
{
    Q_OBJECT
private slots:
    void init()
    {
        // A failed start ends the test function before the window is opened.
        QVERIFY(StartFresh());
        OpenWindow();
    }
    void cleanup() { Finish(); }
    void cardWriteEveryByte_data();
    void cardWriteEveryByte();
    void cardWriteStops();
    void cardRefusesWrongFiles_data();
    void cardRefusesWrongFiles();
    void cardFormat();
    void dumpReadWhole();
    void dumpStopped();
    void dumpBlockByBlock();
    void dumpViewer();
    void firmwareUpdateRunsAndEnds();
    void firmwareUpdateCancelled();
    void firmwareBadFile();
    void firmwareDeviceErrorStopsChecks();
    void loaderVersion();

private:
    QString MakeFile(const QString &name, int size);
    QByteArray CardFile(int fileType);
    QJsonObject CardState(int fileType);
};

// Random bytes in every position make a byte lost, moved or changed on the way show in the
// byte-for-byte compare. A file that cannot be written aborts the whole run with qFatal rather
// than failing one test.
QString TestFirmwarePages::MakeFile(const QString &name, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
    const QString path = FHome->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray TestFirmwarePages::CardFile(int fileType)
{
    // Reads the card contents back through a new StateStore on the emulator's default state file,
    // so the bytes come from the register's own store, not from what the page sent.
    emu::StateStore store(emu::EmulatedRegister::defaultStateFile());
    return store.cardFile(fileType);
}

QJsonObject TestFirmwarePages::CardState(int fileType)
{
    // The card's record for one file type sits in the snapshot's "sdcard" section under the type
    // as a decimal key; a missing entry gives an empty object.
    return Register()->snapshot().section(QStringLiteral("sdcard")).value(QString::number(fileType)).toObject();
}

void TestFirmwarePages::cardWriteEveryByte_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("closed");
    // 128k-1, 128k and 128k+1 bytes: the last block short, full, of one byte.
    QTest::newRow("loader 128k-1") << 0 << 225 * 128 - 1 << true;
    QTest::newRow("loader 128k") << 0 << 225 * 128 << true;
    QTest::newRow("loader 128k+1") << 0 << 225 * 128 + 1 << true;
    // 28672 is the smallest loader the page takes, since 28671 is refused below. The closed column
    // is false here and for firmware of exactly 491520 bytes, and true for the other rows.
    QTest::newRow("loader at its minimum") << 0 << 28672 << false;
    // 491520 bytes are exactly 3840 blocks. 491521 need 3841 with the last holding one byte, and
    // 491647 need 3841 with the last holding 127.
    QTest::newRow("firmware 128k") << 1 << 491520 << false;
    QTest::newRow("firmware 128k+1") << 1 << 491521 << true;
    QTest::newRow("firmware 128k+127") << 1 << 491520 + 127 << true;
}

void TestFirmwarePages::cardWriteEveryByte()
{
    QFETCH(int, fileType);
    QFETCH(int, size);
    QFETCH(bool, closed);
    const QString path = MakeFile(QStringLiteral("image.bin"), size);
    QByteArray expected;
    {
        // The expected bytes are read back from disk because MakeFile returns only the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        expected = f.readAll();
    }
    FileAnswers files;
    // The next file dialog answers with this path. The checks follow the click directly, so the
    // page has finished the write by then.
    files.setNextFileName(path);
    Click(fileType == 0 ? "btnLoadLoader" : "btnLoadFirmware");
    QCOMPARE(Control<QLabel>("lblResult")->text(), QStringLiteral("Запись прошла успешно"));
    // On failure the first message shown is printed.
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.isEmpty() ? QString() : FMessages.first().text));
    const QByteArray written = CardFile(fileType);
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
    // (size + 127) / 128 is the block count rounded up, e.g. 28801 gives 226.
    QCOMPARE(CardState(fileType).value(u"blocks").toInt(), (size + 127) / 128);
    QCOMPARE(CardState(fileType).value(u"closed").toBool(), closed);
    QCOMPARE(Control<QProgressBar>("pbProgress")->value(), 100);
}

void TestFirmwarePages::cardWriteStops()
{
    // 983040 bytes, 7680 blocks, so the stop lands well before the end.
    const QString path = MakeFile(QStringLiteral("fw.bin"), 491520 * 2);
    FileAnswers files;
    files.setNextFileName(path);
    // The stop is pressed as soon as the button becomes enabled, that is once the write is under
    // way.
    PressWhenEnabled(Button("btnStop"));
    Click("btnLoadFirmware");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.first().text, QStringLiteral("Операция отменена"));
    const int blocks = CardState(1).value(u"blocks").toInt();
    // At least one block went before the stop and not all of them did. The card holds exactly
    // those whole blocks, with no part of the next.
    QVERIFY(blocks >= 1);
    QVERIFY(blocks < 491520 * 2 / 128);
    QCOMPARE(CardFile(1).size(), blocks * 128);
    // The button is disabled again once the write has ended.
    QVERIFY(!Button("btnStop")->isEnabled());
}

void TestFirmwarePages::cardRefusesWrongFiles_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    // One byte below the smallest loader.
    QTest::newRow("loader too short") << 0 << 28671 << QStringLiteral("Неверный размер файла загрузчика");
    // The firmware's smallest size given as a loader is named as firmware in the message.
    QTest::newRow("firmware as loader") << 0 << 491520 << QStringLiteral("прошивка, а не загрузчик");
    // One byte below the smallest firmware; the next row sends the smallest loader as firmware.
    QTest::newRow("firmware too short") << 1 << 491519 << QStringLiteral("Неверный размер файла прошивки");
    QTest::newRow("loader as firmware") << 1 << 28672 << QStringLiteral("Неверный размер файла прошивки");
}

void TestFirmwarePages::cardRefusesWrongFiles()
{
    QFETCH(int, fileType);
    QFETCH(int, size);
    QFETCH(QString, message);
    FileAnswers files;
    files.setNextFileName(MakeFile(QStringLiteral("wrong.bin"), size));
    Click(fileType == 0 ? "btnLoadLoader" : "btnLoadFirmware");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages.first().text.contains(message), qPrintable(FMessages.first().text));
    // Nothing went to the register, not even the status request.
    QVERIFY(Driver()->ECRInput.isEmpty());
    // The card keeps no file of that type either.
    QVERIFY(CardFile(fileType).isEmpty());
}

void TestFirmwarePages::cardFormat()
{
    FileAnswers files;
    // A loader is written first so that the format has something to erase; afterwards both the
    // file and its state entry are gone.
    files.setNextFileName(MakeFile(QStringLiteral("ldr.bin"), 28800));
    Click("btnLoadLoader");
    QCOMPARE(CardFile(0).size(), 28800);
    Click("btnFormat");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(CardFile(0).isEmpty());
    QVERIFY(CardState(0).isEmpty());
}

void TestFirmwarePages::dumpReadWhole()
{
    auto *page = Show<TfmReadDump>();
    auto *device = On<QComboBox>(page, "cbDeviceCode");
    QCOMPARE(device->count(), 12);
    // The entry is picked by its item data, not by its position in the combo box.
    device->setCurrentIndex(device->findData(4));
    Press(page, "btnStart");
    // The download runs in the background. Downloading is true straight after the press, and Stop
    // is enabled and GetData disabled until it ends.
    QVERIFY(page->Downloading());
    QVERIFY(On<QPushButton>(page, "btnStop")->isEnabled());
    QVERIFY(!On<QPushButton>(page, "btnGetData")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!page->Downloading(), 20000);
    // Device 4 gives 128 blocks of 64 bytes, 8192 bytes, taken from the emulator's memory for
    // comparison.
    const QByteArray expected = emu::memoryArea(Register()->snapshot(), 4, 128 * 64);
    QCOMPARE(page->Dump().size(), expected.size());
    // Every byte value came through as it was: no text code page on the way.
    QVERIFY(page->Dump() == expected);
    QVERIFY(FMessages.isEmpty());
    QVERIFY(On<QPushButton>(page, "btnGetData")->isEnabled());
    QVERIFY(!On<QPushButton>(page, "btnStop")->isEnabled());
    // The stream was ended: a further GetData has nothing to give.
    QVERIFY(Register()->snapshot().section(QStringLiteral("dump")).isEmpty());

    FileAnswers files;
    const QString saved = FHome->filePath(QStringLiteral("dump.bin"));
    files.setNextFileName(saved);
    // The saved file must hold the same 8192 bytes.
    Press(page, "btnSaveDump");
    QCOMPARE(ReadFileData(saved), expected);
}

void TestFirmwarePages::dumpStopped()
{
    auto *page = Show<TfmReadDump>();
    auto *device = On<QComboBox>(page, "cbDeviceCode");
    device->setCurrentIndex(device->findData(6)); // 256 blocks
    Press(page, "btnStart");
    QVERIFY(page->Downloading());
    Press(page, "btnStop");
    // No second driver call can start while the worker may be in one.
    QVERIFY(!On<QPushButton>(page, "btnGetData")->isEnabled());
    QVERIFY(!On<QPushButton>(page, "btnStart")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!page->Downloading(), 10000);
    const QByteArray dump = page->Dump();
    // Fewer than 256 × 64 = 16384 bytes came, always in whole 64-byte blocks. They are the start
    // of the device's memory area, in order.
    QVERIFY(dump.size() < 256 * 64);
    QCOMPARE(dump.size() % 64, 0);
    QVERIFY(dump == emu::memoryArea(Register()->snapshot(), 6, 256 * 64).left(dump.size()));
    // Start comes back once the worker has finished, and the emulator's dump stream is closed on a
    // stop as well.
    QVERIFY(On<QPushButton>(page, "btnStart")->isEnabled());
    QVERIFY(!On<QPushButton>(page, "btnStop")->isEnabled());
    QVERIFY(Register()->snapshot().section(QStringLiteral("dump")).isEmpty());
}

void TestFirmwarePages::dumpBlockByBlock()
{
    auto *page = Show<TfmReadDump>();
    auto *device = On<QComboBox>(page, "cbDeviceCode");
    device->setCurrentIndex(device->findData(3));
    // A dump request for device 3 reports one block.
    Press(page, "btnDampRequest");
    QCOMPARE(On<QLineEdit>(page, "edtBlockCount")->text(), QStringLiteral("1"));
    Press(page, "btnGetData");
    QCOMPARE(On<QLineEdit>(page, "edtBlockNumber")->text(), QStringLiteral("1"));
    // One 64-byte block at 16 bytes a line makes 4 lines. Each byte is written as two upper-case
    // hex digits followed by a space, including a trailing one.
    const QStringList lines = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.first(), QStringLiteral("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "));
    // Once the last block has been read, the block number field is cleared.
    Press(page, "btnGetData"); // past the last block
    QVERIFY(On<QLineEdit>(page, "edtBlockNumber")->text().isEmpty());
}

void TestFirmwarePages::dumpViewer()
{
    // An empty dump still shows one row with offset 000000 and empty byte cells.
    TfmDump empty(FPage, {}, {0, QString()});
    QCOMPARE(empty.Grid()->rowCount(), 1);
    QCOMPARE(empty.Grid()->item(0, 0)->text(), QStringLiteral("000000"));
    QVERIFY(empty.Grid()->item(0, 1)->text().isEmpty());

    // With 17 bytes, row 0 shows bytes 0 to 15 in columns 1 to 16 after the offset column, so FF
    // is in column 16. Row 1 starts at offset 000010, holds 0x10 in column 1 and leaves column 2
    // empty.
    const QByteArray bytes = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF10");
    TfmDump viewer(FPage, bytes, {1, QStringLiteral("01h")});
    QCOMPARE(viewer.Grid()->rowCount(), 2);
    QCOMPARE(viewer.Grid()->item(1, 0)->text(), QStringLiteral("000010"));
    QCOMPARE(viewer.Grid()->item(0, 16)->text(), QStringLiteral("FF"));
    QCOMPARE(viewer.Grid()->item(1, 1)->text(), QStringLiteral("10"));
    QVERIFY(viewer.Grid()->item(1, 2)->text().isEmpty());

    FileAnswers files;
    const QString saved = FHome->filePath(QStringLiteral("viewer.bin"));
    files.setNextFileName(saved);
    // Save writes the exact bytes. Compare against that file then reports a match, and against 17
    // random bytes a mismatch.
    viewer.Save();
    QCOMPARE(ReadFileData(saved), bytes);
    files.setNextFileName(saved);
    viewer.Compare();
    QCOMPARE(FMessages.last().text, QStringLiteral("Прошивка совпадает с эталонной."));
    files.setNextFileName(MakeFile(QStringLiteral("other.bin"), 17));
    viewer.Compare();
    QCOMPARE(FMessages.last().text, QStringLiteral("Прошивка не совпадает с эталонной."));
}

void TestFirmwarePages::firmwareUpdateRunsAndEnds()
{
    auto *page = Show<TfmFirmwareUpdate>();
    // 491521 bytes, one more than the smallest firmware.
    const QString path = MakeFile(QStringLiteral("update.bin"), 491521);
    On<QLineEdit>(page, "edtFileName")->setText(path);
    On<QComboBox>(page, "cbUpdateMethod")->setCurrentIndex(1); // XMODEM: no DFU questions
    // Every question is answered OK.
    FAnswer = QMessageBox::Ok;
    Press(page, "btnUpdateFirmware");
    QCOMPARE(Driver()->ResultCode, 0);
    // The update is followed in the background, with the status field at state 1 first.
    QVERIFY(page->Following());
    auto *status = On<QLineEdit>(page, "edtStatus");
    QVERIFY2(status->text().startsWith(QStringLiteral("1, ")), qPrintable(status->text()));
    QStringList seen{status->text()};
    // Polls for up to 10 s until following ends; the status must then read state 2 with the file's
    // byte count.
    QTRY_VERIFY_WITH_TIMEOUT(!page->Following(), 10000);
    QVERIFY2(status->text().startsWith(QStringLiteral("2, Прошивка обновлена (491521 байт")), qPrintable(status->text()));
    // The register got the file as it is.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The SHA-1 of the file is compared with the one the emulator recorded for what it received.
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
    QCOMPARE(Register()->snapshot().section(QStringLiteral("firmwareUpdate")).value(u"sha1").toString(), sha);
    // Questions asked: the drive version (the emulator's is not 1.2) at most.
    for (const TMessage &m : FMessages)
        QCOMPARE(m.title, QStringLiteral("Внимание!"));
}

void TestFirmwarePages::firmwareUpdateCancelled()
{
    auto *page = Show<TfmFirmwareUpdate>();
    On<QLineEdit>(page, "edtFileName")->setText(MakeFile(QStringLiteral("update.bin"), 491520));
    Press(page, "btnUpdateFirmware");
    QVERIFY(page->Following());
    // Cancel sets status 3 and stops following at once.
    Press(page, "btnCancelFirmwareUpdate");
    QCOMPARE(On<QLineEdit>(page, "edtStatus")->text(), QStringLiteral("3, Обновление прервано"));
    QVERIFY(!page->Following());
    QTest::qWait(3500); // the job stays cancelled
    // After the wait, the driver's GetFirmwareUpdateStatus returns 0 and still reports status 3.
    QCOMPARE(Driver()->GetFirmwareUpdateStatus(), 0);
    QCOMPARE(Driver()->UpdateFirmwareStatus, 3);
}

void TestFirmwarePages::firmwareBadFile()
{
    auto *page = Show<TfmFirmwareUpdate>();
    On<QLineEdit>(page, "edtFileName")->setText(MakeFile(QStringLiteral("small.bin"), 1000));
    Press(page, "btnUpdateFirmware");
    // A 1000-byte file is refused with one message before anything reaches the register.
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.first().text.contains(QStringLiteral("Неверный размер файла прошивки")));
    QVERIFY(Driver()->ECRInput.isEmpty());
    QVERIFY(!page->Following());
    // The component refuses it as well when called directly.
    Driver()->FileName = FHome->filePath(QStringLiteral("small.bin"));
    // Called directly, UpdateFirmware fails too and the emulator records no update.
    QVERIFY(Driver()->UpdateFirmware() != 0);
    QVERIFY(Register()->snapshot().section(QStringLiteral("firmwareUpdate")).isEmpty());
}

void TestFirmwarePages::firmwareDeviceErrorStopsChecks()
{
    auto *page = Show<TfmFirmwareUpdate>();
    On<QLineEdit>(page, "edtFileName")->setText(MakeFile(QStringLiteral("update.bin"), 491520));
    // A positive device error in a check ends it: no update starts.
    Register()->injectFault(QStringLiteral("FNGetVersion"), 1, 1);
    Press(page, "btnUpdateFirmware");
    QCOMPARE(Driver()->ResultCode, 1);
    QVERIFY(!page->Following());
    QVERIFY(Register()->snapshot().section(QStringLiteral("firmwareUpdate")).isEmpty());
    // Cancel at a question ends it as well.
    FAnswer = QMessageBox::Cancel;
    Press(page, "btnUpdateFirmware");
    // A non-empty FMessages shows a question was put before the second run ended.
    QVERIFY(!FMessages.isEmpty());
    QVERIFY(Register()->snapshot().section(QStringLiteral("firmwareUpdate")).isEmpty());
}

void TestFirmwarePages::loaderVersion()
{
    auto *page = Show<TfmLoader>();
    Press(page, "btnReadLoaderVersion");
    // The version read is expected to start with "LDR ".
    QVERIFY(On<QLineEdit>(page, "edtLoaderVersion")->text().startsWith(QStringLiteral("LDR ")));
}

// QTEST_MAIN makes a full application, which the page widgets need.
QTEST_MAIN(TestFirmwarePages)
#include "tst_firmwarepages.moc"
