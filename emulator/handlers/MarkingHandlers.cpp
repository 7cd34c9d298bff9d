// The fiscal drive's commands for marked goods: the product code of the
// older format bound to a position, the marking code sent, recognised and
// checked (locally with the drive's key, and through the drive with the
// marking system), accepted or declined for the receipt, the check buffer
// and its status, and the notifications of sale read block by block and
// confirmed.
#include "common/MarkingCode.h"
#include "common/NotificationCrc.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

#include <algorithm>

namespace emu {
namespace {

using namespace model;
namespace tag = kassio::tag;
using kassio::tlv::Tlv;

// The longest code the drive takes.
constexpr int MaxCodeLength = 256;

// The code of BarcodeHex (when given) or BarCode, as bytes; empty for none
// or for one that is no code (bad hex, characters past ASCII, too long).
QByteArray codeOf(Context &c)
{
    QByteArray code;
    if (!c.call.s(P::BarcodeHex).trimmed().isEmpty()) {
        const std::optional<QByteArray> hex = c.call.hexBytes(P::BarcodeHex);
        if (!hex) {
            c.description = QStringLiteral("Код маркировки: неверная шестнадцатеричная запись");
            return {};
        }
        code = *hex;
    } else {
        const QString text = c.call.s(P::BarCode);
        for (const QChar ch : text)
            if (ch.unicode() > 0x7F) {
                c.description = QStringLiteral("Код маркировки: символ вне ASCII");
                return {};
            }
        code = text.toLatin1();
    }
    if (code.size() > MaxCodeLength) {
        c.description = QStringLiteral("Код маркировки длиннее %1 байт").arg(MaxCodeLength);
        return {};
    }
    if (code.isEmpty())
        c.description = QStringLiteral("Код маркировки пуст");
    return code;
}

// What the drive makes of a code: its types and the check with its key. A
// code with both the key's tags (91 and 92) of a kind the drive checks is
// checked and found right; the others are not subject to the check.
MarkedCode recognised(const QByteArray &code)
{
    const kassio::marking::TRecognition r = kassio::marking::recognise(code);
    MarkedCode m;
    m.code = code;
    m.markingType = r.markingType;
    m.markingTypeEx = r.markingTypeEx;
    m.codeType = r.markingType2;
    if (r.checkableInDrive) {
        m.local = {markresult::Checked | markresult::Positive, 0};
    } else if (r.markingType == kassio::marking::DataMatrix && (r.markingType2 == 2 || r.markingType2 == 4)) {
        m.local = {0, 3};
    } else {
        m.local = {0, 1};
    }
    return m;
}

int needsFiscalMode(const FiscalDrive &fn) { return fn.inFiscalMode() ? code::Ok : fnerror::WrongState; }

void setCheckOutputs(Context &c, const MarkedCode &m, bool withAnswer)
{
    c.call.set(P::CheckItemLocalResult, m.local.result);
    c.call.set(P::CheckItemLocalError, m.local.error);
    c.call.set(P::MarkingType2, m.codeType);
    c.call.set(P::KMServerErrorCode, m.serverError);
    c.call.set(P::KMServerCheckingStatus, m.serverStatus);
    if (!withAnswer)
        return;
    QString answer;
    if (m.serverError == 0)
        answer = QString::fromLatin1(kassio::tlv::encode(std::vector<Tlv>{
                                         Tlv::byte(tag::RequestResultCode, 0),
                                         Tlv::byte(tag::MarkingSystemAnswer, static_cast<quint8>(m.serverStatus))})
                                         .toHex()
                                         .toUpper());
    c.call.set(P::TLVDataHex, answer);
}

// FNSendItemBarcode: the code received and checked with the drive's key.
int fnSendItemBarcode(Context &c, FiscalDrive &fn)
{
    if (const int rc = needsFiscalMode(fn))
        return rc;
    if (fn.marking.checkStatus == markcheck::RequestMade || fn.marking.checkStatus == markcheck::AnswerReceived) {
        c.description = QStringLiteral("Результат проверки предыдущего КМ не принят и не отвергнут");
        return fnerror::WrongState;
    }
    const QByteArray code = codeOf(c);
    if (code.isEmpty())
        return fnerror::BadParameters;
    MarkedCode m = recognised(code);
    c.call.set(P::MarkingType, m.markingType);
    c.call.set(P::MarkingTypeEx, m.markingTypeEx);
    setCheckOutputs(c, m, false);
    fn.marking.current = std::move(m);
    fn.marking.checkStatus = markcheck::CodeSent;
    c.changed();
    return code::Ok;
}

// The quantity tags a check of a measured or partly returned item carries:
// the measure (2108) and the quantity (1023), or the fraction (1291).
int readQuantityTlv(Context &c, int status, QByteArray &tlv)
{
    if (status != 2 && status != 4)
        return code::Ok;
    const std::optional<QByteArray> bytes = c.call.hexBytes(P::TLVDataHex);
    const auto items = bytes ? kassio::tlv::decode(*bytes) : std::nullopt;
    bool quantity = false;
    if (items)
        for (const Tlv &t : *items)
            quantity = quantity || t.tag == tag::Quantity || t.tag == tag::FractionalQuantity;
    if (!quantity) {
        c.description = QStringLiteral("Для статуса %1 нужны теги количества (1023 или 1291)").arg(status);
        return fnerror::BadParameters;
    }
    tlv = *bytes;
    return code::Ok;
}

// FNCheckItemBarcode: the code with its planned status checked with the
// drive's key and, through the drive, by the marking system. Unless the
// emulator is told the marking system answers, it is out of reach: the
// drive waits out its time and answers 255.
int fnCheckItemBarcode(Context &c, FiscalDrive &fn)
{
    if (const int rc = needsFiscalMode(fn))
        return rc;
    if (fn.marking.checkStatus == markcheck::RequestMade || fn.marking.checkStatus == markcheck::AnswerReceived) {
        c.description = QStringLiteral("Результат проверки предыдущего КМ не принят и не отвергнут");
        return fnerror::WrongState;
    }
    const int status = c.call.i(P::ItemStatus);
    if (status < 1 || status > 4)
        return fnerror::BadParameters;
    const QByteArray code = codeOf(c);
    if (code.isEmpty())
        return fnerror::BadParameters;
    QByteArray quantity;
    if (const int rc = readQuantityTlv(c, status, quantity))
        return rc;
    MarkedCode m = recognised(code);
    m.plannedStatus = status;
    m.quantityTlv = quantity;
    if (c.call.b(P::MCCheckWithOSU)) {
        m.serverError = -1;
        m.serverStatus = m.local.result;
    } else if (fn.marking.serverAnswers) {
        const bool valid = m.markingType != kassio::marking::Unrecognised && m.local.error != 3;
        m.serverError = 0;
        m.serverStatus = markresult::Checked | (valid ? markresult::Positive : 0) | markresult::StatusChecked
                         | (valid ? markresult::StatusCorrect : 0);
    } else {
        m.serverError = 255;
        m.serverStatus = m.local.result;
    }
    setCheckOutputs(c, m, true);
    fn.marking.checkStatus = m.serverError == 0 ? markcheck::AnswerReceived : markcheck::RequestMade;
    fn.marking.current = std::move(m);
    c.changed();
    return code::Ok;
}

// Accepting keeps the result for the receipt's next position; declining
// drops it. Either way the buffer is free for the next code.
int resolveCheck(Context &c, FiscalDrive &fn, bool accept)
{
    if (!fn.marking.current
        || (fn.marking.checkStatus != markcheck::RequestMade && fn.marking.checkStatus != markcheck::AnswerReceived)) {
        c.description = QStringLiteral("Нет проверенного КМ");
        return fnerror::WrongState;
    }
    if (accept && static_cast<int>(fn.marking.saved.size()) >= MarkingWork::MaxSavedResults)
        return fnerror::ResourceExhausted;
    c.call.set(P::KMServerCheckingStatus, fn.marking.current->serverStatus);
    if (accept)
        fn.marking.saved.push_back(*fn.marking.current);
    fn.marking.current.reset();
    fn.marking.checkStatus = markcheck::Idle;
    c.changed();
    return code::Ok;
}

int fnAcceptMarkingCode(Context &c, FiscalDrive &fn) { return resolveCheck(c, fn, true); }
int fnDeclineMarkingCode(Context &c, FiscalDrive &fn) { return resolveCheck(c, fn, false); }

int fnMarkingClearBuffer(Context &c, FiscalDrive &fn)
{
    fn.marking.current.reset();
    fn.marking.saved.clear();
    fn.marking.checkStatus = markcheck::Idle;
    c.changed();
    return code::Ok;
}

// Bits of the commands the drive allows now: 0 a code may be checked,
// 1 a checked code may be accepted or declined, 2 notifications may be read.
int commandFlags(const FiscalDrive &fn)
{
    if (!fn.inFiscalMode())
        return 0;
    const int s = fn.marking.checkStatus;
    int flags = 0;
    if (s == markcheck::Idle || s == markcheck::CodeSent)
        flags |= 0x01;
    if (s == markcheck::RequestMade || s == markcheck::AnswerReceived)
        flags |= 0x02;
    if (!fn.marking.notifications.empty())
        flags |= 0x04;
    return flags;
}

int fnGetMarkingCodeWorkStatus(Context &c, FiscalDrive &fn)
{
    const int inReceipt = markedPositionsInOpenReceipt(c);
    c.call.set(P::MCCheckStatus, fn.inFiscalMode() ? fn.marking.checkStatus : markcheck::Blocked);
    c.call.set(P::MCNotificationStatus, inReceipt > 0 ? 1 : 0);
    c.call.set(P::MCCommandFlags, commandFlags(fn));
    c.call.set(P::MCCheckResultSavedCount, static_cast<int>(fn.marking.saved.size()));
    c.call.set(P::MCRealizationCount, inReceipt);
    c.call.set(P::MCStorageSize, fn.marking.fillLevel());
    c.call.set(P::MessageCount, static_cast<int>(fn.marking.notifications.size()));
    return code::Ok;
}

int fnGetKMServerExchangeStatus(Context &c, FiscalDrive &fn)
{
    const Notification *first = fn.marking.first();
    c.call.set(P::MessageState, fn.marking.messageState());
    c.call.set(P::MessageCount, static_cast<int>(fn.marking.notifications.size()));
    c.call.set(P::MessageNumber, first ? static_cast<int>(first->number) : 0);
    setDateTime(c, P::Date, P::Time, first ? first->time : QDateTime());
    c.call.set(P::FreeMemorySize, std::max(0, fn.marking.fillPercent()));
    return code::Ok;
}

// Reading starts at the oldest unconfirmed notification.
int fnBeginReadNotifications(Context &c, FiscalDrive &fn)
{
    const Notification *first = fn.marking.first();
    c.call.set(P::NotificationCount, static_cast<int>(fn.marking.notifications.size()));
    c.call.set(P::NotificationNumber, first ? static_cast<int>(first->number) : 0);
    c.call.set(P::NotificationSize, first ? static_cast<int>(first->data.size()) : 0);
    fn.marking.reading = first != nullptr;
    fn.marking.readNumber = first ? first->number : 0;
    fn.marking.readOffset = 0;
    c.changed();
    return code::Ok;
}

// The next block of the notifications being read: the one being read to its
// end, then the next one stored from its first byte, so a reader can take
// them all before it confirms any; past the last the drive has no data (08h).
int fnReadNotificationBlock(Context &c, FiscalDrive &fn)
{
    if (!fn.marking.reading)
        return fnerror::NoData;
    const Notification *n = fn.marking.find(fn.marking.readNumber);
    if (n && fn.marking.readOffset >= n->data.size()) {
        const auto &list = fn.marking.notifications;
        const auto next = std::find_if(list.begin(), list.end(),
                                       [&](const Notification &o) { return o.number > fn.marking.readNumber; });
        if (next == list.end())
            return fnerror::NoData;
        n = &*next;
        fn.marking.readNumber = n->number;
        fn.marking.readOffset = 0;
    }
    if (!n)
        return fnerror::NoData;
    const int offset = fn.marking.readOffset;
    const QByteArray block = n->data.mid(offset, MarkingWork::BlockSize);
    c.call.set(P::NotificationNumber, static_cast<int>(n->number));
    c.call.set(P::DataOffset, offset);
    c.call.set(P::NotificationSize, static_cast<int>(n->data.size()));
    c.call.set(P::DataBlock, block);
    fn.marking.readOffset = offset + static_cast<int>(block.size());
    c.changed();
    return code::Ok;
}

// A notification is gone once confirmed with its number and its CRC.
int fnConfirmNotificationRead(Context &c, FiscalDrive &fn)
{
    const auto number = static_cast<quint32>(c.call.i(P::NotificationNumber));
    const Notification *n = fn.marking.find(number);
    if (!n) {
        c.description = QStringLiteral("Нет уведомления № %1").arg(number);
        return fnerror::BadParameters;
    }
    if (static_cast<quint32>(c.call.i(P::CheckSum)) != kassio::marking::notificationCrc(n->data)) {
        c.description = QStringLiteral("Неверная контрольная сумма уведомления № %1").arg(number);
        return fnerror::BadParameters;
    }
    auto &list = fn.marking.notifications;
    list.erase(list.begin() + (n - list.data()));
    if (fn.marking.readNumber == number) {
        fn.marking.reading = false;
        fn.marking.readOffset = 0;
    }
    c.changed();
    return code::Ok;
}

// FNSendItemCodeData: the product code of the older format (tag 1162) for
// the position just registered: the code's type, then for a DataMatrix the
// GTIN as a 48-bit number and the serial, for the others the code itself.
int fnSendItemCodeData(Context &c, FiscalDrive &fn)
{
    const int type = c.call.i(P::MarkingType);
    if (type < 0 || type > 0xFFFF)
        return fnerror::BadParameters;
    QByteArray value;
    value.append(static_cast<char>(type >> 8));
    value.append(static_cast<char>(type & 0xFF));
    if (type == kassio::marking::DataMatrix) {
        const QString gtin = c.call.s(P::GTIN);
        bool ok = false;
        const qulonglong number = gtin.toULongLong(&ok);
        if (!ok || gtin.size() > 14 || number >= (Q_UINT64_C(1) << 48)) {
            c.description = QStringLiteral("GTIN должен быть числом до 14 цифр");
            return fnerror::BadParameters;
        }
        for (int shift = 40; shift >= 0; shift -= 8)
            value.append(static_cast<char>((number >> shift) & 0xFF));
        value.append(c.call.s(P::SerialNumber).toLatin1());
    } else {
        const QByteArray code = codeOf(c);
        if (code.isEmpty())
            return fnerror::BadParameters;
        value.append(code);
    }
    if (value.size() > 32) {
        c.description = QStringLiteral("Код товара длиннее 32 байт");
        return fnerror::BadParameters;
    }
    QJsonObject entry{{"tag", tag::ProductCode},
                      {"type", kassio::tlv::typecode::Bytes},
                      {"value", QString::fromLatin1(value.toHex().toUpper())},
                      {"operation", true}};
    return addOperationTag(c, fn, entry);
}

} // namespace

void addMarkingHandlers(HandlerTable &t)
{
    t.add(MethodId::FNSendItemBarcode, onDrive(fnSendItemBarcode));
    t.add(MethodId::FNCheckItemBarcode, onDrive(fnCheckItemBarcode));
    t.add(MethodId::FNAcceptMakringCode, onDrive(fnAcceptMarkingCode));
    t.add(MethodId::FNDeclineMarkingCode, onDrive(fnDeclineMarkingCode));
    t.add(MethodId::FNMarkingClearBuffer, onDrive(fnMarkingClearBuffer));
    t.add(MethodId::FNGetMarkingCodeWorkStatus, onDrive(fnGetMarkingCodeWorkStatus));
    t.add(MethodId::FNGetKMServerExchangeStatus, onDrive(fnGetKMServerExchangeStatus));
    t.add(MethodId::FNBeginReadNotifications, onDrive(fnBeginReadNotifications));
    t.add(MethodId::FNReadNotificationBlock, onDrive(fnReadNotificationBlock));
    t.add(MethodId::FNConfirmNotificationRead, onDrive(fnConfirmNotificationRead));
    t.add(MethodId::FNSendItemCodeData, onDrive(fnSendItemCodeData));
}

} // namespace emu
