#pragma once

#include <QDate>

namespace hemu {
class Dm;
}

namespace hemu::setup {

/// Adds a month of believable trade to a demo account set (after fillDemoMasterData):
/// purchase orders and receipts that stock both warehouses at varying prices, customer orders,
/// a sales return and a purchase return, and sales deliveries on
/// the working days up to `today`, some with discounts and reductions, the last days' ones
/// left as drafts. Every bill is saved and audited through the bill engine, so stock,
/// average costs and order progress are exactly what the program itself would have made.
/// Returns the number of bills made; throws fb::DbError on failure.
int fillDemoBills(Dm& dm, const QDate& today = QDate::currentDate());

} // namespace hemu::setup
