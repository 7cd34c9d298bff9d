#pragma once
// The notifications of sale of marked goods unloaded from the drive, and the
// notification archive file that other programs read: a header (title,
// program, RNM, FN serial, FFD version, first and last number, count, the
// file's CRC-32) and one record a notification (tag 201, length, bytes).
// The layout is in docs/archive-files.md.

#include <QByteArray>
#include <QString>

#include <vector>

class TDriver;

class TNotification
{
public:
    TNotification(quint32 Number, QByteArray Data);

    quint32 Number() const { return FNumber; }
    const QByteArray &Data() const { return FData; }
    // The check value of the bytes (common/NotificationCrc.h).
    quint16 GetCRC() const;
    // The value the notification holds in its bytes 3-4, little-endian.
    quint16 StoredCRC() const;

private:
    quint32 FNumber;
    QByteArray FData;
};

// The notifications in reading order; the list owns them.
using TNotifications = std::vector<TNotification>;

class TFNNotificationArchive
{
public:
    TFNNotificationArchive(QString ProgName, QString RNM, QString FNSerial, int FFDVersion);

    // Raises EKassioError "Notification N: Invalid CRC" when the stored CRC
    // is not the notification's, and refuses one too long for its record's
    // 16-bit length; nothing is added then.
    void Add(quint32 Number, const QByteArray &Data);
    const TNotifications &Notifications() const { return FNotifications; }

    // The file's bytes; raises "Нет ни одного уведомления" when empty.
    QByteArray Content() const;
    // Written whole or not at all; a failure raises EKassioError.
    void SaveToFile(const QString &FileName) const;

    static constexpr int HeaderSize = 375;
    static constexpr int MaxNotificationSize = 0xFFFF;

private:
    QString FProgName;
    QString FRNM;
    QString FFNSerial;
    int FFFDVersion;
    TNotifications FNotifications;
};

// Cuts Text to N characters or fills it with blanks to N.
QString AddFinalSpaces(const QString &Text, int N);

// Reads one whole notification block by block; false when none was read
// (the drive has no more, or the reading did not start at a notification's
// first byte). A driver error raises the silent abort.
bool ReadNotification(TDriver &Driver, quint32 &Number, QByteArray &Data);
