#pragma once
// Checks a register's state against what its model promises: the drive's
// documents numbered without gaps, every receipt's positions, taxes and
// payments adding up to its total, the shift's and the non-clearable
// counters equal to the sums over the documents they count, and the OFD
// queue in step with the documents. It only reads.

#include <QString>

#include <vector>

namespace emu {

class StateStore;
struct FnDocument;
struct RegisterState;

struct Violation {
    QString where;   // "документ 12", "регистр 4231"
    QString what;
};

// One receipt document: its positions against its total, its tax tags
// against its positions' taxes, its payments against its total.
std::vector<Violation> verifyReceipt(const FnDocument &d);

// The register of a state store as it stands.
std::vector<Violation> verify(const RegisterState &state, StateStore &store);

// The register of a state file, read from a consistent copy so the file and
// whoever uses it are left alone. False, with 'error', when the file cannot
// be read as a register.
bool verifyStateFile(const QString &path, std::vector<Violation> &violations, QString &error);

QString violationText(const Violation &v);

} // namespace emu
