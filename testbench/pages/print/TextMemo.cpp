/*
 * Shared helpers for the memo pages. MemoLines turns the memo's text into lines, and counting,
 * saving and printing all go through it, so each sees the same lines.
 */
#include "testbench/pages/print/TextMemo.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/shell/Page.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/SaveFileDialog.h"
#include "testbench/shell/Translation.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

// Two filters separated by ";;", text files first.
QString TextFileFilter()
{
    return KassioTest::tr("Текстовые файлы (*.txt)") + QStringLiteral(";;") + KassioTest::tr("Все файлы (*.*)");
}

} // namespace

QStringList MemoLines(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    // A last line break ends the last line rather than starting one.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // "a\nb\n" gives ["a", "b"] and "a\n\n" gives ["a", ""]. A memo holding only "\n" gives one
    // empty line.
    return text.split(u'\n');
}

void ShowLineCount(QPlainTextEdit *memo, QLabel *count)
{
    // The label is the context object, so the connection ends with the label.
    const auto update = [memo, count] { count->setText(QString::number(MemoLines(memo).size())); };
    QObject::connect(memo, &QPlainTextEdit::textChanged, count, update);
    update();
}

void LoadMemoFromFile(QWidget *parent, QPlainTextEdit *memo)
{
    TFileDialogRequest request;
    request.filter = TextFileFilter();
    const QString fileName = ChooseFile(parent, request);
    if (fileName.isEmpty())
        return;
    // "\r\n" comes first in the pattern so that a CRLF counts as one break, not two.
    QStringList lines = QString::fromUtf8(ReadFileData(fileName)).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // The file's last line break ends its last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Only one empty last line is dropped, so "a\n\n" loads as "a" and an empty line. An empty
    // file leaves an empty memo.
    memo->setPlainText(lines.join(u'\n'));
}

void SaveMemoToFile(QWidget *parent, const QPlainTextEdit *memo)
{
    TFileDialogRequest request;
    request.save = true;
    request.filter = TextFileFilter();
    request.defaultSuffix = QStringLiteral("txt");
    const QString fileName = ChooseFile(parent, request);
    if (!fileName.isEmpty())
        SaveLinesToFile(fileName, MemoLines(memo));
}

void PrintLines(TStopFlag &stop, const QStringList &lines)
{
    stop.Run([&] {
        for (const QString &line : lines) {
            Driver()->StringForPrinting = line;
            TPage::Check(Driver()->PrintStringWithFont());
            if (!stop.Turn())
                return;
        }
    });
}
