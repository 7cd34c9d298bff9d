#pragma once
// Pages of one or a few register commands each: TfmResetSettings
// "Обнуление", TfmCashDrawer "Денежный ящик", TfmAuthKey "Авторизация" and
// TfmReboot "Перезагрузка".

#include "testbench/shell/Page.h"

class QLineEdit;
class QSpinBox;
class TKassio;

class TfmResetSettings : public TPage
{
    Q_OBJECT
public:
    explicit TfmResetSettings(QWidget *parent = nullptr);

private:
    // Asks before a clearing that cannot be undone; runs it on Yes.
    void Clear(const QString &caption, int (TKassio::*method)());
};

class TfmCashDrawer : public TPage
{
    Q_OBJECT
public:
    explicit TfmCashDrawer(QWidget *parent = nullptr);

private:
    QSpinBox *seDrawerNumber = nullptr;
};

class TfmAuthKey : public TPage
{
    Q_OBJECT
public:
    explicit TfmAuthKey(QWidget *parent = nullptr);

private:
    QLineEdit *edtAuthKey = nullptr;
};

class TfmReboot : public TPage
{
    Q_OBJECT
public:
    explicit TfmReboot(QWidget *parent = nullptr);
};
