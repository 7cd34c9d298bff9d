#pragma once
// The result panel's password field. Typed characters other than digits
// and the full stop are dropped, and every paste (keys, context menu, middle
// button) is vetted by CheckPasswordText before it reaches the field.

#include "testbench/shell/FieldEdit.h"

// Refuses a text of more than 1024 characters or one that is not an integer.
void CheckPasswordText(const QString &text);

class TPasswordEdit : public TFieldEdit
{
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget *parent = nullptr);

signals:
    void FocusLost();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
