#pragma once

#include <vector>

#include <QDate>
#include <QString>

#include "core/bills/BillDocument.h"
#include "core/bills/NumberFormats.h"
#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::bills {

struct BillFamily;
struct BillKind;
class BillGrid;

/// What the pickers that copy stored lines into a new bill read, and how the copied lines
/// become grid rows. Rows carry the tables' own column names; the pickers give them captions.

/// Audited orders of a party that are not fully delivered, by code.
fb::ResultSet openOrders(fb::Connection& connection, const QString& cusCode);
/// The lines of an order still to be delivered, by SH.
fb::ResultSet openOrderLines(fb::Connection& connection, const QString& orderCode);

/// Bills of a source kind dated in the period (the other-bill picker), by code: the header
/// columns the kind's family has.
fb::ResultSet pickableBills(fb::Connection& connection, const BillKind& source, const QDate& from,
                            const QDate& to);
/// The lines of one of those bills, by SH.
fb::ResultSet pickableLines(fb::Connection& connection, const BillKind& source, const QString& code);

/// Typed header and lines from rows read with the family's column names (missing columns
/// stay empty).
BillHeader headerFromRow(const BillFamily& family, const fb::ResultSet& rows, int row);
std::vector<BillLine> linesFromRows(const BillFamily& family, const fb::ResultSet& rows);

/// Fills an emptied grid from an order's lines: the quantity still to deliver (ordered −
/// delivered), the order's prices, discount, amount, note and cost.
void fillGridFromOrder(BillGrid& grid, const std::vector<BillLine>& lines, const NumberFormats& formats);
/// Fills an emptied grid from lines of a source bill. Layouts without a discount take a trade
/// bill's discounted price as their price; layouts with one keep a trade bill's discount and
/// cost, and take a warehouse bill's price undiscounted, as its cost too.
void fillGridFromSource(BillGrid& grid, const BillKind& source, const std::vector<BillLine>& lines,
                        const NumberFormats& formats);

} // namespace hemu::bills
