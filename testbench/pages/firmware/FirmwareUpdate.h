#pragma once
// TfmFirmwareUpdate "Прошивка": the driver's firmware update from a file,
// after the safety questions, with its status followed until it ends.

#include "testbench/shell/Page.h"

class QComboBox;
class QLineEdit;
class QTimer;

class TfmFirmwareUpdate : public TPage
{
    Q_OBJECT
public:
    explicit TfmFirmwareUpdate(QWidget *parent = nullptr);

    bool Following() const;

private:
    // The questions before an update; false when the user cancels.
    bool CheckBeforeUpdate();
    bool Ask(const QString &text);
    void ShowStatus();

    QLineEdit *edtFileName;
    QComboBox *cbUpdateMethod;
    QLineEdit *edtStatus;
    QTimer *FTimer;
};
