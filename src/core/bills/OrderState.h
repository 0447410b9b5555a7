#pragma once

#include <optional>

#include <QString>

#include "common/Decimal.h"

namespace hemu::bills {

/// The delivery state of an order (DHState) from its ordered and delivered totals:
/// "已完成" when everything (or more) was delivered, "部份到货" when part was, "未到货" when
/// nothing was or either total is missing.
QString orderState(const std::optional<Decimal>& billQty, const std::optional<Decimal>& billDhQty);

/// Whether an order row is drawn as fully delivered (BillDHQty ≥ BillQty).
bool orderCompleted(const std::optional<Decimal>& billQty, const std::optional<Decimal>& billDhQty);

} // namespace hemu::bills
