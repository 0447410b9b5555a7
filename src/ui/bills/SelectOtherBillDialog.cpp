#include "ui/bills/SelectOtherBillDialog.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/TextUtil.h"
#include "ui/bills/BillColumns.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

namespace {

bool isTrade(const QString& k)
{
    return k == QLatin1String("XS") || k == QLatin1String("XT") || k == QLatin1String("JH") ||
           k == QLatin1String("TH");
}

// Header statements of the kinds; the bill type and the period are parameters.
QString headerSql(const QString& k)
{
    if (isTrade(k))
        return QStringLiteral(
            "select billcode AS \"单据编号\", billman as \"经手人\", ddate as \"业务日期\", cuscode as "
            "\"单位编码\",cusname as "
            "\"单位名称\", moneytype as \"结算方式\", shtype as \"送货方式\", dbillcode as \"订单号码\", "
            "ckname as "
            "\"仓库名称\",issh as \"审核状态\", shman as \"审核人\", inputdate as \"录入时间\", lastdate as "
            "\"最后修改时间\",billmoney as \"单据金额\",billqty as \"单据数量\", yhmoney as \"优惠金额\", "
            "ysmoney as "
            "\"应结算金额\", getedmoney as \"已结算金额\", billnote as \"摘要说明\"  from busbill WHERE "
            "BILLTYPE=:t AND "
            "dDate BETWEEN :d1 AND :d2 ORDER BY billcode");
    if (k == QLatin1String("LR") || k == QLatin1String("SC"))
        return QStringLiteral("select billcode AS \"单据编号\", billman as \"经手人\", ddate as "
                              "\"业务日期\",ckname as \"仓库名称\",issh as "
                              "\"审核状态\", shman as \"审核人\", inputdate as \"录入时间\", lastdate as "
                              "\"最后修改时间\",billmoney as "
                              "\"单据金额\",billqty as \"单据数量\", billnote as \"摘要说明\"  from LRbill "
                              "WHERE BILLTYPE=:t AND dDate "
                              "BETWEEN :d1 AND :d2 ORDER BY billcode");
    return QStringLiteral("select billcode AS \"单据编号\", billman as \"经手人\", ddate as \"业务日期\", "
                          "cuscode as \"单位编码\",cusname as "
                          "\"单位名称\", inouttype as \"出入库类型\", ckname as \"仓库名称\",issh as "
                          "\"审核状态\", shman as \"审核人\", "
                          "inputdate as \"录入时间\", lastdate as \"最后修改时间\",billmoney as "
                          "\"单据金额\",billqty as \"单据数量\", "
                          "billnote as \"摘要说明\"  from rkbill WHERE BILLTYPE=:t AND dDate BETWEEN :d1 AND "
                          ":d2 ORDER BY billcode");
}

QString linesSql(const QString& k)
{
    if (isTrade(k))
        return QStringLiteral("select spcode as \"商品编码\", spname as \"商品名称\", spkg as \"规格型号\", "
                              "spdw as \"计量单位\",spcolor as "
                              "\"颜色\", sppinpai as \"品牌\", spsn as \"条形码\", spqty as \"数量\", "
                              "spprice as \"单价\", jk as "
                              "\"折扣\",jkprice as \"折后价\", spmoney as \"金额\", spnote as \"备注\", "
                              "spinprice from busbill_2 where "
                              "BillCode=:sBillCode ORDER BY SH");
    const QString table = k == QLatin1String("LR") || k == QLatin1String("SC") ? QStringLiteral("lrbill_2")
                                                                               : QStringLiteral("rkbill_2");
    return QStringLiteral(
               "select spcode as \"商品编码\", spname as \"商品名称\", spkg as \"规格型号\", spdw as "
               "\"计量单位\",spcolor as \"颜色\", sppinpai as \"品牌\", spsn as \"条形码\", spqty as "
               "\"数量\", "
               "spprice as \"单价\", spmoney as \"金额\", spnote as \"备注\", 0 as spinprice from %1 where "
               "BillCode=:sBillCode ORDER BY SH")
        .arg(table);
}

std::vector<GridColumn> columnsOf(const QStringList& names)
{
    std::vector<GridColumn> cols;
    for (const QString& n : names) {
        GridColumn::Kind kind = GridColumn::Kind::Text;
        if (n == QStringLiteral("单价") || n == QStringLiteral("折后价"))
            kind = GridColumn::Kind::Price;
        else if (n == QStringLiteral("数量") || n == QStringLiteral("单据数量") ||
                 n == QStringLiteral("折扣"))
            kind = GridColumn::Kind::Count;
        else if (n.endsWith(QStringLiteral("金额")))
            kind = GridColumn::Kind::Money;
        GridColumn c = gridColumn(n, n, kind);
        if (n == QStringLiteral("审核状态")) {
            c.kind = GridColumn::Kind::Bool;
            c.trueText = QStringLiteral("已审核");
            c.falseText = QStringLiteral("未审核");
        }
        c.visible = n.compare(QLatin1String("SPINPRICE"), Qt::CaseInsensitive) != 0;
        cols.push_back(c);
    }
    return cols;
}

} // namespace

SelectOtherBillDialog::SelectOtherBillDialog(const QString& sourceKind, QWidget* parent)
    : BillLinesPicker(QStringLiteral("frmSelectOtherBill"), QStringLiteral("单据选择"),
                      QStringLiteral("没有单据信息。"), QStringLiteral("请选择商品明细。"), parent),
      m_kind(sourceKind.trimmed().toUpper())
{
    auto* top = new QHBoxLayout;
    m_dt1 = new QDateEdit(QDate::currentDate().addDays(1 - QDate::currentDate().day()), this);
    m_dt1->setObjectName(QStringLiteral("dt1"));
    m_dt2 = new QDateEdit(LastDayOfMonth(QDate::currentDate()), this);
    m_dt2->setObjectName(QStringLiteral("dt2"));
    for (QDateEdit* d : {m_dt1, m_dt2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    top->addWidget(new QLabel(QStringLiteral("开始"), this));
    top->addWidget(m_dt1);
    top->addWidget(new QLabel(QStringLiteral("结束"), this));
    top->addWidget(m_dt2);
    auto* search = new QPushButton(QStringLiteral("查询"), this);
    search->setObjectName(QStringLiteral("btnSearch"));
    top->addWidget(search);
    top->addStretch();
    buildFrame(top);
    connect(search, &QPushButton::clicked, this, &SelectOtherBillDialog::loadBills);
    loadBills();
}

void SelectOtherBillDialog::loadBills()
{
    reloadBills(headerSql(m_kind),
                {{QStringLiteral("t"), m_kind},
                 {QStringLiteral("d1"), m_dt1->date()},
                 {QStringLiteral("d2"), m_dt2->date()}},
                columnsOf);
}

void SelectOtherBillDialog::loadLines()
{
    reloadLines(QStringLiteral("单据编号"), linesSql(m_kind), columnsOf);
}

fb::ResultSet SelectOtherBillDialog::selectedLines() const
{
    QStringList fields;
    for (const GridColumn& c : lines()->model()->columns())
        fields << c.field;
    return tickedLines(fields);
}

} // namespace hemu::ui
