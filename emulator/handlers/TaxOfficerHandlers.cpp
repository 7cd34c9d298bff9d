// The tax officer's commands of a register with fiscal memory and ЭКЛЗ: the
// tax password with its lock-out, fiscalization, the fiscal memory's shift
// records and reports, and the ЭКЛЗ's sums and activation records. A
// register with a fiscal drive has none of them.
#include "emulator/EmulatedRegister.h"
#include "emulator/model/Counters.h"

#include <QRegularExpression>

namespace emu {
namespace {

// The same code that the settings handlers return for a wrong service centre password.
constexpr int WrongPassword = 0x4F;
constexpr int ModeTaxLock = 5;
constexpr int MaxFiscalizations = 16;
// The mode the register stays in while a full fiscal report is printing.
constexpr int ModeFullReport = 11;
// Lines of a full report the printer gets through between two status
// queries; a report of more stays in print, and can be interrupted.
constexpr int FullReportLinesPerTurn = 10;
const QString Section = QStringLiteral("fiscalMemory");
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// The fiscal memory and the ЭКЛЗ as one record: the tax password, the
// lock, the fiscalizations (each also an ЭКЛЗ activation) and the shifts.
struct FiscalMemory {
    // Defaults to 0, so a register that has never been fiscalized takes 0 as its tax password.
    int password = 0;
    bool locked = false;
    int modeBeforeLock = 4;
    QJsonArray fiscalizations; // {number, rnm, inn, password, session, date, eklz}
    QJsonArray shifts;         // {number, date, sums: [sale, buy, sale return, buy return]}
    // An empty object means no full report is in print.
    QJsonObject fullReport;    // a full report in print: {lines: [...still to print], modeBefore}

