#pragma once
// kassio-http's service: the registers it knows, each behind a worker
// thread of its own, and the HTTP routes that reach them. Every request is
// checked (token, size, JSON, fields, ranges) before it reaches a register;
// an answer that does not come within the timeout is a 504 while the
// register's other callers and the other registers go on.

#include "tools/http/RegisterWorker.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class QHttpServerRequest;
class TTCPDeviceSearch;

namespace kassio::http {

struct RegisterEntry {
    QString id;            // "com1", "tcp-127.0.0.1-7778"
    QString description;
    Connection connection;
    QString stateFile;     // an emulated register's state file, for its tape; "" unknown
};

struct ServiceOptions {
    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = 0;
    QByteArray token;          // empty: no token asked (loopback only)
    int timeoutMs = 10000;     // a request's answer, queueing included
    int driverTimeoutMs = 0;   // the driver's answer timeout; 0 keeps its own
    std::vector<RegisterEntry> extraRegisters; // given on the command line
    std::optional<quint16> searchPort;         // listen for network registers' announcements
};

class HttpService : public QObject
{
    Q_OBJECT
public:
    explicit HttpService(ServiceOptions options, QObject *parent = nullptr);
    ~HttpService() override;

    // The port listened on; 0 when it could not listen.
    quint16 listen();

    // The registers of the port map (the built-in emulator first) and those
    // given, with ids.
    static std::vector<RegisterEntry> portMapRegisters(int driverTimeoutMs);

    // A register on TCP, its id made from the address; with the state file
    // of the kassio-emulator serving it, for its tape.
    static RegisterEntry tcpRegister(const QString &host, int port, const QString &stateFile = {});

    // The OpenAPI 3 document of the service, its call routes made from the
    // member table.
    static QJsonObject openApi();

private:
    struct Register;
    struct Pending;
    Register *findRegister(const QString &id);
    void addRegister(RegisterEntry entry);
    void setupRoutes();
    // Checks the token; answers and returns false when it is wrong.
    bool authorized(const QHttpServerRequest &request, Pending &pending) const;
    // Runs 'job' on the register 'id' within the timeout and answers with it.
    void dispatch(const QString &id, const QHttpServerRequest &request, QHttpServerResponder &&responder,
                  std::function<std::variant<RegisterWorker::Job, Answer>(const Register &)> makeJob);

    ServiceOptions m_options;
    QHttpServer m_server;
    std::vector<std::unique_ptr<Register>> m_registers;
    std::unique_ptr<TTCPDeviceSearch> m_search;
    static constexpr int MaxAnnounced = 64;
    int m_announced = 0;
};

} // namespace kassio::http
