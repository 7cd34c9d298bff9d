#pragma once
// The text listings of the status pages: the status blocks both pages
// write, on the report lines of the kit. The two pages differ in their label
// and separator widths and in a few lines of each block (TListingKind).

#include "testbench/shell/ReportMemo.h"

#include <QString>

class QPlainTextEdit;
class QWidget;
class TDriver;

enum class TListingKind {
    Requests, // "Запросы": one request a listing
    Full      // "Полное состояние": everything in one listing
};

// What the register can do, read once before a block is written.
struct TStatusCaps
{
    bool FN = false;
    bool CashCore = false;
    bool SKNO = false;
    bool LastPrintResult = false;
    int ModelID = 0;
};

// Code texts of the listings.
QString PortNumToStr(int n);
QString FMRecordTypeToStr(int n);
int GetKeysCount(int s);
QString UpdateKeysStatusToStr(int s);
QString UpdateKeysErrorCodeToStr(int code, int s);


class TStatusListing : public TReportLines
{
public:
    TStatusListing(TListingKind kind, QPlainTextEdit *memo);

    // The status blocks; the driver holds the answer of the request.
    void AddLongStatus(TDriver &d, const TStatusCaps &caps);   // after GetECRStatus
    void AddShortStatus(TDriver &d, const TStatusCaps &caps);  // after GetShortECRStatus
    void AddDeviceMetrics(TDriver &d);                         // after GetDeviceMetrics

private:
    void AddModeLines(TDriver &d, const QString &heading, const QString &modeIndent);
    void AddDeviceFlags(TDriver &d, const QString &label, bool fn);
    void AddSKNOStatus(int status);

    TListingKind FKind;
};

// Hexadecimal with upper-case digits, at least digits wide ("%.4x").
QString HexText(qint64 value, int digits);
