#pragma once
// The report lines of the FN pages (names padded to 24, flags to 40,
// separators of 40) and the decoded blocks of the drive's outputs.

#include "testbench/shell/ReportMemo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <span>

class QPlainTextEdit;
class TKassio;
struct TFnBit;

// Date and time in the system's short date and long time format.
QString DateTimeText(const QDateTime &Value);
// The driver's Date and Time properties taken together.
QString DateTimeText(const QDateTime &Date, const QDateTime &Time);

// The lines of the marking notifications' exchange status
// (FNGetKMServerExchangeStatus).
QStringList KMServerExchangeStatusLines(const TKassio &Driver);

class TFnReport : public TReportLines
{
public:
    static constexpr int NameWidth = 24;
    static constexpr int BoolWidth = 40;

    explicit TFnReport(QPlainTextEdit *Memo) : TReportLines(Memo, {NameWidth, BoolWidth, 40}) {}

    void AddLifeState(int Value);
    void AddTaxSystem(int Value);
    void AddWorkMode(int Value);
    void AddWorkModeEx(int Value);
    void AddRegistrationReasonCodeEx(int Value);
    // The block of a found document, chosen by its DocumentType.
    void AddDocumentData(const TKassio &Driver);

private:
    void AddBitBlock(const QString &Heading, int Value, std::span<const TFnBit> Bits);
};
