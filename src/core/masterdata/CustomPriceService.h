#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "common/Decimal.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// One goods row of the customer price window: the goods columns, its plain sales price and
/// the price for the chosen customer (the sales price where the customer has none).
struct CustomPriceRow
{
    QString spCode;
    QString spName;
    QString spKg;
    QString spDw;
    QString spPinPai;
    QString spColor;
    Decimal spOutPrice;
    Decimal cusPrice;
};

/// The per-customer sales prices (CUSTOMPRICE): reading them for the price window and the
/// sales bills, and saving or deleting one customer's list in one transaction.
class CustomPriceService
{
public:
    explicit CustomPriceService(Dm& dm);

    /// (CUSCODE, CUSNAME) of every partner, by code.
    std::vector<std::pair<QString, QString>> customers() const;
    /// Every goods, by code, with CusPrice = SpOutPrice.
    std::vector<CustomPriceRow> goods() const;
    /// The stored prices of one customer: SPCODE → SALEPRICE.
    std::map<QString, Decimal> pricesOf(const QString& cusCode) const;
    /// Resets every row to its sales price, then applies the customer's stored prices.
    void applyPrices(const QString& cusCode, std::vector<CustomPriceRow>& rows) const;
    /// The customer's price of one goods, when there is one (read by the sales bills).
    std::optional<Decimal> priceFor(const QString& cusCode, const QString& spCode) const;

    /// Writes one CUSTOMPRICE row per goods row for the customer (updating those present),
    /// prices rounded to PriceSet, in one transaction. Throws fb::DbError after rolling back.
    void save(const QString& cusCode, const std::vector<CustomPriceRow>& rows);
    /// Deletes every price of the customer. Throws fb::DbError.
    void remove(const QString& cusCode);

private:
    Dm& m_dm;
};

} // namespace hemu::core
