#pragma once
// The report memo of the pages and the one way lines go into it. The memo is
// read-only, fixed-pitch (columns line up), unwrapped, with both scroll bars;
// TReportLines writes aligned "name: value" lines, flags and separators with
// the column widths of its page; SaveMemoAs writes the memo to a text file.

#include "driver/Driver.h"

#include <QString>

class QPlainTextEdit;
class QWidget;

QPlainTextEdit *CreateReportMemo(QWidget *parent = nullptr);

// Column widths of a page's report lines.
struct TReportFormat
{
    int nameWidth = 24;      // AddLine
    int boolWidth = 40;      // AddBool
    int separatorWidth = 40; // AddSeparator
};

class TReportLines
{
public:
    explicit TReportLines(QPlainTextEdit *memo, TReportFormat format = {})
        : FMemo(memo)
        , FFormat(format)
    {
    }

    QPlainTextEdit *Memo() const { return FMemo; }
    void Clear();
    // The text as it is, one memo line for each of its lines (CR LF, LF or
    // CR end a line). An empty line counts, also as a memo's first line.
    void Add(const QString &text);
    // A blank, then the text.
    void AddMemoLine(const QString &text);
    // "%-*s: %s" after a blank; a longer name is not cut.
    void AddLineWidth(const QString &name, const QString &value, int width);
    void AddLine(const QString &name, const QString &value);
    void AddLine(const QString &name, int value);
    // "[да]" or "[нет]".
    void AddBool(const QString &name, bool flag);
    void AddSeparator();
    // An empty line, a separator, the heading as it is, a separator.
    void AddHeading(const QString &heading);

private:
    QPlainTextEdit *FMemo;
    TReportFormat FFormat;
};

// Offers the save dialog (text files or all files) and writes the memo's
// lines to the chosen file, each ended by CR LF; an empty memo makes an
// empty file, a cancelled dialog writes nothing. A write failure raises
// the error naming the file.
void SaveMemoAs(QWidget *parent, const QPlainTextEdit *memo);

// Ends a listing into a memo (the user's "Прервать", a failed call); its text
// becomes the listing's last line.
class EListingStopped : public EAbort
{
public:
    explicit EListingStopped(QString text)
        : FText(std::move(text))
    {
    }
    const QString &Text() const { return FText; }

private:
    QString FText;
};
