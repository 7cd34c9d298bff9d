/*
 * Keeps a RegisterState, the fiscal drive's documents, the tape, the print buffer and memory-card
 * blocks in one SQLite file in WAL mode. open() makes a new file whole before linking it into
 * place, or checks that an existing one is this emulator's; setUp() then brings its schema up to
 * date. Callers begin a transaction with beginRead() or begin(), run load(), save() and the other
 * calls, where mustWrite() refuses writes inside a read transaction, and finish with commit().
 * commit() checks the file, log and index are still the ones opened, and syncs the log when asked
 * or when a change set m_mustSync. Prepared statements are cached by SQL text and lent through
 * Statement, which returns them when it leaves scope.
 */
#include "emulator/StateStore.h"

#include "emulator/DocumentBody.h"

#include "emulator/FiscalDrive.h"
#include "emulator/RegisterState.h"
#include "emulator/model/Receipt.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace emu {
namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, because the UTF-8 buffer is destroyed when this
// function returns.
void bindText(sqlite3_stmt *s, int i, const QString &t)
{
    const QByteArray u = t.toUtf8();
    sqlite3_bind_text(s, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt *s, int i, const QByteArray &b)
{
    sqlite3_bind_blob(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// A number stays a number and a text a text, as SQLite keeps either in any column.
void bindVariant(sqlite3_stmt *s, int i, const QVariant &v)
{
    // Everything that is neither text nor a double is bound as a 64-bit integer, so bool becomes 0
    // or 1 and an invalid QVariant becomes 0.
    switch (v.typeId()) {
    case QMetaType::QString:
        bindText(s, i, v.toString());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    default:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    }
}

QString columnText(sqlite3_stmt *s, int i)
{
    // A NULL column gives a null pointer and zero bytes, which makes an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

QByteArray columnBlob(sqlite3_stmt *s, int i)
{
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
}

// NULL and blob columns fall through to text, so they come back as strings.
QVariant columnVariant(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(s, i);
    case SQLITE_FLOAT:
        return sqlite3_column_double(s, i);
    default:
        return columnText(s, i);
    }
}

// Compact JSON is used for documents.extra and for nothing read by sectionFrom().
QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A section is kept as one CBOR record: written and read several times
// faster than JSON text, which older files hold and which is still read.
QByteArray sectionRecord(const QJsonObject &o) { return QCborMap::fromJsonObject(o).toCborValue().toCbor(); }

// The open receipt's row among the sections.
constexpr char ReceiptRow[] = "receipt";

// The first byte tells the two forms apart: JSON text starts with '{', which in CBOR is a
// text-string header and so can never start an encoded map. A CBOR value that parses but is not a
// map is refused with its own message.
std::optional<QJsonObject> sectionFrom(const QByteArray &record, QString &error)
{
    if (record.startsWith('{')) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(record, &err);
        if (err.error == QJsonParseError::NoError)
            return doc.object();
        error = err.errorString();
        return std::nullopt;
    }
    QCborParserError err;
    const QCborValue v = QCborValue::fromCbor(record, &err);
    if (err.error == QCborError::NoError && v.isMap())
        return v.toMap().toJsonObject();
    error = err.error == QCborError::NoError ? QStringLiteral("запись не является словарём CBOR") : err.errorString();
    return std::nullopt;
}

// Every statement uses IF NOT EXISTS, so setUp() runs all of them on every open, of new and old
// files alike. Columns added after a table first existed are also added by addColumn() in setUp()
// for older files.
constexpr const char *Schema[] = {
    "CREATE TABLE IF NOT EXISTS scalars (key TEXT PRIMARY KEY, value) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS table_values (tbl INTEGER, row INTEGER, field INTEGER, value,"
    " PRIMARY KEY (tbl, row, field)) WITHOUT ROWID",
    // kind 0: cash registers, 1: operation registers
    "CREATE TABLE IF NOT EXISTS registers (kind INTEGER, number INTEGER, value INTEGER NOT NULL,"
    " PRIMARY KEY (kind, number)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS faults (position INTEGER PRIMARY KEY, method TEXT NOT NULL, code INTEGER NOT NULL,"
    " remaining INTEGER NOT NULL)",
    // 'json' holds a CBOR record (sectionRecord); older files, JSON text.
    "CREATE TABLE IF NOT EXISTS sections (name TEXT PRIMARY KEY, json BLOB NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS documents (number INTEGER PRIMARY KEY, type INTEGER NOT NULL,"
    " time INTEGER NOT NULL, shift INTEGER NOT NULL, fiscal_sign INTEGER NOT NULL,"
    " operation_type INTEGER NOT NULL, sum INTEGER NOT NULL, body BLOB NOT NULL,"
    " ofd_ticket INTEGER NOT NULL, size INTEGER NOT NULL, extra BLOB)",
    "CREATE INDEX IF NOT EXISTS documents_by_type ON documents (type, number)",
    "CREATE TABLE IF NOT EXISTS tape (id INTEGER PRIMARY KEY AUTOINCREMENT, station TEXT NOT NULL,"
    " kind TEXT NOT NULL, text TEXT NOT NULL, font INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS print_buffer (id INTEGER PRIMARY KEY AUTOINCREMENT, sent TEXT NOT NULL,"
    " station TEXT NOT NULL, kind TEXT NOT NULL, text TEXT NOT NULL, font INTEGER NOT NULL, data TEXT NOT NULL,"
    " printed INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS print_buffer_pending ON print_buffer (id) WHERE printed = 0",
    // What was sent for a line, kept once for all the lines it was wrapped
    // into (print_buffer.sent_id); print_buffer.sent holds it in older rows.
    "CREATE TABLE IF NOT EXISTS print_sent (id INTEGER PRIMARY KEY, text TEXT NOT NULL)",
    // The memory card: the blocks of its files as written, one row a block.
    "CREATE TABLE IF NOT EXISTS card_blocks (file_type INTEGER, block INTEGER, data BLOB NOT NULL,"
    " PRIMARY KEY (file_type, block)) WITHOUT ROWID",
};

} // namespace

QJsonArray FnDocument::sentTags() const { return extra.value(QStringLiteral("sent")).toArray(); }

// Carries the 'cached' flag that prepared() returned, so release() knows whether to reset the
// statement for reuse or finalize it. It is not copyable, so each borrowed statement is released
// exactly once.
struct StateStore::Statement {
    StateStore &store;
    sqlite3_stmt *stmt = nullptr;
    bool cached = false;
    Statement(StateStore &s, const char *sql) : store(s) { stmt = s.prepared(sql, cached); }
    ~Statement() { store.release(stmt, cached); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

// Looks up the cache entry for the SQL text under the mutex. A free cached statement is lent out
// and marked in use.
sqlite3_stmt *StateStore::prepared(const char *sql, bool &cached)
{
    std::lock_guard lock(m_statementsMutex);
    CachedStatement &entry = m_statements[sql];
    if (entry.stmt && !entry.inUse) {
        entry.inUse = true;
        cached = true;
        return entry.stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    // The same text while its kept statement is in use gets one of its own.
    cached = stmt && !entry.stmt;
    if (cached)
        entry = {stmt, true};
    return stmt;
}

// A cached statement is reset and its bindings cleared before it is marked free, so the next
// borrower starts with no leftover row or values.
void StateStore::release(sqlite3_stmt *stmt, bool cached)
{
    if (!cached) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    std::lock_guard lock(m_statementsMutex);
    m_statements[sqlite3_sql(stmt)].inUse = false;
}

// Every cached statement is finalized before sqlite3_close, which refuses to close a connection
// that still has unfinalized statements.
void StateStore::closeDatabase()
{
    {
        std::lock_guard lock(m_statementsMutex);
        for (auto &[sql, entry] : m_statements)
            sqlite3_finalize(entry.stmt);
        m_statements.clear();
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

// 64 plus the body's length; stored in the size column and summed by confirmDocuments().
int FnDocument::size() const { return 64 + static_cast<int>(body.size()); }

namespace {

// Marks the file as this emulator's state: SQLite's application id ("KaSt")
// and the version of the layout it holds.
constexpr int ApplicationId = 0x4B615374;
// Written to user_version; isOurs() refuses a file whose version is higher.
constexpr int LayoutVersion = 1;

// Tables an older, unmarked state file may hold; a file with anything else
// belongs to another program.
bool isOurTable(const QString &name)
{
    // "state" is the table of the older single-JSON format read by legacyState(); sqlite_sequence
    // is the table SQLite itself keeps for AUTOINCREMENT columns (tape, print_buffer).
    static const QStringList ours{QStringLiteral("scalars"),   QStringLiteral("table_values"), QStringLiteral("registers"),
                                  QStringLiteral("faults"),    QStringLiteral("sections"),     QStringLiteral("documents"),
                                  QStringLiteral("tape"),      QStringLiteral("print_buffer"), QStringLiteral("print_sent"),
                                  QStringLiteral("card_blocks"), QStringLiteral("state"),     QStringLiteral("sqlite_sequence")};
    return ours.contains(name);
}

} // namespace

// The file system calls the store needs, in one place.
namespace files {

// Device and inode number, which change when a file is deleted and made again under the same name;
// nullopt when stat fails, for instance when the file does not exist.
std::optional<StateStore::FileIdentity> identity(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return StateStore::FileIdentity{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

// Gives 'from' the name 'to' unless something has that name already; false
// with the reason otherwise (EEXIST when another process was first).
bool linkNew(const QString &from, const QString &to, int &error)
{
    // link() fails with EEXIST when the target name is taken, unlike rename(), which would replace
    // it; so of two processes creating the file at once, the first one's file stays.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    error = errno;
    return false;
}

} // namespace files

// Makes the parent directory first; the constructor cannot report failure, so open() leaves its
// reason in m_error.
StateStore::StateStore(const QString &path) : m_path(path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    open();
}

// A new state file is made whole under another name and then linked into
// place, so a file found at the path is never one half made: an empty file
// there is someone else's, and refused like any other that is not ours.
bool StateStore::open()
{
    // -1 is never a real data_version, so the first changedElsewhere() after opening reports a
    // change.
    m_dataVersion = -1;
    const QFileInfo file(m_path);
    if (!file.exists()) {
        // Made in the same directory as the target, because a hard link cannot cross file systems.
        QTemporaryFile made(m_path + QStringLiteral(".new-XXXXXX"));
        if (!made.open()) {
            m_error = made.errorString();
            return false;
        }
        // Closed here because SQLite opens it by name. QTemporaryFile deletes its own name on
        // destruction, and after linkNew() the file lives on under m_path.
        made.close();
        // As SQLite would make it; a temporary file is the owner's alone.
        made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
        // The empty temporary file is opened as a new database, given its schema and marked by
        // setUp(); it is closed before linking, whether or not that worked.
        const bool ready = openFile(made.fileName()) && setUp();
        closeDatabase();
        int error = 0;
        if (!ready)
            return false;
        // EEXIST means another process linked its file first; execution falls through and opens
        // that file, which isOurs() then checks like any other.
        if (!files::linkNew(made.fileName(), m_path, error) && error != EEXIST) {
            m_error = QString::fromLocal8Bit(std::strerror(error));
            return false;
        }
    } else if (file.isFile() && file.size() == 0) {
        m_error = QStringLiteral("пустой файл, а не файл состояния эмулятора (новое состояние создаётся только там, где"
                                 " файла нет)");
        return false;
    }
    // isOurs() reads the file before setUp() writes anything, so a foreign file is refused
    // unchanged.
    if (!openFile(m_path) || !isOurs() || !setUp()) {
        closeDatabase();
        return false;
    }
    // The identities commit() compares against to notice a moved or replaced file, log or index.
    m_files = currentFiles();
    return true;
}

bool StateStore::openFile(const QString &file)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database;
    // FULLMUTEX serializes use of the connection across threads. m_db stays null only when SQLite
    // could not allocate a handle.
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("нет памяти");
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Waits up to 10 s for another connection's lock before returning SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 10000);
    return true;
}

// The first column of the first row as an integer; nullopt with SQLite's message in m_error when
// the statement fails or returns no row.
std::optional<qint64> StateStore::pragma(const char *sql)
{
    Statement st(*this, sql);
    if (st && sqlite3_step(st.stmt) == SQLITE_ROW)
        return sqlite3_column_int64(st.stmt, 0);
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return std::nullopt;
}

// Read before anything is written: a file that is not ours stays as it was.
bool StateStore::isOurs()
{
    const std::optional<qint64> id = pragma("PRAGMA application_id");
    if (!id)
        return false; // "file is not a database", say
    if (*id == ApplicationId) {
        const std::optional<qint64> version = pragma("PRAGMA user_version");
        if (version && *version > LayoutVersion)
            m_error = QStringLiteral("файл состояния более новой версии эмулятора (формат %1, эта версия знает до %2)")
                          .arg(*version)
                          .arg(LayoutVersion);
        return version && *version <= LayoutVersion;
    }
    if (*id != 0) {
        m_error = QStringLiteral("база SQLite другой программы (application_id 0x%1), а не файл состояния эмулятора")
                      .arg(static_cast<quint32>(*id), 8, 16, QLatin1Char('0'));
        return false;
    }
    // Unmarked: a state file of an older version, or someone else's.
    QStringList tables;
    {
        Statement st(*this, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        // Starts at SQLITE_ERROR when the query could not be prepared, so that case reports an
        // error instead of an empty list.
        int rc = st ? SQLITE_ROW : SQLITE_ERROR;
        while (st && (rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
            tables << columnText(st.stmt, 0);
        if (rc != SQLITE_DONE) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
    }
    // A database with no tables was not made by open(), which always creates the schema before
    // linking.
    if (tables.isEmpty()) {
        m_error = QStringLiteral("пустая база SQLite, а не файл состояния эмулятора");
        return false;
    }
    if (!std::all_of(tables.begin(), tables.end(), isOurTable)) {
        m_error = QStringLiteral("база SQLite другой программы (таблицы %1), а не файл состояния эмулятора")
                      .arg(tables.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

bool StateStore::setUp()
{
    // WAL lets readers go on while a command writes. NORMAL leaves each
    // commit to the operating system; commit() syncs the log itself where a
    // commit must be durable, and that sync carries the earlier ones too.
    // Switching a file to WAL takes a lock the busy timeout does not wait
    // for: several processes opening the same file at once retry here.
    bool ok = false;
    // Up to 200 attempts 50 ms apart (about 10 s) while the error is SQLITE_BUSY or SQLITE_LOCKED;
    // any other error stops at once with exec()'s message.
    for (int attempt = 0; attempt < 200 && !(ok = exec("PRAGMA journal_mode=WAL")); ++attempt) {
        if (sqlite3_errcode(m_db) != SQLITE_BUSY && sqlite3_errcode(m_db) != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    // A file this process may not write is refused at once, so no command
    // half works on it.
    if (ok && sqlite3_db_readonly(m_db, "main") == 1) {
        m_error = QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY));
        ok = false;
    }
    // Each later step runs only if all before it succeeded, so the first failure's message stays
    // in m_error.
    ok = ok && exec("PRAGMA synchronous=NORMAL");
    for (const char *sql : Schema)
        ok = ok && exec(sql);
    ok = ok && addColumn("tape", "data", "TEXT NOT NULL DEFAULT ''");
    // Documents of an older file have no extra: their body is JSON.
    ok = ok && addColumn("documents", "extra", "BLOB");
    ok = ok && addColumn("print_buffer", "sent_id", "INTEGER");
    // The file is marked only when it is not marked already, so an older unmarked state file gains
    // the id and layout version on its first open.
    if (ok && pragma("PRAGMA application_id") != ApplicationId)
        ok = exec(QByteArray("PRAGMA application_id = " + QByteArray::number(ApplicationId)).constData())
            && exec(QByteArray("PRAGMA user_version = " + QByteArray::number(LayoutVersion)).constData());
    return ok;
}

StateStore::~StateStore()
{
    if (m_db)
        closeDatabase();
}

// Tables of an older file lack the columns added since. Another process
// opening the same file at once may add the column first.
bool StateStore::addColumn(const char *table, const char *column, const char *definition)
{
    // True or false once the query ran; nullopt when it could not be prepared or stepped.
    const auto present = [&]() -> std::optional<bool> {
        Statement st(*this, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
        if (!st)
            return std::nullopt;
        sqlite3_bind_text(st.stmt, 1, table, -1, SQLITE_STATIC);
        sqlite3_bind_text(st.stmt, 2, column, -1, SQLITE_STATIC);
        const int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            return rc == SQLITE_ROW;
        return std::nullopt;
    };
    const std::optional<bool> has = present();
    if (has.value_or(false))
        return true;
    // ALTER TABLE is tried only when the check itself worked.
    if (has && exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(QLatin1String(table), QLatin1String(column), QLatin1String(definition))
                        .toUtf8()
                        .constData()))
        return true;
    // A failed ALTER may mean another process added the column in the meantime; if it is present
    // now, the error ALTER left is cleared.
    if (present().value_or(false)) {
        m_error.clear();
        return true;
    }
    if (m_error.isEmpty())
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

// SQLite's own message for the statement is preferred, falling back to the connection's last
// message; the message buffer is freed either way.
bool StateStore::exec(const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        m_error = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Used by calls that return data and so have no failure result; the message is kept in m_error and
// also thrown.
void StateStore::fail()
{
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    throw std::runtime_error(m_error.toStdString());
}

// Throws NeedsWrite only inside a read transaction; outside any transaction nothing is checked.
void StateStore::mustWrite()
{
    if (m_inTransaction && !m_writing)
        throw NeedsWrite();
}

bool StateStore::beginRead()
{
    // Clears per-transaction state: the reused print_sent text, the sync request and the cached
    // "no pending lines" answer.
    m_lastSent.reset();
    m_mustSync = m_nonePending = false;
    // A plain BEGIN is deferred: locks are taken only as statements run, so readers do not hold up
    // a writer.
    if (!isOpen() || !exec("BEGIN"))
        return false;
    m_inTransaction = true;
    m_writing = false;
    return true;
}

bool StateStore::begin()
{
    m_lastSent.reset();
    m_mustSync = m_nonePending = false;
    // IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so a writer cannot
    // fail halfway through for lack of it.
    if (!isOpen() || !exec("BEGIN IMMEDIATE"))
        return false;
    m_inTransaction = true;
    m_writing = true;
    return true;
}

StateStore::Files StateStore::currentFiles() const
{
    return {files::identity(m_path), files::identity(m_path + QStringLiteral("-wal")),
            files::identity(m_path + QStringLiteral("-shm"))};
}

bool StateStore::commit(bool durable)
{
    // A few stat calls per write: cheap beside the commit itself.
    if (m_writing) {
        // Only write transactions check identities; a read changes nothing that could be lost.
        const Files now = currentFiles();
        // SQLite may make the log and the index only once they are needed.
        if (!m_files.wal)
            m_files.wal = now.wal;
        if (!m_files.shm)
            m_files.shm = now.shm;
        // Any difference, such as a state file deleted and made again with a new inode, rolls the
        // command back and reports failure instead of committing into a file no name leads to.
        if (now != m_files) {
            rollback();
            recoverFromMovedFiles(now);
            return false;
        }
    }
    // Taken before the flags are cleared below, since the sync decision needs it.
    const bool wrote = m_writing;
    const bool ok = exec("COMMIT");
    if (!ok)
        rollback();
    m_inTransaction = m_writing = false;
    // Syncs only after a successful write commit that was asked to be durable or touched counters,
    // registers or documents (m_mustSync). A failed sync makes commit() return false although the
    // data was committed.
    if (ok && wrote && (durable || m_mustSync))
        return syncLog();
    return ok;
}

// The log's frames reach the disk in the order they were written, so one
// sync makes this commit and every one before it durable.
bool StateStore::syncLog()
{
    sqlite3_file *log = nullptr;
    // In WAL mode SQLITE_FCNTL_JOURNAL_POINTER gives the log file, whose own xSync is called
    // directly.
    int rc = sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (rc == SQLITE_OK && log && log->pMethods)
        rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    else if (rc == SQLITE_OK)
        // No log open to sync: a checkpoint syncs what there is.
        rc = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_error = QStringLiteral("запись на диск не подтверждена: %1").arg(QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    // m_syncs counts the syncs that succeeded.
    ++m_syncs;
    return true;
}

void StateStore::recoverFromMovedFiles(const Files &now)
{
    // When the database file itself was replaced there is nothing to carry over: the connection is
    // closed and the command fails.
    if (now.db != m_files.db) {
        // Whatever was written went into a file no name leads to any more.
        m_error = QStringLiteral("файл состояния %1 удалён или заменён другой программой во время работы;"
                                 " команда не выполнена")
                      .arg(m_path);
        closeDatabase();
        return;
    }
    const QString reason = QStringLiteral("журнал файла состояния (%1-wal, %1-shm) удалён или заменён другой программой"
                                          " во время работы; команда не выполнена")
                               .arg(m_path);
    // The connection still holds the old log: everything acknowledged goes
    // from it into the file, and the log is emptied.
    if (sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        m_error = reason + QStringLiteral("; перенести журнал в файл не удалось: ")
            + QString::fromUtf8(sqlite3_errmsg(m_db));
        closeDatabase();
        return;
    }
    closeDatabase();
    // Reopening takes the new log's and index's identities through open().
    if (!open()) {
        m_error = reason + QStringLiteral("; журнал перенесён в файл, но открыть его снова не удалось: ") + m_error;
        return;
    }
    // The message is kept even after a successful recovery, because the command itself was still
    // rolled back.
    m_error = reason + QStringLiteral(", всё подтверждённое до неё сохранено в файле");
}

void StateStore::rollback()
{
    // The kept print_sent id could refer to a row this rollback removes.
    m_lastSent.reset();
    if (isOpen())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = m_writing = false;
}

// data_version changes when another connection commits to the file. A failed query gives -2, which
// differs from every real version and from -1, so it is reported as a change too.
bool StateStore::changedElsewhere()
{
    Statement st(*this, "PRAGMA data_version");
    qint64 version = -2;
    if (st && sqlite3_step(st.stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(st.stmt, 0);
    const bool changed = version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}

bool StateStore::load(RegisterState &state, bool &found)
{
    // A failed read is an error, never "no register yet".
    const auto failed = [this] {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    };
    // Built in a separate object: on any failure the caller's state is left exactly as it was.
    RegisterState s;
    QVariantMap scalars;
    {
        Statement st(*this, "SELECT key, value FROM scalars");
        if (!st)
            return failed();
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
            scalars.insert(columnText(st.stmt, 0), columnVariant(st.stmt, 1));
        if (rc != SQLITE_DONE)
            return failed();
    }
    // No scalar rows means no register was ever saved; found is false, true is returned and
    // 'state' stays as it was.
    found = !scalars.isEmpty();
    if (!found)
        return true;
    s.setScalars(scalars);
    {
        Statement st(*this, "SELECT tbl, row, field, value FROM table_values");
        if (!st)
            return failed();
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
            s.tableValues[{sqlite3_column_int(st.stmt, 0), sqlite3_column_int(st.stmt, 1), sqlite3_column_int(st.stmt, 2)}] =
                columnVariant(st.stmt, 3);
        if (rc != SQLITE_DONE)
            return failed();
    }
    {
        Statement st(*this, "SELECT kind, number, value FROM registers");
        if (!st)
            return failed();
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
            (sqlite3_column_int(st.stmt, 0) == 0 ? s.cashRegisters : s.operationRegisters)[sqlite3_column_int(st.stmt, 1)] =
                sqlite3_column_int64(st.stmt, 2);
        if (rc != SQLITE_DONE)
            return failed();
    }
    {
        // Ordered by position so faults come back in the order save() wrote them.
        Statement st(*this, "SELECT method, code, remaining FROM faults ORDER BY position");
        if (!st)
            return failed();
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
            s.faults.push_back({columnText(st.stmt, 0), sqlite3_column_int(st.stmt, 1), sqlite3_column_int(st.stmt, 2)});
        if (rc != SQLITE_DONE)
            return failed();
    }
    {
        Statement st(*this, "SELECT name, json FROM sections");
        if (!st)
            return failed();
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
            const QString name = columnText(st.stmt, 0);
            const QByteArray blob = columnBlob(st.stmt, 1);
            QString err;
            if (name == QLatin1StringView(ReceiptRow)) {
                // Its own record, or the JSON older versions kept.
                std::optional<model::OpenReceipt> receipt;
                // A record not starting with '{' is the receipt's own form; fromRecord() giving
                // nothing means the row is damaged.
                if (!blob.startsWith('{'))
                    receipt = model::OpenReceipt::fromRecord(blob);
                else if (const std::optional<QJsonObject> json = sectionFrom(blob, err))
                    receipt = model::OpenReceipt::fromJson(*json);
                if (!receipt) {
                    m_error = QStringLiteral("файл состояния повреждён: раздел %1").arg(name)
                        + (err.isEmpty() ? QString() : QStringLiteral(": ") + err);
                    return false;
                }
                // A stored receipt that is not open leaves s.receipt empty, as when no row exists.
                if (receipt->isOpen())
                    s.receipt = std::make_shared<const model::OpenReceipt>(*receipt);
                continue;
            }
            const std::optional<QJsonObject> section = sectionFrom(blob, err);
            if (!section) {
                m_error = QStringLiteral("файл состояния повреждён: раздел %1: %2").arg(name, err);
                return false;
            }
            if (name == FiscalDrive::SectionName)
                s.drive = std::make_shared<const FiscalDrive>(FiscalDrive::fromJson(*section));
            else
                s.sections.insert(name, *section);
        }
        if (rc != SQLITE_DONE)
            return failed();
    }
    // The archive is not stored in the file, so the caller's is kept.
    s.archive = state.archive;
    state = std::move(s);
    return true;
}

bool StateStore::save(const RegisterState *previous, const RegisterState &after)
{
    mustWrite();
    // With no previous state everything is compared against a default state, so every value,
    // register, fault and section present in 'after' is written.
    static const RegisterState blank;
    const RegisterState &before = previous ? *previous : blank;
    const auto step = [this](Statement &st) {
        if (!st || sqlite3_step(st.stmt) != SQLITE_DONE) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        return true;
    };
    const QVariantMap newScalars = previous ? after.scalarsChangedFrom(*previous) : after.scalars();
    for (auto it = newScalars.begin(); it != newScalars.end(); ++it) {
        // The counters of a register without a drive, which its reports read.
        if (it.key() == u"sessionNumber" || it.key() == u"documentNumber")
            m_mustSync = true;
        // The same SQL text on every pass, so the cached statement is reused. When preparation
        // fails the binds are skipped and step() records the error.
        Statement st(*this, "INSERT OR REPLACE INTO scalars (key, value) VALUES (?, ?)");
        if (st) {
            bindText(st.stmt, 1, it.key());
            bindVariant(st.stmt, 2, it.value());
        }
        if (!step(st))
            return false;
    }

    for (const auto &[k, v] : after.tableValues) {
        const auto old = before.tableValues.find(k);
        // A value equal to the old one but of another type is still written, so the stored value
        // follows the new type.
        if (old != before.tableValues.end() && old->second == v && old->second.typeId() == v.typeId())
            continue;
        Statement st(*this, "INSERT OR REPLACE INTO table_values (tbl, row, field, value) VALUES (?, ?, ?, ?)");
        if (st) {
            sqlite3_bind_int(st.stmt, 1, k.table);
            sqlite3_bind_int(st.stmt, 2, k.row);
            sqlite3_bind_int(st.stmt, 3, k.field);
            bindVariant(st.stmt, 4, v);
        }
        if (!step(st))
            return false;
    }
    for (const auto &[k, v] : before.tableValues) {
        if (after.tableValues.count(k))
            continue;
        Statement st(*this, "DELETE FROM table_values WHERE tbl = ? AND row = ? AND field = ?");
        if (st) {
            sqlite3_bind_int(st.stmt, 1, k.table);
            sqlite3_bind_int(st.stmt, 2, k.row);
            sqlite3_bind_int(st.stmt, 3, k.field);
        }
        if (!step(st))
            return false;
    }

    const auto saveRegisters = [&](int kind, const std::map<int, qint64> &was, const std::map<int, qint64> &now) {
        // Most commands change no register: one pass tells so.
        if (previous && was == now)
            return true;
        for (const auto &[n, v] : now) {
            const auto old = was.find(n);
            if (old != was.end() && old->second == v)
                continue;
            // Any register written or deleted makes the commit durable.
            m_mustSync = true;
            Statement st(*this, "INSERT OR REPLACE INTO registers (kind, number, value) VALUES (?, ?, ?)");
            if (st) {
                sqlite3_bind_int(st.stmt, 1, kind);
                sqlite3_bind_int(st.stmt, 2, n);
                sqlite3_bind_int64(st.stmt, 3, v);
            }
            if (!step(st))
                return false;
        }
        for (const auto &[n, v] : was) {
            if (now.count(n))
                continue;
            m_mustSync = true;
            Statement st(*this, "DELETE FROM registers WHERE kind = ? AND number = ?");
            if (st) {
                sqlite3_bind_int(st.stmt, 1, kind);
                sqlite3_bind_int(st.stmt, 2, n);
            }
            if (!step(st))
                return false;
        }
        return true;
    };
    if (!saveRegisters(0, before.cashRegisters, after.cashRegisters)
        || !saveRegisters(1, before.operationRegisters, after.operationRegisters))
        return false;

    // The fault list is small and ordered, so any difference rewrites it whole, with each fault's
    // index as its position.
    if (before.faults != after.faults) {
        if (!exec("DELETE FROM faults"))
            return false;
        for (std::size_t i = 0; i < after.faults.size(); ++i) {
            Statement st(*this, "INSERT INTO faults (position, method, code, remaining) VALUES (?, ?, ?, ?)");
            if (st) {
                sqlite3_bind_int64(st.stmt, 1, static_cast<qint64>(i));
                bindText(st.stmt, 2, after.faults[i].method);
                sqlite3_bind_int(st.stmt, 3, after.faults[i].code);
                sqlite3_bind_int(st.stmt, 4, after.faults[i].remaining);
            }
            if (!step(st))
                return false;
        }
    }

    for (auto it = after.sections.begin(); it != after.sections.end(); ++it) {
        // Only sections that are new or whose value differs are written.
        if (before.sections.value(it.key()) == it.value())
            continue;
        Statement st(*this, "INSERT OR REPLACE INTO sections (name, json) VALUES (?, ?)");
        if (st) {
            bindText(st.stmt, 1, it.key());
            bindBlob(st.stmt, 2, sectionRecord(it.value().toObject()));
        }
        if (!step(st))
            return false;
    }
    // Compared by pointer, since a drive is never changed in place: the same pointer means
    // unchanged, while a new object with equal content is still written.
    if (before.drive != after.drive) {
        Statement st(*this, after.drive ? "INSERT OR REPLACE INTO sections (name, json) VALUES (?, ?)"
                                        : "DELETE FROM sections WHERE name = ?");
        if (st) {
            bindText(st.stmt, 1, FiscalDrive::SectionName);
            if (after.drive)
                bindBlob(st.stmt, 2, after.drive->toRecord());
        }
        if (!step(st))
            return false;
    }
    if (before.receipt != after.receipt) {
        // A receipt that is no longer open deletes its row instead of storing a closed one.
        const bool open = after.receipt && after.receipt->isOpen();
        Statement st(*this, open ? "INSERT OR REPLACE INTO sections (name, json) VALUES (?, ?)"
                                 : "DELETE FROM sections WHERE name = ?");
        if (st) {
            sqlite3_bind_text(st.stmt, 1, ReceiptRow, -1, SQLITE_STATIC);
            if (open)
                bindBlob(st.stmt, 2, after.receipt->toRecord());
        }
        if (!step(st))
            return false;
    }
    // Sections present before but gone now are deleted. The drive and the receipt are never in
    // this map, so their rows are handled only above.
    for (auto it = before.sections.begin(); it != before.sections.end(); ++it) {
        if (after.sections.contains(it.key()))
            continue;
        Statement st(*this, "DELETE FROM sections WHERE name = ?");
        if (st)
            bindText(st.stmt, 1, it.key());
        if (!step(st))
            return false;
    }
    return true;
}

std::optional<QByteArray> StateStore::legacyState(bool &failed)
{
    // Gives nullopt with failed false when the old "state" table or its row 1 is absent; the row's
    // json column when present; failed true with SQLite's message on any other error.
    failed = false;
    Statement exists(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'state'");
    const int rc = exists ? sqlite3_step(exists.stmt) : SQLITE_ERROR;
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc == SQLITE_ROW) {
        Statement st(*this, "SELECT json FROM state WHERE id = 1");
        const int row = st ? sqlite3_step(st.stmt) : SQLITE_ERROR;
        if (row == SQLITE_ROW)
            return columnBlob(st.stmt, 0);
        if (row == SQLITE_DONE)
            return std::nullopt;
    }
    failed = true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return std::nullopt;
}

bool StateStore::dropLegacyState()
{
    mustWrite();
    return exec("DROP TABLE state");
}

// Without 'replace', a document whose number already exists fails the insert and throws.
void StateStore::insertDocument(const FnDocument &d, bool replace)
{
    mustWrite();
    m_mustSync = true;
    Statement st(*this, replace ? "INSERT OR REPLACE INTO documents (number, type, time, shift, fiscal_sign, operation_type,"
                                 " sum, body, ofd_ticket, size, extra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                               : "INSERT INTO documents (number, type, time, shift, fiscal_sign, operation_type, sum, body,"
                       " ofd_ticket, size, extra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!st)
        fail();
    sqlite3_bind_int64(st.stmt, 1, d.number);
    sqlite3_bind_int(st.stmt, 2, d.type);
    // Stored as milliseconds since the epoch.
    sqlite3_bind_int64(st.stmt, 3, d.time.toMSecsSinceEpoch());
    sqlite3_bind_int(st.stmt, 4, d.shift);
    sqlite3_bind_int64(st.stmt, 5, d.fiscalSign);
    sqlite3_bind_int(st.stmt, 6, d.operationType);
    sqlite3_bind_int64(st.stmt, 7, d.sum);
    bindBlob(st.stmt, 8, d.body);
    sqlite3_bind_int(st.stmt, 9, d.ofdTicket ? 1 : 0);
    sqlite3_bind_int(st.stmt, 10, d.size());
    // Always written, even for an empty object, so a NULL extra marks only rows from older files;
    // documentFrom() relies on that.
    bindBlob(st.stmt, 11, compact(d.extra));
    if (sqlite3_step(st.stmt) != SQLITE_DONE)
        fail();
}

namespace {

// The trailing space lets callers append their WHERE clause directly.
constexpr const char *DocumentColumns =
    "SELECT number, type, time, shift, fiscal_sign, operation_type, sum, body, ofd_ticket, extra FROM documents ";

// Column indexes follow the order in DocumentColumns.
FnDocument documentFrom(sqlite3_stmt *s)
{
    FnDocument d;
    d.number = static_cast<quint32>(sqlite3_column_int64(s, 0));
    d.type = sqlite3_column_int(s, 1);
    // Converted to local time only for the documents actually read.
    d.time = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(s, 2));
    d.shift = sqlite3_column_int(s, 3);
    d.fiscalSign = static_cast<quint32>(sqlite3_column_int64(s, 4));
    d.operationType = sqlite3_column_int(s, 5);
    d.sum = sqlite3_column_int64(s, 6);
    d.ofdTicket = sqlite3_column_int(s, 8) != 0;
    // A row from an older file, whose body column holds JSON.
    if (sqlite3_column_type(s, 9) == SQLITE_NULL) {
        setDocumentBodyFromJson(d, QJsonDocument::fromJson(columnBlob(s, 7)).object());
    } else {
        d.body = columnBlob(s, 7);
        d.extra = QJsonDocument::fromJson(columnBlob(s, 9)).object();
        d.readBody();
    }
    return d;
}

} // namespace

std::optional<FnDocument> StateStore::document(quint32 number)
{
    Statement st(*this, (QByteArray(DocumentColumns) + "WHERE number = ?").constData());
    if (!st)
        fail();
    sqlite3_bind_int64(st.stmt, 1, number);
    const int rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_ROW)
        return documentFrom(st.stmt);
    if (rc != SQLITE_DONE)
        fail();
    return std::nullopt;
}

// Documents of either type, by number; passing the same type twice selects one type.
std::vector<FnDocument> StateStore::documentsOfType(int type, int otherType)
{
    std::vector<FnDocument> out;
    Statement st(*this, (QByteArray(DocumentColumns) + "WHERE type IN (?, ?) ORDER BY number").constData());
    if (!st)
        fail();
    sqlite3_bind_int(st.stmt, 1, type);
    sqlite3_bind_int(st.stmt, 2, otherType);
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
        out.push_back(documentFrom(st.stmt));
    if (rc != SQLITE_DONE)
        fail();
    return out;
}

qint64 StateStore::confirmDocuments(quint32 first, quint32 last)
{
    mustWrite();
    m_mustSync = true;
    // A reversed range returns 0 without querying, though the commit is still made durable.
    if (first > last)
        return 0;
    qint64 bytes = 0;
    {
        Statement st(*this, "SELECT total(size) FROM documents WHERE number BETWEEN ? AND ? AND ofd_ticket = 0");
        if (!st)
            fail();
        sqlite3_bind_int64(st.stmt, 1, first);
        sqlite3_bind_int64(st.stmt, 2, last);
        if (sqlite3_step(st.stmt) != SQLITE_ROW)
            fail();
        // total() returns a float, and 0.0 when no rows match. For example, unconfirmed documents
        // 5 to 7 of sizes 100, 120 and 64 give 284.
        bytes = static_cast<qint64>(sqlite3_column_double(st.stmt, 0));
    }
    // Only documents not yet confirmed are marked, matching the sum above.
    Statement st(*this, "UPDATE documents SET ofd_ticket = 1 WHERE number BETWEEN ? AND ? AND ofd_ticket = 0");
    if (!st)
        fail();
    sqlite3_bind_int64(st.stmt, 1, first);
    sqlite3_bind_int64(st.stmt, 2, last);
    if (sqlite3_step(st.stmt) != SQLITE_DONE)
        fail();
    return bytes;
}

void StateStore::clearDocuments()
{
    mustWrite();
    m_mustSync = true;
    if (!exec("DELETE FROM documents"))
        throw std::runtime_error(m_error.toStdString());
}

bool StateStore::appendTape(const TapeLine &line)
{
    mustWrite();
    Statement st(*this, "INSERT INTO tape (station, kind, text, font, data) VALUES (?, ?, ?, ?, ?)");
    if (!st) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    bindText(st.stmt, 1, line.station);
    bindText(st.stmt, 2, line.kind);
    bindText(st.stmt, 3, line.text);
    sqlite3_bind_int(st.stmt, 4, line.font);
    // An empty data object is stored as empty text, which the NOT NULL column needs.
    const QByteArray data = line.data.isEmpty() ? QByteArray() : QJsonDocument(line.data).toJson(QJsonDocument::Compact);
    sqlite3_bind_text(st.stmt, 5, data.constData(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.stmt) != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    // Ids grow by one a record, so the oldest beyond the limit are a range,
    // and there is none while the ids are below the limit.
    const qint64 oldest = sqlite3_last_insert_rowid(m_db) - m_tapeLimit;
    if (oldest <= 0)
        return true;
    Statement trim(*this, "DELETE FROM tape WHERE id <= ?");
    if (!trim) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    sqlite3_bind_int64(trim.stmt, 1, oldest);
    if (sqlite3_step(trim.stmt) != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

// Rows with ids after afterId, at most 'limit' of them; a query error returns the lines read so
// far instead of throwing.
std::vector<TapeLine> StateStore::tape(qint64 afterId, int limit)
{
    std::vector<TapeLine> lines;
    Statement st(*this, "SELECT id, station, kind, text, font, data FROM tape WHERE id > ? ORDER BY id LIMIT ?");
    if (!st)
        return lines;
    sqlite3_bind_int64(st.stmt, 1, afterId);
    sqlite3_bind_int(st.stmt, 2, limit);
    while (sqlite3_step(st.stmt) == SQLITE_ROW) {
        const QByteArray data(static_cast<const char *>(sqlite3_column_blob(st.stmt, 5)), sqlite3_column_bytes(st.stmt, 5));
        lines.push_back({sqlite3_column_int64(st.stmt, 0), columnText(st.stmt, 1), columnText(st.stmt, 2),
                         columnText(st.stmt, 3), sqlite3_column_int(st.stmt, 4),
                         data.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(data).object()});
    }
    return lines;
}

bool StateStore::clearTape()
{
    mustWrite();
    return exec("DELETE FROM tape");
}

bool StateStore::writeCardBlock(int fileType, int block, const QByteArray &data)
{
    mustWrite();
    Statement st(*this, "INSERT OR REPLACE INTO card_blocks (file_type, block, data) VALUES (?, ?, ?)");
    if (!st) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    sqlite3_bind_int(st.stmt, 1, fileType);
    sqlite3_bind_int(st.stmt, 2, block);
    sqlite3_bind_blob(st.stmt, 3, data.constData(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.stmt) != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

// Blocks are joined in block order; missing block numbers simply leave no bytes. A query failure
// gives an empty or partial file.
QByteArray StateStore::cardFile(int fileType)
{
    QByteArray file;
    Statement st(*this, "SELECT data FROM card_blocks WHERE file_type = ? ORDER BY block");
    if (!st)
        return file;
    sqlite3_bind_int(st.stmt, 1, fileType);
    while (sqlite3_step(st.stmt) == SQLITE_ROW)
        file.append(static_cast<const char *>(sqlite3_column_blob(st.stmt, 0)), sqlite3_column_bytes(st.stmt, 0));
    return file;
}

bool StateStore::clearCard(int fileType)
{
    mustWrite();
    // A negative file type clears every file's blocks.
    if (fileType < 0)
        return exec("DELETE FROM card_blocks");
    Statement st(*this, "DELETE FROM card_blocks WHERE file_type = ?");
    if (!st)
        return false;
    sqlite3_bind_int(st.stmt, 1, fileType);
    return sqlite3_step(st.stmt) == SQLITE_DONE;
}

qint64 StateStore::lastTapeId()
{
    // 0 for an empty tape.
    Statement st(*this, "SELECT coalesce(max(id), 0) FROM tape");
    if (!st || sqlite3_step(st.stmt) != SQLITE_ROW)
        fail();
    return sqlite3_column_int64(st.stmt, 0);
}

namespace {

QByteArray jsonText(const QJsonObject &o)
{
    // An empty object is stored as empty text, not "{}".
    return o.isEmpty() ? QByteArray() : QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

void StateStore::appendPrintBuffer(const QString &sent, const TapeLine &line, bool printed)
{
    mustWrite();
    // The lines one text was wrapped into share its copy: storage grows
    // with the text, not with the text times its lines. The texts share
    // their data too, so telling them equal costs nothing.
    const bool sameSent = m_lastSent && m_lastSent->size() == sent.size()
        && (m_lastSent->constData() == sent.constData() || *m_lastSent == sent);
    if (!sameSent) {
        Statement st(*this, "INSERT INTO print_sent (text) VALUES (?)");
        if (!st)
            fail();
        bindText(st.stmt, 1, sent);
        if (sqlite3_step(st.stmt) != SQLITE_DONE)
            fail();
        m_lastSent = sent;
        m_lastSentId = sqlite3_last_insert_rowid(m_db);
    }
    {
        // The old sent column gets empty text; the text itself is in print_sent through sent_id.
        Statement st(*this, "INSERT INTO print_buffer (sent, sent_id, station, kind, text, font, data, printed)"
                            " VALUES ('', ?, ?, ?, ?, ?, ?, ?)");
        if (!st)
            fail();
        sqlite3_bind_int64(st.stmt, 1, m_lastSentId);
        bindText(st.stmt, 2, line.station);
        bindText(st.stmt, 3, line.kind);
        bindText(st.stmt, 4, line.text);
        sqlite3_bind_int(st.stmt, 5, line.font);
        const QByteArray data = jsonText(line.data);
        sqlite3_bind_text(st.stmt, 6, data.constData(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st.stmt, 7, printed ? 1 : 0);
        if (sqlite3_step(st.stmt) != SQLITE_DONE)
            fail();
    }
    // A held line means the cached "none pending" answer no longer holds.
    if (!printed)
        m_nonePending = false;
    // Keeps the newest PrintBufferLimit lines, trimmed by id range as in appendTape().
    const qint64 oldest = sqlite3_last_insert_rowid(m_db) - PrintBufferLimit;
    if (oldest <= 0)
        return;
    Statement trim(*this, "DELETE FROM print_buffer WHERE id <= ?");
    if (!trim)
        fail();
    sqlite3_bind_int64(trim.stmt, 1, oldest);
    if (sqlite3_step(trim.stmt) != SQLITE_DONE)
        fail();
    // When no line was trimmed, no text can have lost its last line.
    if (sqlite3_changes(m_db) == 0)
        return;
    // Texts go with the last line that came from them; ids of both grow, so
    // those before the oldest line's are no one's.
    Statement orphans(*this, "DELETE FROM print_sent WHERE id < (SELECT sent_id FROM print_buffer ORDER BY id LIMIT 1)");
    if (!orphans || sqlite3_step(orphans.stmt) != SQLITE_DONE)
        fail();
}

std::pair<int, int> StateStore::printBufferCounts()
{
    // The total number of lines and how many of them are printed.
    Statement st(*this, "SELECT count(*), coalesce(sum(printed), 0) FROM print_buffer");
    if (!st || sqlite3_step(st.stmt) != SQLITE_ROW)
        fail();
    return {sqlite3_column_int(st.stmt, 0), sqlite3_column_int(st.stmt, 1)};
}

namespace {

// Reads columns 0 to 7 in the order both print_buffer queries select them; the TapeLine's id is
// left 0.
StateStore::PrintBufferLine bufferLineOf(sqlite3_stmt *s)
{
    const QByteArray data(static_cast<const char *>(sqlite3_column_blob(s, 6)), sqlite3_column_bytes(s, 6));
    return {sqlite3_column_int64(s, 0), columnText(s, 1),
            TapeLine{0, columnText(s, 2), columnText(s, 3), columnText(s, 4), sqlite3_column_int(s, 5),
                     data.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(data).object()},
            sqlite3_column_int(s, 7) != 0};
}

} // namespace

// The line at 'index' counted from the oldest; nullopt past the end. Rows without sent_id find no
// print_sent row, and coalesce then falls back to the older sent column.
std::optional<StateStore::PrintBufferLine> StateStore::printBufferLine(int index)
{
    if (index < 0)
        return std::nullopt;
    Statement st(*this, "SELECT b.id, coalesce(s.text, b.sent), b.station, b.kind, b.text, b.font, b.data, b.printed"
                        " FROM print_buffer b LEFT JOIN print_sent s ON s.id = b.sent_id"
                        " ORDER BY b.id LIMIT 1 OFFSET ?");
    if (!st)
        fail();
    sqlite3_bind_int(st.stmt, 1, index);
    const int rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        fail();
    return bufferLineOf(st.stmt);
}

std::vector<StateStore::PrintBufferLine> StateStore::pendingPrintLines()
{
    std::vector<PrintBufferLine> out;
    // Every printed line asks; within one write the answer is known once
    // it was none and no held line came since.
    if (m_nonePending && m_writing)
        return out;
    // The sent text is selected as empty, since pending lines are printed from their own fields.
    Statement st(*this, "SELECT id, '', station, kind, text, font, data, printed FROM print_buffer"
                        " WHERE printed = 0 ORDER BY id");
    if (!st)
        fail();
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
        out.push_back(bufferLineOf(st.stmt));
    if (rc != SQLITE_DONE)
        fail();
    // Remembered for the rest of this transaction; appendPrintBuffer() and markPrinted() clear it.
    m_nonePending = out.empty();
    return out;
}

void StateStore::markPrinted(qint64 upToId)
{
    mustWrite();
    // Marks every held line up to and including upToId.
    Statement st(*this, "UPDATE print_buffer SET printed = 1 WHERE printed = 0 AND id <= ?");
    if (!st)
        fail();
    sqlite3_bind_int64(st.stmt, 1, upToId);
    if (sqlite3_step(st.stmt) != SQLITE_DONE)
        fail();
    m_nonePending = false; // lines after upToId may still wait
}

void StateStore::clearPrintBuffer()
{
    mustWrite();
    // Clears both tables, since without buffer lines every stored text is unused.
    if (!exec("DELETE FROM print_buffer") || !exec("DELETE FROM print_sent"))
        fail();
}

} // namespace emu
