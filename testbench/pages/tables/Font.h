#pragma once
// TfmFont "Шрифты": the metrics of one font or of all, a test print of a
// font's characters, the user font (font 9) from a file, its hash and its
// reset.

#include "testbench/shell/Page.h"

#include <QStringList>

class QPlainTextEdit;

class QSpinBox;

class TfmFont : public TPage
{
    Q_OBJECT
public:
    explicit TfmFont(QWidget *parent = nullptr);

    // The line of the test print for row R (codes 16·R to 16·R+15).
    static QString TestPrintRow(int row);

private:
    static void AddMetric(QStringList &lines, const QString &name, int value);
    static void AddMetrics(QStringList &lines, bool withCount);
    void ShowFont();
    void ShowFonts();
    void TestPrint();
    void LoadFont(const QString &fileName);

    QSpinBox *seFontNumber = nullptr;
    QPlainTextEdit *Memo = nullptr;
};
