/*
 * Tests the bill-grid logic without a database. recalculate derives the discounted price, the
 * amount and the totals from the cells, or works back from a typed amount. The file also covers
 * applying one discount to all rows, BillGrid's row commands, the order in which checkBill reports
 * faults, and the conversion between grid rows, BillLine values and header totals. row fills a
 * line's code, name, price, quantity and, in layouts that have one, its discount.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/bills/BillCheck.h"
#include "core/bills/BillConvert.h"
#include "core/bills/BillDocument.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillRecalc.h"

using namespace hemu;
using namespace hemu::bills;

namespace {

const NumberFormats kFormats; // "0.00" for prices, counts and money

// Fills one row: code, price, qty, discount (layout with discount) or code, price, qty.
void row(BillGrid& g, int r, const QString& price, const QString& qty,
         const QString& jk = QStringLiteral("1"))
{
    // Row r gets goods code G(r+1), so row 0 is G1.
    g.setCell(r, LayoutColumns::kCode, QStringLiteral("G%1").arg(r + 1));
    g.setCell(r, LayoutColumns::kName, QStringLiteral("商品"));
    g.setCell(r, LayoutColumns::kPrice, price);
    g.setCell(r, LayoutColumns::kQty, qty);
    // Only the discount layout has a discount cell; plain layouts skip the jk argument.
    if (g.columns().hasDiscount())
        g.setCell(r, g.columns().jk, jk);
}

} // namespace

TEST(BillRecalc, PriceDrivenLinesAndTotals)
{
    struct Case
    {
        const char* price;
        const char* qty;
        const char* jk;
        const char* jkPrice;
        const char* money;
    } cases[] = {
        {"10", "3", "0.8", "8.00", "24.00"},       {"9.99", "3", "1", "9.99", "29.97"},
        {"3.335", "2", "1", "3.34", "6.68"}, // 折后价 is rounded first, 金额 uses it as shown
        {"abc", "2", "1", "0.00", "0.00"},   // unreadable text counts as 0
        {"100", "1.5", "0.85", "85.00", "127.50"},
    };
    for (const Case& c : cases) {
        BillGrid g(LineLayout::PricedDiscount);
        row(g, 0, QString::fromLatin1(c.price), QString::fromLatin1(c.qty), QString::fromLatin1(c.jk));
        // The edited cell is row 0, column 9, the quantity, so the price-driven path runs. For the
        // first case: 10 × 0.8 = 8.00, then 3 × 8.00 = 24.00.
        recalculate(g, kFormats, 0, 9, QString());
        EXPECT_EQ(g.cell(0, 11), QString::fromLatin1(c.jkPrice)) << c.price;
        EXPECT_EQ(g.cell(0, 12), QString::fromLatin1(c.money)) << c.price;
    }

    // Reduction 10 on lines totalling 100 leaves 90 receivable; rows lacking a discount are not computed.
    BillGrid g(LineLayout::PricedDiscount);
    row(g, 0, QStringLiteral("20"), QStringLiteral("2"));
    row(g, 1, QStringLiteral("30"), QStringLiteral("2"));
    row(g, 2, QStringLiteral("5"), QStringLiteral("1"), QString());
    // -1, -1 names no edited cell. Rows 0 and 1 total 40 + 60 = 100 with quantity 4; row 2,
    // lacking a discount, adds nothing; and 100 − 10 leaves 90.
    const BillTotals t = recalculate(g, kFormats, -1, -1, QStringLiteral("10"));
    EXPECT_EQ(g.cell(2, 12), QString());
    EXPECT_EQ(t.qtyText, QStringLiteral("4.00"));
    EXPECT_EQ(t.moneyText, QStringLiteral("100.00"));
    EXPECT_EQ(t.ysText, QStringLiteral("90.00"));
    // 100 − 12.5 = 87.50.
    EXPECT_EQ(receivableText(t.moneyText, QStringLiteral("12.5"), kFormats), QStringLiteral("87.50"));
}

TEST(BillRecalc, TypedAmountDrivesThePrices)
{
    // 50 typed into 金额 with quantity 2 and discount 1: 折后价 25 and 单价 25.
    BillGrid g(LineLayout::PricedDiscount);
    row(g, 0, QStringLiteral("10"), QStringLiteral("2"));
    g.setCell(0, 12, QStringLiteral("50"));
    // Editing column 12, the amount, reverses the path: 50 ÷ 2 gives a discounted price of 25, and
    // 25 ÷ 1 gives a price of 25.
    BillTotals t = recalculate(g, kFormats, 0, 12, QString());
    EXPECT_EQ(g.cell(0, 11), QStringLiteral("25.00"));
    EXPECT_EQ(g.cell(0, 8), QStringLiteral("25.00"));
    EXPECT_EQ(g.cell(0, 12), QStringLiteral("50")); // left as typed
    EXPECT_EQ(t.moneyText, QStringLiteral("50.00"));

    // With discount 0.5 the undiscounted price follows: 单价 = 折后价 ÷ 折扣.
    row(g, 1, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("0.5"));
    g.setCell(1, 12, QStringLiteral("60"));
    // 60 ÷ 4 = 15 discounted, then 15 ÷ 0.5 = 30 for the price.
    recalculate(g, kFormats, 1, 12, QString());
    EXPECT_EQ(g.cell(1, 11), QStringLiteral("15.00"));
    EXPECT_EQ(g.cell(1, 8), QStringLiteral("30.00"));

    // A zero quantity becomes 1 and a zero discount becomes 1.
    BillGrid z(LineLayout::PricedDiscount);
    row(z, 0, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"));
    z.setCell(0, 12, QStringLiteral("7"));
    // The quantity becomes "1.00" and the discount "1", so 7 ÷ 1 ÷ 1 gives 7.00 for both prices.
    recalculate(z, kFormats, 0, 12, QString());
    EXPECT_EQ(z.cell(0, 9), QStringLiteral("1.00"));
    EXPECT_EQ(z.cell(0, 10), QStringLiteral("1"));
    EXPECT_EQ(z.cell(0, 11), QStringLiteral("7.00"));
    EXPECT_EQ(z.cell(0, 8), QStringLiteral("7.00"));

    // The caret in 金额 of an empty amount is the price-driven path.
    BillGrid e(LineLayout::PricedDiscount);
    row(e, 0, QStringLiteral("10"), QStringLiteral("2"));
    recalculate(e, kFormats, 0, 12, QString());
    EXPECT_EQ(e.cell(0, 12), QStringLiteral("20.00"));
}

TEST(BillRecalc, OneKeyDiscountAndPlainLayout)
{
    BillGrid g(LineLayout::PricedDiscount);
    row(g, 0, QStringLiteral("10"), QStringLiteral("1"));
    row(g, 1, QStringLiteral("20"), QStringLiteral("2"));
    row(g, 2, QStringLiteral("5.5"), QStringLiteral("3"));
    // Surrounding spaces are dropped, and each filled row receives the discount "0.8".
    applyDiscountToAll(g, QStringLiteral(" 0.8 "));
    const BillTotals t = recalculate(g, kFormats, -1, -1, QString());
    EXPECT_EQ(g.cell(0, 10), QStringLiteral("0.8"));
    EXPECT_EQ(g.cell(3, 10), QString()); // rows without goods untouched
    // 10 × 0.8 = 8.00, 20 × 0.8 = 16.00 and 5.5 × 0.8 = 4.40; the amounts 8 + 32 + 13.2 total
    // 53.20.
    EXPECT_EQ(g.cell(0, 11), QStringLiteral("8.00"));
    EXPECT_EQ(g.cell(1, 11), QStringLiteral("16.00"));
    EXPECT_EQ(g.cell(2, 11), QStringLiteral("4.40"));
    EXPECT_EQ(t.moneyText, QStringLiteral("53.20"));

    // Returns: 金额 = 单价 × 数量, or the typed amount sets 单价.
    BillGrid p(LineLayout::PricedPlain);
    row(p, 0, QStringLiteral("4"), QStringLiteral("3"));
    recalculate(p, kFormats, -1, -1, QString());
    // In the plain layout column 10 is the amount: 4 × 3 = 12.00.
    EXPECT_EQ(p.cell(0, 10), QStringLiteral("12.00"));
    p.setCell(0, 10, QStringLiteral("30"));
    recalculate(p, kFormats, 0, 10, QString());
    // The typed 30 ÷ 3 sets the price to 10.00.
    EXPECT_EQ(p.cell(0, 8), QStringLiteral("10.00"));
}

TEST(BillGrid, RowCommandsKeepLineNumbers)
{
    // The grid starts with five rows numbered 1–5.
    BillGrid g(LineLayout::PricedDiscount, 5);
    row(g, 0, QStringLiteral("1"), QStringLiteral("1"));
    row(g, 1, QStringLiteral("2"), QStringLiteral("1"));
    row(g, 2, QStringLiteral("3"), QStringLiteral("1"));
    g.removeRow(1);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.lineNo(1), 3); // the row below moved up with its number
    EXPECT_EQ(g.code(1), QStringLiteral("G3"));
    // A new row takes the next number after the highest, 6, not its position.
    g.appendRow();
    EXPECT_EQ(g.lineNo(4), 6);
    const QString copy = g.copyText(layoutTitles(LineLayout::PricedDiscount));
    EXPECT_EQ(copy.count(QLatin1Char('\n')), 3);
    EXPECT_TRUE(copy.startsWith(QStringLiteral("商品编码\t商品名称\t")));
    // Clearing empties every row and renumbers them 1–5.
    g.clear();
    EXPECT_EQ(g.filledRows(), 0);
    EXPECT_EQ(g.lineNo(4), 5);
}

TEST(BillCheck, FirstFaultInOrder)
{
    const BillKind& xs = billKind(KindId::SalesDelivery);
    BillHeader h;
    BillGrid g(LineLayout::PricedDiscount);
    // Re-runs the check on the current header and grid, so each expectation sees the fields filled
    // so far.
    auto fault = [&] { return checkBill(xs, h, g); };
    EXPECT_EQ(fault()->message, QStringLiteral("单据编号不能为空。"));
    h.code = QStringLiteral("XS.20240101-00001");
    EXPECT_EQ(fault()->field, BillField::Employee);
    h.billMan = QStringLiteral("李四");
    EXPECT_EQ(fault()->message, QStringLiteral("请选择客户。"));
    // Purchase kinds ask for a supplier where sales kinds ask for a customer.
    EXPECT_EQ(checkBill(billKind(KindId::PurchaseReceipt), h, g)->message, QStringLiteral("请选择供应商。"));
    h.cusCode = QStringLiteral("C1");
    EXPECT_EQ(fault()->message, QStringLiteral("请选择仓库"));
    h.ckName = QStringLiteral("总仓");
    const QString incomplete = QStringLiteral("表格中的商品资料填写不完整。如：数量、单价等商品信息");
    EXPECT_EQ(fault()->message, incomplete); // no line at all
    // The only line sits on the fourth row, so a filled row need not be the first.
    row(g, 3, QStringLiteral("1"), QStringLiteral("1"));
    recalculate(g, kFormats, -1, -1, QString());
    EXPECT_FALSE(fault().has_value());
    // Removing the discounted price makes the line incomplete again.
    g.setCell(3, 11, QString());
    EXPECT_EQ(fault()->field, BillField::Lines);

    // Text in a number cell is refused with the row and the column named, never saved as 0.
    recalculate(g, kFormats, -1, -1, QString());
    for (const auto& [column, text, message] :
         {std::tuple{LayoutColumns::kQty, "1..5", "第4行的数量“1..5”不是有效的数值。"},
          std::tuple{LayoutColumns::kPrice, "-", "第4行的单价“-”不是有效的数值。"},
          std::tuple{10, "九折", "第4行的折扣“九折”不是有效的数值。"}}) {
        // Each case works on its own copy of the grid. Row index 3 is reported as the fourth row.
        BillGrid bad = g;
        bad.setCell(3, column, QString::fromUtf8(text));
        const auto f = checkBill(xs, h, bad);
        ASSERT_TRUE(f.has_value()) << text;
        EXPECT_EQ(f->field, BillField::Lines);
        EXPECT_EQ(f->message, QString::fromUtf8(message));
    }
}

// The warehouse kinds ask for their in/out type, or their department and person, after the
// handler; the partner of the other in/out bills is optional.
TEST(BillCheck, WarehouseKindsAskForTheirTypeOrDepartmentAndPerson)
{
    BillGrid g(LineLayout::PricedPlain);
    const struct
    {
        KindId kind;
        const char* first;
        const char* second; // after the first is filled; empty when the warehouse comes next
    } cases[] = {{KindId::OtherIssue, "请选择出库类型。", ""},
                 {KindId::OtherReceipt, "请选择入库类型。", ""},
                 {KindId::IssueForUse, "请选择领用部门。", "请选择领用人。"},
                 {KindId::IssueReturn, "请选择退回部门。", "请选择退回人。"},
                 {KindId::ProductionReceipt, "请选择生产部门。", "请选择交货人。"}};
    for (const auto& c : cases) {
        const BillKind& kind = billKind(c.kind);
        BillHeader h;
        h.code = kind.prefix + QStringLiteral("1");
        h.billMan = QStringLiteral("李四");
        EXPECT_EQ(checkBill(kind, h, g)->field, BillField::Party) << c.first;
        EXPECT_EQ(checkBill(kind, h, g)->message, QString::fromUtf8(c.first));
        // Both the type and the department are filled at once, since each kind asks for only one
        // of them.
        h.inOutType = QStringLiteral("样品");
        h.deptId = 3;
        if (*c.second) {
            EXPECT_EQ(checkBill(kind, h, g)->field, BillField::Person);
            EXPECT_EQ(checkBill(kind, h, g)->message, QString::fromUtf8(c.second));
            h.lrMan = QStringLiteral("王芳");
        }
        EXPECT_EQ(checkBill(kind, h, g)->message, QStringLiteral("请选择仓库")) << c.first;
    }
}

TEST(BillConvert, GridToLinesAndBack)
{
    BillGrid g(LineLayout::PricedDiscount);
    row(g, 0, QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("0.9"));
    row(g, 2, QStringLiteral("4"), QStringLiteral("1"));
    g.setCell(2, 14, QStringLiteral("2.50"));
    // Row 1 is filled after row 2, and its amount is cleared after recalculating, so it drops out
    // of the lines.
    row(g, 1, QStringLiteral("1"), QStringLiteral("1")); // no amount: not stored
    recalculate(g, kFormats, -1, -1, QString());
    g.setCell(1, 12, QString());
    const std::vector<BillLine> lines = linesFromGrid(g);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].sh, 3);
    // 10 × 0.9 = 9, and 2 × 9 = 18. The second line keeps its grid number 3.
    EXPECT_EQ(lines[0].jkPrice, Decimal::fromInt(9));
    EXPECT_EQ(lines[0].money, Decimal::fromInt(18));
    EXPECT_EQ(lines[1].inMoney(), Decimal::fromString(QStringLiteral("2.5")));

    BillGrid back(LineLayout::PricedDiscount);
    // Rows are refilled in order carrying the lines' numbers 1 and 3, and the next empty row
    // continues from the last number.
    fillGridFromLines(back, lines, kFormats);
    EXPECT_EQ(back.lineNo(0), 1);
    EXPECT_EQ(back.lineNo(1), 3);
    EXPECT_EQ(back.lineNo(2), 4); // numbered on from the last line
    EXPECT_EQ(back.cell(1, 14), QStringLiteral("2.50"));
    EXPECT_EQ(back.cell(0, 10), QStringLiteral("0.90"));

    BillDocument doc;
    doc.lines = lines;
    doc.header.yhMoney = Decimal::fromInt(3);
    completeTotals(billKind(KindId::SalesDelivery), doc);
    // 18 + 4 = 22, and the reduction of 3 leaves 19 receivable.
    EXPECT_EQ(doc.header.billMoney, Decimal::fromInt(22));
    EXPECT_EQ(doc.header.ysMoney, Decimal::fromInt(19));
    completeTotals(billKind(KindId::SalesReturn), doc);
    EXPECT_EQ(doc.header.ysMoney, Decimal::fromInt(22)); // returns owe the whole amount
}

// The count format a new installation writes has no decimals; a discount shown in it would read
// "1" and the next save would store 1 while the discounted price stayed.
TEST(BillConvert, DiscountsKeepTheirPlacesUnderACountFormatWithoutDecimals)
{
    NumberFormats noDecimals;
    // "0." is a count format with no decimal places.
    noDecimals.count = QStringLiteral("0.");
    BillLine l;
    l.sh = 1;
    l.spCode = QStringLiteral("G1");
    l.price = Decimal::fromInt(20);
    l.qty = Decimal::fromInt(3);
    l.jk = Decimal::fromString(QStringLiteral("0.95"));
    l.jkPrice = Decimal::fromInt(19);
    l.money = Decimal::fromInt(57);

    BillGrid g(LineLayout::PricedDiscount);
    fillGridFromLines(g, {l}, noDecimals);
    const int jk = g.columns().jk;
    // The discount keeps its two places while the quantity shows none, so reading the grid back
    // returns 0.95 and not 1.
    EXPECT_EQ(g.cell(0, jk), QStringLiteral("0.95"));
    EXPECT_EQ(g.cell(0, LayoutColumns::kQty), QStringLiteral("3"));
    // A discount typed as "0.9" is written with two places.
    EXPECT_EQ(noDecimals.cellText(g.columns(), jk, QStringLiteral("0.9")), QStringLiteral("0.90"));
    const std::vector<BillLine> back = linesFromGrid(g);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].jk, l.jk);

    NumberFormats fourPlaces;
    fourPlaces.count = QStringLiteral("0.0000");
    // With a four-place count format, the discount is shown with four places.
    EXPECT_EQ(fourPlaces.discountText(Decimal::fromString(QStringLiteral("0.955"))),
              QStringLiteral("0.9550"));
}
