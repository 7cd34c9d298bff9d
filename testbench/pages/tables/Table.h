#pragma once
// TfmTable "Таблицы": the structure of a table and of a field, reading and
// writing one field, the factory values, the component's table editor, and
// all tables to and from a file.

#include "testbench/shell/Page.h"

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class TfmTable : public TPage
{
    Q_OBJECT
public:
    explicit TfmTable(QWidget *parent = nullptr);

private:
    void AddFieldLines(bool indented);
    void ShowValue();
    void InitTable();

    QSpinBox *seTableNumber = nullptr;
    QSpinBox *seRowNumber = nullptr;
    QSpinBox *seFieldNumber = nullptr;
    QLineEdit *edtValue = nullptr;
    QLineEdit *edtFileName = nullptr;
    QPlainTextEdit *Memo = nullptr;
};
