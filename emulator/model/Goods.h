#pragma once
// The register's goods database: wares keyed by their code, each with its
// department, price, name and four tax groups, and the ware's sums of the
// shift by kind of receipt (the sums of the open receipt are worked out from
// its positions). A position registered by ware code takes the ware's data.

#include "emulator/model/Receipt.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <map>

namespace emu::model {

inline constexpr int MaxWareCode = 9999;
// Result codes of the goods calls.
namespace goodserror {
inline constexpr int NoSuchWare = 0x34;       // no data
inline constexpr int WareInReceipt = 0x4A;    // a ware of the open receipt cannot be removed
} // namespace goodserror

struct Ware {
    int department = 1;
    Money price = 0;
    QString name;
    std::array<int, 4> groups{};
    std::array<Money, OperationCount> shift{};   // by Operation
};

class GoodsBase
{
public:
    const Ware *find(int code) const;
    // Writes a ware (keeping its shift sums); the code of the refusal otherwise.
    int update(int code, Ware ware);
    int remove(int code, const OpenReceipt &open);
    // A closed receipt adds its positions registered by code to their wares.
    void addReceipt(const ClosedReceipt &r);
    void clearShift();
    // The ware's sums in the open receipt, by Operation.
    static std::array<Money, OperationCount> inReceipt(int code, const OpenReceipt &open);
    const std::map<int, Ware> &wares() const { return m_wares; }

    QJsonObject toJson() const;
    static GoodsBase fromJson(const QJsonObject &o);

private:
    std::map<int, Ware> m_wares;
};

} // namespace emu::model
