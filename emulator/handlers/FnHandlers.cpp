// Fiscal drive commands: status and identity of the drive, its shift and
// service reports, document search. A register without a drive (fiscal
// memory models) does not know them.
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

namespace emu {

// Wraps a drive command so that it runs on the drive's stored state: loads the drive from c.state,
// creating it if it is absent, lets the simulated OFD catch up to c.now(), runs body on that local
// copy, and writes the copy back only when the drive was just created or the context is dirty. On
// a model without a fiscal drive the body never runs and the call answers NotSupported.
Handler onDrive(DriveBody body)
{
    return [body](Context &c) {
        if (!c.model.hasFiscalDrive)
            return code::NotSupported;
        bool created = false;
        // fn is a copy built from c.state, so anything a body changes in it is lost unless c.dirty
        // is set by the time the body returns.
        FiscalDrive fn = FiscalDrive::load(c.state, c.now(), &created);
        // The simulated OFD has done its work up to now.
        if (fn.serviceOfd(c.now()))
            c.changed();
        const int result = body(c, fn);
        // A newly created drive is stored even when the body changed nothing, so the next call
        // loads the same drive instead of creating another one.
        if (created || c.dirty) {
            fn.store(c.state);
            c.changed();
        }
        return result;
    };
}

void setNumberAndSign(Context &c, const FnDocument &d)
{
    // Both may exceed 2^31: the properties carry the same 32 bits.
    c.call.set(P::DocumentNumber, static_cast<int>(d.number));
    // static_cast wraps values above 2^31 to negatives, e.g. 3000000000 becomes -1294967296, while
    // FiscalSignAsString keeps the unsigned decimal "3000000000".
    c.call.set(P::FiscalSign, static_cast<int>(d.fiscalSign));
    c.call.set(P::FiscalSignAsString, QString::number(d.fiscalSign));
}

// A document may begin only in fiscal mode, and only when no document is open or the open one has
// the same code, so repeating the same Begin command succeeds again.
int canBegin(const FiscalDrive &fn, int openCode)
{
    if (!fn.inFiscalMode())
        return fnerror::WrongState;
    if (fn.currentDocument != fnopen::None && fn.currentDocument != openCode)
        return fnerror::WrongState;
    return code::Ok;
}

// Marks openCode as the drive's open document and clears documentData; the document itself is made
// later by the matching Build or Open command.
int beginDocument(Context &c, FiscalDrive &fn, int openCode)
{
    if (const int rc = canBegin(fn, openCode))
        return rc;
    fn.currentDocument = openCode;
    fn.documentData = false;
    c.changed();
    return code::Ok;
}

// Prints, in this order, the title, the caller's lines, the document time, the drive serial and
// the number with the fiscal sign, all between the two tape boundaries; d must already be added so
// that its number and sign exist.
void printDocument(Context &c, const FiscalDrive &fn, const FnDocument &d, const QString &title,
                   const QStringList &lines)
{
    // Marked as one document on the tape; a document kept back to print
    // later (a captured one) is marked where it is printed.
    c.print(model::TapeBoundary{true, title});
    c.print(title);
    for (const QString &line : lines)
        c.print(line);
    c.print(d.time.toString(QStringLiteral("dd.MM.yy hh:mm")));
    c.print(QStringLiteral("ФН %1").arg(fn.serial));
    c.print(QStringLiteral("ФД %1 ФП %2").arg(d.number).arg(d.fiscalSign));
    c.print(model::TapeBoundary{false, title});
}

// Both overloads add the document at c.now() and mark the context changed, so onDrive stores the
// drive with it.
FnDocument &appendDocument(Context &c, FiscalDrive &fn, const DocumentDraft &draft)
{
    FnDocument &d = fn.addDocument(draft, c.now());
    c.changed();
    return d;
}

FnDocument &addDocument(Context &c, FiscalDrive &fn, int type, const QJsonObject &tags)
{
    FnDocument &d = fn.addDocument(type, c.now(), tags);
    c.changed();
    return d;
}

// Date gets the day at midnight and Time the full value; an invalid value leaves both outputs
// invalid.
void setDateTime(Context &c, P date, P time, const QDateTime &value)
{
    c.call.set(date, value.isValid() ? QDateTime(value.date(), QTime(0, 0)) : QDateTime());
    c.call.set(time, value);
}

namespace {

// ecrMode 2 and 3 count as an open shift; openSession moves 4 to 2, and the Z report moves back to
// 4.
bool sessionOpen(const RegisterState &s) { return s.ecrMode == 2 || s.ecrMode == 3; }

// Reports the drive's phase, its open document and session flags, the warnings as of c.now(), the
// current time, the serial, and the number of its last document.
int fnGetStatus(Context &c, FiscalDrive &fn)
{
    c.call.set(P::FNLifeState, fn.lifeState);
    c.call.set(P::FNCurrentDocument, fn.currentDocument);
    c.call.set(P::FNDocumentData, fn.documentData ? 1 : 0);
    c.call.set(P::FNSessionState, fn.sessionOpen ? 1 : 0);
    c.call.set(P::FNWarningFlags, fn.warnings(c.now()));
    setDateTime(c, P::Date, P::Time, c.now());
    c.call.set(P::SerialNumber, fn.serial);
    c.call.set(P::DocumentNumber, static_cast<int>(fn.lastDocumentNumber()));
    return code::Ok;
}

int fnGetSerial(Context &c, FiscalDrive &fn)
{
    c.call.set(P::SerialNumber, fn.serial);
    return code::Ok;
}

int fnGetExpirationTime(Context &c, FiscalDrive &fn)
{
    c.call.set(P::Date, fn.expiry);
    c.call.set(P::FreeRegistration, fn.freeRegistrations());
    c.call.set(P::RegistrationNumber, fn.registrationsDone);
    return code::Ok;
}

int fnGetVersion(Context &c, FiscalDrive &fn)
{
    c.call.set(P::FNSoftVersion, fn.softVersion);
    c.call.set(P::FNSoftType, fn.softType);
    return code::Ok;
}

int fnGetImplementation(Context &c, FiscalDrive &fn)
{
    c.call.set(P::FNImplementation, fn.implementation);
    return code::Ok;
}

// NotificationSize is the size of the first queued marking notification, or 0 when the queue is
// empty.
int fnGetDocumentSize(Context &c, FiscalDrive &fn)
{
    c.call.set(P::DocumentSize, fn.documentSize());
    const model::Notification *first = fn.marking.first();
    c.call.set(P::NotificationSize, first ? static_cast<int>(first->data.size()) : 0);
    return code::Ok;
}

int fnGetOSUSupportStatus(Context &c, FiscalDrive &fn)
{
    c.call.set(P::FNOSUSupportStatus, fn.osuSupportStatus);
    return code::Ok;
}

int fnGetFreeMemoryResource(Context &c, FiscalDrive &fn)
{
    c.call.set(P::FN5YearResource, fn.fiveYearResource());
    c.call.set(P::FN30DayResource, fn.thirtyDayResource());
    c.call.set(P::FNMarkingFillPercentage, fn.marking.fillPercent());
    return code::Ok;
}

// Does nothing itself; through onDrive it still lets the OFD catch up and stores the drive if that
// changed it.
int fnCountersSync(Context &, FiscalDrive &) { return code::Ok; }

// Opening a session needs it closed first; this only marks the document as begun, and the
// OpenSession command makes the report.
int fnBeginOpenSession(Context &c, FiscalDrive &fn)
{
    if (fn.sessionOpen)
        return fnerror::WrongState;
    return beginDocument(c, fn, fnopen::OpenSession);
}

int fnBeginCloseSession(Context &c, FiscalDrive &fn)
{
    if (!fn.sessionOpen)
        return fnerror::WrongState;
    return beginDocument(c, fn, fnopen::CloseSession);
}

int fnBeginCalculationStateReport(Context &c, FiscalDrive &fn)
{
    return beginDocument(c, fn, fnopen::CalculationReport);
}

// Works with or without a preceding Begin, because canBegin also accepts no open document.
int fnBuildCalculationStateReport(Context &c, FiscalDrive &fn)
{
    if (const int rc = canBegin(fn, fnopen::CalculationReport))
        return rc;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    const int unsent = fn.unsentCount();
    const auto first = fn.firstUnsent();
    // With nothing waiting, firstTime is invalid: the tag holds its ISO text, which is then empty,
    // and the Date/Time outputs come out invalid.
    const QDateTime firstTime = first ? first->time : QDateTime();
    QJsonObject tags;
    tags.insert(QString::number(fntag::UnconfirmedCount), unsent);
    tags.insert(QString::number(fntag::FirstUnconfirmedDate), firstTime.toString(Qt::ISODate));
    // The document is added before printing so that the printout and the outputs carry its number
    // and fiscal sign.
    const FnDocument &d = addDocument(c, fn, fdtype::CalculationReport, tags);
    printDocument(c, fn, d, QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ"),
                  {QStringLiteral("НЕПЕРЕДАННЫХ ФД: %1").arg(unsent)});
    setNumberAndSign(c, d);
    c.call.set(P::DocumentCount, unsent);
    setDateTime(c, P::Date, P::Time, firstTime);
    return code::Ok;
}

int fnGetCurrentSessionParams(Context &c, FiscalDrive &fn)
{
    c.call.set(P::SessionNumber, fn.sessionNumber);
    c.call.set(P::FNSessionState, fn.sessionOpen ? 1 : 0);
    c.call.set(P::ReceiptNumber, fn.receiptNumber);
    return code::Ok;
}

// Back to a drive fresh from the factory with the same identity; only a
// debug drive takes it.
int fnResetState(Context &c, FiscalDrive &fn)
{
    // RequestType must fit in a byte; no other value of it is checked here.
    const int request = c.call.i(P::RequestType);
    if (request < 0 || request > 255)
        return fnerror::BadParameters;
    // Only softType 0 is accepted; any other drive answers as if the command did not exist.
    if (fn.softType != 0)
        return fnerror::UnknownCommand;
    // A new drive dated c.now() takes the old one's serial, software version, software type and
    // implementation; everything else starts over.
    FiscalDrive fresh = FiscalDrive::newDrive(c.now());
    fresh.serial = fn.serial;
    fresh.softVersion = fn.softVersion;
    fresh.softType = fn.softType;
    fresh.implementation = fn.implementation;
    fn = std::move(fresh);
    // The register's own drive counters are cleared too, and an open shift on the register is
    // closed (mode 4), since the fresh drive has no session.
    clearDriveCounters(c.state);
    if (sessionOpen(c.state))
        c.state.ecrMode = 4;
    c.changed();
    return code::Ok;
}

int fnCancelDocument(Context &c, FiscalDrive &fn)
{
    // Always answers Ok, whatever document is open.
    fn.cancelDocument();
    c.changed();
    return code::Ok;
}

int fnBeginCloseFiscalMode(Context &c, FiscalDrive &fn)
{
    if (fn.sessionOpen)
        return fnerror::WrongState;
    return beginDocument(c, fn, fnopen::CloseFiscalMode);
}

int fnCloseFiscalMode(Context &c, FiscalDrive &fn)
{
    if (const int rc = canBegin(fn, fnopen::CloseFiscalMode))
        return rc;
    // Checked here as well as at Begin, since the Build step can run without Begin when no
    // document is open.
    if (fn.sessionOpen)
        return fnerror::WrongState;
    if (c.state.paperOut)
        return code::NoReceiptPaper;
    QJsonObject tags;
    tags.insert(QString::number(fntag::UserInn), fn.registration.inn);
    tags.insert(QString::number(fntag::RegistrationNumber), fn.registration.rnm);
    // The tags take the INN and registration number from the drive's current registration; the
    // phase becomes Closed only after the document is added.
    const FnDocument &d = addDocument(c, fn, fdtype::CloseFiscalMode, tags);
    fn.lifeState = fnphase::Closed;
    printDocument(c, fn, d, QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ ФН"),
                  {QStringLiteral("ИНН %1").arg(fn.registration.inn), QStringLiteral("РН ККТ %1").arg(fn.registration.rnm)});
    setNumberAndSign(c, d);
    return code::Ok;
}

int fnFindDocument(Context &c, FiscalDrive &fn)
{
    const auto d = fn.find(static_cast<quint32>(c.call.i(P::DocumentNumber)));
    if (!d)
        return fnerror::NoData;
    c.call.set(P::DocumentType, d->type);
    c.call.set(P::OFDTicketReceived, d->ofdTicket);
    // Every document belongs to a shift (receipts included).
    c.call.set(P::SessionNumber, d->shift);
    setDateTime(c, P::Date, P::Time, d->time);
    setNumberAndSign(c, *d);
    const auto text = [&](int tag) { return d->tag(tag).toString(); };
    const auto number = [&](int tag) { return d->tag(tag).toInt(); };
    // The outputs beyond the common ones depend on the type; any other type answers with the
    // common ones only.
    switch (d->type) {
    case fdtype::Registration:
    case fdtype::Reregistration:
        c.call.set(P::INN, text(fntag::UserInn));
        c.call.set(P::INNOFD, text(fntag::OfdInn));
        c.call.set(P::KKTRegistrationNumber, text(fntag::RegistrationNumber));
        c.call.set(P::TaxType, number(fntag::TaxSystems));
        c.call.set(P::WorkMode, d->tags.value(fntag::WorkMode).toInt());
        c.call.set(P::WorkModeEx, d->tags.value(fntag::WorkModeEx).toInt());
        if (d->type == fdtype::Reregistration) {
            c.call.set(P::RegistrationReasonCode, number(fntag::ReasonCode));
            // ReasonCodeEx is kept as a JSON double so that all 32 bits fit, then narrowed to
            // quint32 and wrapped into int, e.g. 4294967295 comes out as -1.
            c.call.set(P::RegistrationReasonCodeEx, static_cast<int>(static_cast<quint32>(d->tag(fntag::ReasonCodeEx).toDouble())));
        }
        break;
    case fdtype::OpenSession:
    case fdtype::CloseSession:
        c.call.set(P::SessionNumber, number(fntag::SessionNumber));
        break;
    case fdtype::Receipt:
    case fdtype::Bso:
    case fdtype::CorrectionReceipt:
    case fdtype::BsoCorrection:
        c.call.set(P::OperationType, number(fntag::OperationType));
        // Total is kept as decimal text and read as a 64-bit integer.
        c.call.set(P::Summ1, text(fntag::Total).toLongLong());
        break;
    case fdtype::CloseFiscalMode:
        c.call.set(P::INN, text(fntag::UserInn));
        c.call.set(P::KKTRegistrationNumber, text(fntag::RegistrationNumber));
        break;
    case fdtype::CalculationReport:
        c.call.set(P::DocumentCount, number(fntag::UnconfirmedCount));
        // An empty first-unconfirmed date parses to an invalid QDateTime, so Date2 and Time2 both
        // come out invalid.
        setDateTime(c, P::Date2, P::Time2, QDateTime::fromString(text(fntag::FirstUnconfirmedDate), Qt::ISODate));
        break;
    default:
        break;
    }
    return code::Ok;
}

// The text of a receipt's QR code.
int fnReadFiscalBarcode(Context &c, FiscalDrive &fn)
{
    const auto d = fn.find(static_cast<quint32>(c.call.i(P::DocumentNumber)));
    if (!d)
        return fnerror::NoData;
    // Only receipts, BSO and their corrections have a QR code; any other document type answers
    // BadParameters.
    switch (d->type) {
    case fdtype::Receipt:
    case fdtype::Bso:
    case fdtype::CorrectionReceipt:
    case fdtype::BsoCorrection:
        break;
    default:
        return fnerror::BadParameters;
    }
    const qint64 total = d->tag(fntag::Total).toString().toLongLong(); // ten-thousandths
    // Rounds ten-thousandths half away from zero to kopecks, e.g. 1234550 gives (1234550 + 50) /
    // 100 = 12346, printed below as s=123.46.
    const qint64 kopecks = (total + (total >= 0 ? 50 : -50)) / 100;
    c.call.set(P::BarCode, QStringLiteral("t=%1&s=%2.%3&fn=%4&i=%5&fp=%6&n=%7")
                               .arg(d->time.toString(QStringLiteral("yyyyMMddThhmm")))
                               .arg(kopecks / 100)
                               .arg(qAbs(kopecks % 100), 2, 10, QLatin1Char('0'))
                               .arg(fn.serial)
                               .arg(d->number)
                               .arg(d->fiscalSign)
                               .arg(d->tag(fntag::OperationType).toInt()));
    return code::Ok;
}

// The drive's exchange with the simulated OFD: connected while it is
// reachable, how many documents wait for its confirmation and the first of
// them.
int fnGetInfoExchangeStatus(Context &c, FiscalDrive &fn)
{
    const auto first = fn.firstUnsent();
    c.call.set(P::InfoExchangeStatus, fn.exchangeStatus());
    // MessageState is always 0; DocumentNumber is 0 and Date/Time are invalid when no document
    // waits.
    c.call.set(P::MessageState, 0);
    c.call.set(P::MessageCount, fn.unsentCount());
    c.call.set(P::DocumentNumber, first ? static_cast<int>(first->number) : 0);
    setDateTime(c, P::Date, P::Time, first ? first->time : QDateTime());
    return code::Ok;
}

// Opens the shift; on a register with a drive this is the drive's session
// open report, and the marking-code check keys are brought up to date.
int openSession(Context &c)
{
    // The register's own checks come first: shift closed, register mode 4, paper present; only
    // then the drive's.
    RegisterState &s = c.state;
    if (sessionOpen(s))
        return SessionIsOpen;
    if (s.ecrMode != 4)
        return code::BadMode;
    if (s.paperOut)
        return code::NoReceiptPaper;
    if (c.model.hasFiscalDrive) {
        // openSession is registered without onDrive, so it loads the drive itself and stores it
        // only once the report is made; any earlier return leaves the stored drive as it was.
        FiscalDrive fn = FiscalDrive::load(s, c.now());
        if (const int rc = canBegin(fn, fnopen::OpenSession))
            return rc;
        if (fn.sessionOpen)
            return fnerror::WrongState;
        // Shift numbers grow when a shift opens: the report is tagged with the next number, and
        // the receipt counter starts again at 0.
        const int session = fn.sessionNumber + 1;
        QJsonObject tags;
        tags.insert(QString::number(fntag::SessionNumber), session);
        FnDocument &d = addDocument(c, fn, fdtype::OpenSession, tags);
        fn.sessionNumber = session;
        fn.sessionOpen = true;
        fn.receiptNumber = 0;
        // Keys are updated after the document is added, and the result and status of that update
        // are returned to the caller.
        fn.updateKeys(c.now());
        printDocument(c, fn, d, QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"), {QStringLiteral("СМЕНА %1").arg(session)});
        c.call.set(P::UpdateKeysResultCode, fn.lastKeysResult);
        c.call.set(P::UpdateKeysStatus, fn.lastKeysStatus);
        fn.store(s);
    } else {
        const QString title = QStringLiteral("ОТКРЫТИЕ СМЕНЫ");
        c.print(model::TapeBoundary{true, title});
        // Without a drive only a line is printed; the register's sessionNumber is increased by the
        // Z report, so the number printed here matches the one it will close.
        c.print(QStringLiteral("ОТКРЫТИЕ СМЕНЫ %1").arg(s.sessionNumber + 1));
        c.print(model::TapeBoundary{false, title});
    }
    // The mode before the change is kept in previousMode; the shift is then open in mode 2.
    s.previousMode = s.ecrMode;
    s.ecrMode = 2;
    c.changed();
    return code::Ok;
}

} // namespace

// The session-closing report (Z report): closes the shift, and the drive's
// session with its close report.
int printReportWithCleaning(Context &c)
{
    // Registered without onDrive, so it also runs on fiscal-memory models, and on drive models it
    // loads and stores the drive itself.
    RegisterState &s = c.state;
    constexpr int ModeReceiptOpen = 8;
    if (s.ecrMode == ModeReceiptOpen)
        return model::receipterror::ReceiptOpen;
    if (!sessionOpen(s))
        return SessionIsClosed;
    if (s.paperOut)
        return code::NoReceiptPaper;
    // Totals are taken before clearShiftCounters below resets them.
    const QStringList totals = shiftTotalLines(c);
    if (c.model.hasFiscalDrive) {
        FiscalDrive fn = FiscalDrive::load(s, c.now());
        if (!fn.inFiscalMode() || !fn.sessionOpen)
            return fnerror::WrongState;
        // A drive with no open document, or with a begun close-session document, takes the report.
        if (fn.currentDocument != fnopen::None && fn.currentDocument != fnopen::CloseSession)
            return fnerror::WrongState;
        QJsonObject tags;
        tags.insert(QString::number(fntag::SessionNumber), fn.sessionNumber);
        // The close report carries the session number that openSession set; the drive does not
        // change that number here.
        FnDocument &d = addDocument(c, fn, fdtype::CloseSession, tags);
        fn.sessionOpen = false;
        printDocument(c, fn, d, QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"),
                      QStringList{QStringLiteral("СМЕНА %1").arg(fn.sessionNumber),
                                  QStringLiteral("НЕПЕРЕДАННЫХ ФД: %1").arg(fn.unsentCount())}
                          + totals);
        fn.store(s);
    } else {
        // Fiscal-memory models count shifts at closing: sessionNumber 5 becomes 6, and the shift
        // is written and printed as 6.
        s.sessionNumber += 1;
        writeFiscalMemoryShift(c);
        c.print(QStringLiteral("СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ"));
        c.print(QStringLiteral("СМЕНА %1").arg(s.sessionNumber));
        for (const QString &line : totals)
            c.print(line);
    }
    clearShiftCounters(s);
    s.previousMode = s.ecrMode;
    s.ecrMode = 4;
    c.changed();
    return code::Ok;
}

namespace {

// Cancels the open receipt with the administrator's rights; the drive
// forgets the document it was building.
int sysAdminCancelCheck(Context &c)
{
    RegisterState &s = c.state;
    // Only in mode 8, which printReportWithCleaning calls ModeReceiptOpen.
    if (s.ecrMode != 8)
        return code::BadMode;
    cancelOpenReceipt(c);
    // On a drive model the open document is forgotten and stored directly, without a document
    // being added.
    if (c.model.hasFiscalDrive) {
        FiscalDrive fn = FiscalDrive::load(s, c.now());
        fn.currentDocument = fnopen::None;
        fn.documentData = false;
        fn.store(s);
    }
    s.previousMode = s.ecrMode;
    s.ecrMode = 2;
    c.changed();
    return code::Ok;
}

} // namespace

// The first 21 commands go through onDrive and answer NotSupported without a drive; the last three
// run on any model and handle the drive themselves.
void addFnHandlers(HandlerTable &t)
{
    t.add(MethodId::FNGetStatus, onDrive(fnGetStatus));
    t.add(MethodId::FNGetSerial, onDrive(fnGetSerial));
    t.add(MethodId::FNGetExpirationTime, onDrive(fnGetExpirationTime));
    t.add(MethodId::FNGetVersion, onDrive(fnGetVersion));
    t.add(MethodId::FNGetImplementation, onDrive(fnGetImplementation));
    t.add(MethodId::FNGetDocumentSize, onDrive(fnGetDocumentSize));
    t.add(MethodId::FNGetOSUSupportStatus, onDrive(fnGetOSUSupportStatus));
    t.add(MethodId::FNGetFreeMemoryResource, onDrive(fnGetFreeMemoryResource));
    t.add(MethodId::FNCountersSync, onDrive(fnCountersSync));
    t.add(MethodId::FNBeginOpenSession, onDrive(fnBeginOpenSession));
    t.add(MethodId::FNBeginCloseSession, onDrive(fnBeginCloseSession));
    t.add(MethodId::FNBeginCalculationStateReport, onDrive(fnBeginCalculationStateReport));
    t.add(MethodId::FNBuildCalculationStateReport, onDrive(fnBuildCalculationStateReport));
    t.add(MethodId::FNGetCurrentSessionParams, onDrive(fnGetCurrentSessionParams));
    t.add(MethodId::FNResetState, onDrive(fnResetState));
    t.add(MethodId::FNCancelDocument, onDrive(fnCancelDocument));
    t.add(MethodId::FNBeginCloseFiscalMode, onDrive(fnBeginCloseFiscalMode));
    t.add(MethodId::FNCloseFiscalMode, onDrive(fnCloseFiscalMode));
    t.add(MethodId::FNFindDocument, onDrive(fnFindDocument));
    t.add(MethodId::FNReadFiscalBarcode, onDrive(fnReadFiscalBarcode));
    t.add(MethodId::FNGetInfoExchangeStatus, onDrive(fnGetInfoExchangeStatus));
    t.add(MethodId::SysAdminCancelCheck, sysAdminCancelCheck);
    t.add(MethodId::OpenSession, openSession);
    t.add(MethodId::PrintReportWithCleaning, printReportWithCleaning);
}

} // namespace emu
