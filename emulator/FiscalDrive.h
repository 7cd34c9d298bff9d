#pragma once
// The fiscal drive (FN) of the emulated register: identity, life phase, the
// open document, the shift and its counters, the OFD queue. Its scalars are
// kept in RegisterState::drive (the state file's section "fn"), its
// documents in the state file's document table (read one at a time,
// appended, never loaded all at once). Handlers load it, change it and
// store it back within the same command.

#include "common/Tlv.h"
#include "driver/KassioMembers.h"
#include "emulator/StateStore.h"
#include "emulator/model/Marking.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace emu {

struct Context;
struct RegisterState;

// Life phase bits the FN reports.
namespace fnphase {
inline constexpr int Configured = 0x01;
inline constexpr int FiscalMode = 0x02;
inline constexpr int FiscalModeClosed = 0x04;
inline constexpr int TransferFinished = 0x08;
inline constexpr int Ready = Configured;                         // new, not fiscalized
inline constexpr int Fiscal = Configured | FiscalMode;           // after registration
inline constexpr int Closed = Fiscal | FiscalModeClosed;         // archive closed, queue not empty
inline constexpr int Finished = Closed | TransferFinished;       // archive closed, all sent
} // namespace fnphase

// Open document codes of the FN status.
namespace fnopen {
inline constexpr int None = 0x00;
inline constexpr int Registration = 0x01;
inline constexpr int OpenSession = 0x02;
inline constexpr int Receipt = 0x04;
inline constexpr int CloseSession = 0x08;
inline constexpr int CloseFiscalMode = 0x10;
inline constexpr int Bso = 0x11;
inline constexpr int ReregistrationNewFn = 0x12;
inline constexpr int Reregistration = 0x13;
inline constexpr int CorrectionReceipt = 0x14;
inline constexpr int BsoCorrection = 0x15;
inline constexpr int CalculationReport = 0x17;
} // namespace fnopen

// Fiscal document types.
namespace fdtype {
inline constexpr int Registration = 1;
inline constexpr int OpenSession = 2;
inline constexpr int Receipt = 3;
inline constexpr int Bso = 4;
inline constexpr int CloseSession = 5;
inline constexpr int CloseFiscalMode = 6;
inline constexpr int OperatorConfirmation = 7;
inline constexpr int Reregistration = 11;
inline constexpr int CalculationReport = 21;
inline constexpr int CorrectionReceipt = 31;
inline constexpr int BsoCorrection = 41;
} // namespace fdtype

// Errors of the FN; the register answers them as its result code.
namespace fnerror {
inline constexpr int UnknownCommand = 0x01;
inline constexpr int WrongState = 0x02;
inline constexpr int NoData = 0x08;
inline constexpr int BadParameters = 0x09;
inline constexpr int ResourceExhausted = 0x12;
} // namespace fnerror

// Register answers of the shift commands.
inline constexpr int SessionIsOpen = 0x3C;
inline constexpr int SessionIsClosed = 0x3D;

// Tags of a document's data: the numbers are the dictionary's (common/Tlv.h).
// Here sums (Total, the payment and tax totals) are kept as Currency text
// (amount x 10 000) and FirstUnconfirmedDate as ISO date-time text; the
// work-mode sets have no single tag and use named keys.
namespace fntag {
using namespace kassio::tag;
inline const QString WorkMode = QStringLiteral("workMode");
inline const QString WorkModeEx = QStringLiteral("workModeEx");
// The 5% and 7% rates of a correction receipt, kept under their own names.
inline const QString Vat5 = QStringLiteral("vat5");
inline const QString Vat7 = QStringLiteral("vat7");
inline const QString Vat5of105 = QStringLiteral("vat5/105");
inline const QString Vat7of107 = QStringLiteral("vat7/107");
// The tags sent into a document (FNSendTag and the like), in the order they
// came: an array of {"tag", "type", "value"}, "operation": true for a tag
// bound to the operation, "members" for a composite.
inline const QString Sent = QStringLiteral("sent");
} // namespace fntag

// The data the last registration (or re-registration) set.
struct FnRegistration {
    QString inn;
    QString ofdInn;
    QString rnm;
    int taxType = 0;
    int workMode = 0;
    int workModeEx = 0;
};

// What a new document is made of; the drive gives it its number, the shift,
// its fiscal sign and its place in the OFD queue.
struct DocumentDraft {
    int type = 0;                 // fdtype
    int operationType = 0;        // receipts: calculation sign (1 income ... 4 expense return)
    qint64 sum = 0;               // receipts: total, Currency
    QJsonObject tags;             // the document's data (see fntag)
    // Data already as TLV (a receipt's positions and sums, with the tags sent
    // for its operations): the body starts with it, and a tag it holds is
    // not taken from 'tags' again.
    std::vector<kassio::tlv::Tlv> tlv{};
};

