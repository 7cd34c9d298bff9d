/*
 * Runs driver requests against register state kept in a StateStore. execute finds the method's
 * handler in a table built once and runs it through transact. transact begins a read or write
 * transaction, reloads state when the store changed elsewhere, runs the body on a copy, saves only
 * when the body reports a change, and swaps the copy in only after commit. A body that must write
 * under a read transaction throws NeedsWrite, and transact retries with the write lock. m_writes
 * remembers per method whether the last call wrote, so the next call starts with the write lock.
 * Context gives handlers the register clock, the tape and print buffer, and table values with
 * factory defaults.
 */
#include "emulator/EmulatedRegister.h"

#include "emulator/FiscalDrive.h"
#include "emulator/catalog/Tables.h"
#include "emulator/model/PrintText.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <map>
#include <optional>

namespace emu {
namespace {

const HandlerTable &handlers()
{
    // Built on first use; the static local makes that initialization happen once even with
    // concurrent callers.
    static const HandlerTable table = [] {
        HandlerTable t;
        addStatusHandlers(t);
        addTableHandlers(t);
        addPrintHandlers(t);
        addPresenterHandlers(t);
        addServiceHandlers(t);
        addFnHandlers(t);
        addFnRegistrationHandlers(t);
        addFnCorrectionHandlers(t);
        addMarkingHandlers(t);
        addFnDocumentHandlers(t);
        addFnArchiveHandlers(t);
        addReceiptHandlers(t);
        addBarcodeHandlers(t);
        addGraphicsHandlers(t);
        addSettingHandlers(t);
        addFontHandlers(t);
        addTaxOfficerHandlers(t);
        addFirmwareHandlers(t);
        addExchangeHandlers(t);
        return t;
    }();
    return table;
}

const ModelDef &modelOf(const RegisterState &s)
{
    // An unknown model id falls back to the default model, which must exist, since its lookup
    // result is dereferenced unchecked.
    const ModelDef *m = findModel(s.modelId);
    return m ? *m : *findModel(defaultModelId());
}

// A register set up to report other model parameter values than its model's
// (section "modelParams": {"53": 40, ...}), to try how programs cope with a
// short command or a missing capability. 'copy' holds the changed model.
const ModelDef &withParamOverrides(const ModelDef &model, const RegisterState &s, std::optional<ModelDef> &copy)
{
    const QJsonObject overrides = s.section(QStringLiteral("modelParams"));
    if (overrides.isEmpty())
        return model;
    copy = model;
    for (ModelParamDef &p : copy->params) {
        const QJsonValue v = overrides.value(QString::number(p.number));
        if (!v.isUndefined())
            p.value = v.isBool() ? QVariant(v.toBool()) : QVariant(v.toInt());
    }
    return *copy;
}

// Two zeros then fourteen random digits; nothing checks the result against other registers.
QString newSerialNumber()
{
    // Sixteen digits, as the register prints them.
    QString s = QStringLiteral("00");
    for (int i = 0; i < 14; ++i)
        s += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return s;
}

// Passwords 1 to 30 are reported as that operator number; any other password reports 0.
int operatorFor(int password) { return password >= 1 && password <= 30 ? password : 0; }

} // namespace

QDateTime Context::now() const
{
    // The host time is cached on the first call, so every now() within one Context sees the same
    // instant, shifted by the register's clock offset.
    if (!hostNow.isValid())
        hostNow = QDateTime::currentDateTime();
    return hostNow.addMSecs(state.clockOffsetMs);
}

bool Context::print(const QString &text, int font, const QString &station, const QString &kind)
{
    // Wraps the text in a TapeRecord so plain text takes the same path as any record.
    return print(model::toRecord({0, station, kind, text, font, {}}));
}

bool Context::print(const model::TapeRecord &record)
{
    // A document being captured (kept rather than printed) takes its text
    // lines; nothing reaches the tape or the print buffer.
    if (capture) {
        // Paper out still fails a captured document; records other than text are dropped while
        // capturing.
        if (state.paperOut)
            return false;
        if (const auto *text = std::get_if<model::TapeText>(&record))
            capture->append(text->text);
        return true;
    }
    if (const auto *text = std::get_if<model::TapeText>(&record)) {
        model::TapeText line = *text;
        // The printable form goes to the tape, and the text as sent is kept alongside it in the
        // print buffer.
        line.text = model::printableText(text->text);
        return printLine(line, text->text);
    }
    if (state.paperOut)
        return false;
    // A tape write failure throws; transact catches it, rolls back and reports the error.
    if (!store.appendTape(model::toLine(record)))
        throw std::runtime_error(store.lastError().toStdString());
    return true;
}

bool Context::printLine(model::TapeText line, const QString &sent, bool held)
{
    // Without a width set, the font's column count is used.
    if (line.columns <= 0)
        line.columns = columns(line.font);
    const bool printed = !held && !state.paperOut;
    // Older unprinted lines are flushed first so the tape keeps the order the lines were sent in.
    // With paper out the line is only buffered as unprinted and the call returns false; a held
    // line is buffered and returns true.
    if (printed && !flushPrintBuffer())
        return false;
    if (printed && !store.appendTape(model::toLine(line)))
        throw std::runtime_error(store.lastError().toStdString());
    store.appendPrintBuffer(sent, model::toLine(line), printed);
    return held || printed;
}

bool Context::flushPrintBuffer()
{
    const auto pending = store.pendingPrintLines();
    // An empty buffer succeeds even with paper out.
    if (pending.empty())
        return true;
    if (state.paperOut)
        return false;
    for (const auto &p : pending)
        if (!store.appendTape(p.line))
            throw std::runtime_error(store.lastError().toStdString());
    // Marks everything up to the last pending line printed in one step.
    store.markPrinted(pending.back().id);
    return true;
}

int Context::columns(int font) const
{
    for (const auto &f : model.fonts)
        if (f.number == font)
            return model::columnsOf(f.printWidth, f.charWidth);
    // A font the model lacks gets 40 columns.
    return 40;
}

const TableDef *Context::table(int number) const
{
    // Tables are numbered from 1; any number outside the model's list gives null.
    if (number < 1 || number > static_cast<int>(model.tables.size()))
        return nullptr;
    return &model.tables[static_cast<std::size_t>(number - 1)];
}

QVariant Context::tableValue(int t, int row, int field) const
{
    // A written value always wins over the computed and factory values below.
    const auto it = state.tableValues.find({t, row, field});
    if (it != state.tableValues.end())
        return it->second;
    const TableDef *def = table(t);
    if (!def || field < 1 || field > static_cast<int>(def->fields.size()))
        return {};
    // The FN table shows the register's and the drive's factory numbers
    // until something else is written there.
    constexpr int KKTSerialField = 1, FNSerialField = 4;
    // Model parameter 72 names the table; only its row 1 shows the serials.
    const ModelParamDef *fnTable = param(72);
    if (model.hasFiscalDrive && fnTable && fnTable->value.toInt() == t && row == 1) {
        if (field == KKTSerialField)
            return state.serialNumber;
        if (field == FNSerialField)
            return FiscalDrive::load(state, now()).serial;
    }
    // The OFD exchange log is the drive's exchange as it stands now.
    if (model.hasFiscalDrive && row == 1 && def->name == QString::fromUtf8(catalog::OfdLogTableName)) {
        // The drive is loaded into a local copy and serviced there; nothing here stores it back,
        // so reading the log leaves the state unchanged.
        FiscalDrive fn = FiscalDrive::load(state, now());
        fn.serviceOfd(now());
        if (QVariant value = fn.ofdLogField(field, now()); value.isValid())
            return value;
    }
    return factoryValue(*def, row, field);
}

void Context::setTableValue(int t, int row, int field, const QVariant &value)
{
    state.tableValues[{t, row, field}] = value;
    changed();
}

std::vector<model::Station> Context::requestedStations(bool withSlipCheck) const
{
    std::vector<model::Station> out;
    // Stations are listed in the fixed order receipt, journal, slip, slip check, whatever order
    // the flags were set in.
    if (call.b(P::UseReceiptRibbon))
        out.push_back(model::Station::Receipt);
    if (call.b(P::UseJournalRibbon))
        out.push_back(model::Station::Journal);
    if (call.b(P::UseSlipDocument))
        out.push_back(model::Station::Slip);
    if (withSlipCheck && call.b(P::UseSlipCheck))
        out.push_back(model::Station::SlipCheck);
    return out;
}

const ModelParamDef *Context::param(int number) const
{
    for (const auto &p : model.params)
        if (p.number == number)
            return &p;
    return nullptr;
}

EmulatedRegister::EmulatedRegister(const QString &stateFile) : m_store(std::make_shared<StateStore>(stateFile))
{
    // A store that failed to open still yields an object; the failure is kept in m_error and
    // transact refuses to run.
    m_state.archive = m_store;
    if (!m_store->isOpen())
        m_error = m_store->lastError();
}

QString EmulatedRegister::defaultStateFile()
{
    // A non-empty environment variable overrides the default file under the platform's generic
    // data location.
    const QByteArray env = qgetenv("KASSIO_EMULATOR_STATE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Veltra/Kassio/emulator.db");
}

// One register per state-file string; weak_ptr lets it be freed when its last user drops it, and a
// register whose store is not open is replaced. The key is the string as given, so two spellings
// of one path give two registers, and map entries are never removed.
std::shared_ptr<EmulatedRegister> EmulatedRegister::shared(const QString &stateFile)
{
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<EmulatedRegister>> registers;
    std::lock_guard lock(mutex);
    auto &slot = registers[stateFile];
    auto reg = slot.lock();
    if (!reg || !reg->isOpen()) {
        reg = std::make_shared<EmulatedRegister>(stateFile);
        slot = reg;
    }
    return reg;
}

QString EmulatedRegister::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

RegisterState EmulatedRegister::initialState(int modelId, std::shared_ptr<StateStore> archive)
{
    RegisterState s;
    s.archive = std::move(archive);
    // Unknown model ids take the default model; both mode fields start at 4.
    s.modelId = findModel(modelId) ? modelId : defaultModelId();
    s.serialNumber = newSerialNumber();
    s.ecrMode = 4;
    s.previousMode = 4;
    s.pointPosition = true;
    if (modelOf(s).hasFiscalDrive)
        FiscalDrive::newDrive(QDateTime::currentDateTime()).store(s);
    return s;
}

bool EmulatedRegister::loadIfNeeded()
{
    if (m_loaded && !m_store->changedElsewhere())
        return true;
    // On the first load this records the store's current version, so the next changedElsewhere
    // compares against it.
    if (!m_loaded)
        m_store->changedElsewhere(); // take the current version
    bool found = false;
    if (!m_store->load(m_state, found)) {
        m_error = m_store->lastError();
        return false;
    }
    if (!found) {
        // A new file, or one in the older single-text format: either is
        // written now, so this needs the write lock.
        bool failed = false;
        const auto legacy = m_store->legacyState(failed);
        if (failed) {
            m_error = m_store->lastError();
            return false;
        }
        // Under a read transaction this throws; transact rolls back and retries with the write
        // lock, which reruns this branch.
        if (!m_store->writing())
            throw NeedsWrite();
        if (legacy) {
            QJsonParseError err;
            const QJsonDocument doc = QJsonDocument::fromJson(*legacy, &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject()) {
                // Kept as it is: nothing is written over it.
                m_error = QStringLiteral("файл состояния повреждён: %1").arg(err.errorString());
                return false;
            }
            m_state = RegisterState::fromJson(doc.object());
            m_state.archive = m_store;
            // The drive's documents move from its section to their table.
            if (m_state.drive)
                FiscalDrive::load(m_state, QDateTime::currentDateTime()).store(m_state);
            if (!m_store->dropLegacyState()) {
                m_error = m_store->lastError();
                return false;
            }
        } else {
            m_state = initialState(defaultModelId(), m_store);
        }
        // Passing no previous state saves the whole state.
        if (!m_store->save(nullptr, m_state)) {
            m_error = m_store->lastError();
            return false;
        }
    }
    m_loaded = true;
    return true;
}

bool EmulatedRegister::transact(const std::function<bool(RegisterState &)> &body, Lock lock, bool durable)
{
    if (!m_store->isOpen()) {
        m_error = m_store->lastError();
        return false;
    }
    // The first pass uses the requested lock; every retry takes the write lock, and a second
    // NeedsWrite under it is an error rather than a loop.
    for (bool write = lock == Lock::Write;; write = true) {
        if (!(write ? m_store->begin() : m_store->beginRead())) {
            m_error = m_store->lastError();
            return false;
        }
        RegisterState working;
        try {
            if (!loadIfNeeded()) {
                // Clearing m_loaded after any failure forces a full reload next time, because
                // m_state may no longer match the file.
                m_store->rollback();
                m_loaded = false;
                return false;
            }
            // The body works on a copy so a failed save or a throw leaves m_state as it was.
            working = m_state;
            const bool save = body(working);
            if (save && !write)
                throw NeedsWrite();
            if (save && !m_store->save(&m_state, working)) {
                m_error = m_store->lastError();
                m_store->rollback();
                m_loaded = false;
                return false;
            }
        } catch (const NeedsWrite &) {
            // Nothing was written: what was read stays valid.
            m_store->rollback();
            if (write) {
                m_error = QStringLiteral("запись без блокировки");
                return false;
            }
            continue;
        } catch (const std::exception &e) {
            m_store->rollback();
            m_loaded = false;
            m_error = QString::fromUtf8(e.what());
            return false;
        }
        if (!m_store->commit(durable)) {
            m_error = m_store->lastError();
            m_loaded = false; // what is on disk is unknown now
            return false;
        }
        // m_state takes the new state only after a successful commit.
        m_state = std::move(working);
        return true;
    }
}

namespace {

// Calls that only build the open document: positions, their tags, the old
// discounts and charges, the open itself. Their commits are not waited for;
// the call that closes the document (or any that makes a document or
// changes a counter) makes them durable with its own.
bool buildsOpenDocument(kassio::MethodId m)
{
    using M = kassio::MethodId;
    // For these methods the commit is not made durable.
    switch (m) {
    case M::FNOperation:
    case M::FNSendTag:
    case M::FNSendTagOperation:
    case M::FNSendTLV:
    case M::FNSendTLVOperation:
    case M::FNBeginSTLVTag:
    case M::FNAddTag:
    case M::FNSendSTLVTag:
    case M::FNSendSTLVTagOperation:
    case M::FNSendItemCodeData:
    case M::FNSendItemBarcode:
    case M::FNSendCustomerEmail:
    case M::FNBeginCorrectionReceipt:
    case M::FNOpenCheckCorrection:
    case M::OpenCheck:
    case M::Sale:
    case M::SaleEx:
    case M::Buy:
    case M::ReturnSale:
    case M::ReturnBuy:
    case M::Storno:
    case M::Discount:
    case M::Charge:
    case M::StornoDiscount:
    case M::StornoCharge:
    case M::ExcisableOperation:
        return true;
    default:
        return false;
    }
}

} // namespace

quint64 EmulatedRegister::durableCommits() const
{
    std::lock_guard lock(m_mutex);
    // The store's count of synced commits.
    return m_store->syncs();
}

kassio::Reply EmulatedRegister::execute(const kassio::Request &request)
{
    std::lock_guard lock(m_mutex);
    kassio::Reply reply;
    reply.sequence = request.sequence;
    reply.method = static_cast<std::uint16_t>(request.method);
    std::optional<DeviceCall> call;

    int result = code::Ok;
    QString description;
    bool wrote = false;
    const auto method = static_cast<std::size_t>(request.method);
    const bool done = transact([&](RegisterState &state) {
        // A fresh call each attempt: nothing of a read attempt leaks into the reply.
        call.emplace(request.method, request.props);
        // Set before the fault check so a fault keeps m_writes true for this method; otherwise it
        // takes ctx.dirty.
        wrote = true;
        std::optional<ModelDef> adjusted;
        Context ctx{state, *call, withParamOverrides(modelOf(state), state, adjusted), *m_store, false, {}};
        const QString name = QString::fromLatin1(kassio::methodName(request.method).data(),
                                                 static_cast<qsizetype>(kassio::methodName(request.method).size()));
        // The first fault naming this method or "*" answers instead of the handler and counts
        // down, being removed at zero. Returning true saves that count, so under a read lock it
        // forces the write retry.
        for (auto it = state.faults.begin(); it != state.faults.end(); ++it) {
            if (it->method == name || it->method == u"*") {
                result = it->code;
                if (--it->remaining <= 0)
                    state.faults.erase(it);
                return true;
            }
        }
        if (const Handler *h = handlers().find(request.method))
            result = (*h)(ctx);
        else
            result = code::NotSupported;
        description = ctx.description;
        wrote = ctx.dirty;
        return ctx.dirty;
    }, m_writes[method] ? Lock::Write : Lock::ReadFirst, !buildsOpenDocument(request.method));
    if (done)
        m_writes[method] = wrote;
    if (!done) {
        result = code::StorageFailure;
        description = QStringLiteral("Ошибка памяти ККТ: %1").arg(m_error);
    }
    // Built from the request itself, so the operator number is reported even when the transaction
    // failed and call is empty.
    reply.operatorNumber = operatorFor(DeviceCall(request.method, request.props).i(P::Password));
    reply.resultCode = result;
    reply.description = description.isEmpty() ? errorDescription(result) : description;
    // Outputs are returned only from a committed attempt.
    if (done && call)
        reply.props = call->outputs();
    return reply;
}

bool EmulatedRegister::modify(const std::function<void(RegisterState &)> &change)
{
    std::lock_guard lock(m_mutex);
    // Always reports a change, so the state is saved even when change left it as it was.
    return transact([&](RegisterState &s) {
        change(s);
        return true;
    });
}

bool EmulatedRegister::factoryReset(int modelId)
{
    std::lock_guard lock(m_mutex);
    return transact([&](RegisterState &s) {
        // Model id 0 keeps the current model. The tape and print buffer are cleared while the
        // transaction is open, before its commit.
        s = initialState(modelId ? modelId : s.modelId, m_store);
        m_store->clearTape();
        m_store->clearPrintBuffer();
        return true;
    });
}

bool EmulatedRegister::newFiscalDrive()
{
    return modify([](RegisterState &s) {
        // The old drive and its counters go; a new drive is made at the register's clock time, or,
        // on a model without one, the archived documents are cleared.
        s.drive.reset();
        clearDriveCounters(s);
        if (modelOf(s).hasFiscalDrive)
            FiscalDrive::newDrive(QDateTime::currentDateTime().addMSecs(s.clockOffsetMs)).store(s);
        else
            s.archive->clearDocuments();
        // The old drive's session ends with it.
        if (s.ecrMode == 2 || s.ecrMode == 3)
            s.ecrMode = 4;
    });
}

bool EmulatedRegister::injectFault(const QString &method, int code, int count)
{
    // A non-positive count stores nothing and still reports success.
    if (count <= 0)
        return true;
    return modify([&](RegisterState &s) { s.faults.push_back({method, code, count}); });
}

bool EmulatedRegister::setClockOffset(qint64 ms)
{
    return modify([&](RegisterState &s) { s.clockOffsetMs = ms; });
}

bool EmulatedRegister::setPaperOut(bool out)
{
    return modify([&](RegisterState &s) {
        s.paperOut = out;
        s.advancedMode = out ? 1 : 0;
    });
}

bool EmulatedRegister::setMarkingServer(bool answers)
{
    return modify([&](RegisterState &s) {
        // Models without a drive change nothing, though the unchanged state is still saved.
        if (!modelOf(s).hasFiscalDrive)
            return;
        FiscalDrive fn = FiscalDrive::load(s, QDateTime::currentDateTime().addMSecs(s.clockOffsetMs));
        fn.marking.serverAnswers = answers;
        fn.store(s);
    });
}

bool EmulatedRegister::setOfd(std::optional<bool> reachable, std::optional<int> delaySeconds)
{
    return modify([&](RegisterState &s) {
        if (!modelOf(s).hasFiscalDrive)
            return;
        const QDateTime now = QDateTime::currentDateTime().addMSecs(s.clockOffsetMs);
        FiscalDrive fn = FiscalDrive::load(s, now);
        // ofdReachableSince is set only when reachability turns from false to true; an absent
        // option leaves its field as it was.
        if (reachable && *reachable && !fn.ofdReachable)
            fn.ofdReachableSince = now;
        if (reachable)
            fn.ofdReachable = *reachable;
        if (delaySeconds)
            fn.ofdDelaySeconds = *delaySeconds;
        fn.store(s);
    });
}

bool EmulatedRegister::clearTape()
{
    std::lock_guard lock(m_mutex);
    // No state change is reported, so only the store's tape is cleared in the commit.
    return transact([&](RegisterState &) {
        m_store->clearTape();
        return false;
    });
}

RegisterState EmulatedRegister::snapshot()
{
    std::lock_guard lock(m_mutex);
    // The result of the transaction is ignored; on failure the last loaded m_state is returned.
    transact([](RegisterState &) { return false; }, Lock::ReadFirst);
    return m_state;
}

std::vector<TapeLine> EmulatedRegister::tape(qint64 afterId)
{
    std::lock_guard lock(m_mutex);
    // Read straight from the store, without a transaction or a state reload.
    return m_store->tape(afterId);
}

void EmulatedRegister::setTapeLimit(int records)
{
    std::lock_guard lock(m_mutex);
    m_store->setTapeLimit(records);
}

QString tapeText(const std::vector<TapeLine> &lines)
{
    QStringList out;
    // Each stored line is turned back into a record and expanded into its printed lines, all
    // joined with newlines.
    for (const auto &l : lines)
        out << model::printedLines(model::toRecord(l));
    return out.join(u'\n');
}

} // namespace emu
