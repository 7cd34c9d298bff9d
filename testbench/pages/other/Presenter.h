#pragma once
// TfmPresenter "Презентер": issues or holds the printed receipt, opens and
// closes the shutter, and shows the presenter's two paper sensors.

#include "testbench/shell/Page.h"

class TfmPresenter : public TPage
{
    Q_OBJECT
public:
    explicit TfmPresenter(QWidget *parent = nullptr);
};
