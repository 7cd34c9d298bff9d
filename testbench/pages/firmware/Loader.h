#pragma once
// TfmLoader "Загрузчик": the loader version.

#include "testbench/shell/Page.h"

class TfmLoader : public TPage
{
    Q_OBJECT
public:
    explicit TfmLoader(QWidget *parent = nullptr);
};
