#pragma once
// TfmFindDevice "Поиск устройства": the component's device search; the port
// and rate of the register found become the connection's.

#include "testbench/shell/Page.h"

class TfmFindDevice : public TPage
{
    Q_OBJECT
public:
    explicit TfmFindDevice(QWidget *parent = nullptr);
};
