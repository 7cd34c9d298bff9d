#pragma once
// The tape window pointed at one state file, whatever the driver's
// connection leads to.

#include "testbench/tape/TapeSource.h"

#include <QString>

#include <utility>

class FixedTapeSource : public TTapeSource
{
public:
    explicit FixedTapeSource(QString file) : FFile(std::move(file)) {}
    QString StateFile() const override { return FFile; }

private:
    QString FFile;
};
