#pragma once

#include <QWidget>

#include "core/bills/BillKind.h"

namespace hemu::ui {

class TradeBillForm;

/// The entry window of a kind: the warehouse bill window for the other in/out bills, issues
/// for use and production receipts, the order window for orders, the return window for the trade
/// kinds that copy lines from another bill, else the trade bill window.
TradeBillForm* createBillWindow(const bills::BillKind& kind, QWidget* parent = nullptr);

/// Whether the kind has its windows yet (its list is registered under its menu item).
bool hasBillWindows(const bills::BillKind& kind);

} // namespace hemu::ui
