/*
 * Keeps the answers to receipts by sale number, in memory and in a JSON-lines file, and runs each
 * register's jobs on a thread of its own. SaleAnswers loads the file when it is made and keeps the
 * newest MaxEntries numbers by first sighting. It rewrites the file once the file holds more than
 * twice that many lines. RegisterWorker moves a Runner onto its QThread. run queues each job
 * there; the Runner builds the driver on the first job, skips expired jobs and queues each answer
 * back to the worker's thread.
 */
#include "tools/http/RegisterWorker.h"

#include "driver/Kassio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kassio::http {

namespace {

// The fingerprint goes in as hex so that its raw bytes survive JSON text; the constructor decodes
// the same four fields.
QByteArray line(const QString &number, const SaleAnswers::Entry &e)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("number"), number},
                                     {QStringLiteral("fingerprint"), QString::fromLatin1(e.fingerprint.toHex())},
                                     {QStringLiteral("status"), e.answer.status},
                                     {QStringLiteral("body"), QString::fromUtf8(e.answer.body)}})
               .toJson(QJsonDocument::Compact)
        + '\n';
}

} // namespace

SaleAnswers::SaleAnswers(QString file) : m_file(std::move(file))
{
    if (m_file.isEmpty())
        return;
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    std::size_t lines = 0;
    while (!in.atEnd()) {
        // A line cut short by a crash is no answer.
        const QJsonObject o = QJsonDocument::fromJson(in.readLine()).object();
        const QString number = o.value(QStringLiteral("number")).toString();
        // A truncated or unparsable line gives an empty object and so an empty number: it is
        // skipped and not counted.
        if (number.isEmpty())
            continue;
        keep(number, {QByteArray::fromHex(o.value(QStringLiteral("fingerprint")).toString().toLatin1()),
                      {o.value(QStringLiteral("status")).toInt(), o.value(QStringLiteral("body")).toString().toUtf8()}});
        // Repeated numbers count too, so 250000 lines holding only 100000 numbers trigger the
        // rewrite below.
        ++lines;
    }
    in.close();
    // Rewritten with the answers kept once it holds twice as many lines.
    if (lines > 2 * MaxEntries) {
        // QSaveFile replaces the file only on commit, so the old file stays if the rewrite fails
        // part of the way through.
        QSaveFile out(m_file);
        if (out.open(QIODevice::WriteOnly)) {
            for (const QString &number : m_order)
                out.write(line(number, m_entries.at(number)));
            out.commit();
        }
    }
}

const SaleAnswers::Entry *SaleAnswers::find(const QString &number) const
{
    const auto it = m_entries.find(number);
    return it == m_entries.end() ? nullptr : &it->second;
}

void SaleAnswers::add(const QString &number, Entry entry)
{
    // The line is appended before the map changes; if the file cannot be opened, the answer is
    // still kept in memory.
    if (!m_file.isEmpty()) {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile out(m_file);
        if (out.open(QIODevice::Append))
            out.write(line(number, entry));
    }
    keep(number, std::move(entry));
}

void SaleAnswers::keep(const QString &number, Entry entry)
{
    // A repeated number replaces its entry but keeps its old place in m_order, so eviction follows
    // the first sighting.
    if (m_entries.insert_or_assign(number, std::move(entry)).second)
        m_order.push_back(number);
    while (m_order.size() > MaxEntries) {
        m_entries.erase(m_order.front());
        m_order.pop_front();
    }
}

// The register's side: its driver instance, made on the register's thread
// so that the link's sockets belong to it.
class RegisterWorker::Runner : public QObject
{
public:
    // m_connection is declared before m_answers, so it is already set when the answers file is
    // read here, on the constructing thread.
    explicit Runner(Connection connection) : m_connection(std::move(connection)), m_answers(m_connection.answersFile) {}

    // The first job builds the driver, so it is made on the register's thread; a timeoutMs of 0
    // leaves the driver's own Timeout.
    RegisterContext &context()
    {
        if (!m_driver) {
            m_driver = std::make_unique<TKassio>();
            m_driver->ConnectionType = m_connection.type;
            m_driver->ComNumber = m_connection.comNumber;
            m_driver->IPAddress = m_connection.host;
            m_driver->TCPPort = m_connection.tcpPort;
            if (m_connection.type == 6)
                m_driver->UseIPAddress = true;
            if (m_connection.timeoutMs > 0)
                m_driver->Timeout = m_connection.timeoutMs;
            m_context = std::make_unique<RegisterContext>(RegisterContext{*m_driver, m_answers});
        }
        return *m_context;
    }

private:
    Connection m_connection;
    std::unique_ptr<TKassio> m_driver;
    SaleAnswers m_answers;
    std::unique_ptr<RegisterContext> m_context;
};

RegisterWorker::RegisterWorker(Connection connection, QObject *parent)
    : QObject(parent), m_runner(new Runner(std::move(connection)))
{
    m_runner->moveToThread(&m_thread);
    // finished is emitted on the worker thread, and the direct connection deletes the Runner
    // there.
    connect(&m_thread, &QThread::finished, m_runner, [runner = m_runner] { delete runner; }, Qt::DirectConnection);
    m_thread.start();
}

RegisterWorker::~RegisterWorker()
{
    // wait blocks until the thread has finished, so the Runner is gone before this object is.
    m_thread.quit();
    m_thread.wait();
}

void RegisterWorker::run(Job job, std::shared_ptr<std::atomic<bool>> expired, std::function<void(Answer)> done)
{
    QMetaObject::invokeMethod(
        m_runner,
        [this, runner = m_runner, job = std::move(job), expired = std::move(expired), done = std::move(done)]() mutable {
            // The flag is read only when the job's turn comes; a job that has already started runs
            // to its end.
            if (*expired)
                return;
            Answer answer = job(runner->context());
            // Queued to this object: dropped if it is gone by then.
            QMetaObject::invokeMethod(
                this, [done = std::move(done), answer = std::move(answer)] { done(answer); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace kassio::http
