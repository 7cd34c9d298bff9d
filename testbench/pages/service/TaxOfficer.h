#pragma once
// The tax officer's pages of a register with fiscal memory and ЭКЛЗ:
// TfmTaxOfficer "НИ" (fiscalization, its parameters, fiscal memory reports)
// and TfmTaxOfficer2 "НИ 2" (ЭКЛЗ short reports and activation parameters).
// Every operation first asks for the tax officer's confirmation.

#include "testbench/shell/Page.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;

class TfmTaxOfficer : public TPage
{
    Q_OBJECT
public:
    explicit TfmTaxOfficer(QWidget *parent = nullptr);

private:
    // Runs body in the call frame once the officer confirmed.
    void Officer(const std::function<void()> &body);
    void Fiscalize();
    void ReadRange();

    QLineEdit *edtNewPasswordTI = nullptr;
    QLineEdit *edtRNM = nullptr;
    QLineEdit *edtINN = nullptr;
    QSpinBox *seRegistrationNumber = nullptr;
    QLineEdit *edtFreeRegistration = nullptr;
    QLineEdit *edtSessionNumber = nullptr;
    QLineEdit *edtDate = nullptr;
    QSpinBox *seFirstSessionNumber = nullptr;
    QSpinBox *seLastSessionNumber = nullptr;
    QDateEdit *dtpFirstSessionDate = nullptr;
    QDateEdit *dtpLastSessionDate = nullptr;
    QComboBox *cbReportType = nullptr;
};

class TfmTaxOfficer2 : public TPage
{
    Q_OBJECT
public:
    explicit TfmTaxOfficer2(QWidget *parent = nullptr);

private:
    void Officer(const std::function<void()> &body);
    void ShowReport();
    void ClearResults();

    QSpinBox *seFirstSessionNumber = nullptr;
    QSpinBox *seLastSessionNumber = nullptr;
    QSpinBox *seActivationNumber = nullptr;
    QDateEdit *dtpFirstSessionDate = nullptr;
    QDateEdit *dtpLastSessionDate = nullptr;
    QList<QLineEdit *> edtSumms;
    QLineEdit *edtDate = nullptr;
    QLineEdit *edtSessionNumber = nullptr;
    QLineEdit *edtEKLZNumber = nullptr;
};
