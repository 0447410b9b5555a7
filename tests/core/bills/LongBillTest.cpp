#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillConvert.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillService.h"
#include "core/bills/NumberFormats.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

TEST(LongBill, MoreLinesThanTheGridShowsSurviveLoadingEditingAndSaving)
{
    BillFixture f;
    BillService svc(f.dm());
    const BillKind& xs = billKind(KindId::SalesDelivery);
    BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", "1", "2"}, {"G2", "3", "1.5"}});
    const std::vector<BillLine> two = doc.lines;
    constexpr int kLines = 250;
    static_assert(kLines > BillGrid::kLineRows);
    doc.lines.clear();
    for (int i = 0; i < kLines; ++i) {
        BillLine l = two[size_t(i % 2)];
        l.sh = i + 1;
        l.qty = Decimal::fromInt(i + 1);
        l.money = l.qty * l.price;
        doc.lines.push_back(l);
    }
    completeTotals(xs, doc);
    svc.saveNew(xs, doc, QDate(2024, 3, 5));

    // The window's way: stored lines into the grid, the grid back into lines, saved again.
    const auto loaded = svc.load(xs, doc.header.code);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), size_t(kLines));
    BillGrid grid(xs.layout);
    fillGridFromLines(grid, loaded->lines, NumberFormats::fromSettings(f.dm().settings()));
    EXPECT_GE(grid.rowCount(), kLines);
    BillDocument edited = *loaded;
    edited.lines = linesFromGrid(grid);
    ASSERT_EQ(edited.lines.size(), size_t(kLines));
    completeTotals(xs, edited);
    ASSERT_EQ(svc.saveEdited(xs, edited), BillOutcome::Done);

    const auto again = svc.load(xs, doc.header.code);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->lines.size(), size_t(kLines));
    EXPECT_EQ(again->lines.back().sh, kLines);
    EXPECT_EQ(again->lines.back().qty, Decimal::fromInt(kLines));
    EXPECT_EQ(again->lines.back().spCode, QStringLiteral("G2"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2 WHERE BILLCODE=:c"),
                      {{QStringLiteral("c"), doc.header.code}})
                  .toInt(),
              kLines);
}
