#pragma once
// The receipt database: the fiscal documents of one fiscal drive kept on
// this computer, one SQLite file a drive ("<serial number>.sqlite" in the
// folder DBFilePath names, or the component's own folder). Whenever a DB
// method runs while the drive is connected, the documents it made since the
// last run are read from it first, so the file follows the register.

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace kassio {

class LocalHandlerTable;

struct StoredDocument {
    quint32 number = 0;
    int fnType = 0;      // the drive's document type (3 a receipt, ...)
    int operation = 0;   // a receipt's operation (1 sale, 2 sale return, 3 purchase, 4 purchase return)
    int session = 0;
    QDateTime time;
    qint64 summ = 0;     // Currency
    QString fiscalSign;
    QString text;
    // DBDocType: 1 sale, 2 purchase, 3 sale return, 4 purchase return; 0 for
    // any document that is not a receipt.
    int dbType() const;
};

class ReceiptDatabase
{
public:
    // Opens (and makes) the drive's file; none with the reason.
    static std::unique_ptr<ReceiptDatabase> open(const QString &folder, const QString &serial, QString *error);
    ~ReceiptDatabase();
    ReceiptDatabase(const ReceiptDatabase &) = delete;
    ReceiptDatabase &operator=(const ReceiptDatabase &) = delete;

    // The highest document number stored, 0 when none.
    quint32 lastNumber() const;
    bool store(const std::vector<StoredDocument> &documents, QString *error);
    std::optional<StoredDocument> find(quint32 number) const;
    // The numbers of one shift's documents, in order.
    std::vector<quint32> inSession(int session) const;

    // The folder used when DBFilePath is empty.
    static QString defaultFolder();
    // A serial number that can name a file: letters and digits only.
    static bool validSerial(const QString &serial);

private:
    explicit ReceiptDatabase(sqlite3 *db) : m_db(db) {}
    sqlite3 *m_db;
};

// A shift's documents as DBQueryDocumentsInSession found them, handed out
// one by one by DBGetNextDocument and DBPrintNextDocument.
struct ReceiptWalk {
    QString folder;
    QString serial;
    std::vector<quint32> numbers;
    std::size_t next = 0;
};

// DBFindDocument ... DBPrintNextDocument.
void addReceiptDatabaseHandlers(LocalHandlerTable &t);

} // namespace kassio
