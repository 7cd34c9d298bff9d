#pragma once
// The state of the services the component provides itself rather than the
// register: one per driver instance, gone with it.

#include "driver/PaymentService.h"
#include "driver/PortLocks.h"
#include "driver/ReceiptDatabase.h"

#include <memory>

namespace kassio {

struct LocalServices {
    // The print server connected to (ServerConnect); none while the
    // component works on its own ports.
    std::unique_ptr<PrintServer> printServer;
    // The shift walk of the receipt database in progress.
    std::unique_ptr<ReceiptWalk> receiptWalk;
    PaymentService payments;
};

} // namespace kassio
