#pragma once
// Calls straight into an emulated register, without a link: a request from
// a method and its inputs, and an output of the reply by property.

#include "emulator/EmulatedRegister.h"
#include "emulator/Verifier.h"

#include <QVariant>

namespace emutest {

inline kassio::Reply run(emu::EmulatedRegister &r, kassio::MethodId m, kassio::PropList props = {})
{
    kassio::Request req;
    req.method = m;
    req.props = std::move(props);
    return r.execute(req);
}

// The value of a Currency property for an amount in kopecks.
inline QVariant money(qint64 kopecks) { return QVariant::fromValue<qint64>(kopecks * 100); }

// Inputs of a call, each marked as set.
inline kassio::PropList props(std::initializer_list<std::pair<kassio::PropId, QVariant>> list)
{
    kassio::PropList out;
    for (const auto &[id, value] : list)
        out.push_back({id, value, true});
    return out;
}

inline QVariant output(const kassio::Reply &reply, kassio::PropId id)
{
    for (const auto &p : reply.props)
        if (p.id == id)
            return p.value;
    return {};
}

// What the verifier finds wrong in a state file, one violation a line;
// empty when the file keeps every rule. For QVERIFY2 at the end of a test:
// QVERIFY2(emutest::violations(file).isEmpty(), qPrintable(emutest::violations(file))).
inline QString violations(const QString &stateFile)
{
    std::vector<emu::Violation> found;
    QString error;
    if (!emu::verifyStateFile(stateFile, found, error))
        return error;
    QStringList lines;
    for (const emu::Violation &v : found)
        lines << emu::violationText(v);
    return lines.join(u'\n');
}

} // namespace emutest