    static FiscalMemory load(const RegisterState &s)
    {
        const QJsonObject o = s.section(Section);
        FiscalMemory m;
        m.password = o.value(u"password").toInt(0);
        m.locked = o.value(u"locked").toBool();
        m.modeBeforeLock = o.value(u"modeBeforeLock").toInt(4);
        m.fiscalizations = o.value(u"fiscalizations").toArray();
        m.shifts = o.value(u"shifts").toArray();
        m.fullReport = o.value(u"fullReport").toObject();
        return m;
    }
    // Rebuilds the section from scratch, so keys of the section not named here are dropped. An
    // empty fullReport is left out, which removes a finished report.
    void store(RegisterState &s) const
    {
        QJsonObject o;
        o.insert(u"password", password);
        o.insert(u"locked", locked);
        o.insert(u"modeBeforeLock", modeBeforeLock);
        o.insert(u"fiscalizations", fiscalizations);
        o.insert(u"shifts", shifts);
        if (!fullReport.isEmpty())
            o.insert(u"fullReport", fullReport);
        s.setSection(Section, o);
    }
};

// Records keep the date as yyyy-MM-dd text and are read back at midnight. Text that does not parse
// gives an invalid date.
QDateTime dateOf(const QJsonObject &record)
{
    return QDateTime(QDate::fromString(record.value(u"date").toString(), DateFormat), QTime(0, 0));
}

// Every tax command starts here: the call's password must be the tax
// password. A wrong one locks a register whose model locks on it (model
// parameter 40) until the right one is entered; the lock outlives the call.
int enter(Context &c, FiscalMemory &fm)
{
    if (c.model.hasFiscalDrive)
        return code::NotSupported;
    fm = FiscalMemory::load(c.state);
    // On a wrong password the lock is stored only on the first wrong try. modeBeforeLock therefore
    // keeps the mode from before that try, not ModeTaxLock. The lock persists when a wrong
    // password arrives and the model parameter is absent or false.
    if (c.call.i(P::Password) != fm.password) {
        const ModelParamDef *lock = c.param(40);
        if (lock && lock->value.toBool() && !fm.locked) {
            fm.locked = true;
            fm.modeBeforeLock = c.state.ecrMode;
            c.state.ecrMode = ModeTaxLock;
            fm.store(c.state);
            c.changed();
        }
        c.description = QStringLiteral("Неверный пароль налогового инспектора");
        return WrongPassword;
    }
    // The right password lifts a lock and puts back the saved mode before the command goes on.
    if (fm.locked) {
        fm.locked = false;
        c.state.ecrMode = fm.modeBeforeLock;
        fm.store(c.state);
        c.changed();
    }
    c.call.set(P::EnteredTaxPassword, fm.password);
    return code::Ok;
}

int fail(Context &c, int rc, const QString &why)
{
    c.description = QStringLiteral("%1: %2").arg(errorDescription(rc), why);
    return rc;
}

int fiscalization(Context &c)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    // Checked after enter, so a wrong password still locks the register in any mode.
    if (c.state.ecrMode != 4)
        return code::BadMode;
    static const QRegularExpression inn(QStringLiteral("^([0-9]{10}|[0-9]{12})$"));
    static const QRegularExpression rnm(QStringLiteral("^[0-9]{1,16}$"));
    const QString innText = c.call.s(P::INN).trimmed(), rnmText = c.call.s(P::RNM).trimmed();
    // Zeros alone are refused even when the length fits, so "0000000000" fails.
    if (!inn.match(innText).hasMatch() || innText.count(u'0') == innText.size())
        return fail(c, code::BadParameter, QStringLiteral("ИНН - 10 или 12 цифр"));
    if (!rnm.match(rnmText).hasMatch() || rnmText.count(u'0') == rnmText.size())
        return fail(c, code::BadParameter, QStringLiteral("РНМ - до 16 цифр"));
    const int password = c.call.i(P::NewPasswordTI);
    if (password < 0 || password > 99999999)
        return fail(c, code::BadParameter, QStringLiteral("пароль НИ - до 8 цифр"));
    if (fm.fiscalizations.size() >= MaxFiscalizations)
        return fail(c, code::BadMode, QStringLiteral("фискальная память: фискализаций больше нет"));
    // Fiscalizations are numbered from 1 in the order they are recorded.
    const int number = static_cast<int>(fm.fiscalizations.size()) + 1;
    const QDateTime now = c.now();
    QJsonObject record;
    record.insert(u"number", number);
    record.insert(u"rnm", rnmText);
    record.insert(u"inn", innText);
    record.insert(u"password", password);
    record.insert(u"session", c.state.sessionNumber);
    record.insert(u"date", now.date().toString(DateFormat));
    // The ЭКЛЗ number is the serial number's last seven characters as a number, times 1000, plus
    // the fiscalization number, padded to 10 digits. For serial "0012345678" and the first
    // fiscalization this gives 2345678000 + 1 = 2345678001. A serial that does not parse as a
    // number gives 0, so the result is "0000000001".
    record.insert(u"eklz", QStringLiteral("%1").arg(c.state.serialNumber.right(7).toLongLong() * 1000 + number, 10, 10,
                                                    QLatin1Char('0')));
    fm.fiscalizations.append(record);
    // The new password takes over at once, and the next tax command must send it.
    fm.password = password;
    fm.store(c.state);
    c.state.inn = innText;
    c.changed();
    c.print(QStringLiteral("ФИСКАЛИЗАЦИЯ %1").arg(number));
    c.print(QStringLiteral("РНМ %1 ИНН %2").arg(rnmText, innText));
    // The officer set the new password just now: it counts as entered.
    c.call.set(P::EnteredTaxPassword, password);
    c.call.set(P::RegistrationNumber, number);
    c.call.set(P::FreeRegistration, MaxFiscalizations - number);
    c.call.set(P::SessionNumber, c.state.sessionNumber);
    c.call.set(P::Date, QDateTime(now.date(), QTime(0, 0)));
    return code::Ok;
}

// The fiscalization (and ЭКЛЗ activation) a call's RegistrationNumber names.
const QJsonObject *registration(const FiscalMemory &fm, int number, QJsonObject &out)
{
    // Numbers count from 1. The record is copied into out, and the returned pointer points at that
    // copy, not into fm.
    if (number < 1 || number > fm.fiscalizations.size())
        return nullptr;
    out = fm.fiscalizations.at(number - 1).toObject();
    return &out;
}

int getFiscalizationParameters(Context &c)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    QJsonObject r;
    if (!registration(fm, c.call.i(P::RegistrationNumber), r))
        return code::NoMoreData;
    c.call.set(P::NewPasswordTI, r.value(u"password").toInt());
    c.call.set(P::RNM, r.value(u"rnm").toString());
    c.call.set(P::INN, r.value(u"inn").toString());
    c.call.set(P::SessionNumber, r.value(u"session").toInt());
    c.call.set(P::Date, dateOf(r));
    return code::Ok;
}

int readEKLZActivizationParams(Context &c)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    QJsonObject r;
    if (!registration(fm, c.call.i(P::RegistrationNumber), r))
        return code::NoMoreData;
    c.call.set(P::Date, dateOf(r));
    c.call.set(P::SessionNumber, r.value(u"session").toInt());
    c.call.set(P::EKLZNumber, r.value(u"eklz").toString());
    return code::Ok;
}

// The shift records a range takes in, by number or by date.
std::vector<QJsonObject> shiftsIn(const FiscalMemory &fm, const std::function<bool(const QJsonObject &)> &inRange)
{
    // Keeps the stored order of the shift records, which is the order in which they were appended.
    std::vector<QJsonObject> out;
    for (const QJsonValue &v : fm.shifts)
        if (inRange(v.toObject()))
            out.push_back(v.toObject());
    return out;
}

