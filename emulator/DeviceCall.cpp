/*
 * Represents one emulated method call as a short list of slots: one for Password and one for each
 * input and output the method declares, each starting at the property's default. The constructor
 * copies in only the declared inputs. Handlers read through value and the typed getters, which go
 * through readable, and write through set, which checks the declaration and coerces the type.
 * outputs gathers the written slots for the reply. Every stray is passed to handlerFault.
 */
#include "emulator/DeviceCall.h"

#include <algorithm>

namespace emu {
namespace {

// A handler that strays from its method's declaration.
void handlerFault(const QString &what, MethodId method, P id)
{
    // The message names the method, the kind of stray and the property.
    const QByteArray text = QStringLiteral("%1: %2 %3").arg(kassio::methodNameText(method), what, kassio::propName(id))
                                .toUtf8();
#ifdef KASSIO_CHECK_DECLARATIONS
    // KASSIO_DECLARATIONS_WARN lets one run list every stray at once.
    static const bool warnOnly = qEnvironmentVariableIsSet("KASSIO_DECLARATIONS_WARN");
    // In checked builds qFatal ends the process here, unless KASSIO_DECLARATIONS_WARN is set, in
    // which case only the warning below is given.
    if (!warnOnly)
        qFatal("%s", text.constData());
#endif
    qWarning("%s", text.constData());
}

} // namespace

DeviceCall::DeviceCall(MethodId method, const kassio::PropList &inputs)
    : m_method(method)
{
    const auto inputsOfMethod = kassio::methodInputs(method);
    const auto outputsOfMethod = kassio::methodOutputs(method);
    m_slots.reserve(1 + inputsOfMethod.size() + outputsOfMethod.size());
    // A property that is both an input and an output, or Password declared again, keeps a single
    // slot.
    const auto add = [this](P id) {
        if (!slot(id))
            m_slots.push_back({id, kassio::propDefault(id)});
    };
    add(P::Password);
    for (const P id : inputsOfMethod)
        add(id);
    for (const P id : outputsOfMethod)
        add(id);
    // An input the method does not declare has no slot: no handler may read it.
    for (const auto &in : inputs)
        if (Slot *s = slot(in.id)) {
            s->value = in.value;
            s->fresh = in.fresh;
        }
}

DeviceCall::Slot *DeviceCall::slot(P id)
{
    for (Slot &s : m_slots)
        if (s.id == id)
            return &s;
    return nullptr;
}

bool DeviceCall::readable(P id) const
{
    if (id == P::Password || kassio::readsInput(m_method, id))
        return true;
    handlerFault(QStringLiteral("reads the undeclared input"), m_method, id);
    return false;
}

const QVariant &DeviceCall::value(P id) const
{
    // A stray read gets the property's default, not the value the component sent.
    return readable(id) ? slot(id)->value : kassio::propDefault(id);
}

bool DeviceCall::fresh(P id) const { return readable(id) && slot(id)->fresh; }

std::optional<QByteArray> DeviceCall::hexBytes(P id) const
{
    const auto isHexDigit = [](QChar ch) {
        return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
    };
    QByteArray out;
    // For example, "0A FF " gives the two bytes 0x0A and 0xFF. "0AF" or "0G" gives none. Empty
    // text gives an empty array rather than none.
    const QStringList parts = s(id).split(u' ', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part.size() % 2 != 0 || !std::all_of(part.begin(), part.end(), isHexDigit))
            return std::nullopt;
        out.append(QByteArray::fromHex(part.toLatin1()));
    }
    return out;
}

void DeviceCall::set(P id, const QVariant &v)
{
    // A refused output leaves its slot unwritten, so outputs omits it from the reply.
    if (!kassio::setsOutput(m_method, id)) {
        handlerFault(QStringLiteral("sets the undeclared output"), m_method, id);
        return;
    }
    // A value that fails to coerce is refused the same way: it is never replaced by a default.
    const auto converted = kassio::coerce(id, v);
    if (!converted) {
        handlerFault(QStringLiteral("sets a value of the wrong type (%1) to").arg(QString::fromLatin1(v.typeName())),
                     m_method, id);
        return;
    }
    Slot *s = slot(id);
    s->value = *converted;
    s->written = true;
}

kassio::PropList DeviceCall::outputs() const
{
    // In the order of the member table, as the reply has always listed them.
    kassio::PropList out;
    for (const Slot &s : m_slots)
        if (s.written)
            out.push_back({s.id, s.value, false});
    // Slots are in declaration order, so sorting by id puts the reply in the order of the property
    // enumeration.
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    return out;
}

} // namespace emu
