/*
 * Opens a pseudo-terminal pair, sets its slave raw at the register's baud rate and publishes the
 * slave through a symbolic link, so a component can use it as a serial port. receive() drains the
 * master whenever it is readable and feeds each chunk to a DeviceEndpoint for the register. Input
 * is discarded while the line rate, read back through the master's termios, differs from the
 * register's. The endpoint is replaced after a long silence or a failure. Answers collect in
 * m_unsent, and flush() writes them paced by elapsed time, re-armed by a single-shot timer or by
 * the write notifier when the pseudo-terminal is full.
 */
#include "emulator/PtyDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace emu {
namespace {

// Used in both directions: speedCode() maps a rate to its termios code for open(), and
// lineBaudRate() maps the line's code back to a rate. A rate not listed here cannot be opened, and
// a line set to an unlisted code reads as 0.
constexpr std::array<std::pair<speed_t, int>, 18> kSpeeds = {{
    {B300, 300},       {B600, 600},       {B1200, 1200},     {B2400, 2400},     {B4800, 4800},
    {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600},   {B115200, 115200},
    {B230400, 230400}, {B460800, 460800}, {B500000, 500000}, {B576000, 576000}, {B921600, 921600},
    {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
}};

// Linear search over the table; a rate not in it, such as 14400, gives nullopt and open() fails
// with "unsupported baud rate".
std::optional<speed_t> speedCode(int baudRate)
{
    for (const auto &[code, rate] : kSpeeds)
        if (rate == baudRate)
            return code;
    return std::nullopt;
}

// Reads errno, so it must be called right after the failing call, before anything else can change
// errno.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

// The pace timer is single-shot because flush() starts it again each time with the wait until the
// next byte is due; PreciseTimer keeps that wait close to the requested milliseconds.
PtyDevice::PtyDevice(std::shared_ptr<EmulatedRegister> reg, int baudRate, QObject *parent)
    : QObject(parent), m_register(std::move(reg)), m_baudRate(baudRate)
{
    m_paceTimer.setSingleShot(true);
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_paceTimer, &QTimer::timeout, this, &PtyDevice::flush);
}

PtyDevice::~PtyDevice() { closeAll(); }

bool PtyDevice::open(const QString &linkPath)
{
    // Releases any earlier pseudo-terminal, link and notifiers, so calling open() twice never
    // leaks the first pair.
    closeAll();
    // Every failing step goes through here: the error is kept (closeAll() leaves m_error alone)
    // and whatever was opened so far is closed, including a link already made.
    const auto fail = [this](const QString &error) {
        m_error = error;
        closeAll();
        return false;
    };
    const auto speed = speedCode(m_baudRate);
    if (!speed)
        return fail(QStringLiteral("unsupported baud rate %1").arg(m_baudRate));

    // O_NOCTTY keeps the master from becoming this process's controlling terminal; O_CLOEXEC keeps
    // the descriptor out of child processes.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return fail(systemError("posix_openpt"));
    char name[128] = {};
    // grantpt and unlockpt must succeed before the slave can be opened; ptsname_r writes the
    // slave's path into the local buffer.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, name, sizeof name) != 0)
        return fail(systemError("pseudo-terminal slave"));
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return fail(systemError("open slave"));
    // Raw bytes, no echo of our own answers back to us, at the register's rate
    // until a component sets the line otherwise.
    termios tio{};
    if (::tcgetattr(m_slave, &tio) != 0)
        return fail(systemError("tcgetattr"));
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, *speed);
    ::cfsetospeed(&tio, *speed);
    if (::tcsetattr(m_slave, TCSANOW, &tio) != 0)
        return fail(systemError("tcsetattr"));
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    // Only a symbolic link may be replaced; a regular file or directory at linkPath makes open()
    // fail and stays untouched.
    const QFileInfo link(linkPath);
    if (link.isSymLink()) {
        if (!QFile::remove(linkPath))
            return fail(QStringLiteral("cannot replace the link %1").arg(linkPath));
    } else if (link.exists()) {
        return fail(QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath));
    }
    if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0)
        return fail(systemError("symlink"));
    // Stored absolute so closeAll() compares and removes the same path even if the working
    // directory changes later.
    m_linkPath = link.absoluteFilePath();

    // A fresh endpoint for each open, made only once the link exists.
    m_endpoint.emplace(m_register);
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyDevice::receive);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // Starts disabled: the master is almost always writable, so an enabled notifier would call
    // flush() continuously. flush() enables it only while writes are blocked.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtyDevice::flush);
    m_error.clear();
    return true;
}

