/*
 * Builds the searchable fields, the SQL and the result rows of a bill kind's list window, and
 * reads one bill's lines. searchFields chooses the columns a user may search from the kind's
 * family and party. billListQuery turns a BillSearch into a date-ranged query over the header
 * table, and it adds a search condition only for a column from that list. readBillList runs the
 * query and, for order kinds, appends a computed DHSTATE value to each row. readBillLines fetches
 * one bill's lines by code.
 */
#include "core/bills/BillListQuery.h"

#include "common/TextUtil.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillStatements.h"
#include "core/bills/OrderState.h"

namespace hemu::bills {

std::vector<BillSearchField> searchFields(const BillKind& kind)
{
    auto f = [](const char* column, const char* caption) {
        return BillSearchField{QString::fromLatin1(column), QString::fromUtf8(caption)};
    };
    const bool customer = kind.customerParty();
    // The branches are tested in this order. The money kinds have Customer or Supplier parties,
    // and Transfer and Stocktake have Party::None, so without their earlier checks they would all
    // get the trade fields at the end.
    if (kind.family == &moneyFamily())
        return {f("BillCode", "单据编号"),
                f("BILLMan", "经手人"),
                customer ? f("CusName", "客户名称") : f("CusName", "供应商名称"),
                customer ? f("CusCode", "客户编码") : f("CusCode", "供应商编码"),
                f("MyBillCode", "自定义单号"),
                f("BillNote", "摘要说明"),
                f("BANKCODE", "帐户编码"),
                f("BANKNAME", "帐户名称")};
    // The caption comes from the kind row instead of a literal.
    auto own = [](const char* column, const QString& caption) {
        return BillSearchField{QString::fromLatin1(column), caption};
    };
    if (kind.party == Party::Partner)
        return {
            f("CKNAME", "仓库名称"),       f("BillCode", "单据编号"),    f("BILLMan", "经手人"),
            f("CUSCODE", "往来单位编码"),  f("CUSNAME", "往来单位名称"), f("CUSPHONE", "联系电话"),
            f("CUSADDR", "联系地址"),      f("CUSMAN", "联系人"),        own("INOUTTYPE", kind.partyCaption),
            f("MyBillCode", "自定义单号"), f("BillNote", "摘要说明")};
    if (kind.family->isTransfer())
        return {f("INCK", "调入仓库"),  f("OUTCK", "调出仓库"),        f("BillCode", "单据编号"),
                f("BILLMan", "经手人"), f("MyBillCode", "自定义单号"), f("BillNote", "摘要说明")};
    if (kind.layout == LineLayout::Stocktake)
        return {f("CKNAME", "仓库名称"), f("BillCode", "单据编号"), f("BILLMan", "经手人"),
                f("MyBillCode", "自定义单号"), f("BillNote", "摘要说明")};
    if (kind.party == Party::Department)
        return {f("CKNAME", "仓库名称"),          f("BillCode", "单据编号"),
                f("BILLMan", "经手人"),           own("DeptID", kind.partyCaption),
                own("LRMan", kind.personCaption), f("MyBillCode", "自定义单号"),
                f("BillNote", "摘要说明")};
    std::vector<BillSearchField> fields{
        f("CKNAME", "仓库名称"),
        f("BillCode", "单据编号"),
        f("BILLMan", "经手人"),
        customer ? f("CusName", "客户名称") : f("CusName", "供应商名称"),
        customer ? f("CusCode", "客户编码") : f("CusCode", "供应商编码"),
        f("CusMan", "联系人"),
        f("CusPhone", "联系电话"),
        f("CusAddr", "联系地址"),
    };
    // Order kinds get no order-number field.
    if (!kind.isOrder())
        fields.push_back(f("DBillCode", "订单号"));
    fields.push_back(f("MyBillCode", "自定义单号"));
    fields.push_back(f("SHTYPE", "送货方式"));
    fields.push_back(f("CarNo", "送货车号"));
    fields.push_back(f("BillNote", "摘要说明"));
    fields.push_back(f("MoneyType", "结算方式"));
    return fields;
}

core::ListQuery billListQuery(const BillKind& kind, const BillSearch& s)
{
    core::ListQuery q;
    // NOGET is the amount not yet settled. For example, YSMONEY 100 with a null settled column
    // gives 100 - 0 = 100. Families without a settled column select only *.
    q.columns = kind.family->settled.isEmpty()
                    ? QStringLiteral("*")
                    : QStringLiteral("A.*, (A.YSMONEY-COALESCE(A.%1,0)) AS NOGET").arg(kind.family->settled);
    q.from = kind.headerTable + QStringLiteral(" A");
    q.orderBy = QStringLiteral("A.BILLCODE ASC");
    q.params = {{QStringLiteral("dBegin"), s.begin}, {QStringLiteral("dEnd"), s.end}};
    // The date range is always applied and includes both ends. typeCondition adds the kind's type
    // condition, with the A. prefix, and receives q.params to bind with it.
    q.where = QStringLiteral(" WHERE A.DDATE BETWEEN :dBegin AND :dEnd") +
              typeCondition(kind, q.params, QStringLiteral("A."));
    const QString value = s.value.trimmed();
    // Both field and value must be non-blank, or no search condition is added.
    if (!s.field.trimmed().isEmpty() && !value.isEmpty()) {
        for (const BillSearchField& f : searchFields(kind)) {
            // Only a field listed for the kind matches, compared without regard to case. The
            // listed column name, not the caller's text, goes into the SQL, and an unlisted field
            // adds nothing.
            if (f.column.compare(s.field.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            if (s.like) {
                // The value passes through likeEscaped and is wrapped in %, so it matches anywhere
                // in the column.
                q.where += QStringLiteral(" AND A.%1 LIKE :sValue").arg(f.column) + core::likeEscapeClause();
                q.params.emplace_back(QStringLiteral("sValue"),
                                      QLatin1Char('%') + core::likeEscaped(value) + QLatin1Char('%'));
            } else {
                q.where += QStringLiteral(" AND A.%1=:sValue").arg(f.column);
                q.params.emplace_back(QStringLiteral("sValue"), value);
            }
            // The loop stops at the first match; each kind's list names a column only once.
            break;
        }
    }
    // Any other state adds no ISSH condition, so audited and unaudited bills are listed together.
    if (s.state == BillState::Audited)
        q.where += QStringLiteral(" AND A.ISSH=TRUE");
    else if (s.state == BillState::Unaudited)
        q.where += QStringLiteral(" AND A.ISSH=FALSE");
    // The settled filter applies only to kinds whose list audit keeps ISOVER, which are
    // SalesDelivery and PurchaseReceipt. Other kinds ignore it.
    if (kind.listAuditSetsOver) {
        if (s.settled == SettledFilter::Settled)
            q.where += QStringLiteral(" AND A.ISOVER=TRUE");
        else if (s.settled == SettledFilter::Unsettled)
            q.where += QStringLiteral(" AND A.ISOVER=FALSE");
    }
    // The delivered filter compares the header totals BillQty and BillDHQty and applies only to
    // order kinds.
    if (kind.isOrder()) {
        if (s.delivered == OrderFilter::Completed)
            q.where += QStringLiteral(" AND A.BillQty = A.BillDHQty ");
        else if (s.delivered == OrderFilter::Open)
            q.where += QStringLiteral(" AND A.BillQty <> A.BillDHQty ");
    }
    return q;
}

QString billLinesSql(const BillKind& kind)
{
    // Lines come back ordered by SH, the stored form of grid column 0.
    return QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode ORDER BY SH ASC").arg(kind.lineTable);
}

namespace {

std::optional<Decimal> decimalOrNothing(const QVariant& v)
{
    // A null or invalid variant counts as no value rather than 0.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return fb::toDecimal(v);
}

} // namespace

fb::ResultSet readBillList(fb::Connection& connection, const BillKind& kind, const BillSearch& search)
{
    const core::ListQuery q = billListQuery(kind, search);
    fb::ResultSet rows = fb::select(connection, q.sql(), q.params);
    // Non-order kinds get the rows unchanged.
    if (!kind.isOrder())
        return rows;
    // A negative index means the column is missing. That side then passes nullopt to orderState
    // instead of reading a row cell.
    const int qty = rows.columnIndex(QStringLiteral("BILLQTY"));
    const int dh = rows.columnIndex(kind.family->delivered);
    // One column name is added and every row gets exactly one value, so each row stays as wide as
    // the column list.
    rows.columns << QStringLiteral("DHSTATE");
    for (auto& row : rows.rows)
        row.push_back(orderState(qty < 0 ? std::nullopt : decimalOrNothing(row[size_t(qty)]),
                                 dh < 0 ? std::nullopt : decimalOrNothing(row[size_t(dh)])));
    return rows;
}

fb::ResultSet readBillLines(fb::Connection& connection, const BillKind& kind, const QString& code)
{
    // The code is bound as :sCode and not put into the SQL text.
    return fb::select(connection, billLinesSql(kind), {{QStringLiteral("sCode"), code}});
}

} // namespace hemu::bills
