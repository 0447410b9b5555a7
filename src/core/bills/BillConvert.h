#pragma once

#include "core/bills/BillDocument.h"
#include "core/bills/NumberFormats.h"

namespace hemu::bills {

struct BillKind;
class BillGrid;

/// The lines a save stores: one per grid row with goods and an amount, in grid order, with
/// the cells parsed back (0 for an empty or unreadable number) and `SH` from column 0.
/// Layouts without discount store JK = 1, JKPRICE = the price and a cost of 0.
std::vector<BillLine> linesFromGrid(const BillGrid& grid);

/// Completes a header for saving from its lines: BILLQTY and BILLMONEY are their sums;
/// YSMONEY = BILLMONEY − YHMONEY; the kinds without a reduction store YHMONEY = 0.
void completeTotals(const BillKind& kind, BillDocument& doc);

/// Puts stored lines into an emptied grid, which grows to hold them all: row n gets the
/// line's `SH` and values in the display formats; the rows after the last line are numbered
/// on from the last `SH` + 1.
void fillGridFromLines(BillGrid& grid, const std::vector<BillLine>& lines, const NumberFormats& formats);

} // namespace hemu::bills
