#pragma once
// TfmExtendedService "Расширенное": one-click service settings written into
// the register's tables, and raw service commands.

#include "testbench/shell/Page.h"

class QComboBox;
class QLineEdit;

class TfmExtendedService : public TPage
{
    Q_OBJECT
public:
    explicit TfmExtendedService(QWidget *parent = nullptr);

    // The password the register takes for writes into service table 10.
    static constexpr int ServicePassword = 0x12345678;

    static void SetTableValue(int Table, int Field, int Value);
    // The same with the service password; the driver's own comes back in
    // every case.
    static void SetServiceTableValue(int Table, int Field, int Value);

private:
    QLineEdit *edtBoardVersion;
    QLineEdit *edtOSUSupport;
    QComboBox *cbLogging;
};

QString OsuSupportValueToString(int Value);
