#include "ui/bills/SelectDBillDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/bills/BillColumns.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

SelectDBillDialog::SelectDBillDialog(const QString& cusCode, QWidget* parent)
    : QDialog(parent), m_cusCode(cusCode.trimmed())
{
    setObjectName(QStringLiteral("frmSelectDBill"));
    setWindowTitle(QStringLiteral("订单选择"));
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    using K = GridColumn::Kind;
    auto t = [](const char* f, const char* title) {
        return gridColumn(QString::fromLatin1(f), QString::fromUtf8(title));
    };
    m_orders = new DataGrid(this);
    m_orders->setObjectName(QStringLiteral("DBGridMain"));
    m_orders->setColumns({t("BILLCODE", "单据编号"),
                          t("DDATE", "业务日期"),
                          t("ODATE", "交货日期"),
                          t("BILLMAN", "经手人"),
                          t("CUSCODE", "往来单位编码"),
                          t("CUSNAME", "往来单位名称"),
                          t("CUSADDR", "地址"),
                          t("CUSPHONE", "电话"),
                          t("CUSMAN", "联系人"),
                          gridColumn(QStringLiteral("BILLMONEY"), QStringLiteral("单据金额"), K::Money),
                          gridColumn(QStringLiteral("BILLQTY"), QStringLiteral("单据数量"), K::Count),
                          gridColumn(QStringLiteral("BILLDHQTY"), QStringLiteral("已完成数量"), K::Count),
                          gridColumn(QStringLiteral("YSMONEY"), QStringLiteral("应结算金额"), K::Money),
                          t("BILLNOTE", "摘要说明"),
                          t("INPUTDATE", "录入时间"),
                          t("LASTDATE", "最后修改时间"),
                          t("SHMAN", "审核人"),
                          t("MONEYTYPE", "结算方式"),
                          t("SHTYPE", "送货方式"),
                          gridColumn(QStringLiteral("WLMONEY"), QStringLiteral("物流费用"), K::Money),
                          t("MYBILLCODE", "自定义单号"),
                          t("CARNO", "送货车号"),
                          t("CKNAME", "仓库名称"),
                          gridColumn(QStringLiteral("YHMONEY"), QStringLiteral("优惠金额"), K::Money)});
    m_lines = new DataGrid(this);
    m_lines->setObjectName(QStringLiteral("DBGridDetail"));
    m_lines->setColumns({t("SPCODE", "商品编码"), t("SPNAME", "商品名称"), t("SPKG", "规格型号"),
                         t("SPPINPAI", "品牌"), t("SPCOLOR", "颜色"), t("SPDW", "单位"), t("SPSN", "条形码"),
                         gridColumn(QStringLiteral("SPQTY"), QStringLiteral("数量"), K::Count),
                         gridColumn(QStringLiteral("SPDHQTY"), QStringLiteral("已到货"), K::Count),
                         gridColumn(QStringLiteral("SPPRICE"), QStringLiteral("单价"), K::Price),
                         gridColumn(QStringLiteral("JK"), QStringLiteral("折扣"), K::Count),
                         gridColumn(QStringLiteral("JKPRICE"), QStringLiteral("折后价"), K::Price),
                         gridColumn(QStringLiteral("SPMONEY"), QStringLiteral("金额"), K::Money),
                         t("SPNOTE", "备注")});
    m_lines->model()->setCheckable(true);

    auto* lay = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_orders);
    split->addWidget(m_lines);
    lay->addWidget(split, 1);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    QPushButton* all = button("btnAll", "全选");
    QPushButton* none = button("btnNone", "全不选");
    bar->addStretch();
    QPushButton* ok = button("btnOK", "确定(&S)");
    QPushButton* close = button("btnClose", "关闭");
    lay->addLayout(bar);
    connect(all, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(ok, &QPushButton::clicked, this, &SelectDBillDialog::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_orders->view(), &QAbstractItemView::clicked, this, [this] { loadLines(); });
    connect(m_orders, &DataGrid::rowActivated, this, [this](int) { choose(); });

    loadOrders();
    m_orders->restoreLayout(objectName());
    m_lines->restoreLayout(objectName() + QStringLiteral("_2"));
}

void SelectDBillDialog::loadOrders()
{
    try {
        m_orders->model()->setRows(
            fb::select(Dm::current().connection(),
                       QStringLiteral("Select * from DBill where CUSCODE=:sCode AND BillQty <> BillDHQty and "
                                      "ISSH=TRUE ORDER BY BILLCODE"),
                       {{QStringLiteral("sCode"), m_cusCode}}));
        if (m_orders->model()->rowCount() > 0)
            m_orders->setCurrentSourceRow(0);
        m_orders->fitColumns();
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    loadLines();
}

void SelectDBillDialog::loadLines()
{
    if (!m_orders->hasCurrentRow()) {
        m_lines->model()->clear();
        return;
    }
    try {
        m_lines->model()->setRows(
            fb::select(Dm::current().connection(),
                       QStringLiteral("select * from DBILL_2 where BillCode=:sBillCode and SpQty <> "
                                      "coalesce(SpDHQty,0) ORDER BY SH"),
                       {{QStringLiteral("sBillCode"),
                         m_orders->currentValue(QStringLiteral("BILLCODE")).toString().trimmed()}}));
        m_lines->fitColumns();
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

void SelectDBillDialog::selectAll(bool on)
{
    if (m_lines->model()->rowCount() > 0)
        m_lines->model()->setAllChecked(on);
}

void SelectDBillDialog::choose()
{
    if (!m_orders->hasCurrentRow()) {
        ShowWarning(QStringLiteral("没有订单信息。"));
        return;
    }
    if (m_lines->model()->rowCount() > 0 && !m_lines->model()->checkedRows().empty()) {
        m_isSelect = true;
        accept();
        return;
    }
    ShowWarning(QStringLiteral("请选择订单的商品明细。"));
}

fb::ResultSet SelectDBillDialog::orderRow() const
{
    fb::ResultSet out;
    const int row = m_orders->currentRow();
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
        values.push_back(m_orders->model()->value(row, f));
    out.rows.push_back(values);
    return out;
}

fb::ResultSet SelectDBillDialog::selectedLines() const
{
    fb::ResultSet out;
    out.columns =
        QStringList{QStringLiteral("SPCODE"),  QStringLiteral("SPNAME"),  QStringLiteral("SPKG"),
                    QStringLiteral("SPDW"),    QStringLiteral("SPSN"),    QStringLiteral("SPPINPAI"),
                    QStringLiteral("SPCOLOR"), QStringLiteral("SPPRICE"), QStringLiteral("SPQTY"),
                    QStringLiteral("SPDHQTY"), QStringLiteral("JK"),      QStringLiteral("JKPRICE"),
                    QStringLiteral("SPMONEY"), QStringLiteral("SPNOTE"),  QStringLiteral("SPINPRICE")};
    for (int r : m_lines->model()->checkedRows()) {
        std::vector<QVariant> values;
        for (const QString& f : out.columns)
            values.push_back(m_lines->model()->value(r, f));
        out.rows.push_back(values);
    }
    return out;
}

void SelectDBillDialog::done(int result)
{
    m_orders->saveLayout(objectName());
    m_lines->saveLayout(objectName() + QStringLiteral("_2"));
    QDialog::done(result);
}

} // namespace hemu::ui
