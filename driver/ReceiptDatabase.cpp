/*
 * Keeps one SQLite file of a fiscal drive's documents and answers the driver's DB methods from it.
 * Each query first opens the file with openDatabase, which reads the connected drive's serial
 * number and, when it matches the file, copies the new documents into it through follow and
 * readDocument. Reading the drive overwrites the driver's properties, so each handler snapshots
 * its inputs in SavedInputs and restores them before setting its own outputs. A shift query stores
 * a ReceiptWalk in the call's services, and the two "next" methods reopen the file and step
 * through it.
 */
#include "driver/ReceiptDatabase.h"

#include "common/Tlv.h"
#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/LocalServices.h"
#include "driver/ResultCodes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sqlite3.h>

namespace kassio {

namespace {

// The drive's answer when a document or a TLV block is not there.
constexpr int FnNoData = 0x08;

// A prepared statement, finalized when it goes.
class Statement
{
public:
    // A failed prepare leaves m_stmt null, so ok() is false and finalizing a null statement does
    // nothing.
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool ok() const { return m_stmt != nullptr; }
    sqlite3_stmt *get() const { return m_stmt; }
    void bind(int index, qint64 value) { sqlite3_bind_int64(m_stmt, index, value); }
    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local utf8 buffer may go away
        // before the step.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // A NULL column gives no pointer and becomes an empty string; the byte count is read after
        // the text so it matches the UTF-8 form.
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Heading of a printed document by the drive's document type; an unlisted type gets a generic
// heading that carries its number.
QString documentTitle(int fnType)
{
    switch (fnType) {
    case 1: return QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ");
    case 2: return QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
    case 3: return QStringLiteral("КАССОВЫЙ ЧЕК");
    case 4: return QStringLiteral("БСО");
    case 5: return QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
    case 6: return QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ ФН");
    case 7: return QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА");
    case 11: return QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ");
    case 21: return QStringLiteral("ОТЧЕТ О ТЕКУЩЕМ СОСТОЯНИИ РАСЧЕТОВ");
    case 31: return QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ");
    case 41: return QStringLiteral("БСО КОРРЕКЦИИ");
    default: return QStringLiteral("ДОКУМЕНТ (ТИП %1)").arg(fnType);
    }
}

// The inputs of a DB method, which the reading of the drive's documents
// overwrites: put back before the method's own outputs are set.
struct SavedInputs {
    explicit SavedInputs(const TKassio &k)
        : serial(k.SerialNumber), documentNumber(k.DocumentNumber), sessionNumber(k.SessionNumber),
          useReceipt(k.UseReceiptRibbon), useJournal(k.UseJournalRibbon), text(k.StringForPrinting)
    {
    }
    void restore(TKassio &k) const
    {
        k.SerialNumber = serial;
        k.DocumentNumber = documentNumber;
        k.SessionNumber = sessionNumber;
        k.UseReceiptRibbon = useReceipt;
        k.UseJournalRibbon = useJournal;
        k.StringForPrinting = text;
    }
    QString serial;
    int documentNumber;
    int sessionNumber;
    bool useReceipt;
    bool useJournal;
    QString text;
};

// The description of the driver's last failed call.
int failedCall(LocalCall &c, int code)
{
    // The driver's own description of the failure is handed on with the code unchanged.
    c.description = c.driver.ResultCodeDescription;
    return code;
}

// Reads one document from the drive.
int readDocument(LocalCall &c, quint32 number, StoredDocument *d)
{
    TKassio &k = c.driver;
    // The drive's find command takes its document number from this property.
    k.DocumentNumber = int(number);
    if (const int code = k.FNFindDocument(); code != rc::Ok)
        return failedCall(c, code);
    d->number = number;
    d->fnType = k.DocumentType;
    d->operation = k.OperationType;
    d->session = k.SessionNumber;
    // The date comes from Date and the time of day from Time, which the driver returns separately.
    d->time = QDateTime(k.Date.date(), k.Time.time());
    d->summ = k.Summ1;
    d->fiscalSign = k.FiscalSignAsString;
    // Set again so the TLV request names the same document whatever the find left in
    // DocumentNumber.
    k.DocumentNumber = int(number);
    if (const int code = k.FNRequestFiscalDocumentTLV(); code != rc::Ok)
        return failedCall(c, code);
    QByteArray body;
    for (;;) {
        // The drive hands the document out one TLV block a call until it answers FnNoData; any
        // other failure abandons the document.
        const int code = k.FNReadFiscalDocumentTLV();
        if (code == FnNoData)
            break;
        if (code != rc::Ok)
            return failedCall(c, code);
        body += k.TLVData;
    }
    // What identifies the document comes first: its number, sign, shift and time.
    QStringList lines{documentTitle(d->fnType), QStringLiteral("ФД: %1").arg(number),
                      QStringLiteral("ФП: %1").arg(d->fiscalSign), QStringLiteral("СМЕНА: %1").arg(d->session),
                      QStringLiteral("ДАТА, ВРЕМЯ: %1").arg(d->time.toString(QStringLiteral("dd.MM.yyyy hh:mm")))};
    // A body that does not decode leaves the text with only the heading lines.
    if (const auto tags = tlv::decode(body))
        lines << tlv::renderLines(*tags, false);
    d->text = lines.join(u'\n');
    return rc::Ok;
}

// Brings the file up to the drive's last document.
int follow(LocalCall &c, ReceiptDatabase &db)
{
    TKassio &k = c.driver;
    if (const int code = k.FNGetStatus(); code != rc::Ok)
        return failedCall(c, code);
    const auto last = quint32(k.DocumentNumber);
    std::vector<StoredDocument> found;
    // The check on zero stops the loop if lastNumber is the largest quint32 and the increment
    // wraps. Example: file holds up to 5, drive's last is 8, so 6, 7 and 8 are read.
    for (quint32 number = db.lastNumber() + 1; number != 0 && number <= last; ++number) {
        StoredDocument d;
        const int code = readDocument(c, number, &d);
        // Store what was read, even when a later document fails.
        if (code != rc::Ok) {
            QString error;
            db.store(found, &error);
            return code;
        }
        found.push_back(std::move(d));
    }
    QString error;
    if (!db.store(found, &error)) {
        c.description = error;
        return rc::DatabaseError;
    }
    return rc::Ok;
}

// Opens the file the inputs name, after bringing it up to date when its
// drive is the connected one. An empty serial number means the connected
// drive's; an empty folder the component's own.
int openDatabase(LocalCall &c, const SavedInputs &inputs, std::unique_ptr<ReceiptDatabase> *db, QString *folderOut,
                 QString *serialOut)
{
    TKassio &k = c.driver;
    // Surrounding spaces are ignored, so a blank DBFilePath means the default folder.
    const QString folder = k.DBFilePath.trimmed().isEmpty() ? ReceiptDatabase::defaultFolder() : k.DBFilePath.trimmed();
    QString serial = inputs.serial.trimmed();
    // Asked even when a serial is given, to learn whether the named file belongs to the connected
    // drive; a failure then only means no update.
    const int serialCode = k.FNGetSerial();
    const QString connected = serialCode == rc::Ok ? k.SerialNumber.trimmed() : QString();
    if (serial.isEmpty()) {
        if (serialCode != rc::Ok)
            return failedCall(c, serialCode);
        // Example: empty input and a drive answering "ABC" gives file ABC.sqlite, which is then
        // updated from the drive.
        serial = connected;
    }
    // The serial becomes a file name, so only the letters-and-digits form is let through.
    if (!ReceiptDatabase::validSerial(serial)) {
        c.description = QStringLiteral("Неверный заводской номер ФН: %1").arg(serial);
        return rc::BadParameter;
    }
    QString error;
    *db = ReceiptDatabase::open(folder, serial, &error);
    if (!*db) {
        c.description = error;
        return rc::DatabaseError;
    }
    // A file of another drive is opened as it is, without reading anything from the connected one.
    if (serial == connected) {
        if (const int code = follow(c, **db); code != rc::Ok)
            return code;
    }
    *folderOut = folder;
    *serialOut = serial;
    return rc::Ok;
}

// Prints a stored document's text on the receipt ribbon, line by line.
int printText(LocalCall &c, const QString &text)
{
    TKassio &k = c.driver;
    // Ribbon flags and StringForPrinting are changed here; callers restore them from SavedInputs
    // afterwards.
    k.UseReceiptRibbon = true;
    k.UseJournalRibbon = false;
    for (const QString &line : text.split(u'\n')) {
        k.StringForPrinting = line;
        if (const int code = k.PrintString(); code != rc::Ok)
            return failedCall(c, code);
    }
    return rc::Ok;
}

// Time keeps only the time of day on a fixed base date, while Date keeps the date at midnight.
void setFound(TKassio &k, const StoredDocument &d)
{
    k.FiscalSignAsString = d.fiscalSign;
    k.Date = QDateTime(d.time.date(), QTime(0, 0));
    k.Time = QDateTime(QDate(1899, 12, 30), d.time.time());
}

// Finds the document DocumentNumber names; prints it too when asked.
int findDocument(LocalCall &c, bool print)
{
    const SavedInputs inputs(c.driver);
    std::unique_ptr<ReceiptDatabase> db;
    QString folder, serial;
    int code = openDatabase(c, inputs, &db, &folder, &serial);
    // Restored before the lookup because the update in openDatabase overwrote DocumentNumber,
    // which is read from inputs anyway.
    inputs.restore(c.driver);
    if (code != rc::Ok)
        return code;
    const auto d = db->find(quint32(inputs.documentNumber));
    if (!d)
        return rc::DocumentNotInDatabase;
    if (print) {
        code = printText(c, d->text);
        // Restored so the printed lines and ribbon flags do not remain as outputs; only the sign,
        // date and time are given back when printing.
        inputs.restore(c.driver);
        if (code != rc::Ok)
            return code;
        setFound(c.driver, *d);
        return rc::Ok;
    }
    setFound(c.driver, *d);
    c.driver.SessionNumber = d->session;
    c.driver.Summ1 = d->summ;
    c.driver.StringForPrinting = d->text;
    return rc::Ok;
}

// The walk's next document; NoMoreDocuments after the last one.
int nextDocument(LocalCall &c, StoredDocument *d)
{
    ReceiptWalk *walk = c.services->receiptWalk.get();
    // No walk means no query ran or the last one already reached its end.
    if (!walk)
        return rc::NoMoreDocuments;
    if (walk->next >= walk->numbers.size()) {
        // Dropping the walk at the end makes every later call also report NoMoreDocuments until a
        // new query.
        c.services->receiptWalk.reset();
        return rc::NoMoreDocuments;
    }
    QString error;
    // The file is reopened each call from the folder and serial the query recorded; no connection
    // to the drive is needed.
    const auto db = ReceiptDatabase::open(walk->folder, walk->serial, &error);
    if (!db) {
        c.description = error;
        return rc::DatabaseError;
    }
    const auto found = db->find(walk->numbers[walk->next]);
    // Advanced before the check, so a number no longer in the file is reported once and the walk
    // moves on.
    ++walk->next;
    if (!found)
        return rc::DocumentNotInDatabase;
    *d = *found;
    return rc::Ok;
}

} // namespace

int StoredDocument::dbType() const
{
    // Only drive types 3 and 4 are receipts; everything else is 0.
    if (fnType != 3 && fnType != 4)
        return 0;
    switch (operation) {
    case 1: return 1; // sale
    // The drive orders operations sale, sale return, purchase, so returns and purchases swap
    // places: operation 2 gives 3 and 3 gives 2.
    case 2: return 3; // sale return
    case 3: return 2; // purchase
    case 4: return 4; // purchase return
    default: return 0;
    }
}

std::unique_ptr<ReceiptDatabase> ReceiptDatabase::open(const QString &folder, const QString &serial, QString *error)
{
    // The folder is made on demand, including missing parents.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Не удается создать папку БД чеков: %1").arg(folder);
        return nullptr;
    }
    const QString path = QDir(folder).filePath(serial + QStringLiteral(".sqlite"));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Не удается открыть БД чеков %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
        // SQLite may hand back a handle even when opening fails, so it is closed here.
        sqlite3_close(db);
        return nullptr;
    }
    // Owned from here on, so the destructor closes the handle if the schema step below fails.
    std::unique_ptr<ReceiptDatabase> result(new ReceiptDatabase(db));
    // Another process holding the file locked is waited for up to 5000 ms before a statement
    // fails.
    sqlite3_busy_timeout(db, 5000);
    // The number is the primary key, so a document is kept once; the index serves inSession's
    // lookup by shift ordered by number.
    const char *schema = "CREATE TABLE IF NOT EXISTS documents ("
                         " number INTEGER PRIMARY KEY, fn_type INTEGER NOT NULL, operation INTEGER NOT NULL,"
                         " session INTEGER NOT NULL, time TEXT NOT NULL, summ INTEGER NOT NULL,"
                         " fiscal_sign TEXT NOT NULL, text TEXT NOT NULL);"
                         "CREATE INDEX IF NOT EXISTS documents_session ON documents(session, number);";
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("БД чеков %1 повреждена: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
        return nullptr;
    }
    return result;
}

