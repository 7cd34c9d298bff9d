#pragma once
// The register's state file: SQLite in WAL mode, the state in tables. A
// command that only reads runs in a read transaction beside any writer; a
// command that changes something takes the write lock and commits. A commit
// that makes a document or changes a counter is durable: it is on the disk
// before the command answers, and so is every commit before it. A commit
// that only builds an open document is not waited for: a killed process
// still loses none of it, a power cut may lose it (and never a closed
// document). Several processes may use the same file at once.
//
// The file carries a mark (SQLite's application id and a layout version): a
// file that is not ours, an empty one among them, is refused untouched, and
// a new one is made only where there is no file. Before a commit the store
// checks that the file, its log and its index are still the ones it opened:
// a log deleted under it would take every commit since the last checkpoint
// with it.

#include "emulator/model/Tape.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace emu {

struct RegisterState;

// One document of the fiscal drive as the archive keeps it.
struct FnDocument {
    quint32 number = 0;
    int type = 0;
    QDateTime time;
    int shift = 0;                // the drive's shift it was made in
    quint32 fiscalSign = 0;
    int operationType = 0;        // receipts: calculation sign; 0 otherwise
    qint64 sum = 0;               // receipts: total, Currency
    bool ofdTicket = false;       // the OFD confirmed it
    // The document's tags as TLV (emulator/DocumentBody.h builds it), and what
    // no tag holds: {"tags": named values, "sent": the tags sent for it as
    // they came, "sentItems": how many of the body's last items those are}.
    QByteArray body;
    QJsonObject extra;
    // The view handlers read, decoded from body and extra: key tag number (or
    // a named key), value its data; "sent" the tags sent for it. Read only:
    // change a tag with setTag, which writes the body.
    QJsonObject tags;

    QJsonValue tag(int number) const { return tags.value(QString::number(number)); }
    QJsonArray sentTags() const;
    void setTag(int number, const QJsonValue &value);
    // Rebuilds the view from body and extra.
    void readBody();
    int size() const;             // bytes it takes in the drive's memory (a rough figure)
};

// A write was asked for within a read transaction: the command runs again
// with the write lock.
struct NeedsWrite : std::runtime_error {
    NeedsWrite() : std::runtime_error("write in a read transaction") {}
};

class StateStore
{
public:
    // A file as the file system knows it, whatever its name.
    struct FileIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileIdentity &) const = default;
    };

    explicit StateStore(const QString &path);
    ~StateStore();
    StateStore(const StateStore &) = delete;
    StateStore &operator=(const StateStore &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_error; }

    // A read transaction (no lock against writers) or a write transaction
    // (waits up to a few seconds for another process's writer).
    bool beginRead();
    bool begin();
    // 'durable' false: the commit only builds an open document. A commit that
    // wrote a document, an OFD confirmation, a register or a shift or
    // document counter is durable whatever it asked for.
    bool commit(bool durable = true);
    void rollback();
    bool writing() const { return m_writing; }
    // Durable commits this connection made: each one sync of the log.
    quint64 syncs() const { return m_syncs; }

    // Changes since this connection last looked (another process committed).
    bool changedElsewhere();

    // The register's small state: scalars, table values, registers, faults,
    // sections. 'found' is false for a file that holds no register yet.
    bool load(RegisterState &state, bool &found);
    // Writes the rows that differ between 'before' and 'after'; every row
    // when there is no 'before'.
    bool save(const RegisterState *before, const RegisterState &after);

    // The single JSON text older versions kept the whole state in; nullopt
    // when there is none (or on error: lastError() is then set).
    std::optional<QByteArray> legacyState(bool &failed);
    bool dropLegacyState();

    // The fiscal drive's documents. Failures throw std::runtime_error with
    // SQLite's own words (the command then fails and rolls back).
    // Appends a document, or with 'replace' writes a held one back.
    void insertDocument(const FnDocument &d, bool replace = false);
    std::optional<FnDocument> document(quint32 number);
    std::vector<FnDocument> documentsOfType(int type, int otherType);
    // Marks documents first..last confirmed; returns the bytes they took.
    qint64 confirmDocuments(quint32 first, quint32 last);
    void clearDocuments();

    // The tape keeps the last tapeLimit() records; appending past it drops
    // the oldest.
    bool appendTape(const TapeLine &line);
    std::vector<TapeLine> tape(qint64 afterId = 0, int limit = -1);
    bool clearTape();
    static constexpr int DefaultTapeLimit = 10000;
    // Id of the last record the tape holds; 0 for an empty tape.
    qint64 lastTapeId();
    // The memory card: a file (0 loader, 1 firmware) is its blocks in order.
    bool writeCardBlock(int fileType, int block, const QByteArray &data);
    QByteArray cardFile(int fileType);
    // One file type's blocks, or all of them (fileType < 0).
    bool clearCard(int fileType);

    // The print buffer: every text line sent to print since the buffer was
    // last cleared, with what was sent for it and whether it has reached the
    // paper (delayed printing holds lines back). It keeps the last
    // PrintBufferLimit lines. Failures throw, as for documents.
    struct PrintBufferLine {
        qint64 id = 0;
        QString sent;
        TapeLine line;
        bool printed = false;
    };
    static constexpr int PrintBufferLimit = 65536;
    void appendPrintBuffer(const QString &sent, const TapeLine &line, bool printed);
    // Lines held, and how many of them are printed.
    std::pair<int, int> printBufferCounts();
    std::optional<PrintBufferLine> printBufferLine(int index);
    // The lines not printed yet; their 'sent' is left empty.
    std::vector<PrintBufferLine> pendingPrintLines();
    void markPrinted(qint64 upToId);
    void clearPrintBuffer();
    void setTapeLimit(int records) { m_tapeLimit = std::max(1, records); }
    int tapeLimit() const { return m_tapeLimit; }

private:
    // Statements are prepared once per connection and kept: parsing the SQL
    // anew cost more than most commands' own work.
    struct Statement;
    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };
    sqlite3_stmt *prepared(const char *sql, bool &cached);
    void release(sqlite3_stmt *stmt, bool cached);
    void closeDatabase();
    std::unordered_map<std::string, CachedStatement> m_statements;
    std::mutex m_statementsMutex;

    bool open();
    bool openFile(const QString &file);
    bool isOurs();
    bool setUp();
    std::optional<qint64> pragma(const char *sql);
    // The state file, its log and its index as opened.
    struct Files {
        std::optional<FileIdentity> db, wal, shm;
        bool operator==(const Files &) const = default;
    };
    Files currentFiles() const;
    // Called when the files changed under a write: what the log holds is
    // saved into the file and the file opened anew, where that can be done.
    void recoverFromMovedFiles(const Files &now);
    Files m_files;
    // The text the last print buffer line of this transaction was sent as.
    std::optional<QString> m_lastSent;
    qint64 m_lastSentId = 0;

    bool exec(const char *sql);
    bool addColumn(const char *table, const char *column, const char *definition);
    void mustWrite();
    [[noreturn]] void fail();
    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_error;
    qint64 m_dataVersion = -1;
    int m_tapeLimit = DefaultTapeLimit;
    bool m_writing = false;
    bool m_inTransaction = false;
    bool m_mustSync = false;      // this transaction wrote what a durable commit must carry
    bool m_nonePending = false;   // this write found no held print line, and added none
    quint64 m_syncs = 0;
    bool syncLog();
};

} // namespace emu
