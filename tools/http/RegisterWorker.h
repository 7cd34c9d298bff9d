#pragma once
// One register as kassio-http drives it: a thread of its own that owns the
// register's driver instance and runs the jobs sent to it one after another,
// so the calls to one register never interleave while other registers'
// threads go on beside it. A job that has not started by the time its
// request gave up is dropped unrun; one that is running finishes (a register
// cannot be stopped half-way through a receipt) and its answer is kept in
// the register's answers by sale number.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class TKassio;

namespace kassio::http {

struct Answer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};

// The answers to receipts by their unique sale number, so a number seen
// before is answered again without printing. The newest MaxEntries are kept,
// in a file too when one is given (a line of JSON an answer, appended as it
// is made), so a restart of the service prints no receipt twice either.
class SaleAnswers
{
public:
    static constexpr std::size_t MaxEntries = 100000;
    struct Entry {
        QByteArray fingerprint; // the receipt as requested, see ReceiptPlan
        Answer answer;
    };
    // Reads the answers the file keeps; "" keeps them in memory only.
    explicit SaleAnswers(QString file = {});
    const Entry *find(const QString &number) const;
    void add(const QString &number, Entry entry);

private:
    void keep(const QString &number, Entry entry);

    QString m_file;
    std::map<QString, Entry> m_entries;
    std::deque<QString> m_order;
};

// How to reach a register.
struct Connection {
    int type = 0;        // ConnectionType: 0 a COM port, 6 TCP
    int comNumber = 0;
    QString host;
    int tcpPort = 0;
    int timeoutMs = 0;   // the driver's answer timeout; 0 keeps its own
    QString answersFile; // where the register's sale answers are kept; "" in memory only
};

// What a job gets: the register's driver and its answers by sale number,
// both only ever touched from the register's thread.
struct RegisterContext {
    TKassio &driver;
    SaleAnswers &answers;
};

class RegisterWorker : public QObject
{
    Q_OBJECT
public:
    using Job = std::function<Answer(RegisterContext &)>;

    explicit RegisterWorker(Connection connection, QObject *parent = nullptr);
    // Waits for the running job, if any.
    ~RegisterWorker() override;
    RegisterWorker(const RegisterWorker &) = delete;
    RegisterWorker &operator=(const RegisterWorker &) = delete;

    // Runs 'job' on the register's thread after the jobs sent before it,
    // unless 'expired' is set by the time its turn comes; 'done' gets the
    // answer on this object's thread.
    void run(Job job, std::shared_ptr<std::atomic<bool>> expired, std::function<void(Answer)> done);

private:
    class Runner;
    QThread m_thread;
    Runner *m_runner; // lives on m_thread, deleted there
};

} // namespace kassio::http