ReceiptDatabase::~ReceiptDatabase()
{
    sqlite3_close(m_db);
}

quint32 ReceiptDatabase::lastNumber() const
{
    Statement s(m_db, "SELECT COALESCE(MAX(number), 0) FROM documents");
    // An empty table gives 0 through COALESCE; a statement that fails also gives 0, which makes
    // follow start at document 1.
    return s.ok() && sqlite3_step(s.get()) == SQLITE_ROW ? quint32(s.integer(0)) : 0;
}

bool ReceiptDatabase::store(const std::vector<StoredDocument> &documents, QString *error)
{
    // Nothing to write opens no transaction and counts as success.
    if (documents.empty())
        return true;
    // IMMEDIATE takes the write lock at the start, so a busy file fails here rather than midway
    // through the batch.
    sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // INSERT OR REPLACE overwrites a number already stored instead of failing on the key.
    Statement s(m_db, "INSERT OR REPLACE INTO documents VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    bool ok = s.ok();
    for (const StoredDocument &d : documents) {
        if (!ok)
            break;
        // The one prepared statement is reset and rebound for each document.
        sqlite3_reset(s.get());
        s.bind(1, qint64(d.number));
        s.bind(2, d.fnType);
        s.bind(3, d.operation);
        s.bind(4, d.session);
        s.bind(5, d.time.toString(Qt::ISODate));
        s.bind(6, d.summ);
        s.bind(7, d.fiscalSign);
        s.bind(8, d.text);
        ok = sqlite3_step(s.get()) == SQLITE_DONE;
    }
    if (!ok) {
        *error = QStringLiteral("Ошибка записи в БД чеков: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // Any failed row rolls back the whole batch, so none of it is kept.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("Ошибка записи в БД чеков: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

std::optional<StoredDocument> ReceiptDatabase::find(quint32 number) const
{
    Statement s(m_db, "SELECT number, fn_type, operation, session, time, summ, fiscal_sign, text"
                      " FROM documents WHERE number = ?1");
    if (!s.ok())
        return std::nullopt;
    s.bind(1, qint64(number));
    if (sqlite3_step(s.get()) != SQLITE_ROW)
        return std::nullopt;
    StoredDocument d;
    d.number = quint32(s.integer(0));
    d.fnType = int(s.integer(1));
    d.operation = int(s.integer(2));
    d.session = int(s.integer(3));
    // Read back from the ISO text that store wrote.
    d.time = QDateTime::fromString(s.text(4), Qt::ISODate);
    d.summ = s.integer(5);
    d.fiscalSign = s.text(6);
    d.text = s.text(7);
    return d;
}

std::vector<quint32> ReceiptDatabase::inSession(int session) const
{
    std::vector<quint32> numbers;
    // An unknown shift or a failing statement gives an empty list.
    Statement s(m_db, "SELECT number FROM documents WHERE session = ?1 ORDER BY number");
    if (!s.ok())
        return numbers;
    s.bind(1, session);
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        numbers.push_back(quint32(s.integer(0)));
    return numbers;
}

QString ReceiptDatabase::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Veltra/Kassio/ReceiptDB"));
}

bool ReceiptDatabase::validSerial(const QString &serial)
{
    // 1 to 32 ASCII letters or digits, so the name can hold no separator or dot.
    static const QRegularExpression form(QStringLiteral("^[0-9A-Za-z]{1,32}$"));
    return form.match(serial).hasMatch();
}

void addReceiptDatabaseHandlers(LocalHandlerTable &t)
{
    t.add(MethodId::DBFindDocument, [](LocalCall &c) { return findDocument(c, false); });
    t.add(MethodId::DBPrintDocument, [](LocalCall &c) { return findDocument(c, true); });
    t.add(MethodId::DBQueryDocumentsInSession, [](LocalCall &c) {
        // The old walk goes first, so a failed query leaves none behind.
        c.services->receiptWalk.reset();
        const SavedInputs inputs(c.driver);
        std::unique_ptr<ReceiptDatabase> db;
        auto walk = std::make_unique<ReceiptWalk>();
        // The folder and serial go straight into the walk so later calls reopen the same file.
        const int code = openDatabase(c, inputs, &db, &walk->folder, &walk->serial);
        inputs.restore(c.driver);
        if (code != rc::Ok)
            return code;
        // The shift number comes from the restored inputs, not from what the update left in
        // SessionNumber.
        walk->numbers = db->inSession(inputs.sessionNumber);
        c.services->receiptWalk = std::move(walk);
        return rc::Ok;
    });
    t.add(MethodId::DBGetNextDocument, [](LocalCall &c) {
        StoredDocument d;
        const int code = nextDocument(c, &d);
        if (code != rc::Ok)
            return code;
        TKassio &k = c.driver;
        // Same split of date and time as setFound.
        k.Date = QDateTime(d.time.date(), QTime(0, 0));
        k.Time = QDateTime(QDate(1899, 12, 30), d.time.time());
        k.DBDocType = d.dbType();
        k.DocumentNumber = int(d.number);
        k.SessionNumber = d.session;
        k.Summ1 = d.summ;
        return rc::Ok;
    });
    t.add(MethodId::DBPrintNextDocument, [](LocalCall &c) {
        StoredDocument d;
        if (const int code = nextDocument(c, &d); code != rc::Ok)
            return code;
        // Snapshot after the lookup so only printing's changes to the ribbons and text are undone.
        const SavedInputs inputs(c.driver);
        const int code = printText(c, d.text);
        inputs.restore(c.driver);
        return code;
    });
    // The pages clear the walk's end code this way before the panel reads it.
    t.add(MethodId::ClearResult, [](LocalCall &) { return rc::Ok; });
}

} // namespace kassio
