/*
 * Turns a byte stream into replies for one register. receive buffers bytes, cuts out each whole
 * frame with scanFrame and passes its payload to answer, which decodes the request and runs it on
 * the register. A whole frame that does not decode still gets a refusal reply. A stream that scans
 * invalid marks the endpoint failed for good.
 */
#include "emulator/DeviceEndpoint.h"

namespace emu {

QByteArray DeviceEndpoint::answer(const QByteArray &payload)
{
    const kassio::DecodedRequest d = kassio::decodeRequest(payload);
    if (d.ok)
        return kassio::encodeReply(m_register->execute(d.request));
    // The frame arrived whole but cannot be carried out: say why, keep the link.
    kassio::Reply refusal;
    refusal.sequence = d.sequence;
    refusal.method = d.rawMethod;
    // An unknown method gets NotSupported. A known method with a malformed request gets
    // BadParameter.
    refusal.resultCode = !kassio::isValidMethod(d.rawMethod) ? code::NotSupported : code::BadParameter;
    refusal.description = (refusal.resultCode == code::NotSupported ? errorDescription(code::NotSupported) + QStringLiteral(": ")
                                                                     : QStringLiteral("Ошибка в запросе: "))
        + d.error;
    return kassio::encodeReply(refusal);
}

QByteArray DeviceEndpoint::receive(const QByteArray &bytes)
{
    // Once failed, the endpoint ignores further bytes.
    if (m_failed)
        return {};
    m_buffer.append(bytes);
    QByteArray out;
    while (!m_buffer.isEmpty()) {
        const kassio::FrameScan scan = kassio::scanFrame(m_buffer);
        if (scan.status == kassio::FrameStatus::Incomplete)
            break;
        if (scan.status == kassio::FrameStatus::Invalid) {
            m_failed = true;
            m_failure = scan.error;
            m_buffer.clear();
            break;
        }
        m_buffer.remove(0, scan.frameSize);
        out.append(answer(scan.payload));
    }
    // A large frame's room goes back once it has been answered.
    if (m_buffer.isEmpty() && m_buffer.capacity() > 64 * 1024)
        m_buffer = QByteArray();
    return out;
}

} // namespace emu
