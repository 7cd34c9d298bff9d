// Firmware and memory: the firmware update job, the memory card, memory
// dumps and the loader version.
#include "emulator/EmulatedRegister.h"

#include <QCryptographicHash>
#include <QJsonObject>

#include <algorithm>

namespace emu {
namespace {

// ---- Firmware update ------------------------------------------------------
// The job runs on its own once started: its status is worked out from the
// time it started (the computer's clock), so it moves while nobody asks.
// Status: 0 none, 1 running, 2 finished, 3 cancelled.

constexpr qint64 UpdateMs = 3000; // how long an update takes
// updateFirmware refuses any image shorter than this before it looks at or touches the stored job.
constexpr int MinFirmwareSize = 0x78000;

// The job lives in this state section, so its start time and status carry over from call to call;
// currentJob is the only place that moves it from running to finished.
const QString FirmwareSection = QStringLiteral("firmwareUpdate");

void setUpdateStatus(Context &c, int status, const QString &message)
{
    c.call.set(P::UpdateFirmwareStatus, status);
    c.call.set(P::UpdateFirmwareStatusMessage, message);
}

// The job as it stands now; a finished run is written down once.
QJsonObject currentJob(Context &c)
{
    QJsonObject job = c.state.section(FirmwareSection);
    // A missing section or status reads as 0, so only a running job can finish here; storing
    // status 2 and calling changed() means later calls read it as finished without checking the
    // clock again.
    if (job.value(u"status").toInt() == 1
        && QDateTime::currentMSecsSinceEpoch() - job.value(u"started").toInteger() >= UpdateMs) {
        job.insert(u"status", 2);
        c.state.sections.insert(FirmwareSection, job);
        c.changed();
    }
    return job;
}

void reportJob(Context &c, const QJsonObject &job)
{
    const int status = job.value(u"status").toInt();
    const int size = job.value(u"size").toInt();
    switch (status) {
    case 1: {
        const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - job.value(u"started").toInteger();
        // Progress is the share of UpdateMs already gone, held to 0–99 so a running job never
        // reports 100%: 1500 ms after the start gives 1500 * 100 / 3000 = 50%.
        setUpdateStatus(c, 1, QStringLiteral("Обновление прошивки: %1%").arg(std::clamp<qint64>(elapsed * 100 / UpdateMs, 0, 99)));
        break;
    }
    case 2:
        setUpdateStatus(c, 2, QStringLiteral("Прошивка обновлена (%1 байт, SHA-1 %2)").arg(size).arg(job.value(u"sha1").toString()));
        break;
    case 3:
        setUpdateStatus(c, 3, QStringLiteral("Обновление прервано"));
        break;
    default:
        // Status 0 and an empty section, which reads as 0, both land here.
        setUpdateStatus(c, 0, QStringLiteral("Обновление не запускалось"));
    }
}

int updateFirmware(Context &c)
{
    const int method = c.call.i(P::UpdateFirmwareMethod);
    if (method != 0 && method != 1) {
        c.description = QStringLiteral("Неизвестный метод обновления прошивки: %1").arg(method);
        return code::BadParameter;
    }
    const QByteArray image = c.call.bytes(P::FirmwareData);
    if (image.size() < MinFirmwareSize) {
        c.description = QStringLiteral("Образ прошивки короче %1 байт").arg(MinFirmwareSize);
        return code::BadParameter;
    }
    // The method and size checks run first, so a bad call fails without touching the job; this
    // currentJob call also records a run that has just finished. A finished or cancelled job is
    // replaced by the new one, and only a running job blocks it.
    if (currentJob(c).value(u"status").toInt() == 1) {
        c.description = QStringLiteral("Обновление прошивки уже идёт");
        return code::BadMode;
    }
    // A fresh object replaces the whole section; size and SHA-1 are kept only so reportJob can
    // show them once the run has finished.
    QJsonObject job;
    job.insert(u"status", 1);
    job.insert(u"started", QDateTime::currentMSecsSinceEpoch());
    job.insert(u"size", static_cast<int>(image.size()));
    job.insert(u"method", method);
    job.insert(u"file", c.call.s(P::FileName));
    job.insert(u"sha1", QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha1).toHex()));
    c.state.sections.insert(FirmwareSection, job);
    c.changed();
    // Reports the new job at once, so the caller sees status 1 at about 0%.
    reportJob(c, job);
    return code::Ok;
}

