#include "emulator/DeviceCall.h"

namespace emu {
namespace {

// A handler that strays from its method's declaration.
void handlerFault(const QString &what, MethodId method, P id)
{
    const QByteArray text = QStringLiteral("%1: %2 %3").arg(kassio::methodNameText(method), what, kassio::propName(id))
                                .toUtf8();
#ifdef KASSIO_CHECK_DECLARATIONS
    // KASSIO_DECLARATIONS_WARN lets one run list every stray at once.
    static const bool warnOnly = qEnvironmentVariableIsSet("KASSIO_DECLARATIONS_WARN");
    if (!warnOnly)
        qFatal("%s", text.constData());
#endif
    qWarning("%s", text.constData());
}

} // namespace

DeviceCall::DeviceCall(MethodId method, const kassio::PropList &inputs)
    : m_method(method), m_fresh(kassio::PropCount, false), m_written(kassio::PropCount, false)
{
    m_values.reserve(kassio::PropCount);
    for (std::size_t i = 0; i < kassio::PropCount; ++i)
        m_values.push_back(kassio::propDefault(static_cast<P>(i)));
    for (const auto &in : inputs) {
        m_values[index(in.id)] = in.value;
        m_fresh[index(in.id)] = in.fresh;
    }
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
    return readable(id) ? m_values[index(id)] : kassio::propDefault(id);
}

bool DeviceCall::fresh(P id) const { return readable(id) && m_fresh[index(id)]; }

void DeviceCall::set(P id, const QVariant &v)
{
    if (!kassio::setsOutput(m_method, id)) {
        handlerFault(QStringLiteral("sets the undeclared output"), m_method, id);
        return;
    }
    const auto converted = kassio::coerce(id, v);
    if (!converted) {
        handlerFault(QStringLiteral("sets a value of the wrong type (%1) to").arg(QString::fromLatin1(v.typeName())),
                     m_method, id);
        return;
    }
    m_values[index(id)] = *converted;
    m_written[index(id)] = true;
}

kassio::PropList DeviceCall::outputs() const
{
    kassio::PropList out;
    for (std::size_t i = 0; i < kassio::PropCount; ++i)
        if (m_written[i])
            out.push_back({static_cast<P>(i), m_values[i], false});
    return out;
}

} // namespace emu
