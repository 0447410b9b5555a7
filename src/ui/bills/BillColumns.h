#pragma once

#include <vector>

#include "ui/framework/GridColumn.h"

namespace hemu::bills {
struct BillKind;
}

namespace hemu::ui {

/// One grid column.
GridColumn gridColumn(const QString& field, const QString& title,
                      GridColumn::Kind kind = GridColumn::Kind::Text, bool sum = false);

/// Master grid of a trade bill list (BUSBILL or DBILL rows).
std::vector<GridColumn> billHeaderColumns(const bills::BillKind& kind);
/// Detail grid: the lines of one bill.
std::vector<GridColumn> billLineColumns(const bills::BillKind& kind);

} // namespace hemu::ui
