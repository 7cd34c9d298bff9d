#pragma once
// TfmCashTotalizer "Денежные регистры": every cash register, every extended
// cash register, and the registers synchronised with the fiscal drive's
// counters.

#include "testbench/pages/registers/RegisterListing.h"

class TfmCashTotalizer : public TListingPage
{
    Q_OBJECT
public:
    explicit TfmCashTotalizer(QWidget *parent = nullptr);

private:
    void ListCash();
    void ListExtended();
};
