/*
 * Exercises GoodsFilling, which proposes a price for a goods line from the settings, sales
 * history, customer prices and warehouse stock, and writes goods into a BillGrid. The first test
 * seeds two sales, a customer price and a stock row. It then walks SXPrice, JHPrice and the two
 * cost flags through tables of expected prices before filling grid rows. The second test fills
 * many copies of one goods into a five-row grid and scans barcodes: a repeat scan adds to the
 * quantity, and a code with several matches goes to a chooser callback.
 */
#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillService.h"
#include "core/bills/GoodsFilling.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

// Builds a fill target for a bill key in 总仓 with the party code cus (C1 by default), in the
// Target's field order.
GoodsFilling::Target target(const char* key, const char* cus = "C1")
{
    return {QString::fromLatin1(key), QStringLiteral("总仓"), QString::fromLatin1(cus)};
}

} // namespace

TEST(GoodsFilling, PriceRulesBySetting)
{
    BillFixture f;
    Settings& s = f.dm().settings();
    // Two-decimal formats, so the filled price and money cells below read 2.00.
    s.PriceSet = s.CountSet = s.MoneySet = QStringLiteral("0.00");
    BillService svc(f.dm());
    // G1 was sold at 2.20 to C1 on the 1st and at 2.60 to another customer on the 5th.
    BillDocument a = BillFixture::bill(KindId::SalesDelivery, {{"G1", "1", "2.2"}});
    a.header.date = QDate(2024, 5, 1);
    svc.saveNew(billKind(KindId::SalesDelivery), a);
    BillDocument b = BillFixture::bill(KindId::SalesDelivery, {{"G1", "1", "2.6"}});
    b.header.date = QDate(2024, 5, 5);
    b.header.cusCode = QStringLiteral("C9");
    svc.saveNew(billKind(KindId::SalesDelivery), b);
    // C1's own price for G1, which SXPrice 4 uses. The stock row's 1.15 is the warehouse cost that
    // the JH and cost cases expect.
    f.exec(QStringLiteral("INSERT INTO CUSTOMPRICE (CUSCODE, SPCODE, SALEPRICE) VALUES ('C1', 'G1', 1.9)"));
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', 5, 1.15)"));

    GoodsFilling filling(f.set().connection(), s);
    const GoodsInfo g1 = *filling.goods(QStringLiteral("G1"));
    // Each case gives the settings, key, party and expected price. SXPrice 1 gives 2. SXPrice 2
    // gives the latest sale of G1 to anyone, 2.6. SXPrice 3 gives C1's latest sale, 2.2, and 2 for
    // C2. SXPrice 4 gives C1's price 1.9, and 2 for C2. JHPrice 4 gives the stock cost 1.15.
    struct Case
    {
        int sx;
        int jh;
        const char* key;
        const char* cus;
        const char* price;
    } cases[] = {
        {1, 1, "XS", "C1", "2"},   {2, 1, "XS", "C1", "2.6"}, // the latest sale, whoever bought
        {3, 1, "XS", "C1", "2.2"}, {3, 1, "XS", "C2", "2"},   // a customer who never bought: preset
        {4, 1, "XS", "C1", "1.9"}, {4, 1, "XS", "C2", "2"},
        {1, 1, "JH", "V1", "1"},   {1, 4, "JH", "V1", "1.15"}, // the warehouse's average cost
    };
    for (const Case& c : cases) {
        s.SXPrice = c.sx;
        s.JHPrice = c.jh;
        // The second member of stockOf's pair is the row's average cost, 1.15 here.
        const Decimal stockPrice = filling.stockOf(QStringLiteral("总仓"), QStringLiteral("G1")).second;
        EXPECT_EQ(filling.proposedPrice(g1, target(c.key, c.cus), stockPrice), BillFixture::d(c.price))
            << c.sx << c.jh << c.key << c.cus;
    }
    // The warehouse bills follow the two cost settings, whatever SXPrice and JHPrice say.
    s.SXPrice = 3;
    s.JHPrice = 2;
    // Read from the rows: CK, LR and LT take the passed cost 1.15 only when iOutPriceInCos is set,
    // and RK, SC and DB only when iInPriceInCos is set. Without their flag, CK and LT show 2 and
    // RK and DB show 1.
    const struct
    {
        const char* key;
        bool outCost;
        bool inCost;
        const char* price;
    } warehouse[] = {
        {"CK", false, true, "2"},    {"LR", true, false, "1.15"}, {"LT", false, false, "2"},
        {"LT", true, false, "1.15"}, {"RK", true, false, "1"},    {"SC", false, true, "1.15"},
        {"DB", false, false, "1"},   {"DB", false, true, "1.15"},
    };
    for (const auto& c : warehouse) {
        s.iOutPriceInCos = c.outCost;
        s.iInPriceInCos = c.inCost;
        EXPECT_EQ(filling.proposedPrice(g1, target(c.key), Decimal::fromString(QStringLiteral("1.15"))),
                  BillFixture::d(c.price))
            << c.key << c.outCost << c.inCost;
    }
    s.JHPrice = 4;
    EXPECT_EQ(filling.stockOf(QStringLiteral("总仓"), QStringLiteral("G2")).second, Decimal()); // no row: 0

    // A filled row: columns 1-7, the price, quantity and discount 1, the note and the cost.
    s.SXPrice = 1;
    // Filling starts at the given row, 3, not the first free one. fill returns how many goods it
    // placed.
    BillGrid grid(LineLayout::PricedDiscount);
    EXPECT_EQ(filling.fill(grid, {QStringLiteral("G1")}, 3, target("XS")), 1);
    EXPECT_EQ(grid.cell(3, 2), QStringLiteral("铅笔"));
    // Quantity 1 at 2.00 gives money 2.00 in column 11; column 14 takes the 1.15 cost from the
    // stock row.
    EXPECT_EQ(grid.cell(3, 8), QStringLiteral("2.00"));
    EXPECT_EQ(grid.cell(3, 9), QStringLiteral("1"));
    EXPECT_EQ(grid.cell(3, 11), QStringLiteral("2.00"));
    EXPECT_EQ(grid.cell(3, 13), QStringLiteral("备注"));
    EXPECT_EQ(grid.cell(3, 14), QStringLiteral("1.15"));
    // In the order layout the note moves to column 14 and column 15 holds the stock price.
    BillGrid order(LineLayout::Order);
    filling.fill(order, {QStringLiteral("G1")}, 0, target("XD"));
    EXPECT_EQ(order.cell(0, 14), QStringLiteral("备注"));
    EXPECT_EQ(order.cell(0, 15), QStringLiteral("0.00")); // orders carry no stock price
}

