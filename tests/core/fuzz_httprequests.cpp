// Feeds arbitrary bodies to kassio-http's request parsers: they may not
// crash, hang or read out of bounds, and a receipt they accept is a plan a
// register can be given: a closing at its end, inputs that are the
// methods' own and of their properties' types.
#include "tools/http/HttpRequests.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkInputs(kassio::MethodId method, const kassio::http::Inputs &inputs)
{
    for (const auto &[id, value] : inputs) {
        if (id != kassio::PropId::Password && !kassio::readsInput(method, id))
            std::abort();
        if (!kassio::coerce(id, value))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto receipt = kassio::http::parseReceipt(body);
    if (const auto *plan = std::get_if<kassio::http::ReceiptPlan>(&receipt)) {
        if (plan->steps.empty() || plan->steps.back().method != kassio::MethodId::FNCloseCheckEx)
            std::abort();
        for (const kassio::http::Step &step : plan->steps)
            checkInputs(step.method, step.inputs);
    }
    // The same body as the inputs of a method the first byte picks.
    if (size > 0) {
        const auto method = static_cast<kassio::MethodId>(data[0] % kassio::MethodCount);
        const auto inputs = kassio::http::parseCallInputs(method, body.mid(1));
        if (const auto *in = std::get_if<kassio::http::Inputs>(&inputs))
            checkInputs(method, *in);
    }
    return 0;
}
