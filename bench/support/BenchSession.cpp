/*
 * Gives the benchmark its own attachment of the program to a database file and builds bill lines
 * from the goods table. The constructor opens the file, sets admin as user and makes this Dm
 * current; the destructor clears the current Dm before disconnecting. goodsLines reads goods
 * through a connection such as Session::c().
 */
#include "support/BenchSession.h"

#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"

namespace hemu::bench {

Session::Session(const QString& file)
{
    dm.openFile(file);
    dm.userCode = dm.userName = QStringLiteral("admin");
    Dm::setCurrent(&dm);
}

Session::~Session()
{
    Dm::setCurrent(nullptr);
    dm.disconnect();
}

std::vector<bills::BillLine> goodsLines(fb::Connection& c, int count, const QString& priceColumn)
{
    // Only the two price columns of the goods table are ever spliced.
    const QString price = priceColumn == QLatin1String("SPOUTPRICE") ? QStringLiteral("SPOUTPRICE")
                                                                     : QStringLiteral("SPINPRICE");
    // FIRST caps the rows, so a table with fewer goods than count yields fewer lines; ordering by
    // code keeps the same goods on every call.
    const fb::ResultSet g = fb::select(
        c, QStringLiteral("SELECT FIRST %1 SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, %2 "
                          "FROM ZLSPINFO ORDER BY SPCODE")
               .arg(count)
               .arg(price));
    std::vector<bills::BillLine> lines;
    for (int r = 0; r < g.size(); ++r) {
        bills::BillLine l;
        // Line numbers start at 1.
        l.sh = r + 1;
        l.spCode = g.value(r, 0).toString();
        l.spName = g.value(r, 1).toString();
        l.spKg = g.value(r, 2).toString();
        l.spDw = g.value(r, 3).toString();
        l.spSn = g.value(r, 4).toString();
        l.spPinPai = g.value(r, 5).toString();
        l.spColor = g.value(r, 6).toString();
        // Quantities cycle with the row: rows 0 to 4 get 1 to 5, and row 5 starts again at 1.
        l.qty = Decimal::fromInt(1 + r % 5);
        l.price = fb::toDecimal(g.value(r, 7));
        // The purchase price is set equal to the chosen price, so both read the same column.
        l.jkPrice = l.price;
        // Amount is quantity times price, e.g. 3 × 12.50 = 37.50.
        l.money = l.qty * l.price;
        lines.push_back(l);
    }
    return lines;
}

} // namespace hemu::bench
