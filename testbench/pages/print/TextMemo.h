#pragma once
// The text memo of the pages that print a text line by line ("Текст",
// "Кодировки"): its line count beside it, loading and saving it as a text
// file, and the print loop.

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QWidget;
class TStopFlag;

// The memo's lines as the user sees them; an empty memo has none.
QStringList MemoLines(const QPlainTextEdit *memo);
// Keeps the label showing the memo's line count.
void ShowLineCount(QPlainTextEdit *memo, QLabel *count);

// "Открыть файл": the chosen file's lines replace the memo's; nothing happens
// when the dialog is cancelled. A file that cannot be read raises the error
// and the memo keeps its lines.
void LoadMemoFromFile(QWidget *parent, QPlainTextEdit *memo);
// "Сохранить в файл": the memo's lines go to the chosen file.
void SaveMemoToFile(QWidget *parent, const QPlainTextEdit *memo);

// Prints the lines one by one with PrintStringWithFont (the caller has set
// the flags and the font), each result checked; after each line the message
// queue gets a turn, and the loop ends once the stop flag is set.
void PrintLines(TStopFlag &stop, const QStringList &lines);
