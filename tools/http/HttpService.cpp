/*
 * Serves kassio-http's routes with Qt HTTP Server. Each request for a register is authorized, its
 * body is checked and turned into a job on the HTTP thread, and the job runs on that register's
 * worker; the reply is sent once, as JSON, or as PNG or PDF for the tape. Registers come from the
 * port map (emulators first), from the options, and from TCP announcements heard by the device
 * search. The helpers in the anonymous namespace work on one TKassio instance: call resets a
 * method's inputs before calling it, and status, document and printReceipt chain several calls
 * whose result codes statusOfResult maps to HTTP statuses. openApi describes the same routes, with
 * one /call path for each method that shows no window.
 */
#include "tools/http/HttpService.h"

#include "common/Tlv.h"
#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "driver/ResultCodes.h"
#include "emulator/DeviceCatalog.h"
#include "emulator/EmulatedRegister.h"
#include "tape/TapeRenderer.h"
#include "tools/http/HttpRequests.h"
#include "wizard/device/TCPDeviceSearch.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>

namespace kassio::http {

namespace {

using P = PropId;
using M = MethodId;

// Every JSON reply body is serialized compactly through this one helper.
QByteArray json(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A refusal body holds just {"error": reason}; the status is the caller's choice and is not
// derived from any result code.
Answer error(int status, const QString &reason) { return {status, json({{QStringLiteral("error"), reason}})}; }

// The answer's status for a result code: the register did not answer (504),
// its state does not allow the call now (409), or it refused what it was
// given (422).
int statusOfResult(int code)
{
    // Zero is the driver's success code, and it is the only code that yields 200.
    if (code == 0)
        return 200;
    // The two link codes mean the register never answered, so the client sees the same 504 as a
    // service timeout.
    if (code == rc::NoLink || code == rc::LinkLost)
        return 504;
    constexpr int stateCodes[] = {0x02, 0x3D, 0x4A, 0x4E, 0x50, 0x55, 0x58, 75, 107, 108};
    // Any negative code, and any code in the list above, counts as a state the register is in. Any
    // other nonzero code falls through to 422, meaning the register refused what it was given.
    if (code < 0 || std::find(std::begin(stateCodes), std::end(stateCodes), code) != std::end(stateCodes))
        return 409;
    return 422;
}

// Calls a method with these inputs and every other input of it at its
// default, so nothing an earlier call left in the instance goes along.
// Properties kept in the component (the connection's) stay as they are, and
// a password given for one call is for that call only.
int call(TKassio &k, MethodId method, const Inputs &inputs = {})
{
    // Only the method's declared inputs are reset. Local ones (kept in the component, such as the
    // connection's) are skipped so the link is never disturbed. Each other input takes its given
    // value or propDefault.
    for (const PropId id : methodInputs(method)) {
        if (propInfo(id).access == Access::Local)
            continue;
        // A linear search of the given inputs. If the same id appears twice, the first occurrence
        // is the one applied here.
        const auto given = std::find_if(inputs.begin(), inputs.end(), [id](const auto &i) { return i.first == id; });
        k.setProperty(id, given != inputs.end() ? given->second : propDefault(id));
    }
    // Password is saved before the inputs can overwrite it, so a password sent with one request
    // does not stay set for the next.
    const int password = k.Password;
    // Given inputs that the first loop did not cover are written here as they stand: Local
    // properties, and those that readsInput says this method does not read.
    for (const auto &[id, value] : inputs)
        if (propInfo(id).access == Access::Local || !readsInput(method, id))
            k.setProperty(id, value);
    const int rc = k.call(method);
    // The password is restored whatever rc was, including when the call failed.
    k.Password = password;
    return rc;
}

// Reads each declared output of the method straight from the instance, so this must run right
// after that method's call, before another call changes the properties.
QJsonObject outputsOf(const TKassio &k, MethodId method)
{
    QJsonObject out;
    for (const PropId id : methodOutputs(method))
        out.insert(propName(id), valueToJson(id, k.property(id)));
    return out;
}

// The code and text of the most recent call on k, whichever method that was.
QJsonObject resultOf(const TKassio &k)
{
    return {{QStringLiteral("resultCode"), k.ResultCode},
            {QStringLiteral("resultCodeDescription"), static_cast<QString>(k.ResultCodeDescription)}};
}

// One method called: its result and its declared outputs.
Answer callAnswer(TKassio &k, MethodId method, const Inputs &inputs)
{
    // The body always carries the result, the method's name, the operator number and the outputs.
    // A 409 or 422 therefore still shows whatever outputs the instance holds.
    const int rc = call(k, method, inputs);
    QJsonObject body = resultOf(k);
    body.insert(QStringLiteral("method"), methodNameText(method));
    body.insert(QStringLiteral("operatorNumber"), k.OperatorNumber);
    body.insert(QStringLiteral("outputs"), outputsOf(k, method));
    return {statusOfResult(rc), json(body)};
}

// Date and Time are separate properties: the date part of one is joined with the time part of the
// other.
QDateTime dateTimeOf(const TKassio &k) { return QDateTime(k.Date.date(), k.Time.time()); }

// A failed step of a receipt: the receipt is cancelled, and the answer says
// where it failed, with what, and whether the register was left clean.
Answer receiptFailure(TKassio &k, std::size_t index, const Step &step, int rc)
{
    // Copied first, because the decline, cancel and status calls below overwrite
    // ResultCodeDescription with their own results.
    const QString description = k.ResultCodeDescription;
    // A marking code checked but not yet taken into a position is let go too.
    if (step.method == M::FNAcceptMakringCode || step.method == M::FNCheckItemBarcode)
        call(k, M::FNDeclineMarkingCode);
    // The cancel's own result is not checked. The status read that follows decides what the answer
    // reports.
    call(k, M::CancelCheck);
    const bool statusRead = call(k, M::GetShortECRStatus) == 0;
    // Mode 8 is the mode this file treats as an open document, as in printReceipt and status.
    const bool open = statusRead && k.ECRMode == 8;
    QJsonObject body{{QStringLiteral("error"), QStringLiteral("the receipt failed at %1 and was cancelled").arg(step.what)},
                     {QStringLiteral("step"),
                      QJsonObject{{QStringLiteral("index"), static_cast<int>(index)},
                                  {QStringLiteral("field"), step.what},
                                  {QStringLiteral("method"), methodNameText(step.method)}}},
                     {QStringLiteral("resultCode"), rc},
                     {QStringLiteral("resultCodeDescription"), description}};
    // The generic message is replaced when the receipt is still open, or when the status could not
    // be read to confirm it was cancelled.
    if (!statusRead || open)
        body.insert(QStringLiteral("error"), QStringLiteral("the receipt failed at %1 and %2")
                                                 .arg(step.what, statusRead ? QStringLiteral("is still open")
                                                                            : QStringLiteral("could not be cancelled")));
    // Without an answer to the closing nobody knows whether it was printed:
    // the drive's last document tells, before the receipt is sent again.
    if (step.method == M::FNCloseCheckEx && statusOfResult(rc) == 504)
        body.insert(QStringLiteral("error"),
                    QStringLiteral("the register did not answer the closing: the receipt may have been printed; "
                                   "compare the drive's last document (GET status) before sending it again"));
    // Null instead of false when the status was unreadable, so a client can tell unknown apart
    // from closed.
    body.insert(QStringLiteral("receiptOpen"), statusRead ? QJsonValue(open) : QJsonValue());
    // The status comes from the failed step's code, not from the cleanup calls. A closing that
    // timed out at the link thus gives 504.
    return {statusOfResult(rc), json(body)};
}

// Prints a plan's steps as one receipt. The route always sets uniqueSaleNumber (to a UUID if none
// was given), so the lookup key is never empty.
Answer printReceipt(RegisterContext &ctx, const ReceiptPlan &plan)
{
    TKassio &k = ctx.driver;
    if (const SaleAnswers::Entry *seen = ctx.answers.find(plan.uniqueSaleNumber)) {
        // The same number with another fingerprint is refused. The same number with the same
        // fingerprint returns the stored answer unchanged and touches no register.
        if (seen->fingerprint != plan.fingerprint)
            return error(409, QStringLiteral("uniqueSaleNumber \"%1\" was printed with another receipt").arg(plan.uniqueSaleNumber));
        return seen->answer;
    }
    // A document someone else left open is not ours to add to or cancel.
    if (const int rc = call(k, M::GetShortECRStatus); rc != 0) {
        // Nothing has been sent yet, so only the status call's result is reported.
        QJsonObject body = resultOf(k);
        body.insert(QStringLiteral("error"), QStringLiteral("the register's status could not be read"));
        return {statusOfResult(rc), json(body)};
    }
    // Refused before any step, so a document someone else left open is neither added to nor
    // cancelled.
    if (k.ECRMode == 8)
        return error(409, QStringLiteral("a document is open on the register (%1)").arg(static_cast<QString>(k.ECRModeDescription)));
    // Steps run in order and stop at the first nonzero code. Earlier steps are not undone one by
    // one; receiptFailure cancels the whole document.
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const Step &step = plan.steps[i];
        if (const int rc = call(k, step.method, step.inputs); rc != 0)
            return receiptFailure(k, i, step, rc);
    }
    // Document number, fiscal sign and change are read right after the closing, before
    // FNFindDocument replaces the instance's properties.
    QJsonObject body{{QStringLiteral("uniqueSaleNumber"), plan.uniqueSaleNumber},
                     {QStringLiteral("documentNumber"), k.DocumentNumber},
                     {QStringLiteral("fiscalSign"), valueToJson(P::FiscalSign, k.FiscalSign)},
                     {QStringLiteral("change"), valueToJson(P::Change, QVariant::fromValue<qint64>(k.Change))}};
    // The date, time and total as the drive keeps the document.
    if (call(k, M::FNFindDocument, {{P::DocumentNumber, body.value(QStringLiteral("documentNumber")).toInt()}}) == 0) {
        // Added only when the lookup succeeds. Otherwise the answer is still 200 and is stored
        // without dateTime and total.
        body.insert(QStringLiteral("dateTime"), dateTimeOf(k).toString(Qt::ISODate));
        body.insert(QStringLiteral("total"), valueToJson(P::Summ1, QVariant::fromValue<qint64>(k.Summ1)));
    }
    // Only a successful receipt is stored. After a failure the same number can be sent again and
    // is printed afresh.
    const Answer answer{200, json(body)};
    ctx.answers.add(plan.uniqueSaleNumber, {plan.fingerprint, answer});
    return answer;
}

// A section of the status: the outputs of one call, or its failure.
QJsonObject section(TKassio &k, MethodId method)
{
    // A failed section holds the result code and text in place of the outputs, and the status
    // answer stays 200.
    if (call(k, method) != 0)
        return resultOf(k);
    return outputsOf(k, method);
}

Answer status(TKassio &k)
{
    // Only the short status decides success; the four sections after it may each fail on their
    // own.
    const int rc = call(k, M::GetShortECRStatus);
    if (rc != 0) {
        QJsonObject body = resultOf(k);
        body.insert(QStringLiteral("error"), QStringLiteral("the register's status could not be read"));
        return {statusOfResult(rc), json(body)};
    }
    // Taken now, because every later section call overwrites the instance's properties, the mode
    // fields among them.
    const QJsonObject shortStatus = outputsOf(k, M::GetShortECRStatus);
    QJsonObject body{{QStringLiteral("mode"),
                      QJsonObject{{QStringLiteral("mode"), k.ECRMode},
                                  {QStringLiteral("modeText"), k.ECRModeDescription},
                                  {QStringLiteral("status"), k.ECRModeStatus},
                                  {QStringLiteral("subMode"), k.ECRAdvancedMode},
                                  {QStringLiteral("subModeText"), k.ECRAdvancedModeDescription}}},
                     {QStringLiteral("receiptOpen"), k.ECRMode == 8},
                     {QStringLiteral("short"), shortStatus}};
    // Each section is one call. A failure in one does not stop the ones after it.
    body.insert(QStringLiteral("long"), section(k, M::GetECRStatus));
    body.insert(QStringLiteral("shift"), section(k, M::FNGetCurrentSessionParams));
    body.insert(QStringLiteral("drive"), section(k, M::FNGetStatus));
    body.insert(QStringLiteral("ofd"), section(k, M::FNGetInfoExchangeStatus));
    return {200, json(body)};
}

// Recursive over children. The name is added only when tlv::find knows the tag; label and value
// are always present.
QJsonArray tagsToJson(const std::vector<tlv::Tlv> &items)
{
    QJsonArray out;
    for (const tlv::Tlv &t : items) {
        QJsonObject o{{QStringLiteral("tag"), t.tag},
                      {QStringLiteral("label"), tlv::labelOf(t.tag)},
                      {QStringLiteral("value"), tlv::valueText(t)}};
        if (const tlv::TagInfo *info = tlv::find(t.tag))
            o.insert(QStringLiteral("name"), QString::fromLatin1(info->name));
        if (!t.children.empty())
            o.insert(QStringLiteral("children"), tagsToJson(t.children));
        out.append(o);
    }
    return out;
}

// Looks a fiscal document up by number, then reads and decodes its TLV.
Answer document(TKassio &k, int number)
{
    const int rc = call(k, M::FNFindDocument, {{P::DocumentNumber, number}});
    if (rc != 0) {
        QJsonObject body = resultOf(k);
        body.insert(QStringLiteral("error"), QStringLiteral("document %1 could not be found").arg(number));
        // A refusal (422) of the lookup is reported as 404. Link (504) and state (409) statuses
        // pass through unchanged.
        return {statusOfResult(rc) == 422 ? 404 : statusOfResult(rc), json(body)};
    }
    QJsonObject body{{QStringLiteral("documentNumber"), number},
                     {QStringLiteral("document"), outputsOf(k, M::FNFindDocument)}};
    // The document's TLV: asked for, then read block by block to its length.
    if (call(k, M::FNRequestFiscalDocumentTLV, {{P::DocumentNumber, number}}) != 0) {
        // The document's outputs are already in the body, so a failed TLV request still answers
        // 200, with the result in place of the tags.
        body.insert(QStringLiteral("tags"), resultOf(k));
        return {200, json(body)};
    }
    // DataLength from the request call is the whole TLV length, which the read loop below counts
    // toward.
    const qsizetype length = k.DataLength;
    QByteArray data;
    // Each read appends one block. A failed read or an empty block ends the loop with an error, so
    // a stalled drive cannot keep it spinning.
    while (data.size() < length) {
        if (call(k, M::FNReadFiscalDocumentTLV, {{P::DocumentNumber, number}}) != 0 || k.TLVData.isEmpty()) {
            body.insert(QStringLiteral("tags"), resultOf(k));
            return {200, json(body)};
        }
        data += k.TLVData;
    }
    // left(length) drops anything a last block carries past the length. A TLV that does not decode
    // gives null tags.
    const auto items = tlv::decode(data.left(length));
    body.insert(QStringLiteral("tags"), items ? QJsonValue(tagsToJson(*items)) : QJsonValue());
    return {200, json(body)};
}

// Draws the tape from the emulator's state file rather than through the driver, which is why the
// job ignores its RegisterContext.
Answer tape(const QString &stateFile, int last, bool pdf)
{
    auto reg = emu::EmulatedRegister::shared(stateFile);
    if (!reg->isOpen())
        return error(503, QStringLiteral("the register's state file cannot be read: %1").arg(reg->lastError()));
    tape::Options options;
    // The model's fonts are used when the snapshot names a known model; otherwise the options stay
    // at their defaults.
    if (const emu::ModelDef *model = emu::findModel(reg->snapshot().modelId))
        options.fonts = model->fonts;
    const tape::Paper paper(tape::lastDocuments(reg->tape(), last), options);
    QString why;
    if (!pdf) {
        // On failure toImage may fill 'why', which becomes the 422 reason together with a hint to
        // ask for less.
        const QImage image = tape::toImage(paper, &why);
        QByteArray png;
        QBuffer buffer(&png);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return error(422, why.isEmpty() ? QStringLiteral("the tape could not be drawn") : why + QStringLiteral(" (ask for fewer documents with last=N, or PDF)"));
        return {200, png, "image/png"};
    }
    // The PDF is written into a temporary directory and read back. The directory is removed when
    // 'dir' goes out of scope, after readAll has run.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tape.pdf"));
    QFile out(file);
    if (!dir.isValid() || !tape::writePaper(paper, file, &why) || !out.open(QIODevice::ReadOnly))
        return error(500, QStringLiteral("the tape could not be written: %1").arg(why));
    return {200, out.readAll(), "application/pdf"};
}

// The JSON Schema of a property's value type, for the OpenAPI document.
QJsonObject schemaOf(PropId id)
{
    switch (propInfo(id).type) {
    case ValueType::Int:
        // The range spans both signed and unsigned 32-bit values: -2147483648 to 4294967295.
        return {{QStringLiteral("type"), QStringLiteral("integer")},
                {QStringLiteral("minimum"), -2147483648.0},
                {QStringLiteral("maximum"), 4294967295.0}};
    case ValueType::Dbl: return {{QStringLiteral("type"), QStringLiteral("number")}};
    case ValueType::Curr:
        // A number, or text such as "12.34" or "-5,5" with one to four decimals after a dot or a
        // comma.
        return {{QStringLiteral("oneOf"),
                 QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("number")}},
                            QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                                        {QStringLiteral("pattern"), QStringLiteral("^-?[0-9]+([.,][0-9]{1,4})?$")}}}},
                {QStringLiteral("description"), QStringLiteral("an amount in roubles, four decimals at most")}};
    case ValueType::Bool: return {{QStringLiteral("type"), QStringLiteral("boolean")}};
    case ValueType::Date:
        return {{QStringLiteral("type"), QStringLiteral("string")}, {QStringLiteral("format"), QStringLiteral("date-time")}};
    case ValueType::Bytes:
        // Hex byte pairs, each optionally followed by a space: "0A1B" and "0A 1B " both match,
        // "A1B" does not.
        return {{QStringLiteral("type"), QStringLiteral("string")},
                {QStringLiteral("pattern"), QStringLiteral("^([0-9A-Fa-f]{2} ?)*$")}};
    case ValueType::Str: return {{QStringLiteral("type"), QStringLiteral("string")}};
    // An empty schema, which any value satisfies.
    case ValueType::Var: return {};
    }
    // Reached only for a type value outside the enumerators the switch covers.
    return {};
}