// The range the records cover, as the register answers it.
void setRange(Context &c, const std::vector<QJsonObject> &shifts)
{
    // The caller must pass a non-empty list. The first and last records in stored order give the
    // range, not the smallest and largest numbers.
    c.call.set(P::FirstSessionNumber, shifts.front().value(u"number").toInt());
    c.call.set(P::LastSessionNumber, shifts.back().value(u"number").toInt());
    c.call.set(P::FirstSessionDate, dateOf(shifts.front()));
    c.call.set(P::LastSessionDate, dateOf(shifts.back()));
}

std::array<qint64, 4> sums(const std::vector<QJsonObject> &shifts)
{
    std::array<qint64, 4> total{};
    for (const QJsonObject &s : shifts) {
        // Sums are stored as text and parsed here. Missing entries, or text that does not parse,
        // count as 0.
        const QJsonArray a = s.value(u"sums").toArray();
        for (int i = 0; i < 4 && i < a.size(); ++i)
            total[static_cast<std::size_t>(i)] += a.at(i).toString().toLongLong();
    }
    return total;
}

std::function<bool(const QJsonObject &)> bySessions(const Context &c)
{
    const int first = c.call.i(P::FirstSessionNumber), last = c.call.i(P::LastSessionNumber);
    // Both ends of the range are included.
    return [first, last](const QJsonObject &s) {
        const int n = s.value(u"number").toInt();
        return n >= first && n <= last;
    };
}

std::function<bool(const QJsonObject &)> byDates(const Context &c)
{
    const QDate first = c.call.dt(P::FirstSessionDate).date(), last = c.call.dt(P::LastSessionDate).date();
    // Compares whole days, and both ends are included.
    return [first, last](const QJsonObject &s) {
        const QDate d = dateOf(s).date();
        return d >= first && d <= last;
    };
}

int getRangeDatesAndSessions(Context &c)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    const auto all = shiftsIn(fm, [](const QJsonObject &) { return true; });
    if (all.empty())
        return code::NoMoreData;
    setRange(c, all);
    return code::Ok;
}

// Values are in ten-thousandths, so 1234500 prints as "123.45".
QString amount(qint64 value) { return QString::number(value / 10000.0, 'f', 2); }

int fiscalReport(Context &c, const std::function<bool(const QJsonObject &)> &inRange)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    // Only the printed report needs a fiscalization. The short report below answers without one.
    if (fm.fiscalizations.isEmpty())
        return fail(c, code::BadMode, QStringLiteral("ККТ не фискализирована"));
    const auto shifts = shiftsIn(fm, inRange);
    if (shifts.empty())
        return code::NoMoreData;
    // Only one full report can be in print at a time.
    if (!fm.fullReport.isEmpty())
        return fail(c, code::BadMode, QStringLiteral("печатается полный отчет"));
    // A full report adds one line per shift before the totals. Either kind of report goes through
    // the queue of lines.
    const bool full = c.call.b(P::ReportType);
    c.print(full ? QStringLiteral("ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ") : QStringLiteral("КРАТКИЙ ФИСКАЛЬНЫЙ ОТЧЕТ"));
    c.print(QStringLiteral("СМЕНЫ %1-%2")
                .arg(shifts.front().value(u"number").toInt())
                .arg(shifts.back().value(u"number").toInt()));
    QJsonArray lines;
    if (full)
        for (const QJsonObject &s : shifts)
            lines.append(QStringLiteral("СМЕНА %1 %2 %3")
                             .arg(s.value(u"number").toInt())
                             .arg(dateOf(s).toString(QStringLiteral("dd.MM.yy")))
                             .arg(amount(s.value(u"sums").toArray().at(0).toString().toLongLong())));
    const auto total = sums(shifts);
    lines.append(QStringLiteral("ПРОДАЖИ %1").arg(amount(total[0])));
    lines.append(QStringLiteral("ПОКУПКИ %1").arg(amount(total[1])));
    // Saves the mode to return to and switches to ModeFullReport. The section is stored first,
    // because continueFullReport reloads it from the state.
    fm.fullReport = QJsonObject{{"lines", lines}, {"modeBefore", c.state.ecrMode}};
    c.state.ecrMode = ModeFullReport;
    fm.store(c.state);
    setRange(c, shifts);
    // Prints the first turn now. Fifteen shifts in full give 17 queued lines: 10 print here and 7
    // on the next status query. A report of 10 lines or fewer finishes in this call.
    continueFullReport(c);
    c.changed();
    return code::Ok;
}

