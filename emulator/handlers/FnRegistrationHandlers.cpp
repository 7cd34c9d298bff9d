// Registration of the register through its fiscal drive: the registration
// and re-registration reports, the results of past registrations and their
// documents as text and as TLV. The registration history is the drive's own
// archive: every report is a document of type 1 or 11 with its tags.
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

#include <QJsonArray>

#include <algorithm>

namespace emu {
namespace {

namespace tag = kassio::tag;
namespace tlv = kassio::tlv;

// ReportTypeInt of FNBeginRegistrationReport.
enum ReportType { NewRegistration = 0, NewDriveReregistration = 1, Reregistration = 2 };

// The re-registration reason that a report on a replacement drive carries.
constexpr int ReasonNewDrive = 1;

// Sections of the register's tables the reports read.
constexpr int FsTableParam = 72;
// Model parameter whose value is the number of the table that holds the automat number (row 1,
// field 1).
constexpr int AutomatTableParam = 75;
// Field numbers in row 1 of the FN table, which FsTableParam names.
constexpr int FsFieldInn = 2;
constexpr int FsFieldRnm = 3;
constexpr int FsFieldFnSerial = 4;
constexpr int FsFieldTaxType = 5;
constexpr int FsFieldWorkMode = 6;
constexpr int FsFieldOfdInn = 12;
constexpr int FsFieldWorkModeEx = 21;
constexpr int FsFieldReasonCodeEx = 22;
// Bit of WorkMode that makes the report carry the automat number; registrationTags reads the same
// bit 2 as AutomaticMode.
constexpr int WorkModeAutomatic = 0x04;

// Only ASCII digits pass: QChar::isDigit also accepts other Unicode digits, which the 0x7F bound
// turns away; an empty string fails.
bool isDigits(const QString &s)
{
    for (const QChar ch : s)
        if (!ch.isDigit() || ch.unicode() > 0x7F)
            return false;
    return !s.isEmpty();
}

// A refused command with the register's own words for the reason.
int refuse(Context &c, int code, const QString &why)
{
    c.description = why;
    return code;
}

// 0 when the model has no such parameter; callers take 0 as "no table".
int tableNumber(const Context &c, int param)
{
    const ModelParamDef *p = c.param(param);
    return p ? p->value.toInt() : 0;
}

// Reads row 1 of the FN table; without the table the result is an invalid QVariant, which reads as
// an empty string or 0.
QVariant fsValue(const Context &c, int field)
{
    const int table = tableNumber(c, FsTableParam);
    return table > 0 ? c.tableValue(table, 1, field) : QVariant();
}

// Keeps the registration data in the register's FN table, as a register does
// once the report is made.
void storeInFsTable(Context &c, const FiscalDrive &fn)
{
    const int table = tableNumber(c, FsTableParam);
    const TableDef *def = table > 0 ? c.table(table) : nullptr;
    // A table with fewer than 6 fields is left as it is; fields 2 to 6 are written, and the OFD
    // INN and the extended fields are not.
    if (!def || def->fields.size() < static_cast<std::size_t>(FsFieldWorkMode))
        return;
    c.setTableValue(table, 1, FsFieldInn, fn.registration.inn);
    c.setTableValue(table, 1, FsFieldRnm, fn.registration.rnm);
    c.setTableValue(table, 1, FsFieldFnSerial, fn.serial);
    c.setTableValue(table, 1, FsFieldTaxType, static_cast<qint64>(fn.registration.taxType));
    c.setTableValue(table, 1, FsFieldWorkMode, static_cast<qint64>(fn.registration.workMode));
}

// The inputs a report takes, checked as the drive checks them.
int readRegistration(Context &c, FnRegistration &r)
{
    // Checks stop at the first bad input, so the fields of r after it stay unset; the caller then
    // makes no report.
    r.inn = c.call.s(P::INN).trimmed();
    if (!isDigits(r.inn) || (r.inn.size() != 10 && r.inn.size() != 12))
        return refuse(c, fnerror::BadParameters, QStringLiteral("Некорректный ИНН пользователя: нужно 10 или 12 цифр"));
    r.rnm = c.call.s(P::KKTRegistrationNumber).trimmed();
    if (!isDigits(r.rnm) || r.rnm.size() > 20)
        return refuse(c, fnerror::BadParameters, QStringLiteral("Некорректный регистрационный номер ККТ: нужно от 1 до 20 цифр"));
    r.taxType = c.call.i(P::TaxType);
    // The tax system must be 1 to 63 (0x3F); 0 is refused.
    if (r.taxType <= 0 || r.taxType > 0x3F)
        return refuse(c, fnerror::BadParameters, QStringLiteral("Некорректный код системы налогообложения"));
    r.workMode = c.call.i(P::WorkMode);
    if (r.workMode < 0 || r.workMode > 0xFF)
        return refuse(c, fnerror::BadParameters, QStringLiteral("Некорректный код режима работы"));
    // The OFD INN and the extended work mode come from the FN table, not from the call; only the
    // low 8 bits of the extended mode are kept.
    r.ofdInn = fsValue(c, FsFieldOfdInn).toString().trimmed();
    r.workModeEx = static_cast<int>(fsValue(c, FsFieldWorkModeEx).toLongLong() & 0xFF);
    return code::Ok;
}

// Why a drive takes no registration report; empty when it does.
QString notReadyReason(const FiscalDrive &fn)
{
    // Only a drive in the Ready phase takes a registration; any other phase picks its message by
    // the FiscalModeClosed bit.
    if (fn.lifeState == fnphase::Ready)
        return {};
    return fn.lifeState & fnphase::FiscalModeClosed ? QStringLiteral("Фискальный режим ФН закрыт")
                                                    : QStringLiteral("ФН уже зарегистрирован");
}

// What every report needs from the drive and the register.
int canReport(Context &c, const FiscalDrive &fn)
{
    // Checked in this order: an open session, no registrations left, paper out; the paper case
    // sets no description.
    if (fn.sessionOpen)
        return refuse(c, fnerror::WrongState, QStringLiteral("Смена открыта: отчет о регистрации невозможен"));
    if (fn.freeRegistrations() <= 0)
        return refuse(c, fnerror::ResourceExhausted, QStringLiteral("Исчерпан ресурс регистраций ФН"));
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    return code::Ok;
}

// The tags sent ahead of the report (FNSendTag) go into it as its own
// tags, so they are taken off the drive's pending list here.
void takeSentTags(FiscalDrive &fn, QJsonObject &tags)
{
    // Each pending entry holds "tag" and "value"; it goes under its tag number as a decimal key,
    // and the pending list is emptied either way.
    for (const QJsonValue &v : std::as_const(fn.pendingTags)) {
        const QJsonObject entry = v.toObject();
        tags.insert(QString::number(entry.value(u"tag").toInt()), entry.value(u"value"));
    }
    fn.pendingTags = {};
}

// Makes the report: the document with its tags, the drive in fiscal mode,
// the registration data in the FN table, the outputs and the printout.
int makeReport(Context &c, FiscalDrive &fn, const FnRegistration &r, int type, int reason, quint32 reasonEx)
{
    QJsonObject tags;
    tags.insert(QString::number(fntag::UserInn), r.inn);
    tags.insert(QString::number(fntag::OfdInn), r.ofdInn);
    tags.insert(QString::number(fntag::RegistrationNumber), r.rnm);
    tags.insert(QString::number(fntag::TaxSystems), r.taxType);
    tags.insert(fntag::WorkMode, r.workMode);
    tags.insert(fntag::WorkModeEx, r.workModeEx);
    // The automat number is added only when WorkMode has bit 0x04 and the model names an automat
    // table.
    if (r.workMode & WorkModeAutomatic) {
        const int automat = tableNumber(c, AutomatTableParam);
        if (automat > 0)
            tags.insert(QString::number(fntag::AutomatNumber), c.tableValue(automat, 1, 1).toString().trimmed());
    }
    if (type == fdtype::Reregistration) {
        tags.insert(QString::number(fntag::ReasonCode), reason);
        // Stored as a double so that a JSON number keeps all 32 bits.
        tags.insert(QString::number(fntag::ReasonCodeEx), static_cast<double>(reasonEx));
    }
    // Taken last, so a sent tag with the same number as a tag set above replaces it.
    takeSentTags(fn, tags);

    // The document is made before the drive's registration, its count and its phase change, and
    // the FN table is filled from the drive after that.
    const FnDocument &d = addDocument(c, fn, type, tags);
    fn.registration = r;
    fn.registrationsDone += 1;
    fn.lifeState = fnphase::Fiscal;
    storeInFsTable(c, fn);

    QStringList lines{QStringLiteral("ИНН %1").arg(r.inn), QStringLiteral("РН ККТ %1").arg(r.rnm),
                      QStringLiteral("СНО %1").arg(r.taxType), QStringLiteral("РЕЖИМ РАБОТЫ %1").arg(r.workMode)};
    if (type == fdtype::Reregistration)
        lines << QStringLiteral("КОД ПРИЧИНЫ ПЕРЕРЕГ. %1").arg(reason);
    const QString title = type == fdtype::Registration ? QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ")
                                                       : QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ");
    printDocument(c, fn, d, title, lines);
    setNumberAndSign(c, d);
    return code::Ok;
}

int fnBeginRegistrationReport(Context &c, FiscalDrive &fn)
{
    const int type = c.call.i(P::ReportTypeInt);
    int openCode = fnopen::None;
    switch (type) {
    case NewRegistration:
        openCode = fnopen::Registration;
        break;
    case NewDriveReregistration:
        openCode = fnopen::ReregistrationNewFn;
        break;
    case Reregistration:
        openCode = fnopen::Reregistration;
        break;
    default:
        return refuse(c, fnerror::BadParameters, QStringLiteral("Некорректный тип отчета: %1").arg(type));
    }
    // Any open document refuses a Begin, even one of the same type.
    if (fn.currentDocument != fnopen::None)
        return refuse(c, fnerror::WrongState, QStringLiteral("В ФН открыт другой документ"));
    // A new or replacement drive is registered before its fiscal mode opens;
    // a change of the data is made in the fiscal mode.
    if (type == Reregistration && !fn.inFiscalMode())
        return refuse(c, fnerror::WrongState, QStringLiteral("ФН не в фискальном режиме"));
    if (type != Reregistration && !notReadyReason(fn).isEmpty())
        return refuse(c, fnerror::WrongState, notReadyReason(fn));
    if (const int rc = canReport(c, fn))
        return rc;
    fn.currentDocument = openCode;
    fn.documentData = false;
    c.changed();
    return code::Ok;
}

int fnBuildRegistrationReport(Context &c, FiscalDrive &fn)
{
    // Build needs a Ready drive and either no open document or a begun registration, so Begin may
    // be skipped.
    if (const QString why = notReadyReason(fn); !why.isEmpty())
        return refuse(c, fnerror::WrongState, why);
    const int open = fn.currentDocument;
    if (open != fnopen::None && open != fnopen::Registration && open != fnopen::ReregistrationNewFn)
        return refuse(c, fnerror::WrongState, QStringLiteral("Открыт отчет другого типа"));
    if (const int rc = canReport(c, fn))
        return rc;
    FnRegistration r;
    if (const int rc = readRegistration(c, r))
        return rc;
    // On a replacement drive the report is the change of registration data
    // "replacement of the drive".
    if (open == fnopen::ReregistrationNewFn)
        return makeReport(c, fn, r, fdtype::Reregistration, ReasonNewDrive,
                          static_cast<quint32>(fsValue(c, FsFieldReasonCodeEx).toLongLong()));
    return makeReport(c, fn, r, fdtype::Registration, 0, 0);
}

int fnBuildReregistrationReport(Context &c, FiscalDrive &fn)
{
    if (!fn.inFiscalMode())
        return refuse(c, fnerror::WrongState, QStringLiteral("ФН не в фискальном режиме"));
    if (fn.currentDocument != fnopen::None && fn.currentDocument != fnopen::Reregistration)
        return refuse(c, fnerror::WrongState, QStringLiteral("Открыт отчет другого типа"));
    if (const int rc = canReport(c, fn))
        return rc;
    const int reason = c.call.i(P::RegistrationReasonCode);
    // Reason codes 0 to 4 are accepted.
    if (reason < 0 || reason > 4)
        return refuse(c, fnerror::BadParameters, QStringLiteral("Некорректный код причины перерегистрации: %1").arg(reason));
    FnRegistration r;
    if (const int rc = readRegistration(c, r))
        return rc;
    return makeReport(c, fn, r, fdtype::Reregistration, reason,
                      static_cast<quint32>(fsValue(c, FsFieldReasonCodeEx).toLongLong()));
}

// Fills the outputs from the document's tags; for a plain registration the reason outputs come
// from tags that makeReport does not set.
void setResult(Context &c, const FnDocument &d)
{
    const auto text = [&](int tag) { return d.tag(tag).toString(); };
    c.call.set(P::INN, text(fntag::UserInn));
    c.call.set(P::INNOFD, text(fntag::OfdInn));
    c.call.set(P::KKTRegistrationNumber, text(fntag::RegistrationNumber));
    c.call.set(P::TaxType, d.tag(fntag::TaxSystems).toInt());
    c.call.set(P::WorkMode, d.tags.value(fntag::WorkMode).toInt());
    c.call.set(P::WorkModeEx, d.tags.value(fntag::WorkModeEx).toInt());
    c.call.set(P::RegistrationReasonCode, d.tag(fntag::ReasonCode).toInt());
    c.call.set(P::RegistrationReasonCodeEx, static_cast<int>(static_cast<quint32>(d.tag(fntag::ReasonCodeEx).toDouble())));
    setDateTime(c, P::Date, P::Time, d.time);
    setNumberAndSign(c, d);
}

int fnGetFiscalizationResult(Context &c, FiscalDrive &fn)
{
    // The last report in the drive's list of registrations is taken as the current result.
    const auto all = fn.registrations();
    if (all.empty())
        return refuse(c, fnerror::NoData, QStringLiteral("ФН не зарегистрирован"));
    setResult(c, all.back());
    return code::Ok;
}

// Both lookups only set the description when nothing is found; the caller returns NoData on an
// empty result.
std::optional<FnDocument> requestedRegistration(Context &c, const FiscalDrive &fn)
{
    auto d = fn.registrationReport(c.call.i(P::RegistrationNumber));
    if (!d)
        refuse(c, fnerror::NoData, QStringLiteral("Нет регистрации с номером %1").arg(c.call.i(P::RegistrationNumber)));
    return d;
}

std::optional<FnDocument> requestedDocument(Context &c, const FiscalDrive &fn)
{
    const auto number = static_cast<quint32>(c.call.i(P::DocumentNumber));
    auto d = fn.find(number);
    if (!d)
        refuse(c, fnerror::NoData, QStringLiteral("Нет документа с номером %1").arg(number));
    return d;
}

int fnGetFiscalizationResultByNumber(Context &c, FiscalDrive &fn)
{
    const auto d = requestedRegistration(c, fn);
    if (!d)
        return fnerror::NoData;
    setResult(c, *d);
    return code::Ok;
}

// The tags of a registration document in the order the drive keeps them.
std::vector<tlv::Tlv> registrationTags(const FiscalDrive &fn, const FnDocument &d)
{
    using tlv::Tlv;
    // The fixed tags come first, in this order: time, number, sign, serial, INN, registration
    // number, OFD INN, tax system.
    const auto text = [&](int tag) { return Tlv::text(tag, d.tag(tag).toString()); };
    std::vector<Tlv> out{
        Tlv::unixTime(fntag::DateTime, d.time),
        Tlv::uint32(fntag::DocumentNumber, d.number),
        Tlv::uint32(fntag::FiscalSign, d.fiscalSign),
        Tlv::text(fntag::FnSerial, fn.serial),
        text(fntag::UserInn),
        text(fntag::RegistrationNumber),
        text(fntag::OfdInn),
        Tlv::byte(fntag::TaxSystems, static_cast<quint8>(d.tag(fntag::TaxSystems).toInt())),
    };
    // Each flag becomes a one-byte tag holding bit `bit` of the work-mode value stored under
    // `key`.
    struct Flag {
        int number;
        const QString &key;
        int bit;
    };
    // E.g. WorkMode 0x05 gives EncryptionMode 1, AutonomousMode 0 and AutomaticMode 1.
    static const Flag Flags[] = {
        {tag::EncryptionMode, fntag::WorkMode, 0}, {tag::AutonomousMode, fntag::WorkMode, 1},
        {tag::AutomaticMode, fntag::WorkMode, 2},  {tag::ServiceMode, fntag::WorkMode, 3},
        {tag::BsoMode, fntag::WorkMode, 4},        {tag::InternetMode, fntag::WorkMode, 5},
        {tag::ExciseMode, fntag::WorkModeEx, 0},   {tag::GamblingMode, fntag::WorkModeEx, 1},
        {tag::LotteryMode, fntag::WorkModeEx, 2},  {tag::AutomatPrinterMode, fntag::WorkModeEx, 3},
    };
    for (const Flag &f : Flags)
        out.push_back(Tlv::byte(f.number, (d.tags.value(f.key).toInt() >> f.bit) & 1));
    // The automat number is listed only when makeReport stored it.
    if (d.tags.contains(QString::number(fntag::AutomatNumber)))
        out.push_back(text(fntag::AutomatNumber));
    if (d.type == fdtype::Reregistration) {
        out.push_back(Tlv::byte(fntag::ReasonCode, static_cast<quint8>(d.tag(fntag::ReasonCode).toInt())));
        out.push_back(Tlv::uint32(fntag::ReasonCodeEx, static_cast<quint32>(d.tag(fntag::ReasonCodeEx).toDouble())));
    }
    // Tags sent ahead of the report, not among the above.
    for (auto it = d.tags.begin(); it != d.tags.end(); ++it) {
        bool isNumber = false;
        const int number = it.key().toInt(&isNumber);
        // Keys that do not parse as integers are skipped, and so are tags already listed, so a
        // sent tag never repeats a fixed one.
        if (!isNumber || std::any_of(out.begin(), out.end(), [number](const Tlv &t) { return t.tag == number; }))
            continue;
        // The reason tags are added only by the re-registration step above, never by this loop.
        if (number == fntag::ReasonCode || number == fntag::ReasonCodeEx)
            continue;
        const QJsonValue v = it.value();
        // Strings become text tags; any other value becomes one byte, and the cast keeps only its
        // low 8 bits.
        out.push_back(v.isString() ? Tlv::text(number, v.toString()) : Tlv::byte(number, static_cast<quint8>(v.toInt())));
    }
    return out;
}

// RequestDocumentType 1: the registration numbered RegistrationNumber;
// 0: the document numbered DocumentNumber, whatever its type.
int fnGetDocumentAsString(Context &c, FiscalDrive &fn)
{
    std::optional<FnDocument> d;
    // Type 0 finds any document by DocumentNumber; type 1 finds a registration by
    // RegistrationNumber.
    switch (c.call.i(P::RequestDocumentType)) {
    case 0:
        d = requestedDocument(c, fn);
        break;
    case 1:
        d = requestedRegistration(c, fn);
        break;
    default:
        return refuse(c, fnerror::BadParameters, QStringLiteral("Тип запроса документа: 0 (по номеру) или 1 (регистрация)"));
    }
    if (!d)
        return fnerror::NoData;
    c.call.set(P::StringForPrinting, documentText(fn, *d, c.call.b(P::ShowTagNumber)));
    return code::Ok;
}

int fnRequestRegistrationTLV(Context &c, FiscalDrive &fn)
{
    const auto d = requestedRegistration(c, fn);
    if (!d)
        return fnerror::NoData;
    // The first tag with that number is encoded alone as one TLV.
    const int number = c.call.i(P::TagNumber);
    for (const tlv::Tlv &t : registrationTags(fn, *d)) {
        if (t.tag == number) {
            c.call.set(P::TLVData, tlv::encode(t));
            return code::Ok;
        }
    }
    return refuse(c, fnerror::NoData, QStringLiteral("В документе о регистрации нет тега %1").arg(number));
}

} // namespace

// Also used by fnPrintDocument; an unknown type gets a generic title with its number.
QString documentTitle(int type)
{
    switch (type) {
    case fdtype::Registration: return QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ");
    case fdtype::OpenSession: return QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
    case fdtype::Receipt: return QStringLiteral("КАССОВЫЙ ЧЕК");
    case fdtype::Bso: return QStringLiteral("БСО");
    case fdtype::CloseSession: return QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
    case fdtype::CloseFiscalMode: return QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ ФН");
    case fdtype::OperatorConfirmation: return QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА");
    case fdtype::Reregistration: return QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ");
    case fdtype::CalculationReport: return QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
    case fdtype::CorrectionReceipt: return QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ");
    case fdtype::BsoCorrection: return QStringLiteral("БСО КОРРЕКЦИИ");
    default: return QStringLiteral("ДОКУМЕНТ ТИПА %1").arg(type);
    }
}

QString documentText(const FiscalDrive &fn, const FnDocument &d, bool showTagNumbers)
{
    // Registration documents are rendered from the tags registrationTags rebuilds, not from their
    // body; other types decode their body, and a body that does not decode leaves only the title.
    QStringList lines{documentTitle(d.type)};
    if (d.type == fdtype::Registration || d.type == fdtype::Reregistration)
        lines << tlv::renderLines(registrationTags(fn, d), showTagNumbers);
    else if (const auto items = tlv::decode(d.body))
        lines << tlv::renderLines(*items, showTagNumbers);
    return lines.join(QLatin1Char('\n'));
}

// All of these go through onDrive, so a model without a drive answers NotSupported.
void addFnRegistrationHandlers(HandlerTable &t)
{
    t.add(MethodId::FNBeginRegistrationReport, onDrive(fnBeginRegistrationReport));
    t.add(MethodId::FNBuildRegistrationReport, onDrive(fnBuildRegistrationReport));
    t.add(MethodId::FNBuildReregistrationReport, onDrive(fnBuildReregistrationReport));
    t.add(MethodId::FNGetFiscalizationResult, onDrive(fnGetFiscalizationResult));
    t.add(MethodId::FNGetFiscalizationResultByNumber, onDrive(fnGetFiscalizationResultByNumber));
    t.add(MethodId::FNGetDocumentAsString, onDrive(fnGetDocumentAsString));
    t.add(MethodId::FNRequestRegistrationTLV, onDrive(fnRequestRegistrationTLV));
}

} // namespace emu
