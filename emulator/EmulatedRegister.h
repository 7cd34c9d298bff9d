#pragma once
// The emulated fiscal register: answers the component's method calls from one
// model of a register kept in a state file. Every command is one transaction:
// atomic, durable, and safe with several processes using the same file.

#include "common/Tlv.h"
#include "driver/FrameCodec.h"
#include "emulator/DeviceCall.h"
#include "emulator/DeviceCatalog.h"
#include "emulator/RegisterState.h"
#include "emulator/StateStore.h"
#include "emulator/model/Receipt.h"

#include <QDateTime>
#include <QJsonArray>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace emu {

// Device result codes the emulator itself relies on.
namespace code {
inline constexpr int Ok = 0;
inline constexpr int NoMoreData = 8;
inline constexpr int BadParameter = 0x33;    // wrong parameter value (51)
inline constexpr int NotSupported = 55;
inline constexpr int BadMode = 115;          // command not allowed in this mode
inline constexpr int NoReceiptPaper = 107;
inline constexpr int NoSuchTable = 93;
inline constexpr int StorageFailure = 254;
inline constexpr int BadPassword = 0x4F;
// The password that writes the service settings table (table 10).
inline constexpr int ServicePassword = 0x12345678;
} // namespace code

class EmulatedRegister;
class FiscalDrive;

// What a handler works with during one command.
struct Context {
    RegisterState &state;
    DeviceCall &call;
    const ModelDef &model;
    StateStore &store;
    bool dirty = false;          // state changed: store it
    QString description;         // replaces the code's standard text when set
    // While set, printed text goes here instead of the tape (a report kept
    // in the register's buffer, a document printed only when it succeeded).
    QStringList *capture = nullptr;

    // The register's clock. The host's clock is read once a command: the
    // command takes no time on the register's clock, and each reading
    // costs a time-zone lookup.
    QDateTime now() const;
    void changed() { dirty = true; }
    // Appends to the paper tape; false when the paper is out (the command
    // should then answer NoReceiptPaper). A text goes through the one rule
    // for printed text (model::printableText) and into the print buffer; a
    // line the paper-out stops stays there, unprinted, until ContinuePrint.
    bool print(const QString &text, int font = 1, const QString &station = QStringLiteral("receipt"),
               const QString &kind = QStringLiteral("text"));
    bool print(const model::TapeRecord &record);
    mutable QDateTime hostNow;   // the host's clock as this command read it
    // A line already made printable (model::layoutLines), with what was sent
    // for it; 'held' keeps it in the print buffer until the buffer is flushed
    // (delayed printing).
    bool printLine(model::TapeText line, const QString &sent, bool held = false);
    // Prints the lines the print buffer holds back; false when the paper is out.
    bool flushPrintBuffer();
    // Characters a line of the font holds (40 for an unknown font).
    int columns(int font) const;
    // The stations the call's UseReceiptRibbon, UseJournalRibbon,
    // UseSlipDocument and UseSlipCheck ask for; a method that does not take
    // UseSlipCheck passes false.
    std::vector<model::Station> requestedStations(bool withSlipCheck = true) const;

    const TableDef *table(int number) const;
    QVariant tableValue(int table, int row, int field) const;
    void setTableValue(int table, int row, int field, const QVariant &value);
    const ModelParamDef *param(int number) const;
};

using Handler = std::function<int(Context &)>;

class HandlerTable
{
public:
    void add(MethodId id, Handler h) { m_handlers[static_cast<std::size_t>(id)] = std::move(h); }
    const Handler *find(MethodId id) const
    {
        const auto &h = m_handlers[static_cast<std::size_t>(id)];
        return h ? &h : nullptr;
    }

private:
    std::array<Handler, kassio::MethodCount> m_handlers;
};