int getFirmwareUpdateStatus(Context &c)
{
    reportJob(c, currentJob(c));
    return code::Ok;
}

int cancelFirmwareUpdate(Context &c)
{
    QJsonObject job = currentJob(c);
    // Only a running job is cancelled; a finished or never-started one is reported as it stands,
    // and the call still returns Ok.
    if (job.value(u"status").toInt() == 1) {
        job.insert(u"status", 3);
        c.state.sections.insert(FirmwareSection, job);
        c.changed();
    }
    reportJob(c, job);
    return code::Ok;
}

// ---- Memory card ------------------------------------------------------------
// Two files, 0 the loader and 1 the firmware, each written from block 0 in
// blocks of at most 128 bytes; an empty block closes the file.

constexpr int CardBlockSize = 128;
const QString CardSection = QStringLiteral("sdcard");

int loadBlockOnSDCard(Context &c)
{
    const int type = c.call.i(P::FileType);
    if (type != 0 && type != 1) {
        c.description = QStringLiteral("Неизвестный тип файла: %1").arg(type);
        return code::BadParameter;
    }
    const QByteArray data = c.call.bytes(P::BlockData);
    if (data.size() > CardBlockSize) {
        c.description = QStringLiteral("Блок длиннее %1 байт").arg(CardBlockSize);
        return code::BadParameter;
    }
    QJsonObject card = c.state.section(CardSection);
    const QString key = QString::number(type);
    QJsonObject file = card.value(key).toObject();
    const int block = c.call.i(P::BlockNumber);
    // Block 0 always restarts the file; any later block must equal the count of blocks written so
    // far. After blocks 0, 1 and 2 of 128, 128 and 40 bytes, blocks is 3 and size 296, so the next
    // call must carry 3, and an empty block 3 closes the file.
    const int expected = block == 0 ? 0 : file.value(u"blocks").toInt();
    if (block != expected || (block > 0 && file.value(u"closed").toBool())) {
        c.description = QStringLiteral("Блок %1 вне очереди (ожидался %2)").arg(block).arg(expected);
        return code::BadParameter;
    }
    if (block == 0) {
        // The card file is cleared before block 0 is written; an empty block 0 leaves the file
        // cleared and closed with no blocks.
        if (!c.store.clearCard(type))
            return code::StorageFailure;
        file = {};
    }
    if (data.isEmpty()) {
        file.insert(u"closed", true);
    } else {
        if (!c.store.writeCardBlock(type, block, data))
            return code::StorageFailure;
        // An empty block writes nothing and does not raise the count, so after closing only block
        // 0 is accepted again.
        file.insert(u"blocks", block + 1);
        file.insert(u"size", file.value(u"size").toInt() + static_cast<int>(data.size()));
    }
    card.insert(key, file);
    c.state.sections.insert(CardSection, card);
    c.changed();
    return code::Ok;
}

// ---- Memory dumps -------------------------------------------------------------

constexpr int DumpBlockSize = 64;

// The area is blocks × DumpBlockSize bytes long: code 6 has 256 blocks, so 16384 bytes, handed out
// 64 at a time.
struct DumpArea {
    int code;
    const char *text;
    int blocks;
};
constexpr DumpArea DumpAreas[] = {
    {0, "00h Стационарная проверка ФП", 4},
    {1, "01h Накопитель ФП1", 64},
    {2, "02h Накопитель ФП2", 64},
    {3, "03h Часы", 1},
    {4, "04h Энергонезависимая память", 128},
    {5, "05h Процессор ФП / Память программ ФП", 64},
    {6, "06h Память программ", 256},
    {7, "07h Оперативная память", 128},
    {8, "08h Образ файловой системы", 256},
    {9, "09h Образ uLinux", 256},
    {10, "0Ah Исполняемый файл ПО", 256},
    {134, "86h Память программ КЯ", 64},
};

// Linear search of the table; an unknown code gives null, which dampRequest turns into
// BadParameter.
const DumpArea *dumpArea(int code)
{
    for (const DumpArea &a : DumpAreas)
        if (a.code == code)
            return &a;
    return nullptr;
}

const QString DumpSection = QStringLiteral("dump");

