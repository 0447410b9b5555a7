/*
 * Lists a partner's open bills for a date range in a checkable grid and hands the chosen ones back
 * to the caller. The constructor builds the controls and then runs load once, so the dialog opens
 * with the current month already queried; 查询 reruns load for the edited dates. load rebuilds
 * m_rows in grid row order and resets the tick history. The code column's check boxes append their
 * row number to m_tickOrder or remove it. choose turns that history, or else the current row, into
 * m_picked and accepts. Callers read isSelect and picked after the dialog closes.
 */
#include "ui/receipts/SelectBillDialog.h"

#include <algorithm>

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/bills/NumberFormats.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"

namespace hemu::ui {

namespace {

// Grid column order. The texts list in load must be built in this same order, and every column
// from kNo onward holds an amount and is right-aligned.
enum Column
{
    kCode,
    kDate,
    kMan,
    kCusCode,
    kCusName,
    kNo,
    kGeted,
    kBill,
    kYh,
    kYs,
    kCount
};

} // namespace

SelectBillDialog::SelectBillDialog(const bills::SettleSide& side, QString cusCode, QWidget* parent)
    : QDialog(parent), m_side(side), m_cusCode(std::move(cusCode))
{
    setObjectName(QStringLiteral("frmSelectBill"));
    setWindowTitle(QStringLiteral("单据选择（双击选择）"));
    resize(960, 520);
    auto* top = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The range defaults to the whole current month, from the 1st to its last day (the 30th in a
    // 30-day month).
    m_from = new QDateEdit(QDate(today.year(), today.month(), 1), this);
    m_to = new QDateEdit(QDate(today.year(), today.month(), today.daysInMonth()), this);
    for (QDateEdit* e : {m_from, m_to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_from->setObjectName(QStringLiteral("dtBegin"));
    m_to->setObjectName(QStringLiteral("dtEnd"));
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(QStringLiteral("btnQuery"));
    auto* select = new QPushButton(QStringLiteral("选择"), this);
    select->setObjectName(QStringLiteral("btnSelect"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    top->addWidget(new QLabel(QStringLiteral("开始日期"), this));
    top->addWidget(m_from);
    top->addWidget(new QLabel(QStringLiteral("结束日期"), this));
    top->addWidget(m_to);
    top->addWidget(query);
    top->addStretch();
    top->addWidget(select);
    top->addWidget(close);

    m_grid = new QTableWidget(0, kCount, this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("单据编号"), QStringLiteral("业务日期"),
                                       QStringLiteral("经手人"), QStringLiteral("往来单位编码"),
                                       QStringLiteral("往来单位名称"), QStringLiteral("未收付款金额"),
                                       QStringLiteral("已收付款金额"), QStringLiteral("单据金额"),
                                       QStringLiteral("优惠金额"), QStringLiteral("应收付款金额")});
    // Cells are read-only apart from the check box. Sorting stays off so that grid row r always
    // matches m_rows[r] and the row number stored on each check box.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSortingEnabled(false);
    m_grid->verticalHeader()->setVisible(false);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("lbSum"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_footer);

    connect(query, &QPushButton::clicked, this, &SelectBillDialog::load);
    connect(select, &QPushButton::clicked, this, &SelectBillDialog::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    // Keeps m_tickOrder in the order rows were ticked: a tick appends the row once, an untick
    // removes it, and changes in other columns are ignored.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != kCode)
            return;
        // The row number comes from the UserRole data set in load, not from item->row().
        const int row = item->data(Qt::UserRole).toInt();
        auto it = std::find(m_tickOrder.begin(), m_tickOrder.end(), row);
        if (item->checkState() == Qt::Checked && it == m_tickOrder.end())
            m_tickOrder.push_back(row);
        else if (item->checkState() != Qt::Checked && it != m_tickOrder.end())
            m_tickOrder.erase(it);
    });
    load();
}

void SelectBillDialog::load()
{
    // Both lists are reset before the query so earlier ticks cannot point at rows of a previous
    // range.
    m_rows.clear();
    m_tickOrder.clear();
    const bills::NumberFormats formats = bills::NumberFormats::fromSettings(Dm::current().settings());
    // On a database error the message is shown and the grid is filled from the default result set.
    fb::ResultSet rs;
    try {
        rs = bills::openBills(Dm::current().connection(), m_side, m_cusCode, m_from->date(), m_to->date());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    // Signals are blocked while rows are built, so setting each new check box does not run the
    // itemChanged handler.
    m_grid->blockSignals(true);
    m_grid->setRowCount(rs.size());
    for (int r = 0; r < rs.size(); ++r) {
        // Reads a money column of row r as a Decimal.
        auto money = [&](const char* c) { return fb::toDecimal(rs.value(r, QString::fromLatin1(c))); };
        Picked p{rs.value(r, QStringLiteral("BILLCODE")).toString().trimmed(),
                 money("BILLMONEY"),
                 money("YHMONEY"),
                 money("YSMONEY"),
                 money("GETEDMONEY"),
                 money("NOMONEY")};
        const QStringList texts{
            p.code,
            rs.value(r, QStringLiteral("DDATE")).toDate().toString(QStringLiteral("yyyy-MM-dd")),
            rs.value(r, QStringLiteral("BILLMAN")).toString().trimmed(),
            rs.value(r, QStringLiteral("CUSCODE")).toString().trimmed(),
            rs.value(r, QStringLiteral("CUSNAME")).toString().trimmed(),
            formats.moneyText(p.noMoney),
            formats.moneyText(p.getedMoney),
            formats.moneyText(p.billMoney),
            formats.moneyText(p.yhMoney),
            formats.moneyText(p.ysMoney)};
        for (int c = 0; c < kCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c == kCode) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
                // Only the code cell is checkable, and it carries its row index for the tick
                // handler.
                item->setData(Qt::UserRole, r);
            }
            if (c >= kNo)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
        m_rows.push_back(p);
    }
    m_grid->blockSignals(false);
    m_grid->resizeColumnsToContents();
    if (!m_rows.empty())
        m_grid->setCurrentCell(0, kCode);
    // What the partner still owes: a return's open amount is owed back, so it counts against.
    Decimal sum;
    // Example: a bill with 300 open and a return with 100 open give a total of 200. When sourceOf
    // returns null the amount counts as positive.
    for (const Picked& p : m_rows) {
        const bills::SettledSource* src = bills::sourceOf(m_side, {}, p.code);
        sum += src && src->sign < 0 ? -p.noMoney : p.noMoney;
    }
    m_footer->setText(
        QStringLiteral("共 %1 张单据，未收付款金额合计 %2").arg(m_rows.size()).arg(formats.moneyText(sum)));
}

void SelectBillDialog::setTicked(int row, bool ticked)
{
    // Rows outside the grid are ignored. The check state is set on the item, so itemChanged
    // records the tick order just as for a click.
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->item(row, kCode)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void SelectBillDialog::choose()
{
    // m_picked is rebuilt on every call.
    m_picked.clear();
    for (int r : m_tickOrder)
        m_picked.push_back(m_rows[size_t(r)]);
    // With nothing ticked the current row is taken alone. With no valid current row the dialog
    // stays open and isSelect stays false.
    if (m_picked.empty()) {
        const int r = m_grid->currentRow();
        if (r < 0 || r >= int(m_rows.size()))
            return;
        m_picked.push_back(m_rows[size_t(r)]);
    }
    // isSelect is set only on this path; closing through 关闭 leaves it false.
    m_isSelect = true;
    accept();
}

} // namespace hemu::ui