// Each group of commands registers its handlers here (handlers/*.cpp).
void addStatusHandlers(HandlerTable &t);
void addTableHandlers(HandlerTable &t);
void addPrintHandlers(HandlerTable &t);
void addPresenterHandlers(HandlerTable &t);
void addServiceHandlers(HandlerTable &t);
void addFnHandlers(HandlerTable &t);
void addFnRegistrationHandlers(HandlerTable &t);
void addFnCorrectionHandlers(HandlerTable &t);
void addMarkingHandlers(HandlerTable &t);
void addFnDocumentHandlers(HandlerTable &t);
void addFnArchiveHandlers(HandlerTable &t);
void addReceiptHandlers(HandlerTable &t);
void addBarcodeHandlers(HandlerTable &t);
void addGraphicsHandlers(HandlerTable &t);
void addSettingHandlers(HandlerTable &t);
void addFontHandlers(HandlerTable &t);
void addTaxOfficerHandlers(HandlerTable &t);
// The fiscal memory's record of the shift a register without a drive closes
// (its number and the sums of its receipts), before the shift is cleared.
void writeFiscalMemoryShift(Context &c);
// A full fiscal memory report still in print gets on by a turn of lines
// (each status query gives it one); the last turn ends it.
void continueFullReport(Context &c);
void addFirmwareHandlers(HandlerTable &t);
void addExchangeHandlers(HandlerTable &t);
// The name of the service settings table, and its fields that take the
// service password (7, 10, 11, 14, 15: paper width, drive timeout, paper
// sensor, drive workaround, logging); the wizard's registration fields do not.
QString serviceTableName();
bool isServiceField(int field);
// The bytes of a memory area as a dump reads them (DampRequest, GetData).
QByteArray memoryArea(const RegisterState &s, int device, int size);
// The open receipt is given up (CancelCheck, SysAdminCancelCheck).
void cancelOpenReceipt(Context &c);
// Positions of the open receipt (storno entries aside; -1 when no receipt
// is open), and those of them that carry a marking code.
int positionsInOpenReceipt(const Context &c);
int markedPositionsInOpenReceipt(const Context &c);
// A tag bound to the last position: refused (the drive's 02h) while the
// open receipt has no position yet. A document without positions (the
// correction receipt of the older form) keeps such tags as sent.
int addOperationTag(Context &c, FiscalDrive &fn, QJsonObject entry);
// A tag of the document being formed: refused (02h) while none is open.
int addDocumentTag(Context &c, FiscalDrive &fn, const QJsonObject &entry);
// The shift's totals as the X and Z reports print them, and the Z report's
// clearing of what the counter map gives the shift.
QStringList shiftTotalLines(const Context &c);
void clearShiftCounters(RegisterState &s);
// A new drive starts its own counters (the non-clearable sums) from zero.
void clearDriveCounters(RegisterState &s);
// Closing a receipt: the tax table it is taxed at, the drive's document of
// it and what it adds to the counters.
model::TaxTable taxTable(const Context &c);
std::vector<kassio::tlv::Tlv> receiptTlv(const model::ClosedReceipt &r, const QJsonArray &sent);
void applyCounters(RegisterState &s, const std::vector<model::Occurrence> &events);
// An operation register as GetOperationReg answers it: kept by the counter
// map, or one of those answered from the register's own counters.
qint64 operationRegisterValue(const Context &c, int number);
// The shift-closing report (Z report) as the register prints it.
int printReportWithCleaning(Context &c);

class EmulatedRegister
{
public:
    explicit EmulatedRegister(const QString &stateFile);

    // The state file of the built-in emulator: the user's data folder, or
    // KASSIO_EMULATOR_STATE when set.
    static QString defaultStateFile();
    // One register per state file in a process, shared by every link to it.
    static std::shared_ptr<EmulatedRegister> shared(const QString &stateFile);

    bool isOpen() const { return m_store->isOpen(); }
    QString stateFile() const { return m_store->path(); }
    QString lastError() const;

    kassio::Reply execute(const kassio::Request &request);
    // Durable commits of the state file made by this register so far: the
    // syncs its commands waited for.
    quint64 durableCommits() const;

    // Service actions, each one transaction.
    bool factoryReset(int modelId = 0); // 0 keeps the current model
    bool newFiscalDrive(); // a fresh drive, ready for fiscalization (none for models without one)
    bool injectFault(const QString &method, int code, int count);
    bool setClockOffset(qint64 ms);
    bool setPaperOut(bool out);
    // Whether the marking system answers the drive's online checks of
    // marking codes (positively) or is out of reach, as it is by default.
    bool setMarkingServer(bool answers);
    // The simulated OFD: reachable (it confirms each document its delay
    // after it was made) or out of reach, as a new register has it; either
    // setting may be left as it is.
    bool setOfd(std::optional<bool> reachable, std::optional<int> delaySeconds = std::nullopt);
    bool clearTape();
    // Any other change, as one transaction.
    bool modify(const std::function<void(RegisterState &)> &change);

    RegisterState snapshot();
    // The tape's records after 'afterId', oldest first (model::toRecord gives
    // each one's typed form). The tape keeps the last tapeLimit records.
    std::vector<TapeLine> tape(qint64 afterId = 0);
    void setTapeLimit(int records);

    // A brand-new register of a model: factory tables, a new factory number,
    // a new drive whose documents go to 'archive'.
    static RegisterState initialState(int modelId, std::shared_ptr<StateStore> archive = {});

private:
    // A command that only reads runs in a read transaction; one that turns
    // out to change something runs again with the write lock.
    enum class Lock { ReadFirst, Write };
    bool loadIfNeeded();
    // 'durable' false for a command that only builds an open document.
    bool transact(const std::function<bool(RegisterState &)> &body, Lock lock = Lock::Write, bool durable = true);

    mutable std::mutex m_mutex;
    std::shared_ptr<StateStore> m_store;
    RegisterState m_state;
    bool m_loaded = false;
    QString m_error;
    // Methods that changed the state when last called: they take the write
    // lock at once.
    std::array<bool, kassio::MethodCount> m_writes{};
};

// Text of the state file's tape, one line a printed line, as the tape shows it
// (model::printedLines of each record).
QString tapeText(const std::vector<TapeLine> &lines);

} // namespace emu
