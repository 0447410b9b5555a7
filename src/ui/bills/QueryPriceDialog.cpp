/*
 * Recent-price dialog that lists one goods code's prices on bills of one type with one party
 * between two dates. The date range starts as the current month. 查询 reruns the query with the
 * edited dates. 选择价格 or activating a row stores the current row's price as text and accepts.
 */
#include "ui/bills/QueryPriceDialog.h"

#include "core/bills/BillLookups.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/bills/BillColumns.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

QueryPriceDialog::QueryPriceDialog(const QString& billType, const QString& spCode, const QString& cusCode,
                                   QWidget* parent)
    : QDialog(parent), m_billType(billType), m_spCode(spCode.trimmed()), m_cusCode(cusCode.trimmed())
{
    setObjectName(QStringLiteral("frmQueryPrice"));
    setWindowTitle(QStringLiteral("近期价格比较"));
    resize(560, 400);
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The range covers the whole current month, from its first day to LastDayOfMonth.
    m_dt1 = new QDateEdit(QDate(today.year(), today.month(), 1), this);
    m_dt1->setObjectName(QStringLiteral("dt1"));
    m_dt2 = new QDateEdit(LastDayOfMonth(today), this);
    m_dt2->setObjectName(QStringLiteral("dt2"));
    for (QDateEdit* d : {m_dt1, m_dt2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    top->addWidget(new QLabel(QStringLiteral("从"), this));
    top->addWidget(m_dt1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(m_dt2);
    auto* btnSearch = new QPushButton(QStringLiteral("查询"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    top->addWidget(btnSearch);
    top->addStretch();
    lay->addLayout(top);
    m_grid = new DataGrid(this);
    m_grid->setColumns(
        {gridColumn(QStringLiteral("BILLCODE"), QStringLiteral("单据编号")),
         gridColumn(QStringLiteral("DDATE"), QStringLiteral("业务日期")),
         gridColumn(QStringLiteral("BILLMAN"), QStringLiteral("经手人")),
         gridColumn(QStringLiteral("SPPRICE"), QStringLiteral("单价"), GridColumn::Kind::Price)});
    lay->addWidget(m_grid, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* ok = new QPushButton(QStringLiteral("选择价格"), this);
    ok->setObjectName(QStringLiteral("btnSelect"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    bar->addWidget(ok);
    bar->addWidget(close);
    lay->addLayout(bar);
    // A failed search from the button is shown as an error and the dialog stays open.
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        try {
            this->search();
        } catch (const fb::DbError& e) {
            ShowError(e.message());
        }
    });
    connect(ok, &QPushButton::clicked, this, &QueryPriceDialog::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { choose(); });
    // The first search is not wrapped, so a DbError leaves the constructor and reaches the caller.
    search();
}

void QueryPriceDialog::search()
{
    m_grid->model()->setRows(bills::recentPrices(Dm::current().connection(), m_billType, m_spCode, m_cusCode,
                                                 m_dt1->date(), m_dt2->date()));
    // Columns are refitted after every reload to suit the new values.
    m_grid->fitColumns();
}

void QueryPriceDialog::choose()
{
    // With no current row nothing is stored and the dialog stays open.
    if (!m_grid->hasCurrentRow()) {
        ShowTip(QStringLiteral("没有数据可选择。"));
        return;
    }
    // m_price is set only here, so chosenPrice stays empty after 关闭 or any other rejection.
    m_price = fb::toDecimal(m_grid->currentValue(QStringLiteral("SPPRICE"))).toPlainString();
    accept();
}

} // namespace hemu::ui
