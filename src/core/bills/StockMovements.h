#pragma once

#include <vector>

#include <QString>

namespace hemu::bills {

struct BillKind;

/// One way audited bills move stock: the bills of a kind (a table and its type value) add or
/// subtract their line quantities in the warehouse of one header column. Derived from the
/// kind table, so the recount, `check-stock`, the print kinds and the in/out reports name the
/// same movements the audit applies.
struct StockMovement
{
    const BillKind* kind;
    QString headerTable;
    QString lineTable;
    QString typeColumn; // empty for tables without a type
    QString type;
    int sign;                // +1 adds, −1 subtracts
    QString warehouseColumn; // CKNAME, or INCK / OUTCK of a transfer
    QString quantityColumn;  // SPQTY (the stocktake's stored difference)
    QString caption;         // 销售送货单, 仓库调货单（调入）…
};

/// Every movement, in kind-table order (a transfer gives two).
const std::vector<StockMovement>& stockMovements();

} // namespace hemu::bills
