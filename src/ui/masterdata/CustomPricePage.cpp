/*
 * A tab page that pairs a customer grid with a goods table. reload fills both from
 * CustomPriceService. Each change of current customer calls customerChanged, which writes that
 * customer's prices into the goods rows in place and tells the view. Saving hands the goods rows
 * to the service for the current customer, and deleting removes that customer's prices.
 */
#include "ui/masterdata/CustomPricePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/masterdata/CustomPriceService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/Rights.h"
#include "ui/masterdata/CustomPriceModel.h"

namespace hemu::ui {

CustomPricePage::CustomPricePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCustomPrice"));
    setWindowTitle(QStringLiteral("销售价格设置"));
    // The page is deleted once closed; closeEvent empties both models first.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    const struct
    {
        const char* name;
        const char* caption;
    } buttons[] = {{"btnRefresh", "刷新"},
                   {"btnSave", "保存价格设置"},
                   {"btnDel", "删除当前客户价格设置"},
                   {"btnClose", "退出"}};
    // The buttons are found again by object name through findChild, so each name here must match
    // the connect calls below.
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        toolbar->addWidget(button);
    }
    toolbar->addStretch();

    m_customers = new DataGrid(this);
    m_customers->setObjectName(QStringLiteral("DBGrid1"));
    GridColumn code;
    code.field = QStringLiteral("CUSCODE");
    code.title = QStringLiteral("客户编码");
    GridColumn name;
    name.field = QStringLiteral("CUSNAME");
    name.title = QStringLiteral("客户名称");
    m_customers->setColumns({code, name});

    m_goods = new CustomPriceModel(this);
    m_goodsView = new QTableView(this);
    m_goodsView->setObjectName(QStringLiteral("DBGrid2"));
    m_goodsView->setModel(m_goods);
    m_goodsView->setAlternatingRowColors(true);
    m_goodsView->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key starts editing, but flags() limits editing to the customer price column.
    m_goodsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    m_goodsView->verticalHeader()->setDefaultSectionSize(22);
    m_goodsView->setProperty("keepsEnter", true);

    auto* split = new QSplitter(this);
    split->addWidget(m_customers);
    split->addWidget(m_goodsView);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    // Starting widths of 280 and 840 pixels, the same 1:3 ratio as the stretch factors.
    split->setSizes({280, 840});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(toolbar);
    layout->addWidget(split, 1);

    connect(findChild<QPushButton*>(QStringLiteral("btnRefresh")), &QPushButton::clicked, this,
            &CustomPricePage::reload);
    connect(findChild<QPushButton*>(QStringLiteral("btnSave")), &QPushButton::clicked, this,
            &CustomPricePage::savePrices);
    connect(findChild<QPushButton*>(QStringLiteral("btnDel")), &QPushButton::clicked, this,
            &CustomPricePage::deletePrices);
    connect(findChild<QPushButton*>(QStringLiteral("btnClose")), &QPushButton::clicked, this,
            &QWidget::close);
    connect(m_customers->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CustomPricePage::customerChanged);
    installFormBehaviour(this);

    reload();
    // Rights for mmCustomPrice are applied last, after every child widget exists.
    applyRights(this, QStringLiteral("mmCustomPrice"));
}

