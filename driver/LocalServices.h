#pragma once
// The state of the services the component provides itself rather than the
// register: one per driver instance, gone with it.

#include "driver/PaymentService.h"
#include "driver/PortLocks.h"
#include "driver/ReceiptDatabase.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace kassio {

// The drive's archive being read (FNBeginReadArchive, FNReadArchiveItem):
// each document read, as its TLV, waits here for FNSaveArchive.
struct ArchiveReading {
    struct Item {
        quint32 number = 0;
        int type = 0;
        QByteArray tlv;
    };
    bool begun = false;
    std::vector<Item> items;
};

struct LocalServices {
    // The print server connected to (ServerConnect); none while the
    // component works on its own ports.
    std::unique_ptr<PrintServer> printServer;
    // The shift walk of the receipt database in progress.
    std::unique_ptr<ReceiptWalk> receiptWalk;
    PaymentService payments;
    ArchiveReading archive;
};

} // namespace kassio
