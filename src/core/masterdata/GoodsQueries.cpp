/*
 * Builds the goods list and picker statements from a GoodsFilter. A keyword replaces both the
 * class filter and the column search. Without a keyword, the class ids and the chosen search
 * column are combined with AND. The enabled-only condition is added in either case. Every filter
 * value travels as a named parameter; only column names from the fixed list are written into the
 * text.
 */
#include "core/masterdata/GoodsQueries.h"

namespace hemu::core {

// This is the combo order; goodsListQuery matches column names against it without regard to case.
const std::vector<SearchField>& goodsSearchFields()
{
    static const std::vector<SearchField> fields = {
        {QStringLiteral("SpCode"), QStringLiteral("商品编码")},
        {QStringLiteral("SpName"), QStringLiteral("商品名称")},
        {QStringLiteral("SpKg"), QStringLiteral("规格型号")},
        {QStringLiteral("SpDW"), QStringLiteral("计量单位")},
        {QStringLiteral("SpPinPai"), QStringLiteral("品牌名称")},
        {QStringLiteral("SpColor"), QStringLiteral("颜色")},
        {QStringLiteral("SpSn"), QStringLiteral("条形码")},
        {QStringLiteral("SpNote"), QStringLiteral("备注说明")},
        {QStringLiteral("IMCode"), QStringLiteral("拼音简码")},
    };
    return fields;
}

ListQuery goodsListQuery(const GoodsFilter& filter)
{
    ListQuery q;
    q.from = QStringLiteral("ZLSPINFO");
    q.orderBy = QStringLiteral("SPCODE ASC");
    QStringList conditions;

    if (!filter.keyword.trimmed().isEmpty()) {
        // The trimmed keyword is escaped for LIKE and wrapped in %, so it matches anywhere in the
        // text.
        const QString k = QLatin1Char('%') + likeEscaped(filter.keyword.trimmed()) + QLatin1Char('%');
        q.params.push_back({QStringLiteral("sKey"), k});
        const QString esc = likeEscapeClause();
        // IMCODE is compared in upper case on both sides; the other columns use plain LIKE.
        conditions << QStringLiteral(
                          "(SPCODE LIKE :sKey%1 OR SPNAME LIKE :sKey%1 OR SPKG LIKE :sKey%1 OR SPSN LIKE "
                          ":sKey%1 OR UPPER(IMCODE) LIKE UPPER(:sKey)%1 OR SPNOTE LIKE :sKey%1 OR SPPINPAI "
                          "LIKE :sKey%1 OR SPCOLOR LIKE :sKey%1)")
                          .arg(esc);
    } else {
        if (!filter.classIds.empty()) {
            // Firebird allows at most 1500 values in one IN list.
            QStringList groups;
            QStringList names;
            // Example: 2500 class ids give parameters c0 to c2499 in three IN lists of 1000, 1000
            // and 500, joined with OR inside parentheses. A single list stays without parentheses.
            for (size_t i = 0; i < filter.classIds.size(); ++i) {
                const QString name = QStringLiteral("c%1").arg(i);
                q.params.push_back({name, filter.classIds[i]});
                names << QLatin1Char(':') + name;
                if (names.size() == 1000 || i + 1 == filter.classIds.size()) {
                    groups << QStringLiteral("CLASSID IN (%1)").arg(names.join(QLatin1Char(',')));
                    names.clear();
                }
            }
            conditions << (groups.size() == 1 ? groups.front()
                                              : QStringLiteral("(") + groups.join(QStringLiteral(" OR ")) +
                                                    QStringLiteral(")"));
        }
        if (!filter.searchColumn.isEmpty()) {
            // Only a column found in goodsSearchFields is used, in upper case; an unknown name
            // adds neither a condition nor a parameter.
            QString column;
            for (const SearchField& f : goodsSearchFields())
                if (f.column.compare(filter.searchColumn, Qt::CaseInsensitive) == 0)
                    column = f.column.toUpper();
            if (!column.isEmpty()) {
                if (filter.exact) {
                    // The exact search binds the value untrimmed and unescaped.
                    q.params.push_back({QStringLiteral("sValue"), filter.searchValue});
                    conditions << column + QStringLiteral(" = :sValue");
                } else {
                    q.params.push_back(
                        {QStringLiteral("sValue"),
                         QLatin1Char('%') + likeEscaped(filter.searchValue) + QLatin1Char('%')});
                    conditions << column + QStringLiteral(" LIKE :sValue") + likeEscapeClause();
                }
            }
        }
    }
    // This applies after either branch, so a keyword search also keeps to enabled goods.
    if (filter.onlyEnabled)
        conditions << QStringLiteral("SPSTATE = TRUE");
    if (!conditions.isEmpty())
        q.where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return q;
}

} // namespace hemu::core
