// What customers still owe, what the company still owes its suppliers, and the movements of
// the settlement accounts. The two counts sum the unsettled part of the audited trade bills
// and of the open opening balances per partner; the account detail lists every account's
// opening balance and its audited movements of the period.

#include "core/reports/ReportDescription.h"

namespace hemu::reports {

namespace {

using K = ColumnKind;

// The three members: audited deliveries (or receipts), opening balances not yet settled, and
// audited returns subtracted column by column. Each member has its own pair of dates.
QString countSql(const char* deliveries, int openingType, const char* returns)
{
    return QStringLiteral(
               "SELECT CUSCODE, CUSNAME, SUM(BILLMONEY) AS BILLMONEY, SUM(YHMONEY) AS YHMONEY, "
               "SUM(YSMONEY) AS YSMONEY, SUM(GETEDMONEY) AS GETEDMONEY, SUM(NOGETMONEY) AS NOGETMONEY FROM ("
               "SELECT CUSCODE, CUSNAME, SUM(BILLMONEY) AS BILLMONEY, SUM(YHMONEY) AS YHMONEY, "
               "SUM(YSMONEY) AS YSMONEY, SUM(GETEDMONEY) AS GETEDMONEY, SUM(YSMONEY-GETEDMONEY) AS "
               "NOGETMONEY "
               "FROM BUSBILL WHERE ISSH=TRUE AND BILLTYPE='%1' AND DDATE BETWEEN :dDate1 AND :dDate2 "
               "GROUP BY CUSCODE, CUSNAME "
               "UNION ALL SELECT CUSCODE, CUSNAME, SUM(BILLMONEY) AS BILLMONEY, SUM(0) AS YHMONEY, "
               "SUM(BILLMONEY) AS YSMONEY, SUM(GETEDMONEY) AS GETEDMONEY, SUM(BILLMONEY-GETEDMONEY) AS "
               "NOGETMONEY "
               "FROM INITMONEY WHERE BILLMONEY<>GETEDMONEY AND BILLTYPE=%2 AND DDATE BETWEEN :dDate5 AND "
               ":dDate6 "
               "GROUP BY CUSCODE, CUSNAME "
               "UNION ALL SELECT CUSCODE, CUSNAME, 0-SUM(BILLMONEY) AS BILLMONEY, 0-SUM(YHMONEY) AS YHMONEY, "
               "0-SUM(YSMONEY) AS YSMONEY, 0-SUM(GETEDMONEY) AS GETEDMONEY, 0-SUM(YSMONEY-GETEDMONEY) AS "
               "NOGETMONEY "
               "FROM BUSBILL WHERE ISSH=TRUE AND BILLTYPE='%3' AND DDATE BETWEEN :dDate3 AND :dDate4 "
               "GROUP BY CUSCODE, CUSNAME) T WHERE 1=1 {filters} GROUP BY CUSCODE, CUSNAME")
        .arg(QString::fromLatin1(deliveries))
        .arg(openingType)
        .arg(QString::fromLatin1(returns));
}

ReportDescription partnerCount(bool customer)
{
    ReportDescription d;
    d.window = customer ? QStringLiteral("TfrmYsGetCount") : QStringLiteral("TfrmYfGetCount");
    d.caption = customer ? QStringLiteral("客户应收款统计") : QStringLiteral("供应商应付款统计");
    d.menuName = customer ? QStringLiteral("mmYs") : QStringLiteral("mmYf");
    d.rightsName = customer ? QStringLiteral("mmYS") : QStringLiteral("mmYF");
    d.errorPrefix =
        customer ? QStringLiteral("统计应收款时发生错误：") : QStringLiteral("统计应付款时发生错误：");
    d.filters = {{QStringLiteral("cbbUnit"), customer ? QStringLiteral("客户名称") : QStringLiteral("供应商"),
                  FilterInput::Partner, QStringLiteral("CUSNAME")}};
    d.notes = {customer ? QStringLiteral("应收款=销售单减去销退单")
                        : QStringLiteral("应付款=采购单减去退货单"),
               QStringLiteral("提醒：未审核单据不在统计范围内")};
    const QString partner = customer ? QStringLiteral("客户") : QStringLiteral("供应商");
    const QString due = customer ? QStringLiteral("应收") : QStringLiteral("应付");
    const QString settled = customer ? QStringLiteral("已收") : QStringLiteral("已付");
    const QString open = customer ? QStringLiteral("未收") : QStringLiteral("未付");
    d.variants.push_back({{},
                          customer ? countSql("XS", 1, "XT") : countSql("JH", 2, "TH"),
                          {{QStringLiteral("CUSCODE"), partner + QStringLiteral("编码")},
                           {QStringLiteral("CUSNAME"), partner + QStringLiteral("名称")},
                           {QStringLiteral("BILLMONEY"), QStringLiteral("货款金额"), K::Money, true},
                           {QStringLiteral("YHMONEY"), QStringLiteral("优惠金额"), K::Money, true},
                           {QStringLiteral("YSMONEY"), due + QStringLiteral("金额"), K::Money, true},
                           {QStringLiteral("GETEDMONEY"), settled + QStringLiteral("金额"), K::Money, true},
                           {QStringLiteral("NOGETMONEY"), open + QStringLiteral("金额"), K::Money, true}}});
    d.printKind = customer ? btNotGetMoney : btNotPayMoney;
    d.viewHidden = false; // 查看 lists the partner's open bills
    d.viewEmptyText = QStringLiteral("没有数据可查看。");
    return d;
}

// The opening row of every account (whatever the period; dated by when the account was
// entered, kept as text, blank when that text is no date), then the audited movements:
// income, expense, receipts and payments not drawn on an advance, advances received and paid.
QString bankDetailSql()
{
    return QStringLiteral(
        "SELECT * FROM ("
        "SELECT BANKCODE AS \"单据编号\", CASE WHEN INPUTDATE SIMILAR TO '[0-9]{4}#-[0-9]{2}#-[0-9]{2}%' "
        "ESCAPE '#' THEN "
        "CAST(LEFT(INPUTDATE,10) AS DATE) END AS \"业务日期\", '期初金额' AS \"收支类型\", "
        "BANKNAME AS \"帐户名称\", BANKCODE AS \"帐户编码\", BANKNOTE AS \"摘要说明\", INITMONEY AS "
        "\"收支金额\" "
        "FROM ZLBANK "
        "UNION ALL SELECT BILLCODE, DDATE, SZTYPE, BANKNAME, BANKCODE, BILLNOTE, BILLMONEY FROM SZBILL "
        "WHERE SZTYPE='日常收入' AND DDATE BETWEEN :dDate1 AND :dDate2 AND ISSH=TRUE "
        "UNION ALL SELECT BILLCODE, DDATE, SZTYPE, BANKNAME, BANKCODE, BILLNOTE, 0-BILLMONEY FROM SZBILL "
        "WHERE SZTYPE='日常支出' AND DDATE BETWEEN :dDate3 AND :dDate4 AND ISSH=TRUE "
        "UNION ALL SELECT BILLCODE, DDATE, '销售收入', BANKNAME, BANKCODE, BILLNOTE, BILLMONEY FROM SKFKBILL "
        "WHERE BILLTYPE=1 AND YSYF=FALSE AND DDATE BETWEEN :dDate5 AND :dDate6 AND ISSH=TRUE "
        "UNION ALL SELECT BILLCODE, DDATE, '预收款项', BANKNAME, BANKCODE, BILLNOTE, BILLMONEY FROM "
        "YSYFMONEY "
        "WHERE BILLTYPE=1 AND DDATE BETWEEN :dDate9 AND :dDate10 AND ISSH=TRUE "
        "UNION ALL SELECT BILLCODE, DDATE, '预付款项', BANKNAME, BANKCODE, BILLNOTE, 0-BILLMONEY FROM "
        "YSYFMONEY "
        "WHERE BILLTYPE=2 AND DDATE BETWEEN :dDate11 AND :dDate12 AND ISSH=TRUE "
        "UNION ALL SELECT BILLCODE, DDATE, '采购支出', BANKNAME, BANKCODE, BILLNOTE, 0-BILLMONEY FROM "
        "SKFKBILL "
        "WHERE BILLTYPE=2 AND YSYF=FALSE AND DDATE BETWEEN :dDate7 AND :dDate8 AND ISSH=TRUE"
        ") T WHERE 1=1 {filters}");
}

ReportDescription bankDetail()
{
    ReportDescription d;
    d.window = QStringLiteral("TfrmBankDetail");
    d.caption = QStringLiteral("帐户余额明细表");
    d.menuName = QStringLiteral("mmBankDetail");
    d.rightsName = QStringLiteral("mmBankDetail");
    d.errorPrefix = QStringLiteral("生成银行帐户收支明细时发生错误,请重试：");
    d.filters = {{QStringLiteral("cbbBank"), QStringLiteral("帐户"), FilterInput::Account,
                  QStringLiteral("\"帐户编码\"")}};
    d.variants.push_back({{},
                          bankDetailSql(),
                          {{QStringLiteral("单据编号"), QStringLiteral("单据编号")},
                           {QStringLiteral("业务日期"), QStringLiteral("业务日期"), K::Date},
                           {QStringLiteral("收支类型"), QStringLiteral("收支类型")},
                           {QStringLiteral("帐户名称"), QStringLiteral("帐户名称")},
                           {QStringLiteral("帐户编码"), QStringLiteral("帐户编码")},
                           {QStringLiteral("摘要说明"), QStringLiteral("摘要说明")},
                           {QStringLiteral("收支金额"), QStringLiteral("收支金额"), K::Money, true}}});
    d.fixedCaptions = true;
    d.viewHidden = false; // 查看 opens the income, expense or advance behind a row
    d.viewEmptyText = QStringLiteral("没有数据可查看。");
    return d;
}

} // namespace

std::vector<ReportDescription> balanceReports()
{
    return {partnerCount(true), partnerCount(false), bankDetail()};
}

} // namespace hemu::reports
