#pragma once
// The fiscal drive's work with marking codes: the check buffer (the code
// being checked, its planned status, the local check with the drive's key
// and the marking system's answer), the results accepted for the receipt's
// next positions, and the store of notifications of sale of marked goods
// that the drive forms from every receipt holding such codes, read block by
// block and confirmed with their number and CRC.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace emu::model {

// The check state the drive reports (marking work status).
namespace markcheck {
inline constexpr int Blocked = 0;        // work with codes blocked
inline constexpr int Idle = 1;           // no code on check
inline constexpr int CodeSent = 2;       // a code received and checked locally
inline constexpr int RequestMade = 3;    // the request to the marking system formed
inline constexpr int AnswerReceived = 4; // the marking system's answer received
} // namespace markcheck

// Bits of the check result (tag 2106 and the saved result).
namespace markresult {
inline constexpr int Checked = 0x01;        // the code was checked
inline constexpr int Positive = 0x02;       // its check value is right
inline constexpr int StatusChecked = 0x04;  // the marking system answered on the status
inline constexpr int StatusCorrect = 0x08;  // the planned status is right
inline constexpr int Autonomous = 0x10;     // formed by a register working offline
} // namespace markresult

// The local check's outcome.
struct LocalCheck {
    int result = 0;  // bit 0 checked with the drive's key, bit 1 positive
    int error = 0;   // 0 checked, 1 not subject, 2 no key, 3 no tags 91/92, 4 internal error
};

// A code as checked and (once accepted) bound to a position.
struct MarkedCode {
    QByteArray code;                 // the code's bytes, group separators as 1Dh
    int markingType = 0;             // the product code type (recognised)
    int markingTypeEx = 255;
    int codeType = 0;                // the code's type (tag 2100)
    int plannedStatus = 1;           // 1-4
    LocalCheck local;
    int serverError = -1;            // -1 no online check, 0 answered, 255 no answer
    int serverStatus = 0;            // bits of markresult
    QByteArray quantityTlv;          // the quantity tags sent with the check (statuses 2 and 4)

    QJsonObject toJson() const;
    static MarkedCode fromJson(const QJsonObject &o);
};

// One notification of sale of marked goods: bytes 1-2 the length of the
// body after byte 4, bytes 3-4 its CRC (common/NotificationCrc.h), then the
// body.
struct Notification {
    quint32 number = 0;
    QDateTime time;
    QByteArray data;
};

class MarkingWork
{
public:
    static constexpr int MaxSavedResults = 100;
    static constexpr int BlockSize = 256;           // bytes of one notification block read
    static constexpr int DefaultCapacity = 64 * 1024;

    // The check buffer.
    int checkStatus = markcheck::Idle;
    std::optional<MarkedCode> current;
    std::deque<MarkedCode> saved;       // accepted, waiting for their positions
    // Whether the marking system answers online checks (an emulator setting:
    // here it is out of reach unless a test or the operator says otherwise).
    bool serverAnswers = false;

    // The notification store.
    int capacity = DefaultCapacity;     // bytes; 0: the drive keeps no notifications
    quint32 nextNumber = 1;
    std::vector<Notification> notifications;   // unconfirmed, oldest first
    // Reading: the notification being read and the next offset in it.
    bool reading = false;
    quint32 readNumber = 0;
    int readOffset = 0;

    // The notification formed from a receipt's codes; false when the store
    // has no room for it.
    bool addNotification(const QDateTime &time, const QByteArray &body);
    bool hasRoomFor(qsizetype bodySize) const;
    const Notification *find(quint32 number) const;
    const Notification *first() const { return notifications.empty() ? nullptr : &notifications.front(); }
    int storedBytes() const;
    // Fill of the store in percent; -1 when the drive keeps none.
    int fillPercent() const;
    // The fill as the marking status gives it: 0 under 50%, 1 to 80%, 2 to 90%, 3 above.
    int fillLevel() const;
    // The exchange state: 0 idle, 1 a notification being read, 2 waiting for its ticket.
    int messageState() const;

    QJsonObject toJson() const;
    static MarkingWork fromJson(const QJsonObject &o);
};

} // namespace emu::model
