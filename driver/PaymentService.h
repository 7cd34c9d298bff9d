#pragma once
// The fast payment service as the component offers it (the Dorvex...
// methods), simulated: payments for an amount or for the cash register's
// permanent link, each with the service's id and the client's, going
// through the service's statuses as they are asked for, cancelled or
// refunded in part or in full. Nothing leaves the computer; the payments
// live as long as the driver instance.
//
// Statuses: 1 new, 2 created in processing, 3 being executed, 4 paid,
// 5 error, 6 cancelled, 7 partly refunded, 8 fully refunded, 9 being
// refunded. Each status query moves a payment on by one step: 1 to 2 to 3
// to 4, and 9 to 7 or 8. Final (nothing changes without a request): 4 to 8.

#include <QString>

#include <vector>

namespace kassio {

class LocalHandlerTable;

struct Payment {
    QString serverId;
    QString clientId;
    qint64 amount = 0;    // Currency
    qint64 refunded = 0;  // Currency, refunds done and under way
    qint64 refunding = 0; // the refund under way (status 9)
    int status = 1;
};

struct PaymentService {
    std::vector<Payment> payments;
    int current = -1;     // the payment status and cancel act on
    int created = 0;      // payments made so far, for the ids

    Payment *find(const QString &serverId);
    Payment *currentPayment();
};

bool isFinalPayStatus(int status);

// DorvexCreatePayData ... DorvexCreateCashRegisterCode, SaveParams.
void addPaymentServiceHandlers(LocalHandlerTable &t);

} // namespace kassio
