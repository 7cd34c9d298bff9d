/*
 * Page for raw exchanges with the register. ParseHexCommand turns the typed hex text into bytes,
 * which go out as hex through ExchangeBytes, and the reply is shown as the driver returns it. The
 * scan sends every one-byte command in turn under the stop flag and lists those the register
 * answers with 55. The ping passes a URL to the driver and shows its result and time. The scan
 * asks for confirmation first unless ConnectedToEmulator reports the emulator.
 */
#include "testbench/pages/other/Command.h"

#include "driver/Driver.h"
#include "driver/PortMap.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmCommand)

QByteArray ParseHexCommand(const QString &text)
{
    QByteArray bytes;
    // Blanks only separate groups, and each group is read two digits at a time: "13 1E00" gives
    // the bytes 13, 1E and 00, while "1E0" is refused for its odd length.
    const QStringList groups = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &group : groups) {
        if (group.size() % 2 != 0)
            throw EKassioError(KassioTest::tr("Нечётное число шестнадцатеричных цифр в \"%1\": байт пишется двумя цифрами.")
                                   .arg(group));
        for (int i = 0; i < group.size(); i += 2) {
            bool ok = false;
            const int value = group.mid(i, 2).toInt(&ok, 16);
            if (!ok)
                throw EKassioError(KassioTest::tr("\"%1\" не шестнадцатеричное число.").arg(group.mid(i, 2)));
            bytes.append(static_cast<char>(value));
        }
    }
    // A text of blanks only yields no groups and ends here.
    if (bytes.isEmpty())
        throw EKassioError(KassioTest::tr("Команда не задана."));
    return bytes;
}

bool ConnectedToEmulator()
{
    TDriver *driver = Driver();
    // Only ConnectionType 0 is checked against the port map; any other connection type counts as a
    // real register.
    return driver->ConnectionType == 0 && kassio::PortMap::isEmulatorPath(kassio::PortMap::pathFor(driver->ComNumber));
}

TfmCommand::TfmCommand(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Команда"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Команда"));
    // Command 13 hex (a beep) with the system administrator's password 30.
    edtTxData = form.Edit("edtTxData", KassioTest::tr("Команда, HEX:"), QStringLiteral("13 1E 00 00 00")).Hex()
                    .Hint(QStringLiteral("TransferBytes"));
    edtRxData = form.Edit("edtRxData", KassioTest::tr("Ответ, HEX:")).ReadOnly();
    form.RowButton("btnSend", KassioTest::tr("Передать"), QStringLiteral("ExchangeBytes")).Call([this] {
        const QByteArray bytes = ParseHexCommand(edtTxData->text());
        TDriver *driver = Driver();
        driver->BinaryConversion = 1;
        // With BinaryConversion 1, TransferBytes carries the bytes as hex text, and the reply is
        // read back from the same property.
        driver->TransferBytes = StrToHex(bytes);
        driver->ExchangeBytes();
        edtRxData->setText(driver->TransferBytes);
    });
    auto scanButton = form.RowButton("btnUnsupported", KassioTest::tr("Список неподдерживаемых команд"),
                                     QStringLiteral("ExchangeBytes"));
    auto stopButton = form.RowButton("btnStop", KassioTest::tr("Прервать"));

    form.Group(KassioTest::tr("Пинг"));
    edtURL = form.Edit("edtURL", KassioTest::tr("URL:"), QStringLiteral("ofd.ru")).Hint(QStringLiteral("URL"));
    edtPingResult = form.Edit("edtPingResult", KassioTest::tr("Результат пинга:")).ReadOnly();
    edtPingTime = form.Edit("edtPingTime", KassioTest::tr("Время пинга, мс:")).ReadOnly();
    form.RowButton("btnPing", KassioTest::tr("Пинг"), QStringLiteral("Ping")).Call([this] {
        TDriver *driver = Driver();
        driver->URL = edtURL->text();
        Check(driver->Ping());
        edtPingResult->setText(QString::number(driver->PingResult));
        edtPingTime->setText(QString::number(driver->PingTime));
    });

    Memo = form.Memo(TPageForm::TMemoPlace::Beside);
    FStop = std::make_unique<TStopFlag>(this, stopButton);
    scanButton.Click([this] {
        // Every one-byte command goes to the register: on a real one some of
        // them act, so the user says so first.
        if (!ConnectedToEmulator()
            && ShowMessage(this, TMessageKind::Question, ApplicationTitle(),
                           KassioTest::tr("Поиск отправит ККТ все однобайтовые команды, и часть из них выполнится.\r\n"
                                          "Продолжить?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        // The question is skipped on the emulator, and on a real register No is the default
        // answer; RunFrame then runs the scan.
        RunFrame([this] { Scan(); });
    });
}

TfmCommand::~TfmCommand() = default;

void TfmCommand::Scan()
{
    Memo->clear();
    Memo->appendPlainText(KassioTest::tr("Неподдерживаемые команды"));
    FStop->Run([this] {
        TDriver *driver = Driver();
        for (int code = 0; code <= 255; ++code) {
            if (code == 0x16)
                continue; // never sent
            driver->BinaryConversion = 1;
            driver->TransferBytes = QString::asprintf("%.2X", code);
            const int result = driver->ExchangeBytes();
            // Result 55 marks a command the register does not support; other non-negative results
            // are not listed.
            if (result == 55)
                Memo->appendPlainText(QString::asprintf("%.2X", code));
            // A negative result ends the scan; it prints as its unsigned value, so -1 shows as
            // FFFFFFFF.
            if (result < 0) {
                Memo->appendPlainText(QStringLiteral("Error: ") + QString::asprintf("%.2X", static_cast<unsigned>(result)));
                return;
            }
            // Each code gives the stop flag a turn, so Прервать can end the loop between two
            // exchanges.
            if (!FStop->Turn() || FStop->Stopped())
                return;
        }
    });
}
