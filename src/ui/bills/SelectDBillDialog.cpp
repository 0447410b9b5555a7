#include "ui/bills/SelectDBillDialog.h"

#include "ui/bills/BillColumns.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

SelectDBillDialog::SelectDBillDialog(const QString& cusCode, QWidget* parent)
    : BillLinesPicker(QStringLiteral("frmSelectDBill"), QStringLiteral("订单选择"),
                      QStringLiteral("没有订单信息。"), QStringLiteral("请选择订单的商品明细。"), parent),
      m_cusCode(cusCode.trimmed())
{
    buildFrame(nullptr);
    using K = GridColumn::Kind;
    auto t = [](const char* f, const char* title, K kind = K::Text) {
        return gridColumn(QString::fromLatin1(f), QString::fromUtf8(title), kind);
    };
    orders()->setColumns({t("BILLCODE", "单据编号"),
                          t("DDATE", "业务日期"),
                          t("ODATE", "交货日期"),
                          t("BILLMAN", "经手人"),
                          t("CUSCODE", "往来单位编码"),
                          t("CUSNAME", "往来单位名称"),
                          t("CUSADDR", "地址"),
                          t("CUSPHONE", "电话"),
                          t("CUSMAN", "联系人"),
                          t("BILLMONEY", "单据金额", K::Money),
                          t("BILLQTY", "单据数量", K::Count),
                          t("BILLDHQTY", "已完成数量", K::Count),
                          t("YSMONEY", "应结算金额", K::Money),
                          t("BILLNOTE", "摘要说明"),
                          t("INPUTDATE", "录入时间"),
                          t("LASTDATE", "最后修改时间"),
                          t("SHMAN", "审核人"),
                          t("MONEYTYPE", "结算方式"),
                          t("SHTYPE", "送货方式"),
                          t("WLMONEY", "物流费用", K::Money),
                          t("MYBILLCODE", "自定义单号"),
                          t("CARNO", "送货车号"),
                          t("CKNAME", "仓库名称"),
                          t("YHMONEY", "优惠金额", K::Money)});
    lines()->setColumns(
        {t("SPCODE", "商品编码"), t("SPNAME", "商品名称"), t("SPKG", "规格型号"), t("SPPINPAI", "品牌"),
         t("SPCOLOR", "颜色"), t("SPDW", "单位"), t("SPSN", "条形码"), t("SPQTY", "数量", K::Count),
         t("SPDHQTY", "已到货", K::Count), t("SPPRICE", "单价", K::Price), t("JK", "折扣", K::Count),
         t("JKPRICE", "折后价", K::Price), t("SPMONEY", "金额", K::Money), t("SPNOTE", "备注")});

    loadOrders();
    orders()->restoreLayout(objectName());
    lines()->restoreLayout(objectName() + QStringLiteral("_2"));
}

void SelectDBillDialog::loadOrders()
{
    reloadBills(QStringLiteral("Select * from DBill where CUSCODE=:sCode AND BillQty <> BillDHQty and "
                               "ISSH=TRUE ORDER BY BILLCODE"),
                {{QStringLiteral("sCode"), m_cusCode}});
}

void SelectDBillDialog::loadLines()
{
    reloadLines(QStringLiteral("BILLCODE"),
                QStringLiteral("select * from DBILL_2 where BillCode=:sBillCode and SpQty <> "
                               "coalesce(SpDHQty,0) ORDER BY SH"));
}

fb::ResultSet SelectDBillDialog::orderRow() const
{
    fb::ResultSet out;
    const int row = orders()->currentRow();
    if (row < 0)
        return out;
    const QStringList fields{
        QStringLiteral("BILLCODE"), QStringLiteral("CUSCODE"),  QStringLiteral("CUSNAME"),
        QStringLiteral("CUSADDR"),  QStringLiteral("CUSPHONE"), QStringLiteral("CUSMAN"),
        QStringLiteral("CKNAME"),   QStringLiteral("SHTYPE"),   QStringLiteral("MONEYTYPE"),
        QStringLiteral("CARNO"),    QStringLiteral("WLMONEY"),  QStringLiteral("YHMONEY"),
        QStringLiteral("BILLNOTE")};
    out.columns = fields;
    std::vector<QVariant> values;
    for (const QString& f : fields)
        values.push_back(orders()->model()->value(row, f));
    out.rows.push_back(values);
    return out;
}

fb::ResultSet SelectDBillDialog::selectedLines() const
{
    return tickedLines({QStringLiteral("SPCODE"), QStringLiteral("SPNAME"), QStringLiteral("SPKG"),
                        QStringLiteral("SPDW"), QStringLiteral("SPSN"), QStringLiteral("SPPINPAI"),
                        QStringLiteral("SPCOLOR"), QStringLiteral("SPPRICE"), QStringLiteral("SPQTY"),
                        QStringLiteral("SPDHQTY"), QStringLiteral("JK"), QStringLiteral("JKPRICE"),
                        QStringLiteral("SPMONEY"), QStringLiteral("SPNOTE"), QStringLiteral("SPINPRICE")});
}

void SelectDBillDialog::done(int result)
{
    orders()->saveLayout(objectName());
    lines()->saveLayout(objectName() + QStringLiteral("_2"));
    QDialog::done(result);
}

} // namespace hemu::ui
