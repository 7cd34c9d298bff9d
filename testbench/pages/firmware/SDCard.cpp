/*
 * Writes a firmware or loader file to the register's memory card in 128-byte blocks. ReadCardFile
 * checks the file's size against the two minimums before anything is sent. WriteFile then reads
 * the status and sends the blocks one after another with a progress bar and note, possibly ending
 * with an empty block. The stop button, wrapped in TStopFlag, is checked after each block. A
 * separate button sends a fixed command built from hex bytes.
 */
#include "testbench/pages/firmware/SDCard.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmSDCard)

namespace {
constexpr int BlockSize = 128;
} // namespace

// A loader must be at least MinLoaderSize and below MinFirmwareSize. Any other fileType is checked
// as firmware and needs at least MinFirmwareSize. The data is returned so the caller reads the
// file once.
QByteArray ReadCardFile(const QString &fileName, int fileType)
{
    const QByteArray data = ReadFileData(fileName);
    if (fileType == LoaderFileType) {
        if (data.size() < MinLoaderSize)
            throw EKassioError(KassioTest::tr("Неверный размер файла загрузчика: %1 байт, нужно не меньше %2.")
                                   .arg(data.size()).arg(MinLoaderSize));
        if (data.size() >= MinFirmwareSize)
            throw EKassioError(KassioTest::tr("Файл размером %1 байт - прошивка, а не загрузчик.").arg(data.size()));
    } else {
        if (data.size() < MinFirmwareSize)
            throw EKassioError(KassioTest::tr("Неверный размер файла прошивки: %1 байт, нужно не меньше %2.")
                                   .arg(data.size()).arg(MinFirmwareSize));
    }
    return data;
}

TfmSDCard::TfmSDCard(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("SD-карта"));
    TPageForm form(this);
    form.Group(KassioTest::tr("Карта памяти"));
    // Makes one click handler per file type; the write runs in RunFrame only when a file was
    // chosen.
    const auto load = [this](int fileType) {
        return [this, fileType] {
            const QString file = ChooseFile(this, {false, {}, {}, {}, KassioTest::tr("Файлы прошивки (*.bin);;Все файлы (*)"), {}});
            if (!file.isEmpty())
                RunFrame([this, file, fileType] { WriteFile(file, fileType); });
        };
    };
    form.RowButton("btnLoadFirmware", KassioTest::tr("Загрузить файл прошивки на SD-карту..."),
                   QStringLiteral("LoadBlockOnSDCard"))
        .Click(load(FirmwareFileType));
    form.RowButton("btnLoadLoader", KassioTest::tr("Загрузить файл загрузчика на SD-карту..."),
                   QStringLiteral("LoadBlockOnSDCard"))
        .Click(load(LoaderFileType));
    auto stopButton = form.RowButton("btnStop", KassioTest::tr("Прервать"));
    form.RowButton("btnFormat", KassioTest::tr("Отформатировать SD-карту"), QStringLiteral("ExchangeBytes")).Call([] {
        Check(Driver()->SendCommand(QByteArray::fromHex("FE0400000000")));
    });
    pbProgress = new QProgressBar(form.Parent());
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    form.Add(pbProgress);
    lblProgress = form.Note(QString());
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblResult = form.Note(QString());
    lblResult->setObjectName(QStringLiteral("lblResult"));
    FStop = std::make_unique<TStopFlag>(this, stopButton);
}

TfmSDCard::~TfmSDCard() = default;

void TfmSDCard::WriteFile(const QString &fileName, int fileType)
{
    // The file is checked before anything goes to the register.
    const QByteArray data = ReadCardFile(fileName, fileType);
    TDriver *driver = Driver();
    // Runs on every exit from WriteFile, a throw included, and shows the driver's error text
    // whenever its last result is nonzero.
    struct Finally {
        TfmSDCard *page;
        QLabel *label;
        ~Finally()
        {
            if (Driver()->ResultCode != 0)
                label->setText(KassioTest::tr("Ошибка: ") + Driver()->ResultCodeDescription);
        }
    } finally{this, lblResult};
    Check(driver->GetECRStatus());
    // The version prefix is taken here and used only for the closing empty block of a loader.
    const bool d3 = driver->ECRSoftVersion.startsWith(QStringLiteral("D.3"));
    lblProgress->setText(KassioTest::tr("Загрузка: 0%"));
    pbProgress->setValue(0);
    lblResult->clear();
    // Lets the cleared result and 0% show before the loop holds the thread.
    QApplication::processEvents();
    driver->FileType = fileType;
    pbProgress->setValue(1);
    driver->BlockNumber = 0;
    const qsizetype size = data.size();
    const QPointer<TfmSDCard> self(this);
    FStop->Run([&] {
        // Every block from the first byte to the last: a file of 128k+1
        // bytes ends with a block of one byte.
        for (qsizetype offset = 0; offset < size; offset += BlockSize) {
            driver->BlockData = data.mid(offset, BlockSize);
            Check(driver->LoadBlockOnSDCard());
            driver->BlockNumber = driver->BlockNumber + 1;
            // Percent of bytes sent so far: a 300-byte file gives 42, 85 and 100 after its three
            // blocks.
            const int percent = static_cast<int>(std::min<qsizetype>(offset + BlockSize, size) * 100 / size);
            pbProgress->setValue(percent);
            lblProgress->setText(KassioTest::tr("Загрузка: ") + QString::number(percent) + QStringLiteral("%"));
            // "Прервать" ends the write after the current block; a page
            // that went meanwhile ends it without a word.
            if (!FStop->Stopped() && FStop->Turn())
                continue;
            if (!self)
                throw EAbort();
            throw EKassioError(KassioTest::tr("Операция отменена"));
        }
        // An empty block follows the data when the file is larger than its minimum; for a loader,
        // only when the version does not start with D.3. A file of exactly the minimum size gets
        // none.
        if ((fileType == LoaderFileType && size > MinLoaderSize && !d3)
            || (fileType == FirmwareFileType && size > MinFirmwareSize)) {
            driver->BlockData.clear();
            Check(driver->LoadBlockOnSDCard());
        }
    });
    // Reached only when no block and no check threw.
    lblResult->setText(KassioTest::tr("Запись прошла успешно"));
}
