#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "common/Decimal.h"
#include "core/bills/NumberFormats.h"

namespace hemu {
struct Settings;
}
namespace hemu::fb {
class Connection;
struct ResultSet;
} // namespace hemu::fb

namespace hemu::bills {

class BillGrid;

/// The goods columns a bill line copies (ZLSPINFO).
struct GoodsInfo
{
    QString code, name, kg, dw, sn, pinPai, color, note;
    Decimal inPrice;  // preset purchase price
    Decimal outPrice; // preset sale price
};

/// Puts goods into bill lines and proposes their price, quantity and cost by the line-filling
/// key (XS, XT, XD, JH, TH, JD) and the settings SXPrice and JHPrice.
class GoodsFilling
{
public:
    GoodsFilling(fb::Connection& connection, const Settings& settings);

    /// Where the filling happens: the key, the warehouse and the party used by the price rules.
    struct Target
    {
        QString key;
        QString ckName;
        QString cusCode;
    };

    /// Fills the picked goods (codes in selection order). One goods replaces the current row;
    /// several go into the first rows without goods. Nothing happens without a warehouse.
    /// When the rows run out, shows "当前表格不足填充您所选择的商品，…" and stops; the goods
    /// filled so far stay. Returns the rows filled.
    int fill(BillGrid& grid, const QStringList& codes, int currentRow, const Target& target);

    enum class ScanResult
    {
        Nothing,   // empty barcode or nothing chosen among several goods
        NotFound,  // the warning was shown
        CountedUp, // the goods was on the bill already: its quantity rose by 1
        Filled,
        GridFull // the warning was shown
    };
    /// Fills a scanned barcode. When several goods share it, `choose` picks one of their codes
    /// among their ZLSPINFO rows (empty: nothing picked).
    ScanResult fillBySn(BillGrid& grid, const QString& sn, const Target& target,
                        const std::function<QString(const fb::ResultSet& goodsRows)>& choose);

    /// Goods in use with this barcode, whole ZLSPINFO rows ordered by code.
    fb::ResultSet goodsWithBarcode(const QString& sn);
    /// Goods in use whose quick-search code, name, barcode, brand, note, specification or code
    /// contains the typed text (the lookup of a code typed into the grid); whole rows by code.
    /// A "%" or "_" typed acts as a wildcard, as users of the lookup expect.
    fb::ResultSet goodsMatching(const QString& typed);

    /// The goods row of a code; nothing when it does not exist.
    std::optional<GoodsInfo> goods(const QString& code);
    /// The proposed price of column 8 for the key (PriceSet not applied).
    Decimal proposedPrice(const GoodsInfo& goods, const Target& target, Decimal stockPrice);
    /// The stock quantity and average price of the goods in the warehouse (0 and 0 without a row).
    std::pair<Decimal, Decimal> stockOf(const QString& ckName, const QString& code);

    /// Fills one row from a goods (columns 1–7 and the key's proposal).
    void fillRow(BillGrid& grid, int row, const GoodsInfo& goods, const Target& target);

private:
    fb::Connection& m_connection;
    const Settings& m_settings;
    NumberFormats m_formats;
};

/// The warning shown when the grid has no room for more goods.
QString gridFullMessage();

} // namespace hemu::bills
