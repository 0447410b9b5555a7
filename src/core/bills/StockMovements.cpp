/*
 * Builds the list of stock movements from the bill-kind table once per process. Each kind
 * contributes none, one or two entries, depending on its stock direction. The header, line, type,
 * quantity and warehouse columns are taken from the kind's family.
 */
#include "core/bills/StockMovements.h"

#include "core/bills/BillKind.h"

namespace hemu::bills {

namespace {

std::vector<StockMovement> makeMovements()
{
    std::vector<StockMovement> out;
    for (const BillKind& k : billKinds()) {
        const BillFamily& f = *k.family;
        auto add = [&](int sign, const QString& warehouse, const QString& caption) {
            out.push_back({&k, f.headerTable, f.lineTable, f.typeColumn, k.billType, sign, warehouse,
                           f.quantity, caption});
        };
        // A stocktake difference adds like a receipt because its quantity column holds counted
        // minus book, which carries its own sign. A transfer adds in the receiving warehouse
        // column and subtracts in the sending one, so it yields two entries.
        switch (k.direction) {
        case StockDirection::None:
            break;
        case StockDirection::In:
        case StockDirection::StocktakeDifference:
            add(+1, f.warehouse, k.title);
            break;
        case StockDirection::Out:
            add(-1, f.warehouse, k.title);
            break;
        case StockDirection::Transfer:
            add(+1, f.inWarehouse, k.title + QStringLiteral("（调入）"));
            add(-1, f.warehouse, k.title + QStringLiteral("（调出）"));
            break;
        }
    }
    return out;
}

} // namespace

const std::vector<StockMovement>& stockMovements()
{
    // A function-local static, so the list is built on the first call and every later call returns
    // the same vector.
    static const std::vector<StockMovement> movements = makeMovements();
    return movements;
}

} // namespace hemu::bills
