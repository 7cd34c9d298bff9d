#pragma once
// TKassio: the fiscal register driver component. One calling pattern serves
// every operation: set input properties, call a method (it returns the result
// code, also kept in ResultCode), read output properties. ECRInput/ECROutput
// hold the last frames as hexadecimal text (made when they are read). Failures are result codes, never
// exceptions. An instance runs one call at a time: a call (Disconnect too)
// from a second thread waits for the running one. Properties are plain
// fields: a thread that sets inputs for another's call arranges that itself.
// Separate instances on separate threads each open their own link.

#include "driver/KassioMembers.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kassio {
class Link;
class PortLock;
struct LocalServices;
namespace detail {
using IntT = int;
using StrT = QString;
using BoolT = bool;
using CurrT = qint64;
using DateT = QDateTime;
using DblT = double;
using BytesT = QByteArray;
using VarT = QVariant;
} // namespace detail

// ECRInput and ECROutput: the last frames as sent and received, turned into
// hexadecimal text ("02 1A 00 ...") only when read, so a call spends nothing
// on text nobody looks at. Reads like a QString; a text assigned to it is
// kept as given.
class FrameText
{
public:
    FrameText() = default;
    FrameText(const QString &text) : m_text(text), m_isText(true) {}

    void setFrame(QByteArray frame)
    {
        m_frame = std::move(frame);
        m_text.clear();
        m_isText = false;
    }
    void clear() { setFrame({}); }

    QString toString() const;
    operator QString() const { return toString(); }
    bool isEmpty() const { return m_isText ? m_text.isEmpty() : m_frame.isEmpty(); }
    // Characters of the text: three a byte but the last.
    qsizetype size() const { return m_isText ? m_text.size() : qMax<qsizetype>(0, 3 * m_frame.size() - 1); }

    friend bool operator==(const FrameText &a, const QString &b) { return a.toString() == b; }
    friend bool operator==(const FrameText &a, const FrameText &b) { return a.toString() == b.toString(); }

private:
    QByteArray m_frame;
    QString m_text;
    bool m_isText = false;
};

namespace detail {
// The C++ type of a member: its declared type but for the two frame texts.
template <PropId Id, typename T>
struct Member {
    using type = T;
};
template <>
struct Member<PropId::ECRInput, QString> {
    using type = FrameText;
};
template <>
struct Member<PropId::ECROutput, QString> {
    using type = FrameText;
};
} // namespace detail
} // namespace kassio

class TKassio
{
public:
    // Loads the component's settings (connection, password, port map).
    TKassio();
    virtual ~TKassio();
    TKassio(const TKassio &) = delete;
    TKassio &operator=(const TKassio &) = delete;

#define KASSIO_PROPERTY(Name, Type, Access, Default) \
    kassio::detail::Member<kassio::PropId::Name, kassio::detail::Type##T>::type Name = Default;
#include "driver/KassioMembers.def"

#define KASSIO_METHOD(Name, ...) int Name();
#include "driver/KassioMembers.def"

    // Generic access by id, for codecs, consoles and logs.
    QVariant property(kassio::PropId id) const;
    // False when the value cannot be converted to the property's type.
    bool setProperty(kassio::PropId id, const QVariant &value);
    int call(kassio::MethodId id);

    // Puts the connection properties and the password back to the stored
    // settings (what ShowProperties saves).
    void loadSettings();
    void saveSettings() const;

    // Hook that ShowProperties uses when no dialog can be shown (tests, consoles).
    using PropertiesDialogHook = std::function<int(TKassio &)>;
    static void setPropertiesDialogHook(PropertiesDialogHook hook);

private:
    // Sets a value already converted to the property's type.
    void assign(kassio::PropId id, const QVariant &v);
    int exchange(kassio::MethodId id);
    int finish(int code, const QString &description);
    int openLink();
    void closeLink();
    // LockPort: the open link's port, locked against every other process
    // (and instance) until UnlockPort, Disconnect or the link closes.
    int lockPort(QString *description);

    std::recursive_mutex m_callMutex;
    std::unique_ptr<kassio::Link> m_link;
    // The settings the open link was made from.
    struct LinkKey {
        int type = -1;
        int comNumber = 0;
        QString address;
        int tcpPort = 0;
        int protocol = 0;
        bool operator==(const LinkKey &) const = default;
    };
    LinkKey linkKey() const;
    LinkKey m_linkKey;
    std::unique_ptr<kassio::PortLock> m_portLock;
    // What the component keeps for the methods it answers itself (its print
    // server, say), made on first use.
    std::unique_ptr<kassio::LocalServices> m_services;
    std::uint16_t m_sequence = 0;
    // The inputs as last sent, so those assigned since are marked fresh.
    std::vector<QVariant> m_lastInputs;
};
