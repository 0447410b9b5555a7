/*
 * Moves bill lines between the editing grid and their stored form. linesFromGrid reads grid rows
 * into BillLine values for a save, and completeTotals then derives the header totals from those
 * lines. fillGridFromLines writes loaded lines back into the grid using the display formats. Both
 * directions handle the stocktake layout separately: its price, quantity and amount columns carry
 * the book, counted and difference quantities.
 */
#include "core/bills/BillConvert.h"

#include "core/bills/BillGrid.h"
#include "core/bills/BillKind.h"

namespace hemu::bills {

std::vector<BillLine> linesFromGrid(const BillGrid& grid)
{
    const LayoutColumns& c = grid.columns();
    std::vector<BillLine> lines;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // A row is stored only with both a code and an amount. A row with goods but an empty
        // amount cell is dropped, even though checkBill requires that cell.
        if (!grid.hasCode(r) || grid.cell(r, c.money).trimmed().isEmpty())
            continue;
        BillLine l;
        // SH comes from the grid's number cell, not from r, so stored numbers follow what the grid
        // displayed.
        l.sh = grid.lineNo(r);
        l.spCode = grid.code(r);
        l.spName = grid.cell(r, LayoutColumns::kName).trimmed();
        l.spKg = grid.cell(r, LayoutColumns::kKg).trimmed();
        l.spDw = grid.cell(r, LayoutColumns::kDw).trimmed();
        l.spSn = grid.cell(r, LayoutColumns::kSn).trimmed();
        l.spPinPai = grid.cell(r, LayoutColumns::kPinPai).trimmed();
        l.spColor = grid.cell(r, LayoutColumns::kColor).trimmed();
        l.note = grid.cell(r, c.note).trimmed();
        if (c.layout == LineLayout::Stocktake) {
            // Book, counted and their difference; the difference is what an audit applies.
            l.sysQty = grid.number(r, LayoutColumns::kPrice);
            l.pdQty = grid.number(r, LayoutColumns::kQty);
            // qty takes the difference from the amount column, so completeTotals sums differences
            // for a stocktake.
            l.qty = grid.number(r, c.money);
            lines.push_back(l);
            continue;
        }
        l.price = grid.number(r, LayoutColumns::kPrice);
        l.qty = grid.number(r, LayoutColumns::kQty);
        l.money = grid.number(r, c.money);
        if (c.hasDiscount()) {
            l.jk = grid.number(r, c.jk);
            l.jkPrice = grid.number(r, c.jkPrice);
        } else {
            // Without discount columns a line is stored undiscounted: JK 1 and JKPRICE equal to
            // the price, e.g. price 12.50 gives JKPRICE 12.50.
            l.jk = Decimal::fromInt(1);
            l.jkPrice = l.price;
        }
        l.inPrice = c.cost >= 0 ? grid.number(r, c.cost) : Decimal();
        // Without an ordered-quantity column dhQty keeps its default.
        if (c.dhQty >= 0)
            l.dhQty = grid.number(r, c.dhQty);
        lines.push_back(l);
    }
    return lines;
}

void completeTotals(const BillKind& kind, BillDocument& doc)
{
    Decimal qty;
    Decimal money;
    for (const BillLine& l : doc.lines) {
        qty += l.qty;
        money += l.money;
    }
    doc.header.billQty = qty;
    doc.header.billMoney = money;
    // For example, lines of 100.00 and 50.00 with YHMONEY 10.00 give BILLMONEY 150.00 and YSMONEY
    // 140.00. A kind without a reduction gets YHMONEY 0 and YSMONEY 150.00.
    if (!kind.keepsReduction)
        doc.header.yhMoney = Decimal();
    doc.header.ysMoney = money - doc.header.yhMoney;
}

void fillGridFromLines(BillGrid& grid, const std::vector<BillLine>& lines, const NumberFormats& f)
{
    const LayoutColumns& c = grid.columns();
    grid.clear();
    // A bill longer than the grid makes the grid grow: a line left out here would be gone
    // at the next save.
    while (grid.rowCount() < int(lines.size()))
        grid.appendRow();
    int row = 0;
    int lastSh = 0;
    for (const BillLine& l : lines) {
        // The number cell shows the stored SH, not the row index, so a saved numbering with gaps
        // comes back as it was.
        grid.setCell(row, LayoutColumns::kNo, QString::number(l.sh));
        grid.setCell(row, LayoutColumns::kCode, l.spCode);
        grid.setCell(row, LayoutColumns::kName, l.spName);
        grid.setCell(row, LayoutColumns::kKg, l.spKg);
        grid.setCell(row, LayoutColumns::kDw, l.spDw);
        grid.setCell(row, LayoutColumns::kSn, l.spSn);
        grid.setCell(row, LayoutColumns::kPinPai, l.spPinPai);
        grid.setCell(row, LayoutColumns::kColor, l.spColor);
        grid.setCell(row, c.note, l.note);
        if (c.layout == LineLayout::Stocktake) {
            grid.setCell(row, LayoutColumns::kPrice, f.countText(l.sysQty));
            grid.setCell(row, LayoutColumns::kQty, f.countText(l.pdQty));
            grid.setCell(row, c.money, f.countText(l.qty));
            lastSh = l.sh;
            ++row;
            continue;
        }
        grid.setCell(row, LayoutColumns::kPrice, f.priceText(l.price));
        grid.setCell(row, LayoutColumns::kQty, f.countText(l.qty));
        grid.setCell(row, c.money, f.moneyText(l.money));
        if (c.hasDiscount()) {
            grid.setCell(row, c.jk, f.discountText(l.jk));
            grid.setCell(row, c.jkPrice, f.priceText(l.jkPrice));
        }
        if (c.cost >= 0)
            grid.setCell(row, c.cost, f.priceText(l.inPrice));
        if (c.dhQty >= 0)
            grid.setCell(row, c.dhQty, f.countText(l.dhQty));
        lastSh = l.sh;
        ++row;
    }
    // Continues numbering after the last line. For example, lines with SH 1, 2 and 5 in a 10-row
    // grid leave rows 3 to 9 numbered 6 to 12. With no lines, numbering starts at 1.
    for (; row < grid.rowCount(); ++row)
        grid.setCell(row, LayoutColumns::kNo, QString::number(++lastSh));
}

} // namespace hemu::bills
