#include "tools/http/RegisterWorker.h"

#include "driver/Kassio.h"

namespace kassio::http {

const SaleAnswers::Entry *SaleAnswers::find(const QString &number) const
{
    const auto it = m_entries.find(number);
    return it == m_entries.end() ? nullptr : &it->second;
}

void SaleAnswers::add(const QString &number, Entry entry)
{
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
    explicit Runner(Connection connection) : m_connection(std::move(connection)) {}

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
    connect(&m_thread, &QThread::finished, m_runner, [runner = m_runner] { delete runner; }, Qt::DirectConnection);
    m_thread.start();
}

RegisterWorker::~RegisterWorker()
{
    m_thread.quit();
    m_thread.wait();
}

void RegisterWorker::run(Job job, std::shared_ptr<std::atomic<bool>> expired, std::function<void(Answer)> done)
{
    QMetaObject::invokeMethod(
        m_runner,
        [this, runner = m_runner, job = std::move(job), expired = std::move(expired), done = std::move(done)]() mutable {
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
