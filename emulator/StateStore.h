#pragma once
// The register's state file: SQLite, one transaction per command, safe to use
// from several processes at once (each command takes the write lock first).

#include "emulator/model/Tape.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

struct sqlite3;

namespace emu {

class StateStore
{
public:
    explicit StateStore(const QString &path);
    ~StateStore();
    StateStore(const StateStore &) = delete;
    StateStore &operator=(const StateStore &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_error; }

    // Starts a write transaction; waits up to a few seconds for another process.
    bool begin();
    bool commit();
    void rollback();

    // Changes since this connection last looked (another process committed).
    bool changedElsewhere();

    std::optional<QByteArray> loadState();
    bool saveState(const QByteArray &json);

    // The tape keeps the last tapeLimit() records; appending past it drops
    // the oldest.
    bool appendTape(const TapeLine &line);
    std::vector<TapeLine> tape(qint64 afterId = 0, int limit = -1);
    bool clearTape();
    static constexpr int DefaultTapeLimit = 10000;
    void setTapeLimit(int records) { m_tapeLimit = std::max(1, records); }
    int tapeLimit() const { return m_tapeLimit; }

private:
    bool exec(const char *sql);
    bool addTapeDataColumn();
    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_error;
    qint64 m_dataVersion = -1;
    int m_tapeLimit = DefaultTapeLimit;
};

} // namespace emu
