/*
 * Tests BillService on two paths a window uses. The first saves a 250-line sales delivery, more
 * than BillGrid::kLineRows, moves it into a grid and back into lines, saves it again, and checks
 * that every line and stored row survives. The second opens one draft from two connections and
 * checks that a save based on the LASTDATE loaded before another client's save throws a DbError
 * and leaves the first save in place. After a fresh load, the second client's save goes through.
 */
#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillConvert.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillService.h"
#include "core/bills/NumberFormats.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"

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
        // Lines are numbered 1 to 250 with quantities equal to their number, so the last line has
        // sh 250 and quantity 250.
        l.sh = i + 1;
        l.qty = Decimal::fromInt(i + 1);
        l.money = l.qty * l.price;
        doc.lines.push_back(l);
    }
    // Run after every change to the lines and before each save.
    completeTotals(xs, doc);
    svc.saveNew(xs, doc, QDate(2024, 3, 5));

    // The window's way: stored lines into the grid, the grid back into lines, saved again.
    const auto loaded = svc.load(xs, doc.header.code);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), size_t(kLines));
    BillGrid grid(xs.layout);
    fillGridFromLines(grid, loaded->lines, NumberFormats::fromSettings(f.dm().settings()));
    // rowCount must reach 250, more than kLineRows, so no line is dropped on the way into the
    // grid.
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
    // Counts the stored lines of this kind directly, so a save that added rows or left old ones
    // would show here.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2 WHERE BILLCODE=:c"),
                      {{QStringLiteral("c"), doc.header.code}})
                  .toInt(),
              kLines);
}

TEST(DraftOverwrite, TheSecondOfTwoEditorsOfOneDraftIsRefused)
{
    BillFixture f;
    const BillKind& xs = billKind(KindId::SalesDelivery);
    BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", "1", "2"}});
    BillService(f.dm()).saveNew(xs, doc, QDate(2024, 3, 5));
    // The stored time has whole seconds: make sure the first editor's save is in a later one.
    f.exec(QStringLiteral("UPDATE BUSBILL SET LASTDATE='2024-03-05 08:00:00' WHERE BILLCODE=:c"),
           {{QStringLiteral("c"), doc.header.code}});

    // Two clients open the same draft.
    BillService first(f.dm());
    const auto otherClient = f.set().openSecondConnection();
    // A service on the second connection, acting as 李四.
    BillService second(*otherClient, QStringLiteral("李四"));
    BillDocument mine = *first.load(xs, doc.header.code);
    BillDocument theirs = *second.load(xs, doc.header.code);
    // Each editor keeps the LASTDATE it loaded. The refusal below depends on the first save
    // storing a later time than this.
    ASSERT_EQ(mine.header.lastDate, QStringLiteral("2024-03-05 08:00:00"));

    mine.lines[0].qty = Decimal::fromInt(5);
    completeTotals(xs, mine);
    ASSERT_EQ(first.saveEdited(xs, mine), BillOutcome::Done);

    theirs.lines[0].qty = Decimal::fromInt(9);
    completeTotals(xs, theirs);
    // The refused save throws fb::DbError with the message checked below, and the stored quantity
    // stays 5.
    try {
        second.saveEdited(xs, theirs);
        ADD_FAILURE() << "the later save overwrote the first";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("单据已被其他用户修改并保存")))
            << e.message().toStdString();
    }
    EXPECT_EQ(first.load(xs, doc.header.code)->lines[0].qty, Decimal::fromInt(5));

    // Loaded again, the second client's save goes through; a save without a loaded time
    // (a tool, an older caller) is not checked.
    BillDocument again = *second.load(xs, doc.header.code);
    again.lines[0].qty = Decimal::fromInt(9);
    completeTotals(xs, again);
    EXPECT_EQ(second.saveEdited(xs, again), BillOutcome::Done);
    EXPECT_EQ(first.load(xs, doc.header.code)->lines[0].qty, Decimal::fromInt(9));
}
