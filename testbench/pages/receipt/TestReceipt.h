#pragma once
// TfmTestReceipt "Тестовый чек": one receipt of the older kind with a chosen
// number of sales and text lines after each, under the port lock.

#include "testbench/shell/Page.h"

class QSpinBox;

class TfmTestReceipt : public TPage
{
    Q_OBJECT
public:
    explicit TfmTestReceipt(QWidget *parent = nullptr);

private:
    void Run();

    QSpinBox *seSaleCount;
    QSpinBox *seLineCount;
};
