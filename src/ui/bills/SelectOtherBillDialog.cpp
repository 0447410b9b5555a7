/*
 * Implements the picker that copies lines from bills of another kind within a date range. The two
 * date edits start at the first and last day of the current month. loadBills fetches header rows
 * through bills::pickableBills, and loadLines fetches the current bill's lines by its BILLCODE
 * through bills::pickableLines; both go through the BillLinesPicker reload helpers. kCaptions
 * decides which fields become grid columns and in what order, and columnsOf turns a result's field
 * list into those columns. selectedLines converts the ticked rows back into BillLine values using
 * the source kind's family.
 */
#include "ui/bills/SelectOtherBillDialog.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/TextUtil.h"
#include "core/bills/BillPicking.h"
#include "data/Dm.h"
#include "ui/bills/BillColumns.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

namespace {

// Captions of the columns the picker shows, in its order; the rest of a row stays hidden.
const std::pair<const char*, const char*> kCaptions[] = {{"BILLCODE", "单据编号"},
                                                         {"BILLMAN", "经手人"},
                                                         {"DDATE", "业务日期"},
                                                         {"CUSCODE", "单位编码"},
                                                         {"CUSNAME", "单位名称"},
                                                         {"MONEYTYPE", "结算方式"},
                                                         {"SHTYPE", "送货方式"},
                                                         {"DBILLCODE", "订单号码"},
                                                         {"INOUTTYPE", "出入库类型"},
                                                         {"CKNAME", "仓库名称"},
                                                         {"ISSH", "审核状态"},
                                                         {"SHMAN", "审核人"},
                                                         {"INPUTDATE", "录入时间"},
                                                         {"LASTDATE", "最后修改时间"},
                                                         {"BILLMONEY", "单据金额"},
                                                         {"BILLQTY", "单据数量"},
                                                         {"YHMONEY", "优惠金额"},
                                                         {"YSMONEY", "应结算金额"},
                                                         {"GETEDMONEY", "已结算金额"},
                                                         {"BILLNOTE", "摘要说明"},
                                                         {"SPCODE", "商品编码"},
                                                         {"SPNAME", "商品名称"},
                                                         {"SPKG", "规格型号"},
                                                         {"SPDW", "计量单位"},
                                                         {"SPCOLOR", "颜色"},
                                                         {"SPPINPAI", "品牌"},
                                                         {"SPSN", "条形码"},
                                                         {"SPQTY", "数量"},
                                                         {"SPPRICE", "单价"},
                                                         {"JK", "折扣"},
                                                         {"JKPRICE", "折后价"},
                                                         {"SPMONEY", "金额"},
                                                         {"SPNOTE", "备注"}};

// Walks kCaptions rather than the result fields, so columns come out in kCaptions order and a
// returned field without a caption gets no column. Matching is case-insensitive, so a field
// "billcode" still gets the BILLCODE caption. An empty field list gives no columns at all.
std::vector<GridColumn> columnsOf(const QStringList& fields)
{
    using K = GridColumn::Kind;
    std::vector<GridColumn> cols;
    for (const auto& [field, caption] : kCaptions) {
        const QString f = QString::fromLatin1(field);
        if (!fields.contains(f, Qt::CaseInsensitive))
            continue;
        // The kind is chosen by name: the two price fields first, then the three count fields (JK
        // is shown as a count), then any name ending in MONEY, so YSMONEY and GETEDMONEY become
        // Money columns; everything else stays Text.
        K kind = K::Text;
        if (f == QLatin1String("SPPRICE") || f == QLatin1String("JKPRICE"))
            kind = K::Price;
        else if (f == QLatin1String("SPQTY") || f == QLatin1String("BILLQTY") || f == QLatin1String("JK"))
            kind = K::Count;
        else if (f.endsWith(QLatin1String("MONEY")))
            kind = K::Money;
        GridColumn c = gridColumn(f, QString::fromUtf8(caption), kind);
        // The audit flag overrides the kind chosen above with a Bool column shown as 已审核 or 未审核.
        if (f == QLatin1String("ISSH")) {
            c.kind = K::Bool;
            c.trueText = QStringLiteral("已审核");
            c.falseText = QStringLiteral("未审核");
        }
        cols.push_back(c);
    }
    return cols;
}

} // namespace

SelectOtherBillDialog::SelectOtherBillDialog(const bills::BillKind& source, QWidget* parent)
    : BillLinesPicker(QStringLiteral("frmSelectOtherBill"), QStringLiteral("单据选择"),
                      QStringLiteral("没有单据信息。"), QStringLiteral("请选择商品明细。"), parent),
      m_kind(source)
{
    auto* top = new QHBoxLayout;
    // 1 - day() moves back to the first of the month: on the 17th, addDays(-16) gives the 1st.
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
    // buildFrame takes the date bar once its widgets exist; it has to run before loadBills, which
    // reads both dates.
    buildFrame(top);
    connect(search, &QPushButton::clicked, this, &SelectOtherBillDialog::loadBills);
    loadBills();
}

void SelectOtherBillDialog::loadBills()
{
    // The loader lambda reads the dates when it is called, so pressing 查询 after changing them
    // queries the new period.
    reloadBills(
        [this] {
            return bills::pickableBills(Dm::current().connection(), m_kind, m_dt1->date(), m_dt2->date());
        },
        columnsOf);
}

void SelectOtherBillDialog::loadLines()
{
    // BILLCODE names the master-grid field whose current value is passed as code to pickableLines.
    reloadLines(
        QStringLiteral("BILLCODE"),
        [this](const QString& code) {
            return bills::pickableLines(Dm::current().connection(), m_kind, code);
        },
        columnsOf);
}

std::vector<bills::BillLine> SelectOtherBillDialog::selectedLines() const
{
    // Requests every caption field plus SH and SPINPRICE from the ticked rows; those two have no
    // visible column, but linesFromRows still receives them.
    QStringList fields;
    for (const auto& [field, caption] : kCaptions)
        fields << QString::fromLatin1(field);
    fields << QStringLiteral("SH") << QStringLiteral("SPINPRICE");
    return bills::linesFromRows(*m_kind.family, tickedLines(fields));
}

} // namespace hemu::ui
