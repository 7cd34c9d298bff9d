#pragma once
// One method call as the emulated register sees it: the inputs the component
// sent (defaults for the rest) and the outputs a handler sets.
//
// A handler reads only its method's declared inputs (and Password, which
// every call carries) and sets only its declared outputs, as the member table
// (driver/KassioMembers.def) lists them. Anything else means the handler and
// the table have drifted apart: a checked build (every build but Release, the
// test builds among them) stops at once with the method and property named;
// a Release build (or a run with KASSIO_DECLARATIONS_WARN set) warns, reads the default and leaves the output out of the
// reply. A value that does not convert to the output's type is the same kind
// of fault: it never reaches the component as a made-up default.

#include "driver/FrameCodec.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace emu {

using kassio::MethodId;
using P = kassio::PropId;

class DeviceCall
{
public:
    DeviceCall(MethodId method, const kassio::PropList &inputs);

    MethodId method() const { return m_method; }

    const QVariant &value(P id) const;
    int i(P id) const { return value(id).toInt(); }
    QString s(P id) const { return value(id).toString(); }
    bool b(P id) const { return value(id).toBool(); }
    qint64 cur(P id) const { return value(id).toLongLong(); }
    double d(P id) const { return value(id).toDouble(); }
    QDateTime dt(P id) const { return value(id).toDateTime(); }
    QByteArray bytes(P id) const { return value(id).toByteArray(); }
    // A hex-text input ("0A FF ": pairs of digits, blanks between bytes) as
    // bytes; none when the text is anything else.
    std::optional<QByteArray> hexBytes(P id) const;
    // True when the caller assigned the input since its previous call.
    bool fresh(P id) const;

    // Sets an output; the value is converted to the property's type.
    void set(P id, const QVariant &v);
    kassio::PropList outputs() const;

private:
    // Only the properties the method declares (and Password) have a slot:
    // a call costs what its method uses, not the whole member table.
    struct Slot {
        P id;
        QVariant value;
        bool fresh = false;
        bool written = false;
    };
    Slot *slot(P id);
    const Slot *slot(P id) const { return const_cast<DeviceCall *>(this)->slot(id); }
    bool readable(P id) const;
    MethodId m_method;
    std::vector<Slot> m_slots;
};

} // namespace emu