TEST(GoodsFilling, ManyGoodsStopAtTheLastRowAndBarcodesCountUp)
{
    BillFixture f;
    // Captures the messages sent during the test so the last one can be compared.
    test::ScriptedMessenger messages;
    GoodsFilling filling(f.set().connection(), f.dm().settings());
    // Five rows with row 1 taken: of six copies of G1, only rows 0, 2, 3 and 4 take one. fill
    // returns 4 and sends the grid-full message.
    BillGrid grid(LineLayout::PricedDiscount, 5);
    grid.setCell(1, 1, QStringLiteral("G2")); // a row already in use is skipped
    QStringList codes;
    for (int i = 0; i < 6; ++i)
        codes << QStringLiteral("G1");
    EXPECT_EQ(filling.fill(grid, codes, 0, target("XS")), 4);
    EXPECT_EQ(messages.last().text, gridFullMessage());
    EXPECT_EQ(grid.code(1), QStringLiteral("G2"));

    BillGrid g(LineLayout::PricedDiscount);
    int asked = 0;
    // Chooser for a barcode that matches several goods. It checks that it is offered G3 then G4,
    // picks G4, and counts its calls.
    auto choose = [&](const fb::ResultSet& rows) {
        ++asked;
        QStringList found;
        for (int r = 0; r < rows.size(); ++r)
            found << rows.value(r, QStringLiteral("SPCODE")).toString().trimmed();
        EXPECT_EQ(found, (QStringList{QStringLiteral("G3"), QStringLiteral("G4")}));
        return QStringLiteral("G4");
    };
    // 690001 resolves without the chooser, since asked ends at 1. The second scan, padded with
    // spaces, finds the same goods and adds 1 to column 9 instead of filling a new row.
    EXPECT_EQ(filling.fillBySn(g, QStringLiteral("690001"), target("XS"), choose),
              GoodsFilling::ScanResult::Filled);
    EXPECT_EQ(filling.fillBySn(g, QStringLiteral(" 690001 "), target("XS"), choose),
              GoodsFilling::ScanResult::CountedUp);
    EXPECT_EQ(g.number(0, 9), Decimal::fromInt(2));
    EXPECT_EQ(g.filledRows(), 1);
    // 690003 matches G3 and G4, so the chooser runs and G4 goes into the next free row, 1.
    EXPECT_EQ(filling.fillBySn(g, QStringLiteral("690003"), target("XS"), choose),
              GoodsFilling::ScanResult::Filled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g.code(1), QStringLiteral("G4"));
    // A chooser that returns no code gives Nothing.
    EXPECT_EQ(filling.fillBySn(g, QStringLiteral("690003"), target("XS"),
                               [](const fb::ResultSet&) { return QString(); }),
              GoodsFilling::ScanResult::Nothing);
    // An unknown barcode gives NotFound, along with the message checked below.
    EXPECT_EQ(filling.fillBySn(g, QStringLiteral("nope"), target("XS"), choose),
              GoodsFilling::ScanResult::NotFound);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("系统找不到该商品条码，请确认商品资料中是否已录入该条码。"));
}