int PtyDevice::lineBaudRate() const
{
    // On Linux the master reports the termios of its slave: what the
    // component set when it opened the port.
    termios tio{};
    // Returns 0 when the device is closed, when tcgetattr fails, or when the speed code is not in
    // kSpeeds.
    if (m_master < 0 || ::tcgetattr(m_master, &tio) != 0)
        return 0;
    const speed_t code = ::cfgetospeed(&tio);
    for (const auto &[c, rate] : kSpeeds)
        if (c == code)
            return rate;
    return 0;
}

void PtyDevice::receive()
{
    // Each read takes up to 4096 bytes. The loop repeats until read returns 0 or fails, which with
    // the non-blocking master includes having nothing left.
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        // Checked for every chunk, so a component that changes the line speed mid-stream has the
        // rest of its bytes ignored from the next read on.
        const int lineRate = lineBaudRate();
        if (lineRate != m_baudRate) {
            // Garbage to a register at another rate; whatever half frame it
            // held is lost with it.
            m_endpoint.emplace(m_register);
            emit bytesIgnored(static_cast<int>(n), lineRate);
            continue;
        }
        // A partial frame older than the gap is dropped before new bytes join it. For example,
        // half a frame arrives at t=0 and the next chunk at t=150 ms: the endpoint is replaced and
        // staleBytesDropped reports the buffered count.
        if (const qsizetype stale = m_endpoint->buffered();
            stale > 0 && m_lastReceived.isValid() && m_lastReceived.hasExpired(InterFrameGapMs)) {
            m_endpoint.emplace(m_register);
            emit staleBytesDropped(static_cast<int>(stale));
        }
        m_lastReceived.start();
        const QByteArray answers = m_endpoint->receive(QByteArray(chunk, static_cast<qsizetype>(n)));
        // Pacing restarts only when the queue was empty; answers added behind unsent ones continue
        // the running schedule instead of resetting it.
        if (!answers.isEmpty() && m_unsent.isEmpty()) {
            m_sendStarted.start();
            m_sentSinceStart = 0;
        }
        m_unsent += answers;
        if (m_endpoint->failed()) // a line has no connection to drop: start over at the next frame
            m_endpoint.emplace(m_register);
    }
    // Called once after draining, so all answers from this wake-up leave together.
    flush();
}

void PtyDevice::flush()
{
    if (m_master < 0)
        return;
    // Paced, only what the line would have carried since the answers began.
    constexpr qint64 kBitsPerByte = 10;
    // Ten bits a byte. At 9600 baud this is 10,000,000,000 / 9600 = 1,041,666 ns per byte; at
    // 115200 it is 86,805 ns.
    const qint64 byteNs = kBitsPerByte * 1000000000 / m_baudRate;
    qint64 due = m_unsent.size();
    if (m_pacing && m_sendStarted.isValid())
        due = std::min(due, m_sendStarted.nsecsElapsed() / byteNs - m_sentSinceStart);
    while (due > 0) {
        // The write may be short when the pseudo-terminal buffer is nearly full; the loop writes
        // again until the due bytes are gone or a write returns nothing.
        const ssize_t n = ::write(m_master, m_unsent.constData(), static_cast<size_t>(due));
        if (n <= 0)
            break;
        m_unsent.remove(0, n);
        m_sentSinceStart += n;
        due -= n;
    }
    const bool blocked = due > 0; // the pseudo-terminal is full: wait until it takes more
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(blocked);
    // While blocked, the write notifier calls flush() again; otherwise, if bytes remain because
    // pacing held them back, the timer does.
    if (!blocked && !m_unsent.isEmpty()) {
        // Until the next byte is due on the wire.
        const qint64 waitNs = (m_sentSinceStart + 1) * byteNs - m_sendStarted.nsecsElapsed();
        m_paceTimer.start(static_cast<int>(std::clamp<qint64>(waitNs / 1000000 + 1, 1, 1000)));
    }
}

void PtyDevice::closeAll()
{
    // The notifiers are deleted before the descriptor they watch is closed.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    // Take the link away only while it still leads to our slave.
    if (!m_linkPath.isEmpty() && QFileInfo(m_linkPath).symLinkTarget() == m_slavePath)
        QFile::remove(m_linkPath);
    m_linkPath.clear();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    // -1 marks the device closed; flush() and lineBaudRate() check for it.
    m_slave = m_master = -1;
    m_endpoint.reset();
    m_unsent.clear();
    m_paceTimer.stop();
}

} // namespace emu
