#pragma once

#include <functional>

#include <QDate>
#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::bills {

/// Sizes of a generated benchmark account set.
struct GenerateOptions
{
    int goods = 10000;
    int partners = 2000;
    int bills = 200000;
    int lines = 2000000; // in all; each bill gets between 1 and 2 × lines / bills − 1
    int warehouses = 3;
    QDate lastDay = QDate::currentDate(); // bills spread over the two years before it
    unsigned seed = 20240601;
};

/// Fills an empty account set with benchmark data: goods, customers and suppliers,
/// employees, warehouses, and bills of every trade kind the engine knows (deliveries,
/// returns, receipts, purchase returns, orders), about nine in ten audited. The bills are
/// written in bulk, not through the save and audit routines (millions of lines would take
/// hours that way); STOCKINFO is then set from the recount of the audited bills, with the
/// average purchase price as cost, so hemu-admin check-stock finds the set consistent.
/// `progress` is told the bills written so far. Throws fb::DbError on failure.
void generateBenchmarkData(fb::Connection& connection, const GenerateOptions& options,
                           const std::function<void(int billsDone)>& progress = {});

} // namespace hemu::bills
