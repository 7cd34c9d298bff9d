/*
 * Simulates a payment service inside the component. Payments are created, advanced, cancelled and
 * refunded in the per-instance PaymentService held by LocalServices, and each handler reports the
 * outcome through the driver's properties, including one compact JSON line with a code and the
 * payment's fields. Handlers registered here need LocalCall::services to be set, since service()
 * dereferences it. A status query moves statuses 1 to 3 forward one step; cancelling at 3 or below
 * sets 6; a refund sets 9, which the next status query resolves to 7 or 8.
 */
#include "driver/PaymentService.h"

#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/LocalServices.h"
#include "driver/ResultCodes.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace kassio {

namespace {

// Where the service's payment pages are; the QR code is its link.
const QString &serviceAddress()
{
    static const QString address = QStringLiteral("https://pay.dorvex.example");
    return address;
}

QString newId()
{
    // A fresh id of 32 upper-case hex digits, with no braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

QString amountText(qint64 currency)
{
    // Converts ten-thousandths to a two-decimal string through double: 123400 gives 12.34.
    return QString::number(double(currency) / 10000.0, 'f', 2);
}

// The service's answer as the driver passes it on: one line of JSON.
QString response(const QString &code, const QJsonObject &fields = {})
{
    // The code key is inserted after the fields, so it replaces any field of that name.
    QJsonObject answer = fields;
    answer.insert(QStringLiteral("code"), code);
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

QJsonObject paymentFields(const Payment &p)
{
    return {{QStringLiteral("paymentId"), p.serverId},
            {QStringLiteral("orderId"), p.clientId},
            {QStringLiteral("amount"), amountText(p.amount)},
            {QStringLiteral("refunded"), amountText(p.refunded)},
            {QStringLiteral("status"), p.status}};
}

// Writes the refusal both as a REFUSED JSON line with the message and as the call's result text,
// and returns code unchanged.
int refuse(LocalCall &c, int code, const QString &why)
{
    c.driver.DorvexProcessingResponse = response(QStringLiteral("REFUSED"), {{QStringLiteral("message"), why}});
    c.description = why;
    return code;
}

// Finality follows isFinalPayStatus, statuses 4 to 8.
void report(TKassio &k, const Payment &p)
{
    k.DorvexPayStatus = p.status;
    k.DorvexIsStatusFinal = isFinalPayStatus(p.status);
    k.DorvexProcessingResponse = response(QStringLiteral("SUCCESS"), paymentFields(p));
}

PaymentService &service(LocalCall &c)
{
    return c.services->payments;
}

// A new payment of Summ1; the driver's ids name it.
int create(LocalCall &c, const QString &link)
{
    TKassio &k = c.driver;
    if (k.Summ1 <= 0)
        return refuse(c, rc::PaymentRefused, QStringLiteral("Сумма платежа должна быть больше нуля"));
    PaymentService &s = service(c);
    Payment p;
    p.serverId = newId();
    // The local time to the second plus a per-service counter, so two payments made in the same
    // second still get different ids.
    p.clientId = QStringLiteral("%1-%2").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")))
                     .arg(++s.created);
    p.amount = k.Summ1;
    s.payments.push_back(p);
    // The new payment becomes the current one, which the status and cancel calls act on.
    s.current = int(s.payments.size()) - 1;
    k.DorvexServerPaymentID = p.serverId;
    k.DorvexClientPaymentID = p.clientId;
    QJsonObject fields = paymentFields(p);
    if (link.isEmpty()) {
        // Without a cash register link the QR payload is built here with the amount in hundredths,
        // so 123400 ten-thousandths gives sum=1234. With a link, the link is returned instead and
        // BarCode keeps its old value.
        k.BarCode = QStringLiteral("%1/pay/%2?sum=%3&cur=RUB").arg(serviceAddress(), p.serverId).arg(p.amount / 100);
        fields.insert(QStringLiteral("payload"), k.BarCode);
    } else {
        fields.insert(QStringLiteral("link"), link);
    }
    k.DorvexProcessingResponse = response(QStringLiteral("SUCCESS"), fields);
    return rc::Ok;
}

} // namespace

Payment *PaymentService::find(const QString &serverId)
{
    for (Payment &p : payments)
        if (p.serverId == serverId)
            return &p;
    return nullptr;
}

Payment *PaymentService::currentPayment()
{
    // Null when current is out of range, as before the first payment.
    return current >= 0 && current < int(payments.size()) ? &payments[std::size_t(current)] : nullptr;
}

bool isFinalPayStatus(int status)
{
    return status >= 4 && status <= 8;
}

void addPaymentServiceHandlers(LocalHandlerTable &t)
{
    t.add(MethodId::DorvexCreatePayData, [](LocalCall &c) { return create(c, {}); });
    t.add(MethodId::DorvexCreatePayDataByCode, [](LocalCall &c) {
        // The link must start with the service address followed by /link/, the form
        // DorvexCreateCashRegisterCode produces.
        const QString link = c.driver.DorvexCashRegisterCode.trimmed();
        if (link.isEmpty())
            return refuse(c, rc::PaymentRefused, QStringLiteral("Кассовая ссылка не задана"));
        if (!link.startsWith(serviceAddress() + QStringLiteral("/link/")))
            return refuse(c, rc::PaymentRefused, QStringLiteral("Кассовая ссылка не принадлежит сервису: %1").arg(link));
        return create(c, link);
    });
    t.add(MethodId::DorvexGetPayStatus, [](LocalCall &c) {
        Payment *p = service(c).currentPayment();
        if (!p)
            return refuse(c, rc::NoPayment, QStringLiteral("Платеж не создан"));
        // Each query moves statuses 1, 2 and 3 up by one, so a payment at 1 reaches 4 after three
        // queries. Status 9, a refund in progress, resolves to 8 when everything has been refunded
        // and to 7 otherwise. Any other status is reported unchanged.
        switch (p->status) {
        case 1:
        case 2:
        case 3: ++p->status; break;
        case 9:
            p->status = p->refunded == p->amount ? 8 : 7;
            p->refunding = 0;
            break;
        default: break;
        }
        report(c.driver, *p);
        return rc::Ok;
    });
    t.add(MethodId::DorvexCancel, [](LocalCall &c) {
        Payment *p = service(c).currentPayment();
        if (!p)
            return refuse(c, rc::NoPayment, QStringLiteral("Платеж не создан"));
        // Only statuses up to 3 can be cancelled. Past that the current status is still reported,
        // then refuse replaces the response with the REFUSED line.
        if (p->status > 3) {
            report(c.driver, *p);
            return refuse(c, rc::PaymentRefused, QStringLiteral("Платеж в статусе %1 не может быть отменен").arg(p->status));
        }
        p->status = 6;
        report(c.driver, *p);
        return rc::Ok;
    });
    t.add(MethodId::DorvexRefund, [](LocalCall &c) {
        TKassio &k = c.driver;
        PaymentService &s = service(c);
        const QString id = k.DorvexServerPaymentID.trimmed();
        // An empty DorvexServerPaymentID means the current payment; a given id is looked up, and
        // the payment found becomes the current one through its index in the vector.
        Payment *p = id.isEmpty() ? s.currentPayment() : s.find(id);
        if (!p)
            return refuse(c, rc::NoPayment, QStringLiteral("Платеж не найден: %1").arg(id));
        s.current = int(p - s.payments.data());
        // Only statuses 4 and 7 take a refund; since a partial refund resolves to 7, further
        // partial refunds remain possible.
        if (p->status != 4 && p->status != 7) {
            report(k, *p);
            return refuse(c, rc::PaymentRefused, QStringLiteral("Платеж в статусе %1 не может быть возвращен").arg(p->status));
        }
        // Summ1 must be positive and no more than what is still unrefunded: of 123400 with 100000
        // refunded, up to 23400.
        if (k.Summ1 <= 0 || k.Summ1 > p->amount - p->refunded) {
            report(k, *p);
            return refuse(c, rc::PaymentRefused,
                          QStringLiteral("Сумма возврата должна быть от 0,01 до %1").arg(amountText(p->amount - p->refunded)));
        }
        // The sum counts as refunded at once, and status 9 marks the refund in progress until the
        // next status query.
        p->refunded += k.Summ1;
        p->refunding = k.Summ1;
        p->status = 9;
        report(k, *p);
        return rc::Ok;
    });
    t.add(MethodId::DorvexCreateCashRegisterCode, [](LocalCall &c) {
        c.driver.DorvexCashRegisterCode = QStringLiteral("%1/link/%2").arg(serviceAddress(), newId());
        c.driver.DorvexProcessingResponse =
            response(QStringLiteral("SUCCESS"), {{QStringLiteral("link"), c.driver.DorvexCashRegisterCode}});
        return rc::Ok;
    });
    // The component's settings, the cash register link among them, for
    // every program and the next start.
    t.add(MethodId::SaveParams, [](LocalCall &c) {
        c.driver.saveSettings();
        return rc::Ok;
    });
}

} // namespace kassio