// Any earlier stream is replaced; blocks are numbered from 1, and the caller learns how many there
// are from DataBlockNumber.
int dampRequest(Context &c)
{
    const int device = c.call.i(P::DeviceCode);
    const DumpArea *area = dumpArea(device);
    if (!area) {
        c.description = QStringLiteral("Нет устройства с кодом %1").arg(device);
        return code::BadParameter;
    }
    QJsonObject stream;
    stream.insert(u"device", device);
    stream.insert(u"blocks", area->blocks);
    stream.insert(u"next", 1);
    c.state.sections.insert(DumpSection, stream);
    c.changed();
    c.call.set(P::DataBlockNumber, area->blocks);
    c.call.set(P::DeviceCodeDescription, QString::fromUtf8(area->text));
    return code::Ok;
}

int getData(Context &c)
{
    QJsonObject stream = c.state.section(DumpSection);
    if (stream.isEmpty()) {
        c.description = QStringLiteral("Выдача данных не запрошена");
        return code::BadMode;
    }
    const int next = stream.value(u"next").toInt();
    // After the last block the stream stays in place, so each further call answers NoMoreData
    // until InterruptDataStream or a new request.
    if (next > stream.value(u"blocks").toInt()) {
        c.description = QStringLiteral("Данные выданы полностью");
        return code::NoMoreData;
    }
    // The whole area is built again on each call; because memoryArea gives the same bytes for the
    // same register and device, the blocks join up. With next = 3 this hands out bytes 128 to 191.
    const QByteArray area = memoryArea(c.state, stream.value(u"device").toInt(), stream.value(u"blocks").toInt() * DumpBlockSize);
    c.call.set(P::DataBlock, area.mid((next - 1) * DumpBlockSize, DumpBlockSize));
    c.call.set(P::DataBlockNumber, next);
    stream.insert(u"next", next + 1);
    c.state.sections.insert(DumpSection, stream);
    c.changed();
    return code::Ok;
}

int interruptDataStream(Context &c)
{
    if (c.state.sections.contains(DumpSection)) {
        // With the section gone, getData answers BadMode; with no stream there is nothing to
        // change and the call still returns Ok.
        c.state.sections.remove(DumpSection);
        c.changed();
    }
    return code::Ok;
}

int readLoaderVersion(Context &c)
{
    c.call.set(P::LoaderVersion, QStringLiteral("LDR %1.05 (%2)").arg(c.model.firmwareVersion).arg(c.model.firmwareBuild));
    return code::Ok;
}

} // namespace

QByteArray memoryArea(const RegisterState &s, int device, int size)
{
    // Every byte value occurs, so a dump passed through a text code page
    // shows at once; the same register gives the same bytes every time.
    QByteArray bytes(size, '\0');
    // The seed mixes the serial number's hash with the device code, so each device of one register
    // gets its own random bytes.
    quint32 x = qHash(s.serialNumber) ^ (static_cast<quint32>(device) * 2654435761u);
    for (int i = 0; i < size; ++i) {
        // The area alternates 256-byte runs: even runs count 0 to 255, odd runs take the top byte
        // of each step of a generator whose state carries over from one odd run to the next. An
        // area shorter than 256 bytes is the count alone.
        if ((i / 256) % 2 == 0) {
            bytes[i] = static_cast<char>(i % 256);
        } else {
            x = x * 1664525u + 1013904223u;
            bytes[i] = static_cast<char>(x >> 24);
        }
    }
    return bytes;
}

QString serviceTableName() { return QStringLiteral("Сервисные параметры"); }

// True only for these five field numbers.
bool isServiceField(int field) { return field == 7 || field == 10 || field == 11 || field == 14 || field == 15; }

// Each method id is bound to exactly one handler of this file.
void addFirmwareHandlers(HandlerTable &t)
{
    t.add(MethodId::UpdateFirmware, updateFirmware);
    t.add(MethodId::GetFirmwareUpdateStatus, getFirmwareUpdateStatus);
    t.add(MethodId::CancelFirmwareUpdate, cancelFirmwareUpdate);
    t.add(MethodId::LoadBlockOnSDCard, loadBlockOnSDCard);
    t.add(MethodId::DampRequest, dampRequest);
    t.add(MethodId::GetData, getData);
    t.add(MethodId::InterruptDataStream, interruptDataStream);
    t.add(MethodId::ReadLoaderVersion, readLoaderVersion);
}

} // namespace emu
