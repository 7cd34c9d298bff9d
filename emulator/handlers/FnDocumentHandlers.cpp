// The drive's documents as data: a document read as TLV block by block
// after it was requested, raw TLV sent into the open document or bound to
// its last position (checked against the tag dictionary first), and the
// OFD's tickets of the documents it confirmed; a document or its ticket
// printed.
#include "common/Tlv.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

namespace emu {
namespace {

using kassio::tlv::Tlv;

// Bytes of one FNReadFiscalDocumentTLV answer.
constexpr int TlvBlockSize = 1024;

// FNRequestFiscalDocumentTLV: the document to read, its type and length;
// reading starts at its first byte.
int fnRequestFiscalDocumentTlv(Context &c, FiscalDrive &fn)
{
    const auto number = static_cast<quint32>(c.call.i(P::DocumentNumber));
    const auto d = fn.find(number);
    if (!d)
        return fnerror::NoData;
    c.call.set(P::DocumentType, d->type);
    c.call.set(P::DataLength, static_cast<int>(d->body.size()));
    fn.tlvRead = {number, 0};
    c.changed();
    return code::Ok;
}

// FNReadFiscalDocumentTLV: the next block of the requested document; 08h
// when it has been read to its end, or when no document was requested.
int fnReadFiscalDocumentTlv(Context &c, FiscalDrive &fn)
{
    if (!fn.tlvRead.number)
        return fnerror::NoData;
    const auto d = fn.find(fn.tlvRead.number);
    if (!d || fn.tlvRead.offset >= d->body.size()) {
        fn.tlvRead = {};
        c.changed();
        return fnerror::NoData;
    }
    c.call.set(P::TLVData, d->body.mid(fn.tlvRead.offset, TlvBlockSize));
    fn.tlvRead.offset += TlvBlockSize;
    c.changed();
    return code::Ok;
}

// What the dictionary says against one tag: unknown, too long, or a
// composite whose members do not decode.
QString dictionaryFault(const Tlv &t)
{
    const kassio::tlv::TagInfo *info = kassio::tlv::find(t.tag);
    if (!info)
        return QStringLiteral("тег %1 неизвестен").arg(t.tag);
    if (t.value.size() > info->maxLength)
        return QStringLiteral("тег %1: значение длиной %2 байт, допустимо не более %3").arg(t.tag).arg(t.value.size()).arg(info->maxLength);
    if (info->format == kassio::tlv::Format::Stlv) {
        if (t.children.empty())
            return QStringLiteral("тег %1: составной тег без членов").arg(t.tag);
        for (const Tlv &member : t.children)
            if (QString fault = dictionaryFault(member); !fault.isEmpty())
                return fault;
    }
    return {};
}

// FNSendTLV and FNSendTLVOperation: TLVData is one or more whole tags; each
// is kept as its bytes, so the document holds them exactly as sent.
int sendTlv(Context &c, FiscalDrive &fn, bool operation)
{
    const QByteArray data = c.call.bytes(P::TLVData);
    const auto items = kassio::tlv::decode(data);
    if (data.isEmpty() || !items) {
        c.description = QStringLiteral("Данные TLV не разбираются на целые теги");
        return fnerror::BadParameters;
    }
    for (const Tlv &t : *items)
        if (const QString fault = dictionaryFault(t); !fault.isEmpty()) {
            c.description = QStringLiteral("Данные TLV: ") + fault;
            return fnerror::BadParameters;
        }
    for (const Tlv &t : *items) {
        const QJsonObject entry{{"tag", t.tag},
                                {"type", kassio::tlv::typecode::Bytes},
                                {"value", QString::fromLatin1(t.value.toHex().toUpper())}};
        if (const int rc = operation ? addOperationTag(c, fn, entry) : addDocumentTag(c, fn, entry))
            return rc;
    }
    return code::Ok;
}

// The OFD's ticket of a document: when it came and the OFD's fiscal sign;
// no data while the document waits for it.
int fnGetOfdTicketByDocNumber(Context &c, FiscalDrive &fn)
{
    const auto d = fn.find(static_cast<quint32>(c.call.i(P::DocumentNumber)));
    if (!d || !d->ofdTicket)
        return fnerror::NoData;
    setDateTime(c, P::Date, P::Time, fn.ticketTime(*d));
    c.call.set(P::FiscalSignOFD, fn.ofdFiscalSign(*d));
    c.call.set(P::DocumentNumber, static_cast<int>(d->number));
    return code::Ok;
}

int fnGetUnconfirmedDocCount(Context &c, FiscalDrive &fn)
{
    c.call.set(P::DocumentCount, fn.unsentCount());
    return code::Ok;
}

// FNPrintDocument: the document DocumentNumber printed as its text (the
// tags by name, with their numbers when asked), which is also the answer.
int fnPrintDocument(Context &c, FiscalDrive &fn)
{
    const auto d = fn.find(static_cast<quint32>(c.call.i(P::DocumentNumber)));
    if (!d)
        return fnerror::NoData;
    const QString text = documentText(fn, *d, c.call.b(P::ShowTagNumber));
    const QString title = documentTitle(d->type);
    c.print(model::TapeBoundary{true, title});
    for (const QString &line : text.split(QLatin1Char('\n')))
        c.print(line);
    c.print(model::TapeBoundary{false, title});
    c.call.set(P::StringForPrinting, text);
    return code::Ok;
}

// FNPrintOperatorConfirm: the OFD's ticket of a document on paper; no data
// while the document waits for it.
int fnPrintOperatorConfirm(Context &c, FiscalDrive &fn)
{
    const auto d = fn.find(static_cast<quint32>(c.call.i(P::DocumentNumber)));
    if (!d || !d->ofdTicket)
        return fnerror::NoData;
    const QString title = documentTitle(fdtype::OperatorConfirmation);
    c.print(model::TapeBoundary{true, title});
    c.print(title);
    c.print(QStringLiteral("ФН %1").arg(fn.serial));
    c.print(QStringLiteral("ФД %1 ФП %2").arg(d->number).arg(d->fiscalSign));
    c.print(QStringLiteral("КВИТАНЦИЯ %1").arg(fn.ticketTime(*d).toString(QStringLiteral("dd.MM.yy hh:mm"))));
    c.print(QStringLiteral("ФПО %1").arg(QString::fromLatin1(fn.ofdFiscalSign(*d).toHex().toUpper())));
    c.print(model::TapeBoundary{false, title});
    return code::Ok;
}

int fnSendTlv(Context &c, FiscalDrive &fn) { return sendTlv(c, fn, false); }
int fnSendTlvOperation(Context &c, FiscalDrive &fn) { return sendTlv(c, fn, true); }

} // namespace

void addFnDocumentHandlers(HandlerTable &t)
{
    t.add(MethodId::FNRequestFiscalDocumentTLV, onDrive(fnRequestFiscalDocumentTlv));
    t.add(MethodId::FNReadFiscalDocumentTLV, onDrive(fnReadFiscalDocumentTlv));
    t.add(MethodId::FNSendTLV, onDrive(fnSendTlv));
    t.add(MethodId::FNSendTLVOperation, onDrive(fnSendTlvOperation));
    t.add(MethodId::FNGetOFDTicketByDocNumber, onDrive(fnGetOfdTicketByDocNumber));
    t.add(MethodId::FNGetUnconfirmedDocCount, onDrive(fnGetUnconfirmedDocCount));
    t.add(MethodId::FNPrintDocument, onDrive(fnPrintDocument));
    t.add(MethodId::FNPrintOperatorConfirm, onDrive(fnPrintOperatorConfirm));
}

} // namespace emu
