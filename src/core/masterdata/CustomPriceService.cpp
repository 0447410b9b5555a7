/*
 * Reads and writes the per-customer sales prices in CUSTOMPRICE. goods lists every goods with its
 * plain sales price copied into the customer price. applyPrices then overlays one customer's
 * stored prices, taken from pricesOf. save writes the edited rows and remove clears a customer,
 * each in its own transaction. priceFor answers a single customer-and-goods lookup.
 */
#include "core/masterdata/CustomPriceService.h"

#include "data/Dm.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {

CustomPriceService::CustomPriceService(Dm& dm) : m_dm(dm) {}

std::vector<std::pair<QString, QString>> CustomPriceService::customers() const
{
    const fb::ResultSet rs = fb::select(
        m_dm.connection(), QStringLiteral("select cuscode, cusname from zlcustom order by cuscode"));
    std::vector<std::pair<QString, QString>> out;
    out.reserve(size_t(rs.size()));
    for (int r = 0; r < rs.size(); ++r)
        out.emplace_back(rs.value(r, 0).toString(), rs.value(r, 1).toString());
    return out;
}

// cusPrice starts equal to spOutPrice, so a customer with no stored price sees the plain sales
// price.
std::vector<CustomPriceRow> CustomPriceService::goods() const
{
    const fb::ResultSet rs = fb::select(
        m_dm.connection(),
        QStringLiteral(
            "select spcode, spname, spkg, spdw, sppinpai, spcolor,spoutprice from zlspinfo order by spcode"));
    std::vector<CustomPriceRow> out;
    out.reserve(size_t(rs.size()));
    for (int r = 0; r < rs.size(); ++r) {
        CustomPriceRow row;
        row.spCode = rs.value(r, 0).toString();
        row.spName = rs.value(r, 1).toString();
        row.spKg = rs.value(r, 2).toString();
        row.spDw = rs.value(r, 3).toString();
        row.spPinPai = rs.value(r, 4).toString();
        row.spColor = rs.value(r, 5).toString();
        row.spOutPrice = fb::toDecimal(rs.value(r, 6));
        row.cusPrice = row.spOutPrice;
        out.push_back(std::move(row));
    }
    return out;
}

std::map<QString, Decimal> CustomPriceService::pricesOf(const QString& cusCode) const
{
    const fb::ResultSet rs = fb::select(
        m_dm.connection(), QStringLiteral("SELECT SPCODE, SALEPRICE FROM CUSTOMPRICE WHERE CUSCODE=:sCode"),
        {{QStringLiteral("sCode"), cusCode}});
    std::map<QString, Decimal> out;
    for (int r = 0; r < rs.size(); ++r)
        out[rs.value(r, 0).toString()] = fb::toDecimal(rs.value(r, 1));
    return out;
}

// Rows without a stored price are set back to spOutPrice, so switching customers leaves none of
// the previous customer's prices behind. Example: stored {A: 9} on rows A (out 10) and B (out 12)
// gives 9 and 12.
void CustomPriceService::applyPrices(const QString& cusCode, std::vector<CustomPriceRow>& rows) const
{
    const std::map<QString, Decimal> prices = pricesOf(cusCode);
    for (CustomPriceRow& row : rows) {
        const auto it = prices.find(row.spCode);
        row.cusPrice = it == prices.end() ? row.spOutPrice : it->second;
    }
}

// An invalid scalar means no row for the pair, and the result is then nullopt rather than a zero
// price.
std::optional<Decimal> CustomPriceService::priceFor(const QString& cusCode, const QString& spCode) const
{
    const QVariant v = fb::scalar(m_dm.connection(),
                                  QStringLiteral("SELECT SALEPRICE FROM CUSTOMPRICE WHERE CUSCODE=:sCode AND "
                                                 "SPCODE=:sSpCode"),
                                  {{QStringLiteral("sCode"), cusCode}, {QStringLiteral("sSpCode"), spCode}});
    if (!v.isValid())
        return std::nullopt;
    return fb::toDecimal(v);
}

// A single prepared statement is rebound and executed for each row. UPDATE OR INSERT … MATCHING
// (CUSCODE, SPCODE) updates an existing pair and inserts a missing one. Every row passed is
// written, including those equal to the sales price, and stored prices for goods not in rows are
// left as they are.
void CustomPriceService::save(const QString& cusCode, const std::vector<CustomPriceRow>& rows)
{
    const int places = m_dm.settings().pricePlaces();
    fb::Transaction tx(m_dm.connection());
    fb::Query q(tx, QStringLiteral("UPDATE OR INSERT INTO CUSTOMPRICE (CUSCODE, SPCODE, SALEPRICE) VALUES "
                                   "(:sCode, :sSpCode, :dPrice) MATCHING (CUSCODE, SPCODE)"));
    for (const CustomPriceRow& row : rows) {
        q.bind(QStringLiteral("sCode"), cusCode)
            .bind(QStringLiteral("sSpCode"), row.spCode)
            .bind(QStringLiteral("dPrice"), QVariant::fromValue(row.cusPrice.rounded(places)));
        q.execute();
    }
    tx.commit();
}

void CustomPriceService::remove(const QString& cusCode)
{
    fb::Transaction tx(m_dm.connection());
    fb::exec(tx, QStringLiteral("DELETE FROM CustomPrice WHERE CusCode=:sCode"),
             {{QStringLiteral("sCode"), cusCode}});
    tx.commit();
}

} // namespace hemu::core