// Methods /call does not take: those that show a window.
bool callable(MethodId m) { return m != M::ShowProperties && m != M::ShowTablesDlg; }


bool sameToken(const QByteArray &a, const QByteArray &b)
{
    // Compared in full whatever differs, so the time taken tells nothing.
    if (a.size() != b.size())
        return false;
    // Differences are ORed in over every byte, so the loop does not stop at the first mismatch.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

// A register's entry and its own worker. m_registers holds these through unique_ptr, so a
// Register* from findRegister stays valid while more registers are added.
struct HttpService::Register {
    RegisterEntry entry;
    std::unique_ptr<RegisterWorker> worker;
};

// A request waiting for its register: answered once, by the job or by the
// timeout, and only while its connection is still there.
struct HttpService::Pending {
    // The socket is taken at construction. QPointer turns null if the connection is destroyed
    // before the answer.
    explicit Pending(QHttpServerResponder &&r) : responder(std::move(r)), socket(responder.socket()) {}
    void answer(const Answer &a)
    {
        // The job and the timeout may both try to answer; only the first gets through.
        if (answered)
            return;
        answered = true;
        // With the connection gone the request still counts as answered, but nothing is written.
        if (socket)
            responder.write(a.body, a.contentType, static_cast<QHttpServerResponder::StatusCode>(a.status));
    }
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket;
    bool answered = false;
};

// Registers are added in order: port map, then extra registers from the options, then announced
// ones. findRegister returns the first match, so an earlier entry shadows a later one with the
// same id.
HttpService::HttpService(ServiceOptions options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    for (RegisterEntry &e : portMapRegisters(m_options.driverTimeoutMs))
        addRegister(std::move(e));
    // Taken by value so the timeout can be filled in on the copy. Zero means the service's driver
    // timeout.
    for (RegisterEntry e : m_options.extraRegisters) {
        if (e.connection.timeoutMs == 0)
            e.connection.timeoutMs = m_options.driverTimeoutMs;
        addRegister(std::move(e));
    }
    if (m_options.searchPort) {
        m_search = std::make_unique<TTCPDeviceSearch>(*m_options.searchPort);
        m_search->SetOnFound([this](const TTCPSearchItem &item) {
            // Each register heard gets a thread: a flood of made-up
            // announcements must not make threads without end.
            RegisterEntry found = tcpRegister(item.IP(), item.Port());
            // An announcement is ignored if its tcp-host-port id is already known, or once
            // MaxAnnounced registers have been added this way.
            if (findRegister(found.id) || m_announced >= MaxAnnounced)
                return;
            ++m_announced;
            found.description = QStringLiteral("register %1 at %2:%3 (announced)").arg(item.Serial(), item.IP()).arg(item.Port());
            found.connection.timeoutMs = m_options.driverTimeoutMs;
            addRegister(std::move(found));
        });
    }
    // Routes are set up last, after every register given at start is in place.
    setupRoutes();
}

HttpService::~HttpService() = default;

// The id is built from host and port: host h and port 7778 give "tcp-h-7778". Connection type 6 is
// the one the /registers listing shows as tcp.
RegisterEntry HttpService::tcpRegister(const QString &host, int port, const QString &stateFile)
{
    return {QStringLiteral("tcp-%1-%2").arg(host).arg(port), QStringLiteral("register on TCP %1:%2").arg(host).arg(port),
            {6, 0, host, port, 0, {}}, stateFile};
}

// Emulators come before real ports, each group in PortMap's order. Only emulators get a state
// file, so only they can show a tape.
std::vector<RegisterEntry> HttpService::portMapRegisters(int driverTimeoutMs)
{
    std::vector<RegisterEntry> emulators;
    std::vector<RegisterEntry> ports;
    for (const PortEntry &e : PortMap::entries()) {
        const bool emulator = PortMap::isEmulatorPath(e.path);
        // The id is "com" plus the number, for example "com3".
        RegisterEntry r{QStringLiteral("com%1").arg(e.comNumber),
                        emulator ? QStringLiteral("built-in emulator on COM%1").arg(e.comNumber)
                                 : QStringLiteral("COM%1 at %2").arg(e.comNumber).arg(e.path),
                        {0, e.comNumber, {}, 0, driverTimeoutMs, {}},
                        emulator ? PortMap::emulatorStateFile(e.path) : QString()};
        (emulator ? emulators : ports).push_back(std::move(r));
    }
    emulators.insert(emulators.end(), ports.begin(), ports.end());
    return emulators;
}

void HttpService::addRegister(RegisterEntry entry)
{
    // The register's sale answers outlive the service, one file a register.
    QString name = entry.id;
    // Characters outside [A-Za-z0-9.-] become '_' so the id forms a file name. A register with id
    // "com3" keeps its answers in sales-com3.jsonl under AppDataLocation.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    entry.connection.answersFile = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/sales-%1.jsonl").arg(name);
    auto r = std::make_unique<Register>();
    // The worker gets the connection, answers file included, before the entry is moved into the
    // Register.
    r->worker = std::make_unique<RegisterWorker>(entry.connection);
    r->entry = std::move(entry);
    m_registers.push_back(std::move(r));
}

// A linear search that returns the first register with this id, or null.
HttpService::Register *HttpService::findRegister(const QString &id)
{
    for (const auto &r : m_registers)
        if (r->entry.id == id)
            return r.get();
    return nullptr;
}

quint16 HttpService::listen()
{
    // The device search is started first. If it fails, 0 is returned and the server never listens.
    if (m_search && !m_search->Start())
        return 0;
    // Returns the port the server bound, or 0 if it failed.
    return m_server.listen(m_options.address, m_options.port);
}

bool HttpService::authorized(const QHttpServerRequest &request, Pending &pending) const
{
    // An empty token turns the check off, and every request passes.
    if (m_options.token.isEmpty())
        return true;
    const QByteArray header = request.value(QByteArrayLiteral("Authorization"));
    const QByteArray prefix = QByteArrayLiteral("Bearer ");
    // The token follows "Bearer " with surrounding whitespace trimmed. Any other header form, or a
    // missing one, gets 401.
    if (header.startsWith(prefix) && sameToken(header.mid(prefix.size()).trimmed(), m_options.token))
        return true;
    pending.answer(error(401, QStringLiteral("a bearer token is needed (Authorization: Bearer TOKEN)")));
    return false;
}

// Checks run in order (token, register, body size, job) so each refusal is answered before the
// register is touched. makeJob runs on the HTTP thread, and only a Job reaches the worker.
void HttpService::dispatch(const QString &id, const QHttpServerRequest &request, QHttpServerResponder &&responder,
                           std::function<std::variant<RegisterWorker::Job, Answer>(const Register &)> makeJob)
{
    // Shared between the timer and the worker's callback; whichever fires first answers.
    auto pending = std::make_shared<Pending>(std::move(responder));
    if (!authorized(request, *pending))
        return;
    Register *r = findRegister(id);
    if (!r) {
        pending->answer(error(404, QStringLiteral("no register \"%1\" (see GET /registers)").arg(id)));
        return;
    }
    // Checked after the token and the register, so an unauthorized client learns 401 before any
    // size limit.
    if (request.body().size() > MaxBodyBytes) {
        pending->answer(error(400, QStringLiteral("the body is over %1 bytes").arg(MaxBodyBytes)));
        return;
    }
    auto job = makeJob(*r);
    if (auto *refused = std::get_if<Answer>(&job)) {
        pending->answer(*refused);
        return;
    }
    // The flag the timer sets is shared with the worker so it can see that the request expired.
    auto expired = std::make_shared<std::atomic<bool>>(false);
    // The timer is parented to the service. If it fires first it answers 504 and sets the flag; a
    // later job answer is then ignored by Pending.
    QTimer::singleShot(m_options.timeoutMs, this, [pending, expired, timeout = m_options.timeoutMs] {
        if (pending->answered)
            return;
        *expired = true;
        pending->answer(error(504, QStringLiteral("the register did not answer within %1 ms").arg(timeout)));
    });
    // The job is moved out of the variant, which holds a Job here because the Answer case returned
    // above.
    r->worker->run(std::move(std::get<RegisterWorker::Job>(job)), expired,
                   [pending](const Answer &a) { pending->answer(a); });
}

void HttpService::setupRoutes()
{
    using Method = QHttpServerRequest::Method;
    using Job = RegisterWorker::Job;
    using MakeJob = std::variant<Job, Answer>;

    // Lists registers from memory, with no worker and no timer. Its Pending lives on the stack and
    // answers before the lambda returns.
    m_server.route(QStringLiteral("/registers"), Method::Get,
                   [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                       Pending pending(std::move(responder));
                       if (!authorized(request, pending))
                           return;
                       QJsonArray list;
                       for (const auto &r : m_registers) {
                           const Connection &c = r->entry.connection;
                           QJsonObject o{{QStringLiteral("id"), r->entry.id},
                                         {QStringLiteral("description"), r->entry.description},
                                         {QStringLiteral("tape"), !r->entry.stateFile.isEmpty()}};
                           // Type 6 is shown as a TCP host:port; every other type as a COM number.
                           if (c.type == 6)
                               o.insert(QStringLiteral("tcp"), QStringLiteral("%1:%2").arg(c.host).arg(c.tcpPort));
                           else
                               o.insert(QStringLiteral("com"), c.comNumber);
                           list.append(o);
                       }
                       pending.answer({200, json({{QStringLiteral("registers"), list}})});
                   });

    // Answered with no token check and no register.
    m_server.route(QStringLiteral("/openapi.json"), Method::Get,
                   [](const QHttpServerRequest &, QHttpServerResponder &&responder) {
                       Pending(std::move(responder)).answer({200, json(openApi())});
                   });

    m_server.route(QStringLiteral("/registers/<arg>/status"), Method::Get,
                   [this](const QString &id, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                       // Status needs nothing from the request, so its job is never refused before
                       // it runs.
                       dispatch(id, request, std::move(responder),
                                [](const Register &) -> MakeJob { return Job([](RegisterContext &c) { return status(c.driver); }); });
                   });

    m_server.route(
        QStringLiteral("/registers/<arg>/receipt"), Method::Post,
        [this](const QString &id, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            const QByteArray body = request.body();
            // The Idempotency-Key header is read here, on the HTTP thread, and captured with the
            // body.
            const QByteArray key = request.value(QByteArrayLiteral("Idempotency-Key")).trimmed();
            dispatch(id, request, std::move(responder), [body, key](const Register &) -> MakeJob {
                auto parsed = parseReceipt(body);
                if (auto *e = std::get_if<BodyError>(&parsed))
                    return error(400, e->reason);
                ReceiptPlan plan = std::get<ReceiptPlan>(std::move(parsed));
                // The header stands in only when the body gives no uniqueSaleNumber, and only
                // within the same length limit.
                if (plan.uniqueSaleNumber.isEmpty() && !key.isEmpty()) {
                    if (key.size() > MaxUniqueSaleNumber)
                        return error(400, QStringLiteral("Idempotency-Key: longer than %1 characters").arg(MaxUniqueSaleNumber));
                    plan.uniqueSaleNumber = QString::fromUtf8(key);
                }
                // A fresh UUID means a request with neither a number nor a key is never taken for
                // a repeat.
                if (plan.uniqueSaleNumber.isEmpty())
                    plan.uniqueSaleNumber = QUuid::createUuid().toString(QUuid::WithoutBraces);
                return Job([plan = std::move(plan)](RegisterContext &c) { return printReceipt(c, plan); });
            });
        });

    // The operations of one call and a small body.
    struct Simple {
        const char *path;
        MethodId method;
        bool amount; // takes {"amount": ...} as Summ1
    };
    // One route per row, all POST. Rows marked with amount take only {"amount": ...}; the rest
    // take an empty body or an empty object.
    static constexpr Simple simple[] = {{"/registers/<arg>/reports/x", M::PrintReportWithoutCleaning, false},
                                        {"/registers/<arg>/reports/z", M::PrintReportWithCleaning, false},
                                        {"/registers/<arg>/shift/open", M::OpenSession, false},
                                        {"/registers/<arg>/copy", M::RepeatDocument, false},
                                        {"/registers/<arg>/cash/in", M::CashIncome, true},
                                        {"/registers/<arg>/cash/out", M::CashOutcome, true}};
    for (const Simple &s : simple) {
        m_server.route(
            QString::fromLatin1(s.path), Method::Post,
            [this, s](const QString &id, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                const QByteArray body = request.body();
                dispatch(id, request, std::move(responder), [body, s](const Register &) -> MakeJob {
                    // Any field other than those listed is refused by parseObject.
                    auto parsed = parseObject(body, s.amount ? QStringList{QStringLiteral("amount")} : QStringList{});
                    if (auto *e = std::get_if<BodyError>(&parsed))
                        return error(400, e->reason);
                    Inputs inputs;
                    if (s.amount) {
                        const QJsonValue amount = std::get<QJsonObject>(parsed).value(QStringLiteral("amount"));
                        // Parsed as the Summ1 property, so the number and text forms of the
                        // Currency schema both work.
                        auto value = valueFromJson(P::Summ1, amount);
                        if (auto *e = std::get_if<BodyError>(&value))
                            return error(400, QStringLiteral("amount: ") + e->reason);
                        // Zero or negative amounts are refused here, before the register sees
                        // them.
                        if (std::get<QVariant>(value).toLongLong() <= 0)
                            return error(400, QStringLiteral("amount: needs an amount over 0"));
                        inputs.emplace_back(P::Summ1, std::get<QVariant>(value));
                    }
                    // method and inputs are captured by value because the job runs later, on the
                    // worker.
                    return Job([method = s.method, inputs](RegisterContext &c) { return callAnswer(c.driver, method, inputs); });
                });
            });
    }

    m_server.route(QStringLiteral("/registers/<arg>/documents/<arg>"), Method::Get,
                   [this](const QString &id, const QString &number, const QHttpServerRequest &request,
                          QHttpServerResponder &&responder) {
                       dispatch(id, request, std::move(responder), [number](const Register &) -> MakeJob {
                           bool ok = false;
                           const uint n = number.toUInt(&ok);
                           // The range 1 to 0x7FFFFFFF keeps the cast to int positive. For
                           // example, "2147483648" is refused.
                           if (!ok || n < 1 || n > 0xFFFFFFFFu / 2)
                               return error(400, QStringLiteral("\"%1\" is no document number").arg(number));
                           return Job([n](RegisterContext &c) { return document(c.driver, static_cast<int>(n)); });
                       });
                   });

    m_server.route(QStringLiteral("/registers/<arg>/tape"), Method::Get,
                   [this](const QString &id, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                       const QUrlQuery query = request.query();
                       dispatch(id, request, std::move(responder), [query](const Register &r) -> MakeJob {
                           // Only registers with a state file (the built-in emulators) have a tape
                           // to draw.
                           if (r.entry.stateFile.isEmpty())
                               return error(404, QStringLiteral("the tape of %1 cannot be seen from here").arg(r.entry.id));
                           // Any query parameter other than last and format is refused.
                           for (const auto &[name, value] : query.queryItems())
                               if (name != u"last" && name != u"format")
                                   return error(400, QStringLiteral("%1: unknown parameter").arg(name));
                           // When last is not given, 0 is passed to tape::lastDocuments.
                           int last = 0;
                           if (query.hasQueryItem(QStringLiteral("last"))) {
                               bool ok = false;
                               last = query.queryItemValue(QStringLiteral("last")).toInt(&ok);
                               // last must lie between 1 and 1000000.
                               if (!ok || last < 1 || last > 1000000)
                                   return error(400, QStringLiteral("last: needs a number of documents from 1"));
                           }
                           // An empty or missing format means PNG.
                           const QString format = query.queryItemValue(QStringLiteral("format"));
                           if (!format.isEmpty() && format != u"png" && format != u"pdf")
                               return error(400, QStringLiteral("format: needs png or pdf"));
                           // The job reads only the state file and does not use the driver.
                           return Job([file = r.entry.stateFile, last, pdf = format == u"pdf"](RegisterContext &) {
                               return tape(file, last, pdf);
                           });
                       });
                   });

    m_server.route(QStringLiteral("/registers/<arg>/call/<arg>"), Method::Post,
                   [this](const QString &id, const QString &name, const QHttpServerRequest &request,
                          QHttpServerResponder &&responder) {
                       const QByteArray body = request.body();
                       dispatch(id, request, std::move(responder), [body, name](const Register &) -> MakeJob {
                           // An unknown name is refused with 404 before any input is parsed.
                           const auto method = findMethod(name.toStdString());
                           if (!method)
                               return error(404, QStringLiteral("no method \"%1\"").arg(name));
                           // ShowProperties and ShowTablesDlg are refused, as callable decides.
                           if (!callable(*method))
                               return error(400, QStringLiteral("%1 shows a window, which kassio-http has not").arg(name));
                           // Names, JSON types and ranges are checked against the method's
                           // declared inputs, so a refused body never reaches the worker.
                           auto inputs = parseCallInputs(*method, body);
                           if (auto *e = std::get_if<BodyError>(&inputs))
                               return error(400, e->reason);
                           return Job([m = *method, in = std::get<Inputs>(inputs)](RegisterContext &c) {
                               return callAnswer(c.driver, m, in);
                           });
                       });
                   });
}

QJsonObject HttpService::openApi()
{
    // The {id} path parameter shared by every operation except /registers.
    const QJsonObject idParameter{{QStringLiteral("name"), QStringLiteral("id")},
                                  {QStringLiteral("in"), QStringLiteral("path")},
                                  {QStringLiteral("required"), true},
                                  {QStringLiteral("schema"), QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}}}};
    // Every operation lists the same error statuses; only the 200 description changes, taking the
    // operation's summary.
    const auto responses = [](const QString &ok) {
        const auto text = [](const QString &d) { return QJsonObject{{QStringLiteral("description"), d}}; };
        return QJsonObject{{QStringLiteral("200"), text(ok)},
                           {QStringLiteral("400"), text(QStringLiteral("the request was refused before it reached the register"))},
                           {QStringLiteral("401"), text(QStringLiteral("a bearer token is needed"))},
                           {QStringLiteral("404"), text(QStringLiteral("no such register"))},
                           {QStringLiteral("409"), text(QStringLiteral("the register's state does not allow it now"))},
                           {QStringLiteral("422"), text(QStringLiteral("the register refused it: the result code and its text"))},
                           {QStringLiteral("504"), text(QStringLiteral("the register did not answer in time"))}};
    };
    // A request body is described only for POST with a non-empty schema. The result is an object
    // {"post"|"get": operation}, ready to be a path's value.
    const auto operation = [&](const QString &summary, bool post, const QJsonObject &body = {}) {
        QJsonObject op{{QStringLiteral("summary"), summary},
                       {QStringLiteral("parameters"), QJsonArray{idParameter}},
                       {QStringLiteral("responses"), responses(summary)}};
        if (post && !body.isEmpty())
            op.insert(QStringLiteral("requestBody"),
                      QJsonObject{{QStringLiteral("content"),
                                   QJsonObject{{QStringLiteral("application/json"), QJsonObject{{QStringLiteral("schema"), body}}}}}});
        return QJsonObject{{post ? QStringLiteral("post") : QStringLiteral("get"), op}};
    };
    // The cash in and out body: exactly one required field, amount, with the Currency schema.
    const QJsonObject amountBody{{QStringLiteral("type"), QStringLiteral("object")},
                                 {QStringLiteral("additionalProperties"), false},
                                 {QStringLiteral("required"), QJsonArray{QStringLiteral("amount")}},
                                 {QStringLiteral("properties"), QJsonObject{{QStringLiteral("amount"), schemaOf(P::Summ1)}}}};
    QJsonObject paths{
        {QStringLiteral("/registers"),
         QJsonObject{{QStringLiteral("get"), QJsonObject{{QStringLiteral("summary"), QStringLiteral("the registers known")},
                                                          {QStringLiteral("responses"), responses(QStringLiteral("the registers"))}}}}},
        {QStringLiteral("/registers/{id}/status"), operation(QStringLiteral("the short and the long status"), false)},
        {QStringLiteral("/registers/{id}/receipt"),
         operation(QStringLiteral("print a receipt, transactionally and once per uniqueSaleNumber"), true,
                   QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                               {QStringLiteral("required"), QJsonArray{QStringLiteral("type"), QStringLiteral("positions")}},
                               {QStringLiteral("description"), QStringLiteral("see docs/http.md")}})},
        {QStringLiteral("/registers/{id}/reports/x"), operation(QStringLiteral("X report"), true)},
        {QStringLiteral("/registers/{id}/reports/z"), operation(QStringLiteral("Z report: the shift closes"), true)},
        {QStringLiteral("/registers/{id}/shift/open"), operation(QStringLiteral("open the shift"), true)},
        {QStringLiteral("/registers/{id}/copy"), operation(QStringLiteral("a copy of the last document"), true)},
        {QStringLiteral("/registers/{id}/cash/in"), operation(QStringLiteral("cash in"), true, amountBody)},
        {QStringLiteral("/registers/{id}/cash/out"), operation(QStringLiteral("cash out"), true, amountBody)},
        {QStringLiteral("/registers/{id}/documents/{number}"), operation(QStringLiteral("a document of the fiscal drive, its tags decoded"), false)},
        {QStringLiteral("/registers/{id}/tape"), operation(QStringLiteral("the paper tape as PNG or PDF (last=N, format=png|pdf)"), false)},
    };
    // One /call path per method except those that show a window, matching the route's refusal.
    for (std::size_t i = 0; i < MethodCount; ++i) {
        const auto method = static_cast<MethodId>(i);
        if (!callable(method))
            continue;
        QJsonObject inputs;
        // Only inputs a caller may give are listed, so connection properties and file names stay
        // out of the schema.
        for (const PropId id : methodInputs(method))
            if (callerInput(id))
                inputs.insert(propName(id), schemaOf(id));
        // Password is listed for every method, whether or not it is among the method's declared
        // inputs.
        inputs.insert(propName(P::Password), schemaOf(P::Password));
        QJsonObject outputs;
        for (const PropId id : methodOutputs(method))
            outputs.insert(propName(id), schemaOf(id));
        // The operation is unwrapped from its "post" key so its 200 response can be replaced with
        // one that lists the method's outputs.
        QJsonObject op = operation(QStringLiteral("the driver's %1").arg(methodNameText(method)), true,
                                   QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                               {QStringLiteral("additionalProperties"), false},
                                               {QStringLiteral("properties"), inputs}})
                             .value(QStringLiteral("post"))
                             .toObject();
        QJsonObject ok = op.value(QStringLiteral("responses")).toObject();
        ok.insert(QStringLiteral("200"),
                  QJsonObject{{QStringLiteral("description"), QStringLiteral("the result code, its text and the outputs")},
                              {QStringLiteral("content"),
                               QJsonObject{{QStringLiteral("application/json"),
                                            QJsonObject{{QStringLiteral("schema"),
                                                         QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                                                     {QStringLiteral("properties"),
                                                                      QJsonObject{{QStringLiteral("outputs"),
                                                                                   QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                                                                               {QStringLiteral("properties"), outputs}}}}}}}}}}}});
        op.insert(QStringLiteral("responses"), ok);
        // The path uses methodNameText, the same text the /call route's name is compared against.
        paths.insert(QStringLiteral("/registers/{id}/call/") + methodNameText(method), QJsonObject{{QStringLiteral("post"), op}});
    }
    // The version comes from the KASSIO_VERSION macro given at build time.
    return {{QStringLiteral("openapi"), QStringLiteral("3.0.3")},
            {QStringLiteral("info"), QJsonObject{{QStringLiteral("title"), QStringLiteral("kassio-http")},
                                                 {QStringLiteral("version"), QStringLiteral(KASSIO_VERSION)}}},
            {QStringLiteral("components"),
             QJsonObject{{QStringLiteral("securitySchemes"),
                          QJsonObject{{QStringLiteral("bearer"), QJsonObject{{QStringLiteral("type"), QStringLiteral("http")},
                                                                             {QStringLiteral("scheme"), QStringLiteral("bearer")}}}}}}},
            {QStringLiteral("paths"), paths}};
}

} // namespace kassio::http
