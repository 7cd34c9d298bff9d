#pragma once
// TfmWorkTotalizer "Операционные регистры": every operation register, with
// the 32-bit totals of the register pairs.

#include "testbench/pages/registers/RegisterListing.h"

class TfmWorkTotalizer : public TListingPage
{
    Q_OBJECT
public:
    explicit TfmWorkTotalizer(QWidget *parent = nullptr);

private:
    void ListAll();
};
