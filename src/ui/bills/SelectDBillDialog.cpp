/*
 * Order picker built on the BillLinesPicker frame. It lists the orders that openOrders returns for
 * one party in the upper grid, and the lines of the current order in the lower grid. The current
 * order row becomes a bill header, and the ticked lines become bill lines, both read with the
 * order family's field mapping. The two grids keep separate saved layouts under the object name
 * and the object name plus "_2". These are restored after the first load and saved in done.
 */
#include "ui/bills/SelectDBillDialog.h"

#include "core/bills/BillFamily.h"
#include "core/bills/BillPicking.h"
#include "data/Dm.h"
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
    // Field names are ASCII and read as Latin-1, titles are UTF-8 literals, and columns are plain
    // text unless a kind is given.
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
    // The loader closure captures this, so each reload queries with the stored party code.
    reloadBills([this] { return bills::openOrders(Dm::current().connection(), m_cusCode); });
}

void SelectDBillDialog::loadLines()
{
    // Lines are loaded by the BILLCODE value of the current order, which the closure receives as
    // `code`.
    reloadLines(QStringLiteral("BILLCODE"),
                [](const QString& code) { return bills::openOrderLines(Dm::current().connection(), code); });
}

bills::BillHeader SelectDBillDialog::orderHeader() const
{
    const int row = orders()->currentRow();
    // With no current order the result is a default-constructed header.
    if (row < 0)
        return {};
    // Builds a one-row result set from the grid's current row, with columns in grid order.
    // headerFromRow can then read it at row 0 just as it reads a query result.
    fb::ResultSet one;
    for (const GridColumn& c : orders()->model()->columns())
        one.columns << c.field;
    std::vector<QVariant> values;
    for (const QString& f : one.columns)
        values.push_back(orders()->model()->value(row, f));
    one.rows.push_back(values);
    return bills::headerFromRow(bills::orderFamily(), one, 0);
}

std::vector<bills::BillLine> SelectDBillDialog::selectedLines() const
{
    // The ticked lines are read by the listed field names and turned into bill lines with the
    // order family's mapping.
    return bills::linesFromRows(
        bills::orderFamily(),
        tickedLines({QStringLiteral("SH"), QStringLiteral("SPCODE"), QStringLiteral("SPNAME"),
                     QStringLiteral("SPKG"), QStringLiteral("SPDW"), QStringLiteral("SPSN"),
                     QStringLiteral("SPPINPAI"), QStringLiteral("SPCOLOR"), QStringLiteral("SPPRICE"),
                     QStringLiteral("SPQTY"), QStringLiteral("SPDHQTY"), QStringLiteral("JK"),
                     QStringLiteral("JKPRICE"), QStringLiteral("SPMONEY"), QStringLiteral("SPNOTE"),
                     QStringLiteral("SPINPRICE")}));
}

void SelectDBillDialog::done(int result)
{
    // QDialog's accept and reject both end in done, so saving here keeps the layouts however the
    // dialog closes.
    orders()->saveLayout(objectName());
    lines()->saveLayout(objectName() + QStringLiteral("_2"));
    QDialog::done(result);
}

} // namespace hemu::ui
