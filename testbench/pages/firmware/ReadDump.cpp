/*
 * Reads a memory dump from the register through the driver. Single-step buttons run one dump
 * request or fetch one block into the text box. "Закачать данные" requests the dump, then fetches
 * every block on a worker thread and appends them to FDump under FLock. While the worker runs, a
 * 500 ms timer on the page redraws progress and button states, and Finished, passed back through
 * Synchronize, ends the run. The viewer and save buttons work on a copy taken from Dump().
 */
#include "testbench/pages/firmware/ReadDump.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "testbench/pages/firmware/Dump.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/NotifyThread.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

KASSIO_PAGE_FACTORY(TfmReadDump)

namespace {

struct DeviceItem {
    int code;
    const char *text;
};
// Each entry pairs the code sent to the driver with its label. The labels are only marked for
// translation here and are translated when added to the combo.
const DeviceItem DeviceItems[] = {
    {0, QT_TRANSLATE_NOOP("KassioTest", "00h Стационарная проверка ФП")},
    {1, QT_TRANSLATE_NOOP("KassioTest", "01h Накопитель ФП1")},
    {2, QT_TRANSLATE_NOOP("KassioTest", "02h Накопитель ФП2")},
    {3, QT_TRANSLATE_NOOP("KassioTest", "03h Часы")},
    {4, QT_TRANSLATE_NOOP("KassioTest", "04h Энергонезависимая память")},
    {5, QT_TRANSLATE_NOOP("KassioTest", "05h Процессор ФП / Память программ ФП")},
    {6, QT_TRANSLATE_NOOP("KassioTest", "06h Память программ")},
    {7, QT_TRANSLATE_NOOP("KassioTest", "07h Оперативная память")},
    {8, QT_TRANSLATE_NOOP("KassioTest", "08h Образ файловой системы")},
    {9, QT_TRANSLATE_NOOP("KassioTest", "09h Образ uLinux")},
    {10, QT_TRANSLATE_NOOP("KassioTest", "0Ah Исполняемый файл ПО")},
    {134, QT_TRANSLATE_NOOP("KassioTest", "86h Память программ КЯ")},
};

} // namespace

TfmReadDump::TfmReadDump(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Дамп"));
    TPageForm form(this);
    form.Group(KassioTest::tr("Дамп памяти"));
    cbDeviceCode = form.Combo("cbDeviceCode", KassioTest::tr("Устройство:"), {});
    for (const DeviceItem &item : DeviceItems)
        cbDeviceCode->addItem(KassioTest::tr(item.text), item.code);
    cbDeviceCode->setCurrentIndex(0);
    cbDeviceCode->setToolTip(QStringLiteral("DeviceCode"));
    edtBlockCount = form.Edit("edtBlockCount", KassioTest::tr("Количество блоков данных:")).ReadOnly();
    edtBlockNumber = form.Edit("edtBlockNumber", KassioTest::tr("Номер блока данных:")).ReadOnly();
    pbProgress = new QProgressBar(form.Parent());
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // Shown only during a download, without moving what is below.
    QSizePolicy keepPlace = pbProgress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pbProgress->setSizePolicy(keepPlace);
    pbProgress->hide();
    form.Add(pbProgress);
    lblProgress = form.Note(QString());
    lblProgress->setSizePolicy(keepPlace);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->hide();

    form.Buttons(4);
    form.Button("btnDampRequest", KassioTest::tr("Запрос дампа"), QStringLiteral("DampRequest")).Call([this] {
        TDriver *driver = Driver();
        driver->DeviceCode = cbDeviceCode->currentData().toInt();
        // On a failed request the count is cleared, so no stale count stays on screen.
        if (driver->DampRequest() == 0)
            edtBlockCount->setText(QString::number(driver->DataBlockNumber));
        else
            edtBlockCount->clear();
    });
    form.Button("btnGetData", KassioTest::tr("Получить данные"), QStringLiteral("GetData")).Call([this] {
        Memo->clear();
        TDriver *driver = Driver();
        if (driver->GetData() != 0) {
            edtBlockNumber->clear();
            return;
        }
        edtBlockNumber->setText(QString::number(driver->DataBlockNumber));
        const QByteArray block = driver->DataBlock;
        // Sixteen bytes a line: a 40-byte block gives lines of 16, 16 and 8 bytes.
        for (qsizetype i = 0; i < block.size(); i += 16)
            Memo->appendPlainText(StrToHex(block.mid(i, 16), true));
    });
    form.Button("btnInterruptDataStream", KassioTest::tr("Прервать выдачу данных"), QStringLiteral("InterruptDataStream"))
        .Call([] { Driver()->InterruptDataStream(); });
    btnStart = form.Button("btnStart", KassioTest::tr("Закачать данные"), QStringLiteral("GetData")).Click([this] {
        StartDownload();
    });
    btnStop = form.Button("btnStop", KassioTest::tr("Прервать")).Click([this] {
        // The worker may be inside a call: the buttons come back when it ends.
        FStop = true;
        btnStop->setEnabled(false);
    });
    btnStop->setEnabled(false);
    btnStop->setProperty("kassioStopButton", true);
    form.Button("btnShowDump", KassioTest::tr("Посмотреть...")).Click([this] {
        // The viewer gets a copy taken under the lock, with the device code and description the
        // driver holds.
        TfmDump viewer(this, Dump(), {Driver()->DeviceCode, Driver()->DeviceCodeDescription});
        viewer.exec();
    });
    form.Button("btnSaveDump", KassioTest::tr("Сохранить")).Click([this] {
        const QString name = ChooseFile(this, {true, {}, {}, {}, KassioTest::tr("Все файлы (*)"), {}});
        if (name.isEmpty())
            return;
        const QByteArray dump = Dump();
        QFile file(name);
        // A short write is treated like a failed open.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(dump) != dump.size())
            throw EKassioError(KassioTest::tr("Файл %1 не записан: %2").arg(name, file.errorString()));
    });
    Memo = form.Memo(TPageForm::TMemoPlace::Below);
    // The dump takes the height left, no more: its own preferred height
    // would make the page scroll.
    Memo->setSizePolicy(Memo->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);

    FTimer = new QTimer(this);
    FTimer->setInterval(500);
    // The timer refreshes, from the page's thread, what the worker only writes to the atomics.
    connect(FTimer, &QTimer::timeout, this, [this] {
        ShowProgress();
        ShowRunning();
    });
}

