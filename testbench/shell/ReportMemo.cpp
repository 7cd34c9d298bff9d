/*
 * Makes the pages' read-only fixed-pitch memo and writes report lines into it, one text block per
 * line. Each written block is marked with a user state, so an empty first line is told apart from
 * the single empty block a cleared memo keeps. The other Add* methods format a line and end in
 * Add. SaveMemoAs writes the memo's lines through the save dialog.
 */
#include "testbench/shell/ReportMemo.h"

#include "driver/Helpers.h"
#include "testbench/shell/SaveFileDialog.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Marks a block as a written line, so that an empty first line is not
// taken for the empty block of a cleared memo.
constexpr int WrittenLine = 1;

} // namespace

QPlainTextEdit *CreateReportMemo(QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    memo->setFont(font);
    return memo;
}

void TReportLines::Clear()
{
    FMemo->clear();
}

void TReportLines::Add(const QString &text)
{
    // CR LF is tried first, so "a\r\nb" gives two lines, not three.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QTextCursor cursor(FMemo->document());
    cursor.movePosition(QTextCursor::End);
    for (const QString &line : text.split(lineBreak)) {
        // Cleared memo: empty document, unmarked block, so "x" goes into that block. After
        // Add(""), the document is still empty, but the block is marked, so the next line gets a
        // new block.
        if (!FMemo->document()->isEmpty() || cursor.block().userState() == WrittenLine)
            cursor.insertBlock();
        cursor.insertText(line);
        cursor.block().setUserState(WrittenLine);
    }
}

void TReportLines::AddMemoLine(const QString &text)
{
    Add(QLatin1Char(' ') + text);
}

void TReportLines::AddLineWidth(const QString &name, const QString &value, int width)
{
    // leftJustified pads without cutting: "Итог" at width 6 gives " Итог  : 5".
    AddMemoLine(name.leftJustified(width) + QStringLiteral(": ") + value);
}

void TReportLines::AddLine(const QString &name, const QString &value)
{
    AddLineWidth(name, value, FFormat.nameWidth);
}

void TReportLines::AddLine(const QString &name, int value)
{
    AddLine(name, QString::number(value));
}

void TReportLines::AddBool(const QString &name, bool flag)
{
    AddLineWidth(name, BoolToYesNo(flag), FFormat.boolWidth);
}

void TReportLines::AddSeparator()
{
    AddMemoLine(QString(FFormat.separatorWidth, QLatin1Char('-')));
}

void TReportLines::AddHeading(const QString &heading)
{
    Add(QString());
    AddSeparator();
    Add(heading);
    AddSeparator();
}

void SaveMemoAs(QWidget *parent, const QPlainTextEdit *memo)
{
    const QString fileName = ChooseTextFileToSave(parent);
    if (fileName.isEmpty())
        return;
    const QString text = memo->toPlainText();
    // Without this check an empty memo would split into one empty line and leave a lone CR LF in
    // the file.
    SaveLinesToFile(fileName, text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}
