// The drive's archive unloaded into a file: the register checks each step
// (the session, the documents it has), the component takes every document
// read as its TLV through the ordinary document reading commands and writes
// the file on the machine it runs on, so the register may sit behind any
// link. The file formats are in docs/archive-files.md.
#include "common/Tlv.h"
#include "driver/Crc32.h"
#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/LocalServices.h"
#include "driver/ResultCodes.h"

#include <QSaveFile>

#include <algorithm>

namespace kassio {
namespace {

// The drive answers "no data" past a document's last block.
constexpr int NoData = 8;
constexpr int TagMarkingProductCode = 1162;

// The call goes to the register; its answer (code and text) is the call's.
int relay(LocalCall &c)
{
    const int code = c.exchange();
    c.description = c.driver.ResultCodeDescription;
    return code;
}

// The document's TLV through FNRequestFiscalDocumentTLV and
// FNReadFiscalDocumentTLV; the caller's DocumentNumber stays as it was.
int readDocument(LocalCall &c, quint32 number, ArchiveReading::Item &item)
{
    TKassio &d = c.driver;
    d.DocumentNumber = static_cast<int>(number);
    int code = d.FNRequestFiscalDocumentTLV();
    if (code == rc::Ok) {
        item = {number, d.DocumentType, {}};
        const int length = d.DataLength;
        // Blocks until the announced length; an empty block ends it too, so
        // a wrong answer cannot keep the loop going.
        while (item.tlv.size() < length && (code = d.FNReadFiscalDocumentTLV()) == rc::Ok && !d.TLVData.isEmpty())
            item.tlv += d.TLVData;
        if (code == NoData || code == rc::Ok)
            code = item.tlv.size() == length ? rc::Ok : rc::BadAnswer;
        if (code == rc::BadAnswer)
            d.ResultCodeDescription = QStringLiteral("Документ %1 прочитан не полностью: %2 байт из %3")
                                          .arg(number)
                                          .arg(item.tlv.size())
                                          .arg(length);
    }
    d.DocumentNumber = static_cast<int>(number);
    c.description = d.ResultCodeDescription;
    return code;
}

bool carriesTag(const std::vector<tlv::Tlv> &items, int tag)
{
    return std::any_of(items.begin(), items.end(),
                       [tag](const tlv::Tlv &t) { return t.tag == tag || carriesTag(t.children, tag); });
}

void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Binary: "KARC", version, count, then each document (number, type, length,
// TLV), then the CRC-32 of everything before it.
QByteArray binaryArchive(const std::vector<const ArchiveReading::Item *> &items)
{
    QByteArray out("KARC");
    putLe(out, 1, 2);
    putLe(out, static_cast<quint32>(items.size()), 4);
    for (const auto *item : items) {
        putLe(out, item->number, 4);
        putLe(out, static_cast<quint32>(item->type), 2);
        putLe(out, static_cast<quint32>(item->tlv.size()), 4);
        out += item->tlv;
    }
    putLe(out, crc32(out), 4);
    return out;
}

// Text: each document under its number and type, its tags as the drive's
// documents are shown everywhere, with tag numbers.
QByteArray textArchive(const std::vector<const ArchiveReading::Item *> &items)
{
    QStringList lines;
    for (const auto *item : items) {
        lines << QStringLiteral("ФД №%1, тип %2").arg(item->number).arg(item->type);
        if (const auto tags = tlv::decode(item->tlv))
            lines << tlv::renderLines(*tags, true);
        else
            lines << QString::fromLatin1(item->tlv.toHex().toUpper());
        lines << QString();
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

int saveArchive(LocalCall &c)
{
    TKassio &d = c.driver;
    if (!c.services->archive.begun) {
        c.description = QStringLiteral("Чтение архива ФН не начато");
        return rc::BadParameter;
    }
    if (d.FNArchiveType != 0 && d.FNArchiveType != 1) {
        c.description = QStringLiteral("Неверный тип файла архива: %1").arg(d.FNArchiveType);
        return rc::BadParameter;
    }
    if (d.FileName.trimmed().isEmpty()) {
        c.description = QStringLiteral("Не задано имя файла архива");
        return rc::BadParameter;
    }
    std::vector<const ArchiveReading::Item *> chosen;
    for (const auto &item : c.services->archive.items) {
        if (d.MarkingOnly) {
            const auto tags = tlv::decode(item.tlv);
            if (!tags || !carriesTag(*tags, TagMarkingProductCode))
                continue;
        }
        chosen.push_back(&item);
    }
    const QByteArray content = d.FNArchiveType == 0 ? binaryArchive(chosen) : textArchive(chosen);
    // Written whole or not at all.
    QSaveFile file(d.FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        c.description = QStringLiteral("%1: %2").arg(d.FileName, file.errorString());
        return rc::FileError;
    }
    return rc::Ok;
}

} // namespace

void addArchiveHandlers(LocalHandlerTable &t)
{
    t.add(MethodId::FNBeginReadArchive, [](LocalCall &c) {
        // A refused beginning ends the reading before it too.
        const int code = relay(c);
        c.services->archive.items.clear();
        c.services->archive.begun = code == rc::Ok;
        return code;
    });
    t.add(MethodId::FNReadArchiveItem, [](LocalCall &c) {
        const auto number = static_cast<quint32>(c.driver.DocumentNumber);
        if (const int code = relay(c); code != rc::Ok)
            return code;
        ArchiveReading::Item item;
        if (const int code = readDocument(c, number, item); code != rc::Ok)
            return code;
        // A document read again replaces its first reading.
        auto &archive = c.services->archive.items;
        std::erase_if(archive, [number](const ArchiveReading::Item &i) { return i.number == number; });
        archive.push_back(std::move(item));
        return rc::Ok;
    });
    t.add(MethodId::FNSaveArchive, saveArchive);
}

} // namespace kassio
