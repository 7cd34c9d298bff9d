/*
 * Keeps the emulated fiscal drive. The drive lives in RegisterState as a shared copy; a command
 * loads a working copy with load, changes it, and writes it back with store. Its documents are
 * split: those numbered from firstHeld() on sit in memory (DriveDocuments::m_held), older ones in
 * the archive StateStore. store moves held documents into the archive, confirms archived ones
 * there and keeps the byte count of the unconfirmed queue. toRecord and fromJson carry the drive's
 * own fields, and serviceOfd, ticketTime and the status readers simulate the OFD confirming
 * documents in order.
 */
#include "emulator/FiscalDrive.h"

#include <QCryptographicHash>

#include "emulator/DocumentBody.h"
#include "emulator/EmulatedRegister.h"

#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>

namespace emu {
namespace {

// The last key update's outcome as the drive's record keeps it.
int lastKeysResultOf(const QJsonObject &o) { return o.value(u"lastKeysResult").toInt(FiscalDrive::KeysNotNeeded); }
int lastKeysStatusOf(const QJsonObject &o) { return o.value(u"lastKeysStatus").toInt(); }

// Times are kept as ISO text with milliseconds; a missing or unreadable value reads back as an
// invalid QDateTime, which later checks such as isValid() rely on.
QString timeText(const QDateTime &t) { return t.toString(Qt::ISODateWithMs); }
QDateTime timeFrom(const QJsonValue &v) { return QDateTime::fromString(v.toString(), Qt::ISODateWithMs); }

// Sixteen characters: "99" and then 14 decimal digits from the global random generator.
QString newFnSerial()
{
    QString s = QStringLiteral("99");
    for (int i = 0; i < 14; ++i)
        s += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return s;
}

// The drive's signature of a document: FNV-1a over what identifies it. Stable
// across runs, and spread over all 32 bits.
quint32 fiscalSignOf(const QString &serial, quint32 number, int type, const QDateTime &time)
{
    // The four parts are joined with '|', and the time keeps its milliseconds, so documents of the
    // same type made in the same second still differ.
    const QByteArray data = QStringLiteral("%1|%2|%3|%4").arg(serial).arg(number).arg(type).arg(timeText(time)).toUtf8();
    // Unsigned arithmetic wraps modulo 2^32, which the hash needs: the multiplication must not be
    // done in a wider or signed type.
    quint32 h = 2166136261u;
    for (const char ch : data) {
        h ^= static_cast<quint8>(ch);
        h *= 16777619u;
    }
    return h;
}

// The types that advance the drive's receipt counter and get the receipt tags in addDocument.
bool isReceipt(int type)
{
    return type == fdtype::Receipt || type == fdtype::Bso || type == fdtype::CorrectionReceipt
        || type == fdtype::BsoCorrection;
}

// A document as older state files kept it inside the drive's section.
FnDocument legacyDocument(const QJsonObject &o)
{
    FnDocument d;
    d.number = static_cast<quint32>(o.value(u"number").toDouble());
    d.type = o.value(u"type").toInt();
    d.time = timeFrom(o.value(u"time"));
    d.fiscalSign = static_cast<quint32>(o.value(u"fiscalSign").toDouble());
    d.ofdTicket = o.value(u"ofdTicket").toBool();
    setDocumentBodyFromJson(d, o.value(u"tags").toObject());
    // Shift, operation type and sum come from the document's tags. The total tag is text, so a
    // missing one reads as 0.
    d.shift = d.tag(fntag::SessionNumber).toInt();
    d.operationType = d.tag(fntag::OperationType).toInt();
    d.sum = d.tag(fntag::Total).toString().toLongLong();
    return d;
}

} // namespace

std::optional<FnDocument> DriveDocuments::find(quint32 number) const
{
    // Number 0 and numbers past the last document are never found.
    if (number == 0 || number > m_count)
        return std::nullopt;
    // Held documents form one run starting at firstHeld(), so the index is the distance from it;
    // older numbers go to the archive, and without an archive they are not found.
    if (number >= firstHeld())
        return m_held[number - firstHeld()];
    return m_archive ? m_archive->document(number) : std::nullopt;
}

// Puts every archived document below firstHeld() ahead of the held ones. A number the archive
// lacks gets an empty FnDocument, so the vector stays lined up with the document numbers from 1.
std::vector<FnDocument> &DriveDocuments::holdAll()
{
    std::vector<FnDocument> older;
    for (quint32 n = 1; n < firstHeld(); ++n)
        older.push_back(m_archive ? m_archive->document(n).value_or(FnDocument{}) : FnDocument{});
    m_held.insert(m_held.begin(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
    return m_held;
}

// The drive expires at midnight 36 months after today. m_fresh makes the first store clear the
// archive's documents, so a new drive never sees the previous drive's documents.
FiscalDrive FiscalDrive::newDrive(const QDateTime &now)
{
    FiscalDrive fn;
    fn.serial = newFnSerial();
    fn.softVersion = QStringLiteral("fn v.2.41 emul");
    fn.softType = 0;
    fn.implementation = QStringLiteral("ФН-1.2 эмулятор");
    fn.expiry = QDateTime(now.date().addMonths(36), QTime(0, 0));
    fn.m_fresh = true;
    return fn;
}

// A register without a drive gets a new one, and 'created' tells the caller. The archive pointer
// is put back because store leaves it out of the copy kept in the state.
FiscalDrive FiscalDrive::load(const RegisterState &state, const QDateTime &now, bool *created)
{
    if (created)
        *created = !state.drive;
    FiscalDrive fn = state.drive ? *state.drive : newDrive(now);
    fn.documents.m_archive = state.archive;
    return fn;
}

void FiscalDrive::store(RegisterState &state)
{
    StateStore *archive = state.archive.get();
    // Held documents cannot be kept without a state file; a drive with none held stores without
    // one.
    if (!archive && !documents.m_held.empty())
        throw std::runtime_error("no state file for the drive's documents");
    if (archive) {
        // Clearing must come before the inserts below, or a fresh drive's first documents would be
        // wiped.
        if (m_fresh)
            archive->clearDocuments();
        // Only documents already in the archive are confirmed there; held ones carry their ticket
        // flag themselves. Example: stored confirmations up to 3, confirmedUpTo 7, archive up to
        // 5: documents 4 to 5 are confirmed, and their bytes leave the queue.
        const quint32 last = std::min(confirmedUpTo, documents.m_inArchive);
        if (last > m_storedConfirmed)
            m_queueBytes -= archive->confirmDocuments(m_storedConfirmed + 1, last);
        for (const FnDocument &d : documents.m_held) {
            // A number at or below m_inArchive replaces its archived copy. A new document without
            // a ticket adds its size to the queue.
            const bool added = d.number > documents.m_inArchive;
            archive->insertDocument(d, !added);
            if (added && !d.ofdTicket)
                m_queueBytes += d.size();
        }
        documents.m_held.clear();
        documents.m_inArchive = documents.m_count;
        m_storedConfirmed = confirmedUpTo;
        m_fresh = false;
    }
    documents.m_archive = state.archive;
    // The copy kept in the state drops its archive pointer; this working copy keeps its own.
    auto kept = std::make_shared<FiscalDrive>(*this);
    kept->documents.m_archive.reset();
    state.drive = std::move(kept);
}

// Field by field into the stream, with the keys and values the JSON form
// has: building a JSON object first cost several times the whole record.
QByteArray FiscalDrive::toRecord() const
{
    QByteArray out;
    // The outer map has no declared size, but the inner maps do (6 and 2). Their counts must match
    // the entries written into them.
    QCborStreamWriter w(&out);
    const auto key = [&w](const char *name) { w.append(QLatin1StringView(name)); };
    const auto text = [&](const char *name, const QString &value) {
        key(name);
        w.append(value);
    };
    const auto number = [&](const char *name, qint64 value) {
        key(name);
        w.append(value);
    };
    const auto flag = [&](const char *name, bool value) {
        key(name);
        w.append(value);
    };
    const auto json = [&](const char *name, const QJsonValue &value) {
        key(name);
        QCborValue::fromJsonValue(value).toCbor(w);
    };
    w.startMap();
    text("serial", serial);
    text("softVersion", softVersion);
    number("softType", softType);
    text("implementation", implementation);
    number("ffdVersion", ffdVersion);
    number("lifeState", lifeState);
    number("currentDocument", currentDocument);
    flag("documentData", documentData);
    flag("sessionOpen", sessionOpen);
    number("sessionNumber", sessionNumber);
    number("receiptNumber", receiptNumber);
    number("warningFlags", warningFlags);
    flag("ofdReachable", ofdReachable);
    number("ofdDelaySeconds", ofdDelaySeconds);
    text("ofdReachableSince", timeText(ofdReachableSince));
    text("expiry", timeText(expiry));
    number("registrationLimit", registrationLimit);
    number("registrationsDone", registrationsDone);
    number("fiveYearCapacity", fiveYearCapacity);
    number("thirtyDayCapacity", thirtyDayCapacity);
    json("marking", marking.toJson());
    number("osuSupportStatus", osuSupportStatus);
    text("keysUpdated", timeText(keysUpdated));
    flag("okpLink", okpLink);
    number("lastKeysResult", lastKeysResult);
    number("lastKeysStatus", lastKeysStatus);
    key("registration");
    w.startMap(6);
    text("inn", registration.inn);
    text("ofdInn", registration.ofdInn);
    text("rnm", registration.rnm);
    number("taxType", registration.taxType);
    number("workMode", registration.workMode);
    number("workModeEx", registration.workModeEx);
    w.endMap();
    // Only the count of documents is recorded; the documents themselves are in the archive.
    number("lastDocument", documents.m_count);
    number("confirmedUpTo", confirmedUpTo);
    number("queueBytes", m_queueBytes);
    json("pendingTags", pendingTags);
    json("composite", composite);
    // The read cursor and the archive-reading flag are written only when set; fromJson reads their
    // absence as 0 and false.
    if (tlvRead.number) {
        key("tlvRead");
        w.startMap(2);
        number("number", tlvRead.number);
        number("offset", tlvRead.offset);
        w.endMap();
    }
    if (archiveReading)
        flag("archiveReading", true);
    w.endMap();
    return out;
}

QJsonObject FiscalDrive::toJson() const
{
    // Goes through the CBOR record, so the JSON form has exactly the record's keys and its times
    // as text.
    return QCborValue::fromCbor(toRecord()).toMap().toJsonObject();
}

FiscalDrive FiscalDrive::fromJson(const QJsonObject &o)
{
    FiscalDrive fn;
    fn.serial = o.value(u"serial").toString();
    fn.softVersion = o.value(u"softVersion").toString();
    fn.softType = o.value(u"softType").toInt();
    fn.implementation = o.value(u"implementation").toString();
    // A key the record lacks takes the default given to toInt here, such as 60 seconds of OFD
    // delay or an OKP link that is present.
    fn.ffdVersion = o.value(u"ffdVersion").toInt(4);
    fn.lifeState = o.value(u"lifeState").toInt(fnphase::Ready);
    fn.currentDocument = o.value(u"currentDocument").toInt();
    fn.documentData = o.value(u"documentData").toBool();
    fn.sessionOpen = o.value(u"sessionOpen").toBool();
    fn.sessionNumber = o.value(u"sessionNumber").toInt();
    fn.receiptNumber = o.value(u"receiptNumber").toInt();
    fn.warningFlags = o.value(u"warningFlags").toInt();
    fn.ofdReachable = o.value(u"ofdReachable").toBool();
    fn.ofdDelaySeconds = o.value(u"ofdDelaySeconds").toInt(60);
    fn.ofdReachableSince = timeFrom(o.value(u"ofdReachableSince"));
    fn.expiry = timeFrom(o.value(u"expiry"));
    fn.registrationLimit = o.value(u"registrationLimit").toInt(30);
    fn.registrationsDone = o.value(u"registrationsDone").toInt();
    fn.fiveYearCapacity = o.value(u"fiveYearCapacity").toInt(250000);
    fn.thirtyDayCapacity = o.value(u"thirtyDayCapacity").toInt(512);
    fn.marking = model::MarkingWork::fromJson(o.value(u"marking").toObject());
    // An older state file kept only whether the drive stores notifications.
    if (!o.contains(u"marking") && o.value(u"markingFillPercentage").toInt() < 0)
        fn.marking.capacity = 0;
    fn.osuSupportStatus = o.value(u"osuSupportStatus").toInt();
    fn.keysUpdated = timeFrom(o.value(u"keysUpdated"));
    fn.okpLink = o.value(u"okpLink").toBool(true);
    fn.lastKeysResult = lastKeysResultOf(o);
    fn.lastKeysStatus = lastKeysStatusOf(o);
    const QJsonObject reg = o.value(u"registration").toObject();
    fn.registration.inn = reg.value(u"inn").toString();
    fn.registration.ofdInn = reg.value(u"ofdInn").toString();
    fn.registration.rnm = reg.value(u"rnm").toString();
    fn.registration.taxType = reg.value(u"taxType").toInt();
    fn.registration.workMode = reg.value(u"workMode").toInt();
    fn.registration.workModeEx = reg.value(u"workModeEx").toInt();
    if (o.contains(u"documents")) {
        // An older state file: the documents were kept here. They go to the
        // document table when the drive is stored.
        for (const QJsonValue &d : o.value(u"documents").toArray())
            fn.documents.m_held.push_back(legacyDocument(d.toObject()));
        // Confirmation is taken as the leading run of ticketed documents. Example: tickets on 1, 2
        // and 4 but not 3 give confirmedUpTo 2. m_inArchive stays 0, so store inserts every
        // document as new and counts the unticketed ones in the queue.
        fn.documents.m_count = static_cast<quint32>(fn.documents.m_held.size());
        for (const FnDocument &d : fn.documents.m_held) {
            if (!d.ofdTicket)
                break;
            fn.confirmedUpTo = d.number;
        }
    } else {
        fn.documents.m_count = static_cast<quint32>(o.value(u"lastDocument").toInteger());
        // Every document is already in the archive, and its confirmations are stored, so store
        // confirms only what is confirmed later.
        fn.documents.m_inArchive = fn.documents.m_count;
        fn.confirmedUpTo = static_cast<quint32>(o.value(u"confirmedUpTo").toInteger());
        fn.m_storedConfirmed = fn.confirmedUpTo;
        fn.m_queueBytes = o.value(u"queueBytes").toInteger();
    }
    fn.pendingTags = o.value(u"pendingTags").toArray();
    fn.composite = o.value(u"composite").toObject();
    const QJsonObject cursor = o.value(u"tlvRead").toObject();
    // An absent cursor reads as number 0, which toRecord takes as no cursor.
    fn.tlvRead = {static_cast<quint32>(cursor.value(u"number").toInteger()), cursor.value(u"offset").toInteger()};
    fn.archiveReading = o.value(u"archiveReading").toBool();
    return fn;
}

std::vector<FnDocument> FiscalDrive::registrations() const
{
    std::vector<FnDocument> out;
    if (documents.m_archive)
        out = documents.m_archive->documentsOfType(fdtype::Registration, fdtype::Reregistration);
    // Documents held in memory replace the state file's copies.
    std::erase_if(out, [&](const FnDocument &d) { return d.number >= documents.firstHeld(); });
    for (const FnDocument &d : documents.m_held)
        if (d.type == fdtype::Registration || d.type == fdtype::Reregistration)
            out.push_back(d);
    return out;
}

std::optional<FnDocument> FiscalDrive::registrationReport(int ordinal) const
{
    auto all = registrations();
    // The ordinal counts from 1 over registrations and re-registrations together.
    if (ordinal < 1 || ordinal > static_cast<int>(all.size()))
        return std::nullopt;
    return std::move(all[static_cast<std::size_t>(ordinal - 1)]);
}

// Documents are confirmed in order, so the first unsent is the one after confirmedUpTo; none when
// all are confirmed.
std::optional<FnDocument> FiscalDrive::firstUnsent() const { return documents.find(confirmedUpTo + 1); }

FnDocument &FiscalDrive::addDocument(const DocumentDraft &draft, const QDateTime &time)
{
    FnDocument d;
    // Numbers follow the last document, held or archived.
    d.number = documents.m_count + 1;
    d.type = draft.type;
    d.time = time;
    d.shift = sessionNumber;
    d.operationType = draft.operationType;
    d.sum = draft.sum;
    QJsonObject tags = draft.tags;
    // A receipt gets the next receipt number, and its operation type and total (as text) are put
    // into its tags.
    if (isReceipt(draft.type)) {
        receiptNumber += 1;
        tags.insert(QString::number(fntag::ReceiptNumber), receiptNumber);
        tags.insert(QString::number(fntag::OperationType), draft.operationType);
        tags.insert(QString::number(fntag::Total), QString::number(draft.sum));
    }
    // The pending tags are used here, before cancelDocument clears them below.
    setDocumentBody(d, draft.tlv, tags, pendingTags,
                    draft.tlv.empty() ? SentTags::Append : SentTags::AppendDocumentOnes);
    d.fiscalSign = fiscalSignOf(serial, d.number, d.type, time);
    documents.m_held.push_back(std::move(d));
    documents.m_count += 1;
    // Making a document closes the open one, and the new document is unsent, so transfer is no
    // longer finished.
    cancelDocument();
    lifeState &= ~fnphase::TransferFinished;
    // The reference points into m_held and is valid only until m_held changes.
    return documents.m_held.back();
}

FnDocument &FiscalDrive::addDocument(int type, const QDateTime &time, const QJsonObject &tags)
{
    DocumentDraft draft;
    draft.type = type;
    // Operation type and sum are taken from the tags; the total is read as text, and a missing one
    // gives 0.
    draft.operationType = tags.value(QString::number(fntag::OperationType)).toInt();
    draft.sum = tags.value(QString::number(fntag::Total)).toString().toLongLong();
    draft.tags = tags;
    return addDocument(draft, time);
}

void FiscalDrive::cancelDocument()
{
    currentDocument = fnopen::None;
    documentData = false;
    pendingTags = {};
    composite = {};
}

void FiscalDrive::confirmUpTo(quint32 number)
{
    // The number is capped at the last document, and confirmation never moves back. Archived
    // documents get their confirmation in store.
    number = std::min(number, lastDocumentNumber());
    if (number > confirmedUpTo) {
        confirmedUpTo = number;
        for (FnDocument &d : documents.m_held)
            if (d.number <= number)
                d.ofdTicket = true;
    }
    // Checked even when nothing new was confirmed, so closing fiscal mode with an empty queue also
    // finishes transfer.
    if ((lifeState & fnphase::FiscalModeClosed) && unsentCount() == 0)
        lifeState |= fnphase::TransferFinished;
}

// Returns true only when something was confirmed. Example: confirmedUpTo 4, delay 60 s, document 5
// at 10:00:00, document 6 at 10:00:30, now 10:01:10: document 5 is due at 10:01:00, document 6
// only at 10:01:30, so only 5 is confirmed.
bool FiscalDrive::serviceOfd(const QDateTime &now)
{
    if (!ofdReachable)
        return false;
    quint32 due = confirmedUpTo;
    // Documents are confirmed in order; each one's ticket is due at its time.
    for (quint32 n = confirmedUpTo + 1; n <= lastDocumentNumber(); ++n) {
        const auto d = find(n);
        if (!d || ticketTime(*d) > now)
            break;
        due = n;
    }
    if (due == confirmedUpTo)
        return false;
    confirmUpTo(due);
    return true;
}

QDateTime FiscalDrive::ticketTime(const FnDocument &d) const
{
    // A document made while the OFD was out of reach gets its ticket no earlier than the moment
    // the link came back. Example: made at 9:00, reachable since 12:00: ticket at 12:00.
    const QDateTime due = d.time.addSecs(ofdDelaySeconds);
    return ofdReachableSince.isValid() && ofdReachableSince > due ? ofdReachableSince : due;
}

QByteArray FiscalDrive::ofdFiscalSign(const FnDocument &d) const
{
    // A SHA-1 of "serial/number/fiscalSign" cut to 18 bytes, so the same document always gets the
    // same value.
    const QByteArray seed = serial.toLatin1() + '/' + QByteArray::number(d.number) + '/' + QByteArray::number(d.fiscalSign);
    return QCryptographicHash::hash(seed, QCryptographicHash::Sha1).left(18);
}

int FiscalDrive::exchangeStatus() const
{
    constexpr int Connected = 0x01;
    constexpr int MessageWaiting = 0x02;
    constexpr int AwaitingAnswer = 0x04;
    // Out of reach with documents waiting gives 0x02; reachable and waiting gives 0x07; reachable
    // with nothing waiting gives 0x01.
    const bool waiting = unsentCount() > 0;
    int status = waiting ? MessageWaiting : 0;
    if (ofdReachable)
        status |= Connected | (waiting ? AwaitingAnswer : 0);
    return status;
}

QVariant FiscalDrive::ofdLogField(int field, const QDateTime &now) const
{
    // Fields 1 to 7 are status values, and fields 8 to 17 are log lines; any other field answers
    // an invalid QVariant.
    constexpr int LogLines = 10;
    const auto stamp = [](const QDateTime &t) { return t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); };
    const auto lastSent = confirmedUpTo ? find(confirmedUpTo) : std::nullopt;
    switch (field) {
    case 1:
        return exchangeStatus();
    case 2: {
        // Out of reach, the register tries again every minute while
        // something waits.
        const auto first = firstUnsent();
        if (ofdReachable || !first)
            return 0;
        // Whole minutes since the first unsent document, plus one, capped at 0xFFFF. Example: 150
        // seconds gives 3.
        return static_cast<int>(std::min<qint64>(0xFFFF, first->time.secsTo(now) / 60 + 1));
    }
    case 3:
        return lastSent ? stamp(ticketTime(*lastSent)) : QString();
    case 4:
        return static_cast<qint64>(confirmedUpTo);
    case 5:
        return unsentCount();
    case 6:
        return false; // the OFD has refused nothing: it answers every document it takes
    case 7:
        return 0;
    default:
        break;
    }
    if (field < 8 || field >= 8 + LogLines)
        return {};
    // The log, newest first: the lost link while documents wait, then the
    // tickets of the last confirmed documents.
    QStringList lines;
    if (const auto first = firstUnsent(); first && !ofdReachable)
        lines << QStringLiteral("%1 нет связи с ОФД, в очереди %2 ФД").arg(stamp(now)).arg(unsentCount());
    // The loop stops at n == 0 before the unsigned decrement could wrap, and it does not run when
    // nothing is confirmed.
    for (quint32 n = confirmedUpTo; n >= 1 && lines.size() < LogLines; --n)
        if (const auto d = find(n))
            lines << QStringLiteral("%1 ФД %2: квитанция получена").arg(stamp(ticketTime(*d))).arg(n);
    const int index = field - 8;
    // A line past the ones built reads as empty text.
    return index < lines.size() ? lines[index] : QString();
}

int FiscalDrive::warnings(const QDateTime &now) const
{
    constexpr int OfdOverdue = 0x08;
    const auto first = firstUnsent();
    // daysTo counts calendar days, so the warning depends on dates and not on a full 24 hours.
    const bool overdue = first && first->time.daysTo(now) > OfdWarningDays;
    return warningFlags | (overdue ? OfdOverdue : 0);
}

int FiscalDrive::fiveYearResource() const
{
    // Never below 0.
    return std::max(0, fiveYearCapacity - static_cast<int>(documents.size()));
}

int FiscalDrive::thirtyDayResource() const
{
    // The unconfirmed bytes already in the archive, plus new held documents without a ticket; held
    // copies of archived documents are already in m_queueBytes.
    qint64 bytes = m_queueBytes;
    for (const FnDocument &d : documents.m_held)
        if (!d.ofdTicket && d.number > documents.m_inArchive)
            bytes += d.size();
    // Rounded up to whole kilobytes. Example: 1500 bytes take 2, so a capacity of 512 leaves 510.
    return std::max(0, thirtyDayCapacity - static_cast<int>((bytes + 1023) / 1024));
}

int FiscalDrive::documentSize() const
{
    const auto d = firstUnsent();
    return d ? d->size() : 0;
}

// Keys are updated only once. After that the answer is KeysNotNeeded, and without an OKP link it
// is KeysNoLink. A first update returns 2, and records result 0 and status 2 << 2 = 8.
int FiscalDrive::updateKeys(const QDateTime &now)
{
    int result = 0;
    if (!okpLink) {
        result = KeysNoLink;
    } else if (keysUpdated.isValid()) {
        result = KeysNotNeeded;
    } else {
        result = 2; // the drive holds two check keys
        keysUpdated = now;
    }
    lastKeysResult = result == KeysNoLink || result == KeysNotNeeded ? result : 0;
    lastKeysStatus = lastKeysResult == 0 ? result << 2 : 0;
    return result;
}

void setUpdateKeysOutputs(Context &c)
{
    // A model without a drive answers zeros.
    if (!c.model.hasFiscalDrive) {
        c.call.set(P::UpdateKeysResultCode, 0);
        c.call.set(P::UpdateKeysStatus, 0);
        return;
    }
    // Two fields read straight from the drive: status reads are the
    // commonest call and need not copy it.
    if (c.state.drive) {
        c.call.set(P::UpdateKeysResultCode, c.state.drive->lastKeysResult);
        c.call.set(P::UpdateKeysStatus, c.state.drive->lastKeysStatus);
        return;
    }
    // With no drive in the state yet, the values come from a new drive that is not stored.
    const FiscalDrive fn = FiscalDrive::load(c.state, c.now());
    c.call.set(P::UpdateKeysResultCode, fn.lastKeysResult);
    c.call.set(P::UpdateKeysStatus, fn.lastKeysStatus);
}

// A model without a drive returns false. Otherwise the answer gets one byte, the update's result.
// The drive is stored even after a refusal, since the last result and status change too.
bool fnUpdateKeysCommand(Context &c, QByteArray &answer)
{
    if (!c.model.hasFiscalDrive)
        return false;
    FiscalDrive fn = FiscalDrive::load(c.state, c.now());
    answer.append(static_cast<char>(fn.updateKeys(c.now())));
    fn.store(c.state);
    c.changed();
    return true;
}

} // namespace emu

namespace emu {

ShiftCounters shiftCounters(const Context &c)
{
    ShiftCounters out;
    if (c.model.hasFiscalDrive) {
        const FiscalDrive fn = FiscalDrive::load(c.state, c.now());
        out.shift = fn.sessionNumber;
        out.shiftOpen = fn.sessionOpen;
        // While a shift is open, the last closed one is the one before it. Example: shift 5 open
        // gives last closed 4.
        out.lastClosedShift = fn.sessionOpen ? fn.sessionNumber - 1 : fn.sessionNumber;
        out.document = fn.lastDocumentNumber();
        out.receipt = fn.receiptNumber;
        return out;
    }
    const RegisterState &s = c.state;
    // Without a drive, modes 2 and 3 count as an open shift, and the open shift is the one after
    // the last closed. Example: sessionNumber 4 in mode 2 gives shift 5, last closed 4.
    out.shiftOpen = s.ecrMode == 2 || s.ecrMode == 3;
    out.lastClosedShift = s.sessionNumber;
    out.shift = s.sessionNumber + (out.shiftOpen ? 1 : 0);
    out.document = static_cast<quint32>(s.documentNumber);
    return out;
}

QString registeredInn(const Context &c)
{
    // A register with a drive reports the drive's registration INN; one without reports the
    // state's own.
    return c.model.hasFiscalDrive ? FiscalDrive::load(c.state, c.now()).registration.inn : c.state.inn;
}

} // namespace emu