void CustomPricePage::reload()
{
    core::CustomPriceService svc(Dm::current());
    try {
        ProgressScope progress(QStringLiteral("正在载入客户信息..."));
        fb::ResultSet rs;
        // The column names match the grid's CUSCODE and CUSNAME fields, so each customer pair
        // becomes one grid row.
        rs.columns = {QStringLiteral("CUSCODE"), QStringLiteral("CUSNAME")};
        for (const auto& [c, n] : svc.customers())
            rs.rows.push_back({c, n});
        m_customers->model()->setRows(std::move(rs));
        messenger().setProgressText(QStringLiteral("正在载入商品信息"));
        // Goods come back at their sales price; customerChanged fills in the customer prices
        // afterwards.
        m_goods->setRows(svc.goods());
    } catch (const fb::DbError& e) {
        // On failure the captions, widths and current row are left as they were.
        ShowError(e.message());
        return;
    }
    // Custom goods captions; the customer price keeps its own title.
    for (int c = 0; c < CustomPriceModel::CusPrice; ++c) {
        const QString caption =
            Dm::current().fieldCaption(QStringLiteral("ZLSPINFO"), CustomPriceModel::fieldOf(c));
        if (!caption.trimmed().isEmpty())
            m_goods->setHeaderData(c, Qt::Horizontal, caption.trimmed(), Qt::DisplayRole);
    }
    m_customers->fitColumns();
    m_goodsView->resizeColumnsToContents();
    for (int c = 0; c < CustomPriceModel::ColumnCount; ++c)
        m_goodsView->setColumnWidth(c, m_goodsView->columnWidth(c) + 20);
    if (m_customers->model()->rowCount() > 0)
        m_customers->setCurrentSourceRow(0);
    // Also called directly, so prices are applied even if selecting row 0 sends no row-change
    // signal, and with an empty code when there are no customers.
    customerChanged();
}

QString CustomPricePage::currentCode() const
{
    return m_customers->hasCurrentRow()
               ? m_customers->currentValue(QStringLiteral("CUSCODE")).toString().trimmed()
               : QString();
}

QString CustomPricePage::currentName() const
{
    return m_customers->hasCurrentRow() ? m_customers->currentValue(QStringLiteral("CUSNAME")).toString()
                                        : QString();
}

void CustomPricePage::customerChanged()
{
    try {
        // Fills prices into the model's rows through the reference, which sends no model signals
        // of its own.
        core::CustomPriceService(Dm::current()).applyPrices(currentCode(), m_goods->rows());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    // Sent even after an error, so the view matches whatever the rows hold.
    m_goods->pricesChanged();
}

void CustomPricePage::savePrices()
{
    // Checked in order: something to save, then a current customer, then the user's consent.
    if (m_customers->model()->rowCount() == 0 || m_goods->rowCount() == 0) {
        ShowTip(QStringLiteral("当前没有数据可操作。"));
        return;
    }
    const QString code = currentCode();
    if (code.isEmpty()) {
        ShowTip(QStringLiteral("请选择一个客户再设置销售价格后保存。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("是否要保存客户【") + currentName() + QStringLiteral("】的销售价格？")))
        return;
    // A price still being typed belongs to the save
    // (the toolbar buttons take no focus, so move it off the editor, which commits the text).
    QWidget* focus = QApplication::focusWidget();
    // Only an editor inside the table is moved off; focus on the table itself or elsewhere is left
    // alone.
    if (focus && focus != m_goodsView && m_goodsView->isAncestorOf(focus))
        m_goodsView->setFocus();
    try {
        // The whole goods row list is handed to the service.
        core::CustomPriceService(Dm::current()).save(code, m_goods->rows());
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("保存失败：") + e.message());
        return;
    }
    ShowTip(QStringLiteral("客户销售价格设置成功。"));
}

void CustomPricePage::deletePrices()
{
    if (m_customers->model()->rowCount() == 0 || m_goods->rowCount() == 0) {
        ShowTip(QStringLiteral("当前没有数据可操作。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("是否要删除当前客户 ") + currentName() + QStringLiteral(" 的销售价格？")))
        return;
    try {
        // The goods rows are not reloaded here, which is why the tip asks for a refresh.
        core::CustomPriceService(Dm::current()).remove(currentCode());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    ShowTip(QStringLiteral("已成功删除该客户的销售价格。请刷新数据"));
}

void CustomPricePage::closeEvent(QCloseEvent* event)
{
    // Both models are emptied before the base close handling, releasing the rows before the page
    // is deleted.
    m_goods->setRows({});
    m_customers->model()->clear();
    QWidget::closeEvent(event);
}

} // namespace hemu::ui