// The drive's documents as one command sees them: those in the state file
// and those this command appended (written when the drive is stored).
// Numbers run from 1 without gaps, so the count is the last number.
class DriveDocuments
{
public:
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    FnDocument front() const { return find(1).value_or(FnDocument{}); }
    FnDocument back() const { return find(m_count).value_or(FnDocument{}); }
    std::optional<FnDocument> find(quint32 number) const;

    // Every document, open to changes that are written back when the drive
    // is stored. Reads the whole archive: for test fixtures, never for a
    // command.
    std::vector<FnDocument>::iterator begin() { return holdAll().begin(); }
    std::vector<FnDocument>::iterator end() { return holdAll().end(); }

private:
    friend class FiscalDrive;
    std::vector<FnDocument> &holdAll();
    quint32 firstHeld() const { return m_count + 1 - static_cast<quint32>(m_held.size()); }

    std::shared_ptr<StateStore> m_archive;
    quint32 m_count = 0;
    quint32 m_inArchive = 0;          // documents 1..m_inArchive are in the state file
    // Documents firstHeld()..m_count held in memory: those this command
    // appended, and (after holdAll()) the archive's own.
    std::vector<FnDocument> m_held;
};

class FiscalDrive
{
public:
    // A drive fresh from the factory: configured, ready for fiscalization.
    static FiscalDrive newDrive(const QDateTime &now);
    // The register's drive; a register without one (an old state file) gets
    // a new one, and 'created' tells so (the state must then be stored).
    static FiscalDrive load(const RegisterState &state, const QDateTime &now, bool *created = nullptr);
    // Writes the drive's scalars into the state, and the documents appended
    // since it was loaded (and the OFD confirmations) into the state file;
    // a new drive's state file loses the old drive's documents.
    void store(RegisterState &state);

    // The drive's own state (no documents) as the state file keeps it: a
    // CBOR map written straight from the fields, read back as JSON, the
    // form older files hold.
    static inline const QString SectionName = QStringLiteral("fn");
    QByteArray toRecord() const;
    QJsonObject toJson() const;
    static FiscalDrive fromJson(const QJsonObject &o);

    bool inFiscalMode() const { return (lifeState & fnphase::FiscalMode) && !(lifeState & fnphase::FiscalModeClosed); }
    quint32 lastDocumentNumber() const { return static_cast<quint32>(documents.size()); }
    std::optional<FnDocument> find(quint32 number) const { return documents.find(number); }
    // Registration and re-registration reports in the order they were made;
    // 'ordinal' counts from 1. None past the last one.
    std::vector<FnDocument> registrations() const;
    std::optional<FnDocument> registrationReport(int ordinal) const;
    // The OFD queue: documents the OFD has not confirmed yet (always the
    // newest ones, as the OFD confirms in order), and the oldest of them.
    int unsentCount() const { return static_cast<int>(lastDocumentNumber() - confirmedUpTo); }
    std::optional<FnDocument> firstUnsent() const;

    // The one way a document enters the drive: the next number, the current
    // shift, its fiscal sign, the tags sent for the open document; the open
    // document is closed, a receipt counts in the shift, and the document
    // joins the OFD queue. Keeps the life phase's transfer bit in step.
    FnDocument &addDocument(const DocumentDraft &draft, const QDateTime &time);
    FnDocument &addDocument(int type, const QDateTime &time, const QJsonObject &tags = {});
    // The open document is given up, and with it the tags sent for it.
    void cancelDocument();
    // The OFD confirmed every document up to 'number'.
    void confirmUpTo(quint32 number);
    // The OFD's work up to 'now': the documents whose tickets are due are
    // confirmed. True when any was.
    bool serviceOfd(const QDateTime &now);
    // When the OFD's ticket for a document came (or comes, if reachable).
    QDateTime ticketTime(const FnDocument &d) const;
    // The OFD's fiscal sign of a confirmed document (18 bytes).
    QByteArray ofdFiscalSign(const FnDocument &d) const;
    // The exchange status bits: 01h connected, 02h a message to send, 04h
    // awaiting the OFD's answer.
    int exchangeStatus() const;
    // A field of the register's OFD exchange log (its table row 1) as the
    // exchange left it by 'now'; none for a field the log does not have.
    QVariant ofdLogField(int field, const QDateTime &now) const;
    // The first unsent document waits longer than the drive allows: its
    // warning flag (08h) is up.
    static constexpr int OfdWarningDays = 30;
    int warnings(const QDateTime &now) const;

    int freeRegistrations() const { return registrationLimit - registrationsDone; }
    int fiveYearResource() const;   // documents
    int thirtyDayResource() const;  // kilobytes
    int documentSize() const;       // bytes of the first unsent document, 0 when none

    // Marking-code check keys: updates them when needed. Returns the number of
    // keys updated, KeysNotNeeded, or KeysNoLink. Keeps the outcome for the
    // register's status (lastKeysResult, lastKeysStatus).
    static constexpr int KeysNotNeeded = 254;
    static constexpr int KeysNoLink = 255;
    int updateKeys(const QDateTime &now);

