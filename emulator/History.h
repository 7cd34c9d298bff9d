#pragma once
// A register with a history, made in one go: fiscalized through its own
// registration report, then shifts and receipts written straight into the
// model (no printing), with the newest documents left in the OFD queue. For
// tests, benchmarks and training registers ("kassio-emulator --history").

#include "emulator/EmulatedRegister.h"

#include <QString>

#include <optional>

namespace emu {

struct History {
    int receipts = 0;            // receipts in all
    int shifts = 1;              // closed and open shifts they are spread over
    int unsent = 0;              // newest documents the OFD has not confirmed
    bool shiftOpen = true;       // the last shift stays open
    qint64 receiptSum = 1000000; // each receipt's total, Currency (100.00)
    QString inn = QStringLiteral("7701234567");
    QString rnm = QStringLiteral("0000000001012345");
};

// Parses "RECEIPTS[:SHIFTS[:UNSENT]]" (the command line's form); nullopt
// when it is not that.
std::optional<History> parseHistory(const QString &text);

// Writes the history into a register whose drive is ready for
// fiscalization; false with lastError() (or 'why') otherwise.
bool writeHistory(EmulatedRegister &reg, const History &h, QString *why = nullptr);

} // namespace emu