int fiscalReportForDatesRange(Context &c) { return fiscalReport(c, byDates(c)); }
int fiscalReportForSessionRange(Context &c) { return fiscalReport(c, bySessions(c)); }

int shortReport(Context &c, const std::function<bool(const QJsonObject &)> &inRange)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    const auto shifts = shiftsIn(fm, inRange);
    if (shifts.empty())
        return code::NoMoreData;
    setRange(c, shifts);
    const auto total = sums(shifts);
    // The sums are raw, with no division by 10000.
    c.call.set(P::Summ1, total[0]);
    c.call.set(P::Summ2, total[1]);
    c.call.set(P::Summ3, total[2]);
    c.call.set(P::Summ4, total[3]);
    return code::Ok;
}

int getShortReportInSessionRange(Context &c) { return shortReport(c, bySessions(c)); }
int getShortReportInDatesRange(Context &c) { return shortReport(c, byDates(c)); }

// Stops a full report still in print: the lines not printed yet are dropped.
int interruptFullReport(Context &c)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    if (fm.fullReport.isEmpty())
        return fail(c, code::BadMode, QStringLiteral("полный отчет не печатается"));
    c.print(QStringLiteral("ПОЛНЫЙ ОТЧЕТ ПРЕРВАН"));
    // Falls back to mode 4 when no earlier mode was saved.
    c.state.ecrMode = fm.fullReport.value(u"modeBefore").toInt(4);
    fm.fullReport = {};
    fm.store(c.state);
    c.changed();
    return code::Ok;
}

int printOperationalTaxReport(Context &c)
{
    FiscalMemory fm;
    if (const int rc = enter(c, fm))
        return rc;
    c.print(QStringLiteral("ОПЕРАТИВНЫЙ ОТЧЕТ НИ"));
    for (const QString &line : shiftTotalLines(c))
        c.print(line);
    c.changed();
    return code::Ok;
}

} // namespace

// Each call prints at most FullReportLinesPerTurn lines from the front of the queue. It does
// nothing on a drive model or when no report is in print.
void continueFullReport(Context &c)
{
    if (c.model.hasFiscalDrive)
        return;
    FiscalMemory fm = FiscalMemory::load(c.state);
    if (fm.fullReport.isEmpty())
        return;
    QJsonArray lines = fm.fullReport.value(u"lines").toArray();
    for (int i = 0; i < FullReportLinesPerTurn && !lines.isEmpty(); ++i)
        c.print(lines.takeAt(0).toString());
    // The last line has printed, so the saved mode returns and the report is removed.
    if (lines.isEmpty()) {
        c.state.ecrMode = fm.fullReport.value(u"modeBefore").toInt(4);
        fm.fullReport = {};
    } else {
        fm.fullReport.insert(u"lines", lines);
    }
    fm.store(c.state);
    c.changed();
}

void writeFiscalMemoryShift(Context &c)
{
    // The totals come from the cash and operation registers as they stand at this call.
    const model::ShiftTotals t = model::shiftTotals([&](model::RegisterRef r) {
        return r.bank == model::Bank::Cash ? c.state.cashRegister(r.number) : c.state.operationRegister(r.number);
    });
    FiscalMemory fm = FiscalMemory::load(c.state);
    QJsonObject record;
    // The shift record takes the current session number and the date from the register clock.
    record.insert(u"number", c.state.sessionNumber);
    record.insert(u"date", c.now().date().toString(DateFormat));
    QJsonArray amounts;
    for (const qint64 sum : t.receiptSums)
        amounts.append(QString::number(sum)); // text: JSON numbers lose 64-bit precision
    record.insert(u"sums", amounts);
    fm.shifts.append(record);
    fm.store(c.state);
    c.changed();
}

void addTaxOfficerHandlers(HandlerTable &t)
{
    t.add(MethodId::Fiscalization, fiscalization);
    t.add(MethodId::GetFiscalizationParameters, getFiscalizationParameters);
    t.add(MethodId::GetRangeDatesAndSessions, getRangeDatesAndSessions);
    t.add(MethodId::FiscalReportForDatesRange, fiscalReportForDatesRange);
    t.add(MethodId::FiscalReportForSessionRange, fiscalReportForSessionRange);
    t.add(MethodId::InterruptFullReport, interruptFullReport);
    t.add(MethodId::PrintOperationalTaxReport, printOperationalTaxReport);
    t.add(MethodId::GetShortReportInSessionRange, getShortReportInSessionRange);
    t.add(MethodId::GetShortReportInDatesRange, getShortReportInDatesRange);
    t.add(MethodId::ReadEKLZActivizationParams, readEKLZActivizationParams);
}

} // namespace emu
