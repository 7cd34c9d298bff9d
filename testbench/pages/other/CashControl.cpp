/*
 * Page that receives text over the network. A TCP server and a UDP server are both made with the
 * page, and the one the radio buttons choose is opened on the typed port. Each chunk either server
 * emits goes to ServerData. ServerData may convert the chunk from CP866, splits it into lines,
 * appends them to the memo when showing is on, and adds their number to the packet count. Open and
 * Close swap which button is enabled and move the focus between them.
 */
#include "testbench/pages/other/CashControl.h"

#include "driver/Helpers.h"
#include "testbench/pages/other/WSockets.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

KASSIO_PAGE_FACTORY(TfmCashControl)

TfmCashControl::TfmCashControl(QWidget *parent)
    : TPage(parent)
    , FTCPServer(new TTCPServer(this))
    , FUDPServer(new TUDPServer(this))
{
    setWindowTitle(QStringLiteral("CashControl"));
    TPageForm form(this);
    form.Fields();
    auto *protocol = new QWidget(this);
    auto *protocolRow = new QHBoxLayout(protocol);
    protocolRow->setContentsMargins(0, 0, 0, 0);
    rbTCP = new QRadioButton(QStringLiteral("TCP"), protocol);
    rbTCP->setObjectName(QStringLiteral("rbTCP"));
    rbTCP->setChecked(true);
    rbUDP = new QRadioButton(QStringLiteral("UDP"), protocol);
    rbUDP->setObjectName(QStringLiteral("rbUDP"));
    protocolRow->addWidget(rbTCP);
    protocolRow->addWidget(rbUDP);
    protocolRow->addStretch();
    form.Row(KassioTest::tr("Протокол:"), protocol);
    edtPort = form.Edit("edtPort", KassioTest::tr("Порт:"), QStringLiteral("4000")).Digits(5);
    chbShowData = form.Check("chbShowData", KassioTest::tr("Отображать данные"), true);
    chbCP866 = form.Check("chbCP866", KassioTest::tr("Кодировка CP866"), true);
    auto *count = new QWidget(this);
    auto *countRow = new QHBoxLayout(count);
    countRow->setContentsMargins(0, 0, 0, 0);
    lblLineCount = new QLabel(QStringLiteral("0"), count);
    lblLineCount->setObjectName(QStringLiteral("lblLineCount"));
    countRow->addWidget(lblLineCount);
    countRow->addStretch();
    form.Row(KassioTest::tr("Количество пакетов: "), count);

    form.Buttons();
    btnOpenPort = form.Button("btnOpenPort", KassioTest::tr("Открыть порт")).Click([this] { OpenPort(); });
    btnClosePort = form.Button("btnClosePort", KassioTest::tr("Закрыть порт")).Click([this] { ClosePort(); });
    // On only while a port is open, like the stop button of a loop.
    btnClosePort->setEnabled(false);
    btnClosePort->setProperty("kassioStopButton", true);
    form.Button("btnClear", KassioTest::tr("Очистить")).Click([this] { Memo->clear(); });
    form.SaveButton("btnSave", KassioTest::tr("Сохранить"));
    Memo = form.Memo();
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

    connect(FTCPServer, &TTCPServer::Data, this, &TfmCashControl::ServerData);
    connect(FUDPServer, &TUDPServer::Data, this, &TfmCashControl::ServerData);
}

TfmCashControl::~TfmCashControl() = default;

void TfmCashControl::OpenPort()
{
    // The count restarts with every open, so the label counts the lines of the current session
    // only.
    FLineCount = 0;
    lblLineCount->setText(QStringLiteral("0"));
    if (rbTCP->isChecked()) {
        // The server is closed before its port changes, so opening again after an edit uses the
        // new port.
        FTCPServer->Close();
        FTCPServer->Port = edtPort->text();
        FTCPServer->Open();
    } else {
        FUDPServer->Close();
        FUDPServer->Port = edtPort->text();
        FUDPServer->Open();
    }
    // The focus waits on the page, not moving it, until the port is closed.
    FOpenHadFocus = HoldFocusAside(btnOpenPort, this);
    btnOpenPort->setEnabled(false);
    btnClosePort->setEnabled(true);
}

void TfmCashControl::ClosePort()
{
    // Both are closed whatever protocol is chosen now, so the one opened is closed even if the
    // radio button changed since.
    FTCPServer->Close();
    FUDPServer->Close();
    const bool closeHadFocus = HoldFocusAside(btnClosePort, this);
    btnClosePort->setEnabled(false);
    btnOpenPort->setEnabled(true);
    // Focus goes back to Открыть порт when Закрыть порт had it now, or when Открыть порт had it as
    // the port opened.
    if (closeHadFocus || std::exchange(FOpenHadFocus, false))
        btnOpenPort->setFocus(Qt::OtherFocusReason);
}

void TfmCashControl::ServerData(const QByteArray &data)
{
    // Conversion comes before splitting, so the line breaks are found in the converted bytes.
    const QByteArray bytes = chbCP866->isChecked() ? Str866To1251(data) : data;
    const QList<QByteArray> lines = SplitLines(bytes);
    // A chunk that yields no lines changes neither the memo nor the count.
    if (lines.isEmpty())
        return;
    if (chbShowData->isChecked()) {
        QStringList texts;
        texts.reserve(lines.size());
        for (const QByteArray &line : lines)
            texts.append(FromCodePage1251(line));
        Memo->appendPlainText(texts.join(u'\n'));
    }
    // Lines are counted even when showing is off: a chunk of three lines moves the label from 5 to
    // 8.
    FLineCount += lines.size();
    lblLineCount->setText(QString::number(FLineCount));
}
