/*
 * Keeps wares in a map ordered by code. update() refuses out-of-range data, and remove() refuses a
 * ware that the open receipt still uses. Per-operation shift sums grow through addReceipt(), reset
 * through clearShift() and survive update(). inReceipt() works out the open receipt's sums from
 * its positions rather than storing them.
 */
#include "emulator/model/Goods.h"

#include <QJsonArray>

#include <algorithm>

namespace emu::model {
namespace {

QJsonValue money(Money m) { return static_cast<double>(m); }
Money money(const QJsonValue &v) { return static_cast<Money>(v.toDouble()); }

} // namespace

const Ware *GoodsBase::find(int code) const
{
    const auto it = m_wares.find(code);
    return it == m_wares.end() ? nullptr : &it->second;
}

int GoodsBase::update(int code, Ware ware)
{
    // Accepted ranges are code 1..MaxWareCode, department 0..16, price 0..MaxAmount and each group
    // 0..GroupCount; any other value leaves the map unchanged.
    if (code < 1 || code > MaxWareCode || ware.department < 0 || ware.department > 16 || ware.price < 0
        || ware.price > MaxAmount
        || std::any_of(ware.groups.begin(), ware.groups.end(), [](int g) { return g < 0 || g > GroupCount; }))
        return receipterror::BadParameter;
    // Rewriting a ware keeps the sums it already gathered this shift; a new code starts from
    // zeros.
    if (const Ware *old = find(code))
        ware.shift = old->shift;
    else
        ware.shift = {};
    m_wares[code] = std::move(ware);
    return 0;
}

int GoodsBase::remove(int code, const OpenReceipt &open)
{
    if (!find(code))
        return goodserror::NoSuchWare;
    const auto &ps = open.positions();
    // A position of the open receipt registered by this code blocks removal.
    if (std::any_of(ps.begin(), ps.end(), [code](const Position &p) { return p.wareCode == code; }))
        return goodserror::WareInReceipt;
    m_wares.erase(code);
    return 0;
}

void GoodsBase::addReceipt(const ClosedReceipt &r)
{
    for (const Position &p : r.positions) {
        const auto it = m_wares.find(p.wareCode);
        // Code 0 marks a position not registered by code, and such positions are skipped, as are
        // codes no longer in the base. A storno position subtracts its sum.
        if (p.wareCode && it != m_wares.end())
            it->second.shift[static_cast<int>(r.op)] += p.storno ? -p.sum : p.sum;
    }
}

void GoodsBase::clearShift()
{
    for (auto &[code, ware] : m_wares)
        ware.shift = {};
}

std::array<Money, OperationCount> GoodsBase::inReceipt(int code, const OpenReceipt &open)
{
    std::array<Money, OperationCount> sums{};
    // A closed receipt holds nothing. Otherwise every matching position lands in the slot of the
    // receipt's one operation, e.g. sums 100 and 50 with a storno of 30 give 120.
    if (!open.isOpen())
        return sums;
    for (const Position &p : open.positions())
        if (p.wareCode == code)
            sums[static_cast<int>(open.operation())] += p.storno ? -p.sum : p.sum;
    return sums;
}

QJsonObject GoodsBase::toJson() const
{
    QJsonObject o;
    for (const auto &[code, w] : m_wares) {
        QJsonArray shift;
        for (Money m : w.shift)
            shift.append(money(m));
        o.insert(QString::number(code),
                 QJsonObject{{"department", w.department},
                             {"price", money(w.price)},
                             {"name", w.name},
                             {"groups", QJsonArray{w.groups[0], w.groups[1], w.groups[2], w.groups[3]}},
                             {"shift", shift}});
    }
    return o;
}

GoodsBase GoodsBase::fromJson(const QJsonObject &o)
{
    GoodsBase g;
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        const int code = it.key().toInt(&ok);
        // Keys that are not whole numbers are skipped.
        if (!ok)
            continue;
        const QJsonObject w = it.value().toObject();
        Ware ware;
        ware.department = w.value(QStringLiteral("department")).toInt(1);
        ware.price = money(w.value(QStringLiteral("price")));
        ware.name = w.value(QStringLiteral("name")).toString();
        const QJsonArray groups = w.value(QStringLiteral("groups")).toArray();
        // Shorter arrays leave the remaining entries at zero and extra entries are ignored. Values
        // go straight into the map rather than through update(), so stored shift sums come back as
        // they were.
        for (int i = 0; i < 4 && i < groups.size(); ++i)
            ware.groups[i] = groups[i].toInt();
        const QJsonArray shift = w.value(QStringLiteral("shift")).toArray();
        for (int i = 0; i < OperationCount && i < shift.size(); ++i)
            ware.shift[i] = money(shift[i]);
        g.m_wares[code] = std::move(ware);
    }
    return g;
}

} // namespace emu::model
