/*
 * Looks up goods in ZLSPINFO and writes them into bill grid lines, proposing a price by the
 * target's key and the price settings. fill (picked codes) and fillBySn (a scanned barcode) each
 * choose a row and hand the goods to fillRow. fillRow copies the goods texts, then writes either
 * the warehouse's book quantity (stocktake layout) or a price from proposedPrice with a quantity
 * of 1. proposedPrice uses stockOf's average price, earlier bills or CUSTOMPRICE, depending on the
 * key and settings. The settings are read at each call, while the number formats are taken once at
 * construction.
 */
#include "core/bills/GoodsFilling.h"

#include "common/Messenger.h"
#include "common/Settings.h"
#include "core/bills/BillGrid.h"
#include "data/fb/ResultSet.h"

namespace hemu::bills {

namespace {

// Keys XS, XT and XD follow SXPrice in proposedPrice; any key not caught by the warehouse keys
// before this test follows JHPrice.
bool isSaleKey(const QString& key)
{
    return key == QLatin1String("XS") || key == QLatin1String("XT") || key == QLatin1String("XD");
}

GoodsInfo fromRow(const fb::ResultSet& rs, int r)
{
    // Columns are read by name, so this works both for goods() rows and for the SELECT * rows of
    // fillBySn; every text is trimmed.
    auto t = [&](const char* c) { return rs.value(r, QLatin1String(c)).toString().trimmed(); };
    // The braces fill GoodsInfo in field order (code, name, kg, dw, sn, pinPai, color, note,
    // inPrice, outPrice), so this list must keep that order.
    return {t("SPCODE"),
            t("SPNAME"),
            t("SPKG"),
            t("SPDW"),
            t("SPSN"),
            t("SPPINPAI"),
            t("SPCOLOR"),
            t("SPNOTE"),
            fb::toDecimal(rs.value(r, QStringLiteral("SPINPRICE"))),
            fb::toDecimal(rs.value(r, QStringLiteral("SPOUTPRICE")))};
}

const QString kGoodsColumns =
    QStringLiteral("SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPNOTE, SPINPRICE, SPOUTPRICE");

} // namespace

QString gridFullMessage()
{
    return QStringLiteral("当前表格不足填充您所选择的商品，部份选择的商品行被载断，请在下一张单中录入。");
}

// m_formats is derived once here, while m_settings stays a reference, so later price-rule changes
// are seen but format changes are not.
GoodsFilling::GoodsFilling(fb::Connection& connection, const Settings& settings)
    : m_connection(connection), m_settings(settings), m_formats(NumberFormats::fromSettings(settings))
{}

std::optional<GoodsInfo> GoodsFilling::goods(const QString& code)
{
    const fb::ResultSet rs = fb::select(
        m_connection, QStringLiteral("SELECT %1 FROM ZLSPINFO WHERE SPCODE=:sCode").arg(kGoodsColumns),
        {{QStringLiteral("sCode"), code.trimmed()}});
    // An unknown code gives nullopt; when several rows share the code, only the first is used.
    if (rs.isEmpty())
        return std::nullopt;
    return fromRow(rs, 0);
}

std::pair<Decimal, Decimal> GoodsFilling::stockOf(const QString& ckName, const QString& code)
{
    const fb::ResultSet rs = fb::select(
        m_connection,
        QStringLiteral("SELECT SpQty, SpPrice FROM STOCKINFO WHERE CKNAME=:sName and SPCODE=:sCode"),
        {{QStringLiteral("sName"), ckName.trimmed()}, {QStringLiteral("sCode"), code.trimmed()}});
    // Without a stock row the pair holds two default Decimals, documented as 0 and 0.
    if (rs.isEmpty())
        return {};
    return {fb::toDecimal(rs.value(0, 0)), fb::toDecimal(rs.value(0, 1))};
}

Decimal GoodsFilling::proposedPrice(const GoodsInfo& g, const Target& t, Decimal stockPrice)
{
    // The last price of the goods (rule 2) or of the goods to this party (rule 3): the bill
    // with the latest business date, and among those the latest entered.
    auto lastPrice = [&](const QString& billType, bool ofParty) -> std::optional<Decimal> {
        // FIRST 1 with the descending ORDER BY returns the newest line's JKPRICE; with no earlier
        // bill the scalar is invalid and the caller falls back to the preset price.
        QString sql =
            QStringLiteral("SELECT FIRST 1 A.JKPRICE FROM BUSBILL B, BUSBILL_2 A WHERE B.BILLCODE=A.BILLCODE "
                           "AND B.BILLTYPE=:BILLTYPE AND A.SPCODE=:SPCODE");
        fb::Params p{{QStringLiteral("BILLTYPE"), billType}, {QStringLiteral("SPCODE"), g.code}};
        if (ofParty) {
            sql += QStringLiteral(" AND B.CUSCODE=:CUSCODE");
            p.emplace_back(QStringLiteral("CUSCODE"), t.cusCode.trimmed());
        }
        sql += QStringLiteral(" ORDER BY B.DDATE DESC, B.INPUTDATE DESC");
        const QVariant v = fb::scalar(m_connection, sql, p);
        if (!v.isValid())
            return std::nullopt;
        return fb::toDecimal(v);
    };
    // The warehouse bills: the average cost when the setting asks for it, else the preset price
    // of their direction (issues and returns of issued goods the sale price, receipts and
    // transfers the purchase price).
    if (t.key == QLatin1String("CK") || t.key == QLatin1String("LR") || t.key == QLatin1String("LT"))
        return m_settings.iOutPriceInCos ? stockPrice : g.outPrice;
    if (t.key == QLatin1String("RK") || t.key == QLatin1String("SC") || t.key == QLatin1String("DB"))
        return m_settings.iInPriceInCos ? stockPrice : g.inPrice;
    // SXPrice 2 takes the last XS price of the goods, 3 the last XS price to this party, 4 the
    // party's CUSTOMPRICE row; each falls back to outPrice when nothing is found, as does any
    // other setting.
    if (isSaleKey(t.key)) {
        switch (m_settings.SXPrice) {
        case 2:
            return lastPrice(QStringLiteral("XS"), false).value_or(g.outPrice);
        case 3:
            return lastPrice(QStringLiteral("XS"), true).value_or(g.outPrice);
        case 4: {
            const QVariant v = fb::scalar(
                m_connection,
                QStringLiteral(
                    "SELECT SALEPRICE FROM CUSTOMPRICE WHERE CUSCODE=:sCusCode AND SPCODE=:sSpCode"),
                {{QStringLiteral("sCusCode"), t.cusCode.trimmed()}, {QStringLiteral("sSpCode"), g.code}});
            return v.isValid() ? fb::toDecimal(v) : g.outPrice;
        }
        default:
            return g.outPrice;
        }
    }
    // JHPrice 2 and 3 mirror the sale rules with JH bills, 4 takes the stock average price as
    // passed in (the default Decimal without a stock row), any other value the preset purchase
    // price.
    switch (m_settings.JHPrice) {
    case 2:
        return lastPrice(QStringLiteral("JH"), false).value_or(g.inPrice);
    case 3:
        return lastPrice(QStringLiteral("JH"), true).value_or(g.inPrice);
    case 4:
        return stockPrice;
    default:
        return g.inPrice;
    }
}

void GoodsFilling::fillRow(BillGrid& grid, int row, const GoodsInfo& g, const Target& t)
{
    const LayoutColumns& c = grid.columns();
    grid.setCell(row, LayoutColumns::kCode, g.code);
    grid.setCell(row, LayoutColumns::kName, g.name);
    grid.setCell(row, LayoutColumns::kKg, g.kg);
    grid.setCell(row, LayoutColumns::kDw, g.dw);
    grid.setCell(row, LayoutColumns::kSn, g.sn);
    grid.setCell(row, LayoutColumns::kPinPai, g.pinPai);
    grid.setCell(row, LayoutColumns::kColor, g.color);
    // In a stocktake the price column holds the book quantity of the counted warehouse, and
    // nothing is priced.
    if (c.layout == LineLayout::Stocktake) {
        // The book quantity is the counted warehouse's stock (0 without a stock row); counted
        // quantity and difference wait for the count.
        grid.setCell(row, LayoutColumns::kPrice, m_formats.countText(stockOf(t.ckName, g.code).first));
        grid.setCell(row, LayoutColumns::kQty, QString());
        grid.setCell(row, c.money, QString());
        grid.setCell(row, c.note, g.note);
        return;
    }
    // XD lines skip the stock lookup, so their stock-based price and cost column get the default
    // Decimal.
    const Decimal stockPrice = t.key == QLatin1String("XD") ? Decimal() : stockOf(t.ckName, g.code).second;
    const QString price = m_formats.priceText(proposedPrice(g, t, stockPrice));
    grid.setCell(row, LayoutColumns::kPrice, price);
    grid.setCell(row, LayoutColumns::kQty, QStringLiteral("1"));
    // With discount columns the discount rate starts at 1 and the discounted price equals the
    // proposed price.
    if (c.hasDiscount()) {
        grid.setCell(row, c.jk, QStringLiteral("1"));
        grid.setCell(row, c.jkPrice, price);
    } else {
        grid.setCell(row, c.money, QStringLiteral("1")); // recalculated at once by the window
    }
    grid.setCell(row, c.note, g.note);
    // A negative cost index means the layout has no cost column.
    if (c.cost >= 0)
        grid.setCell(row, c.cost, m_formats.priceText(stockPrice));
}

int GoodsFilling::fill(BillGrid& grid, const QStringList& codes, int currentRow, const Target& t)
{
    // Without a warehouse, or with no codes, nothing is filled and no warning is shown.
    if (t.ckName.trimmed().isEmpty() || codes.isEmpty())
        return 0;
    int filled = 0;
    for (const QString& code : codes) {
        // Only a single code with a current row inside the grid overwrites that row; for example
        // codes {A} with current row 3 of 10 rows fill row 3, while {A, B} each go to the grid's
        // first empty row at the time.
        const int row = codes.size() == 1 && currentRow >= 0 && currentRow < grid.rowCount()
                            ? currentRow
                            : grid.firstEmptyRow();
        if (row < 0) {
            ShowWarning(gridFullMessage());
            break;
        }
        const std::optional<GoodsInfo> g = goods(code);
        // An unknown code is skipped without taking a row or counting as filled.
        if (!g)
            continue;
        fillRow(grid, row, *g, t);
        ++filled;
    }
    return filled;
}

fb::ResultSet GoodsFilling::goodsWithBarcode(const QString& sn)
{
    return fb::select(
        m_connection,
        QStringLiteral("SELECT * FROM ZLSPINFO WHERE SPSTATE=TRUE AND SpSn=:sSN ORDER BY SPCODE"),
        {{QStringLiteral("sSN"), sn.trimmed()}});
}

fb::ResultSet GoodsFilling::goodsMatching(const QString& typed)
{
    return fb::select(
        m_connection,
        QStringLiteral(
            "SELECT * FROM ZLSPINFO WHERE (SPSTATE=TRUE) and (IMCode LIKE :t OR SpName LIKE :t OR SPSN "
            "LIKE :t OR SPPINPAI LIKE :t OR SPNOTE LIKE :t OR SpKg LIKE :t OR SpCode LIKE :t) ORDER BY "
            "SPCODE"),
        {{QStringLiteral("t"), QLatin1Char('%') + typed.trimmed() + QLatin1Char('%')}});
}

GoodsFilling::ScanResult GoodsFilling::fillBySn(BillGrid& grid, const QString& sn, const Target& t,
                                                const std::function<QString(const fb::ResultSet&)>& choose)
{
    const QString code = sn.trimmed();
    if (code.isEmpty())
        return ScanResult::Nothing;
    // The blank row is taken before the lookup; it is used only when the goods is not on the bill
    // already.
    const int target = grid.firstBlankRow();
    const fb::ResultSet rs = goodsWithBarcode(code);
    if (rs.isEmpty()) {
        ShowWarning(QStringLiteral("系统找不到该商品条码，请确认商品资料中是否已录入该条码。"));
        return ScanResult::NotFound;
    }
    GoodsInfo g = fromRow(rs, 0);
    // Several goods share the barcode: the pick must equal one of their trimmed codes, and a
    // missing chooser, an empty pick or an unknown code gives Nothing.
    if (rs.size() > 1) {
        QStringList codes;
        for (int r = 0; r < rs.size(); ++r)
            codes << rs.value(r, QStringLiteral("SPCODE")).toString().trimmed();
        const QString picked = choose ? choose(rs).trimmed() : QString();
        const int at = int(codes.indexOf(picked));
        if (at < 0)
            return ScanResult::Nothing;
        g = fromRow(rs, at);
    }
    // A goods already on the bill is counted up even when the grid is full, since this test comes
    // before the room test; a quantity of 2 becomes 3.
    const int existing = grid.rowOfGoods(g.code);
    if (existing >= 0) {
        const Decimal qty = grid.number(existing, LayoutColumns::kQty) + Decimal::fromInt(1);
        grid.setCell(existing, LayoutColumns::kQty, m_formats.countText(qty));
        return ScanResult::CountedUp;
    }
    if (target < 0) {
        ShowWarning(gridFullMessage());
        return ScanResult::GridFull;
    }
    fillRow(grid, target, g, t);
    // A scan into a stocktake counts the piece in hand: the first scan of a goods is 1.
    if (grid.layout() == LineLayout::Stocktake)
        grid.setCell(target, LayoutColumns::kQty, m_formats.countText(Decimal::fromInt(1)));
    return ScanResult::Filled;
}

} // namespace hemu::bills
