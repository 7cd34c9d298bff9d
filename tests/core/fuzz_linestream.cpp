// Feeds arbitrary bytes, cut into pieces at places the input chooses, to the
// line assembly of the CashControl listener, as a TCP client's segments
// would come: nothing may be lost, doubled or reordered, every piece handed
// on ends at a line break (or is a line too long to wait for), and splitting
// a piece into lines loses no byte but the breaks.
#include "testbench/pages/other/WSockets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the cuts: every (first byte + 1)-th byte, varied by the data.
    const std::size_t step = std::size_t(data[0]) + 1;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    TLineAssembler assembler;
    QByteArray handedOn;
    qsizetype at = 0;
    while (at < stream.size()) {
        const qsizetype length = qsizetype(1 + (step + std::size_t(quint8(stream[at]))) % (2 * step));
        const QByteArray piece = assembler.Add(stream.mid(at, length));
        at += length;
        if (piece.isEmpty())
            continue;
        const char last = piece.back();
        const bool endsAtBreak = last == '\n' || (last == '\r' && at < stream.size());
        if (!endsAtBreak && piece.size() < TLineAssembler::MaxLine)
            std::abort();
        handedOn += piece;
    }
    handedOn += assembler.TakeRest();
    if (handedOn != stream || !assembler.IsEmpty())
        std::abort();

    qsizetype kept = 0;
    for (const QByteArray &line : SplitLines(stream)) {
        if (line.contains('\r') || line.contains('\n'))
            std::abort();
        kept += line.size();
    }
    if (kept != stream.size() - stream.count('\r') - stream.count('\n'))
        std::abort();
    return 0;
}