TfmReadDump::~TfmReadDump()
{
    // The stop flag is set before the thread is released, so the loop in Execute ends after its
    // current block.
    FStop = true;
    FThread.reset();
}

QByteArray TfmReadDump::Dump() const
{
    QMutexLocker lock(&FLock);
    // Returned by value under the lock, so callers get a snapshot even while the worker appends.
    return FDump;
}

void TfmReadDump::StartDownload()
{
    // A second click during a run does nothing.
    if (FRunning)
        return;
    bool requested = false;
    // The request runs inside RunFrame, and only its success sets requested. A failed request
    // leaves the previous dump and the running state as they were.
    RunFrame([this, &requested] {
        TDriver *driver = Driver();
        driver->DeviceCode = cbDeviceCode->currentData().toInt();
        if (driver->DampRequest() != 0)
            return;
        FBlockCount = driver->DataBlockNumber;
        edtBlockCount->setText(QString::number(FBlockCount));
        requested = true;
    });
    if (!requested)
        return;
    {
        QMutexLocker lock(&FLock);
        FDump.clear();
    }
    FResultCode = 0;
    FResultText.clear();
    FReceived = 0;
    FStop = false;
    FStartFocused = HoldFocusAside(btnStart, this);
    // FRunning is set before ShowRunning so the first redraw already disables every button but the
    // stop.
    FRunning = true;
    pbProgress->setMaximum(FBlockCount);
    pbProgress->setValue(0);
    pbProgress->show();
    lblProgress->show();
    ShowProgress();
    ShowRunning();
    // The previous thread is released before a new one takes its place.
    FThread.reset();
    FThread = TNotifyThread::CreateThread([this](TNotifyThread *thread) { Execute(thread); }, this);
    FThread->Resume();
    FTimer->start();
}

void TfmReadDump::Execute(TNotifyThread *thread)
{
    TDriver *driver = Driver();
    // Blocks are counted from 1 to FBlockCount. A count of 0 fetches nothing and goes straight to
    // the stream interrupt.
    for (int block = 1; block <= FBlockCount && !FStop; ++block) {
        if (driver->GetData() != 0) {
            FResultCode = driver->ResultCode;
            FResultText = driver->ResultCodeDescription;
            break;
        }
        // The block's bytes as they came: no text code page on the way.
        const QByteArray data = driver->DataBlock;
        {
            QMutexLocker lock(&FLock);
            FDump.append(data);
        }
        FReceived = block;
    }
    // The stream is interrupted after a normal end or a stop, not after a failed fetch.
    if (FResultCode == 0)
        driver->InterruptDataStream();
    thread->Synchronize([this] { Finished(); });
}

void TfmReadDump::Finished()
{
    FTimer->stop();
    FRunning = false;
    ShowRunning();
    if (FStartFocused)
        btnStart->setFocus(Qt::OtherFocusReason);
    pbProgress->hide();
    lblProgress->hide();
    // A stop is not an error: only a failed fetch leaves a nonzero code and shows the warning.
    if (FResultCode != 0)
        ShowMessage(this, TMessageKind::Warning, ApplicationTitle(),
                    KassioTest::tr("Ошибка %1: %2").arg(FResultCode).arg(FResultText));
}

void TfmReadDump::ShowProgress()
{
    pbProgress->setValue(FReceived);
    lblProgress->setText(KassioTest::tr("Получено блоков: %1").arg(FReceived.load()));
}

void TfmReadDump::ShowRunning()
{
    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        b->setEnabled(b == btnStop ? FRunning && !FStop : !FRunning);
}