    QString serial;
    QString softVersion;
    int softType = 0;                 // 0 debug, 1 serial
    QString implementation;
    int ffdVersion = 4;               // 2 = 1.05, 3 = 1.1, 4 = 1.2
    int lifeState = fnphase::Ready;
    int currentDocument = fnopen::None;
    bool documentData = false;        // data of the open document received
    bool sessionOpen = false;
    int sessionNumber = 0;            // the current shift, or the last one when closed
    int receiptNumber = 0;            // receipts in the current session
    int warningFlags = 0;
    QDateTime expiry;
    int registrationLimit = 30;       // registration reports the drive takes
    int registrationsDone = 0;
    int fiveYearCapacity = 250000;    // documents
    int thirtyDayCapacity = 512;      // kilobytes
    // Marking codes: the check buffer, accepted results, notifications.
    model::MarkingWork marking;
    int osuSupportStatus = 0;         // 0 supported and inactive, 1 active, 255 none
    QDateTime keysUpdated;            // null: the keys were never updated
    bool okpLink = true;              // the key server answers
    int lastKeysResult = KeysNotNeeded;
    int lastKeysStatus = 0;
    FnRegistration registration;
    DriveDocuments documents;
    quint32 confirmedUpTo = 0;        // the OFD confirmed documents 1..confirmedUpTo
    // The OFD the drive sends its documents to, simulated: out of reach
    // unless told otherwise; when reachable it confirms each document
    // ofdDelaySeconds after it was made (and not before it became reachable).
    bool ofdReachable = false;
    int ofdDelaySeconds = 60;
    QDateTime ofdReachableSince;
    // Tags sent for the document being formed, waiting for it to be written
    // (entries as in fntag::Sent). Tags may come before the document opens:
    // a receipt, for one, opens with its first operation.
    QJsonArray pendingTags;
    // The composite tag being assembled: {"tag", "members"}; empty when none.
    QJsonObject composite;
    // The document being read as TLV and the next byte of it; number 0: none.
    struct TlvCursor {
        quint32 number = 0;
        qsizetype offset = 0;
    } tlvRead;
    // An archive reading session was begun and not ended: its items may be
    // read by number.
    bool archiveReading = false;

private:
    quint32 m_storedConfirmed = 0;    // confirmedUpTo as the state file has it
    qint64 m_queueBytes = 0;          // bytes of the unsent documents in the state file
    bool m_fresh = false;             // a new drive: the old one's documents go
};

// The shift and document counters, one source for the register's status and
// the drive's answers: a register with a drive answers the drive's.
struct ShiftCounters {
    int shift = 0;                    // the open shift, or the last one
    bool shiftOpen = false;
    int lastClosedShift = 0;
    quint32 document = 0;             // last document
    int receipt = 0;                  // receipts in the current shift
};
ShiftCounters shiftCounters(const Context &c);
// The taxpayer's INN: of the drive's last registration, or the register's own.
QString registeredInn(const Context &c);

// Shared by the drive's handler files (handlers/Fn*.cpp).
using DriveBody = int (*)(Context &, FiscalDrive &);
// A handler that loads the drive, runs the command on it and stores it when
// the command changed anything; a register without a drive answers 55.
// Bodies change the drive only once they succeed.
std::function<int(Context &)> onDrive(DriveBody body);
// A drive document opens only in fiscal mode and with no other document open.
int canBegin(const FiscalDrive &fn, int openCode);
int beginDocument(Context &c, FiscalDrive &fn, int openCode);
// Writes the document through the drive's one path (FiscalDrive::addDocument)
// at the register's clock.
FnDocument &appendDocument(Context &c, FiscalDrive &fn, const DocumentDraft &draft);
FnDocument &addDocument(Context &c, FiscalDrive &fn, int type, const QJsonObject &tags = {});
void setDateTime(Context &c, kassio::PropId date, kassio::PropId time, const QDateTime &value);
// Prints a drive document on the tape: its title, its own lines, then the
// drive's signature block.
void printDocument(Context &c, const FiscalDrive &fn, const FnDocument &d, const QString &title,
                   const QStringList &lines = {});
// A document as text: its title, then its tags by the dictionary's names,
// with the tag numbers when asked.
QString documentTitle(int type);
QString documentText(const FiscalDrive &fn, const FnDocument &d, bool showTagNumbers);
// DocumentNumber and FiscalSign of a document.
void setNumberAndSign(Context &c, const FnDocument &d);

// The key-update outcome outputs of a status query.
void setUpdateKeysOutputs(Context &c);
// Raw command FE E1: updates the marking-code check keys. Appends the one
// result byte (keys updated, FEh not needed, FFh no link) to 'answer';
// false for a register without a drive.
bool fnUpdateKeysCommand(Context &c, QByteArray &answer);

} // namespace emu
