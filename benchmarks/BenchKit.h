#pragma once
// What every benchmark program here needs: settings and state files of its
// own, whatever the user has configured, and the process's CPU time.

#include <QByteArray>
#include <QTemporaryDir>

#include <ctime>

namespace benchkit {

// A temporary home: the settings and data folders, and the built-in
// emulator's state file, point into it while it lives.
class Home
{
public:
    Home()
    {
        if (!m_dir.isValid())
            return;
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
        qputenv("KASSIO_EMULATOR_STATE", m_dir.filePath("builtin.db").toLocal8Bit());
    }
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// CPU time of the whole process, every thread: what a call costs in work,
// which a loaded machine disturbs far less than the wall time.
inline double processCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace benchkit
