/*
 * Shows current stock per warehouse and goods, with a search bar, a goods class tree, a tip panel
 * of stock counts and menu actions that change stock costs, recount or delete stock rows. Every
 * way of filtering ends in load(), which stores the filter, builds one statement from the settings
 * and that filter, and shows it in the grid. The cost, recount and delete actions write to the
 * database but do not reload the grid; they tell the user to press refresh. showStockWarningBook
 * is a free function that opens a modal warning list, and the warning book menu entry calls it.
 */
#include "ui/reports/ViewStockPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/masterdata/WarehouseService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/GridExport.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/Rights.h"
#include "ui/printing/ShowReport.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/InputBox.h"

namespace hemu::ui {

namespace {

// Shared prefix of every cost-change failure message.
const QString kCostFailed = QStringLiteral("修改成本失败。");

} // namespace

ViewStockPage::ViewStockPage(QWidget* parent)
    : BaseQueryManager(false, parent), m_report(reports::stockViewReport())
{
    setObjectName(m_report.objectName());
    setWindowTitle(m_report.caption);
    button(QStringLiteral("btnView"))->hide();

    // Search bar.
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("按仓库查"), this));
    m_cbbStock = new QComboBox(this);
    m_cbbStock->setObjectName(QStringLiteral("cbbStock"));
    m_cbbStock->setMinimumWidth(110);
    bar->addWidget(m_cbbStock);
    bar->addWidget(new QLabel(QStringLiteral("查询字段 "), this));
    m_cbbField = new QComboBox(this);
    m_cbbField->setObjectName(QStringLiteral("cbbField"));
    m_cbbField->addItems(reports::stockSearchFields());
    // No field is chosen at first, so a search sends field index -1.
    m_cbbField->setCurrentIndex(-1);
    bar->addWidget(m_cbbField);
    bar->addWidget(new QLabel(QStringLiteral("查询内容"), this));
    m_edtKey = new QLineEdit(this);
    m_edtKey->setObjectName(QStringLiteral("edtKey"));
    bar->addWidget(m_edtKey, 1);
    // The checkbox chooses exact matching of the search text.
    m_cbxLike = new QCheckBox(QStringLiteral("精确查询"), this);
    m_cbxLike->setObjectName(QStringLiteral("cbxLike"));
    bar->addWidget(m_cbxLike);
    auto* searchButton = new QPushButton(QStringLiteral("查询(&S)"), this);
    searchButton->setObjectName(QStringLiteral("btnSearch"));
    searchButton->setAutoDefault(false);
    bar->addWidget(searchButton);
    auto* normal = new QLabel(QStringLiteral("正常"), this);
    auto* stopped = new QLabel(QStringLiteral("停用"), this);
    stopped->setStyleSheet(QStringLiteral("color: gray;"));
    bar->addWidget(normal);
    bar->addWidget(stopped);
    bar->addWidget(new QLabel(QStringLiteral("数量小于"), this));
    m_edtQty = new QLineEdit(this);
    m_edtQty->setObjectName(QStringLiteral("edtQty"));
    m_edtQty->setMaximumWidth(70);
    m_edtQty->setMaxLength(18);
    bar->addWidget(m_edtQty);
    topArea()->addLayout(bar);

    // Class tree on the left of the grid.
    m_tree = new ClassTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvSpClass"));
    m_tree->setTable(QStringLiteral("ZlSpClass"));
    m_tree->setFixedWidth(180);
    m_tree->setStyleSheet(
        QStringLiteral("QTreeView::item { height: 22px; } QTreeView::item:selected { color: red; }"));
    body()->insertWidget(0, m_tree);

    // Tip panel.
    m_pnlTip = new QFrame(this, Qt::ToolTip);
    m_pnlTip->setObjectName(QStringLiteral("pnlTip"));
    m_pnlTip->setFrameShape(QFrame::Box);
    m_pnlTip->setStyleSheet(QStringLiteral("QFrame#pnlTip { background: #FFFFE1; }"));
    auto* tip = new QGridLayout(m_pnlTip);
    auto* title = new QLabel(QStringLiteral("当前库存信息提醒"), m_pnlTip);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    tip->addWidget(title, 0, 0, 1, 2);
    auto* close = new QPushButton(QStringLiteral("X"), m_pnlTip);
    close->setFixedWidth(24);
    tip->addWidget(close, 0, 2);
    connect(close, &QPushButton::clicked, m_pnlTip, &QWidget::hide);
    const char* lines[3][2] = {{"库存数量小于0的记录", "请及时补货入库"},
                               {"库存数量超出库存上限的记录", "请及时出库避免积压"},
                               {"库存数量低于库存下限的记录", "请及时补货入库"}};
    for (int i = 0; i < 3; ++i) {
        tip->addWidget(new QLabel(QString::fromUtf8(lines[i][0]), m_pnlTip), i + 1, 0);
        // Three count labels, in the same order as the lines above: negative, above upper limit,
        // below lower limit.
        m_tipCounts[i] = new QLabel(m_pnlTip);
        m_tipCounts[i]->setStyleSheet(QStringLiteral("color: red;"));
        tip->addWidget(m_tipCounts[i], i + 1, 1);
        tip->addWidget(new QLabel(QString::fromUtf8(lines[i][1]), m_pnlTip), i + 1, 2);
    }
    m_pnlTip->hide();

    // 库存提醒 and the extra entries of 更多.
    QPushButton* warn = addToolButton(QStringLiteral("btnStockTip"), QStringLiteral("库存提醒"));
    auto* warnMenu = new QMenu(warn);
    warnMenu->addAction(QStringLiteral("库存汇总提醒"), this, &ViewStockPage::showStockTip);
    warnMenu->addAction(QStringLiteral("库存明细提醒"), this, &ViewStockPage::showWarningBook);
    connect(warn, &QPushButton::clicked, this,
            [warn, warnMenu] { warnMenu->popup(warn->mapToGlobal(QPoint(0, warn->height()))); });
    QMenu* more = moreMenu();
    more->addSeparator();
    more->addAction(QStringLiteral("自定义设置当前库存成本"), this, &ViewStockPage::setCustomCost);
    more->addAction(QStringLiteral("设置当前库存成本为预设进价"), this, &ViewStockPage::setCostToPreset);
    more->addAction(QStringLiteral("设置当前成本为最后一次采购价"), this,
                    &ViewStockPage::setCostToLastPurchase);
    QMenu* batch = more->addMenu(QStringLiteral("批量设置库存成本"));
    batch->addAction(QStringLiteral("设置为预设入库价"), this, &ViewStockPage::setCostsToPreset);
    batch->addAction(QStringLiteral("设置为最后一次采购价"), this, &ViewStockPage::setCostsToLastPurchase);
    more->addSeparator();
    more->addAction(QStringLiteral("重新计算当前库存数量"), this, &ViewStockPage::recount);
    more->addAction(QStringLiteral("删除选中的库存记录"), this, &ViewStockPage::deleteStockRow);

    grid()->setColumns(gridColumns(m_report.variants.front().columns));
    grid()->model()->setRowColor([this](const RowsModel& m, int row) {
        // Stopped goods are grey whatever their quantity; for the others, a quantity below the
        // typed limit is red, and unparsable text sets no limit.
        if (!m.value(row, QStringLiteral("SPSTATE")).toBool())
            return QColor(Qt::gray);
        const auto limit = Decimal::parse(m_edtQty->text().trimmed());
        if (limit && fb::toDecimal(m.value(row, QStringLiteral("SPQTY"))) < *limit)
            return QColor(Qt::red);
        return QColor(Qt::black);
    });
    // The limit is read while painting, so a repaint recolours the rows without reloading.
    connect(m_edtQty, &QLineEdit::textChanged, grid()->view()->viewport(), qOverload<>(&QWidget::update));
    connect(searchButton, &QPushButton::clicked, this, &ViewStockPage::search);
    connect(m_edtKey, &QLineEdit::returnPressed, this, &ViewStockPage::search);

    try {
        const fb::ResultSet rs = core::WarehouseService(Dm::current()).list();
        for (int r = 0; r < rs.size(); ++r)
            m_cbbStock->addItem(rs.value(r, QStringLiteral("CKNAME")).toString());
        // Index -1 leaves the warehouse text empty, which loads every warehouse.
        m_cbbStock->setCurrentIndex(-1);
        m_tree->reload();
        grid()->restoreLayout(objectName());
        grid()->applyCaptions(QStringLiteral("ZLSPINFO"));
        applyRights(this, m_report.rightsName);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("异常信息：") + QString::fromUtf8(e.what()));
    }
    // Connected only after the tree's reload, so filling the tree does not start loads.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { classChosen(item); });
    connect(m_cbbStock, &QComboBox::activated, this, &ViewStockPage::warehouseChosen);
    // Selecting the root fires currentItemChanged and loads the grid through classChosen.
    if (m_tree->root())
        m_tree->setCurrentItem(m_tree->root());
    // Loads without a filter when the selection above loaded nothing, e.g. when the tree has no
    // root.
    if (!grid()->model()->isLoaded())
        load({});
}

ViewStockPage::~ViewStockPage() = default;

void ViewStockPage::load(const reports::StockFilter& filter)
{
    m_filter = filter;
    try {
        // The settings join the filter in building the statement; ordering is not offered here, so
        // one statement serves as both shown and base.
        m_statement =
            reports::buildStatement(m_report, reports::stockRequest(Dm::current().settings(), filter));
        ProgressScope progress(QStringLiteral("正在载入库存数据..."));
        showReport(grid(), m_report, m_statement, m_statement, 0);
    } catch (const fb::DbError& e) {
        grid()->model()->clear();
        ShowWarning(QStringLiteral("异常信息：") + e.message());
    } catch (const reports::ReportError& e) {
        grid()->model()->clear();
        ShowWarning(QStringLiteral("异常信息：") + e.message());
    }
}

void ViewStockPage::refreshRecord()
{
    // A refresh drops every filter, including the class, warehouse and search text.
    load({});
}

void ViewStockPage::classChosen(QTreeWidgetItem* item)
{
    reports::StockFilter f;
    // The root or no item means every class; any other item stands for itself and all its
    // descendants.
    if (item && !m_tree->isRoot(item)) {
        const std::vector<int> ids = m_tree->selfAndDescendants(item);
        f.classIds = ids;
    }
    f.warehouse = m_cbbStock->currentText();
    load(f);
}

void ViewStockPage::warehouseChosen()
{
    reports::StockFilter f;
    // Choosing a warehouse drops the class and search filters.
    f.warehouse = m_cbbStock->currentText();
    load(f);
}

void ViewStockPage::search()
{
    // Searching keeps the chosen warehouse but drops the class filter.
    reports::StockFilter f;
    f.field = m_cbbField->currentIndex();
    f.text = m_edtKey->text();
    f.exact = m_cbxLike->isChecked();
    f.warehouse = m_cbbStock->currentText();
    load(f);
}

void ViewStockPage::printRecord()
{
    try {
        // Printing reruns the last loaded statement.
        const fb::ResultSet rows = reports::runReport(Dm::current().connection(), m_statement);
        ShowReport(btViewStock, rows, QDate(), QDate(), this);
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("异常信息：") + e.message());
    }
}

void ViewStockPage::exportRecord()
{
    exportReportToFile(this, grid(), m_report, m_statement, windowTitle().trimmed());
}

bool ViewStockPage::currentRow(reports::StockRowKey* row, const QString& warning) const
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(warning);
        return false;
    }
    // A stock row is keyed by warehouse name and goods code.
    row->first = grid()->currentValue(QStringLiteral("CKNAME")).toString();
    row->second = grid()->currentValue(QStringLiteral("SPCODE")).toString();
    return true;
}

void ViewStockPage::showStockTip()
{
    // Does nothing but show a tip while the grid is empty.
    if (!hasRows()) {
        ShowTip(QStringLiteral("当前表格中没有库存记录。"));
        return;
    }
    try {
        // The counts come from the database over the current statement rather than from the rows
        // in the grid.
        const reports::StockCounts c = reports::countStock(Dm::current().connection(), m_statement);
        m_tipCounts[0]->setText(QString::number(c.negative) + QStringLiteral(" 条"));
        m_tipCounts[1]->setText(QString::number(c.aboveHigh) + QStringLiteral(" 条"));
        m_tipCounts[2]->setText(QString::number(c.belowLow) + QStringLiteral(" 条"));
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("异常信息：") + e.message());
        // On failure the panel stays hidden with its old counts.
        return;
    }
    m_pnlTip->adjustSize();
    m_pnlTip->move(QCursor::pos());
    m_pnlTip->show();
}

void ViewStockPage::showWarningBook()
{
    try {
        // This call runs first; a database error stops before the dialog opens.
        Dm::current().ifShowStockWarning();
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("异常信息：") + e.message());
        return;
    }
    showStockWarningBook(this);
}

void ViewStockPage::setCustomCost()
{
    reports::StockRowKey row;
    if (!currentRow(&row, QStringLiteral("没有库存数据。")))
        return;
    const QString text = InputBox::ask(QStringLiteral("请输入成本"), QStringLiteral("请输入成本价"));
    // Blank input or cancel ends quietly; only non-blank text that fails to parse warns.
    if (text.trimmed().isEmpty())
        return;
    const auto cost = reports::parseCost(text);
    if (!cost) {
        ShowWarning(QStringLiteral("请输入合法数字。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("确定要设置当前的库存成本吗？")))
        return;
    try {
        reports::setStockCost(Dm::current().connection(), row, *cost);
    } catch (const fb::DbError& e) {
        ShowError(kCostFailed + e.message());
        return;
    }
    ShowTip(QStringLiteral("商品编码： ") + row.second +
            QStringLiteral(" 的平均成本价修改成功，点刷新按钮获取最新数据。"));
}

void ViewStockPage::setCostToPreset()
{
    reports::StockRowKey row;
    if (!currentRow(&row, QStringLiteral("没有库存数据。")))
        return;
    if (!AskYesNo(QStringLiteral("是否设置当前选中的库存成本价为商品资料中的预设入库价？")))
        return;
    try {
        reports::setStockCostToPreset(Dm::current().connection(), row);
    } catch (const fb::DbError& e) {
        ShowError(kCostFailed + e.message());
        return;
    }
    ShowTip(QStringLiteral("商品编码： ") + row.second +
            QStringLiteral(" 的商品成本价修改成功，点刷新按钮获取最新数据。"));
}

void ViewStockPage::setCostToLastPurchase()
{
    reports::StockRowKey row;
    if (!currentRow(&row, QStringLiteral("没有库存数据。")))
        return;
    if (!AskYesNo(QStringLiteral("确定要设置当前库存成本为最后一次采购价吗？")))
        return;
    try {
        // A false result means the goods have no purchase record and nothing changed.
        if (!reports::setStockCostToLastPurchase(Dm::current().connection(), row)) {
            ShowTip(QStringLiteral("没有采购进货记录"));
            return;
        }
    } catch (const fb::DbError& e) {
        ShowError(kCostFailed + e.message());
        return;
    }
    ShowTip(QStringLiteral("当前库存成本价已更新为最后一次采购价。点刷新按钮获取最新数据。"));
}

void ViewStockPage::setCostsToPreset()
{
    // The current row only proves the grid has data; the batch covers the rows of the whole
    // statement.
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("没有库存数据。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("是否批量设置库存成本价为商品资料中的预设进价？")))
        return;
    try {
        fb::Connection& c = Dm::current().connection();
        // The keys are read through the connection from the current statement, not from the rows
        // loaded in the grid.
        reports::setStockCostsToPreset(c, reports::stockRowKeys(c, m_statement));
    } catch (const fb::DbError& e) {
        ShowError(kCostFailed + e.message());
        return;
    }
    ShowTip(QStringLiteral("成本价修改成功，点刷新按钮获取最新数据。"));
}

void ViewStockPage::setCostsToLastPurchase()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("没有库存数据。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("确定要批量修改成本价为最后一次采购价吗？")))
        return;
    try {
        fb::Connection& c = Dm::current().connection();
        reports::setStockCostsToLastPurchase(c, reports::stockRowKeys(c, m_statement));
    } catch (const fb::DbError& e) {
        ShowError(kCostFailed + e.message());
        return;
    }
    ShowTip(QStringLiteral("批量修改成本价成功。点击刷新按钮获取最新数据"));
}

void ViewStockPage::recount()
{
    reports::RecountResult result;
    try {
        // The progress scope ends with the try block, before the result tip appears.
        ProgressScope progress(QStringLiteral("正在计算库存，请稍后..."));
        result = reports::recountStockRows(Dm::current().connection());
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("计算库存失败：") + e.message());
        return;
    }
    ShowTip(QStringLiteral("计算完成，请点击本窗口的刷新按钮查看最新库存状态。\n共修正库存记录 %1 条。")
                .arg(result.changed()));
}

void ViewStockPage::deleteStockRow()
{
    reports::StockRowKey row;
    if (!currentRow(&row, QStringLiteral("当前没有库存记录可操作。")))
        return;
    const QString referenced = QStringLiteral("已有单据在引用了此件商品，不能删除。");
    try {
        fb::Connection& c = Dm::current().connection();
        // References are checked before asking, so the user is not asked about a row that cannot
        // be deleted.
        if (reports::stockRowReferenced(c, row)) {
            ShowTip(referenced);
            return;
        }
        if (!AskYesNo(QStringLiteral("确定要删除此库存记录？删除后不能恢复。")))
            return;
        // A false result gets the same message as a referenced row.
        if (!reports::deleteStockRow(c, row)) {
            ShowTip(referenced);
            return;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("删除库存记录失败：") + e.message());
        return;
    }
    ShowTip(QStringLiteral("此库存记录已删除，请点击刷新按钮查看最新库存状况。"));
}

void showStockWarningBook(QWidget* parent)
{
    // A modal dialog on the stack; the grid and buttons are its children and go with it.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmShowStockWarning"));
    dialog.setWindowTitle(QStringLiteral("库存警报簿"));
    dialog.resize(900, 480);
    auto* layout = new QVBoxLayout(&dialog);
    auto* note =
        new QLabel(QStringLiteral("提示：在【系统管理】-【系统参数设置】中可以取消该窗口的显示 "), &dialog);
    note->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(note);
    auto* grid = new DataGrid(&dialog);
    using K = reports::ColumnKind;
    grid->setColumns(gridColumns({{QStringLiteral("CKNAME"), QStringLiteral("仓库名称")},
                                  {QStringLiteral("SPCODE"), QStringLiteral("商品编码")},
                                  {QStringLiteral("SPNAME"), QStringLiteral("商品名称")},
                                  {QStringLiteral("SPKG"), QStringLiteral("规格型号")},
                                  {QStringLiteral("SPDW"), QStringLiteral("计量单位")},
                                  {QStringLiteral("SPCOLOR"), QStringLiteral("颜色")},
                                  {QStringLiteral("SPPINPAI"), QStringLiteral("品牌")},
                                  {QStringLiteral("SPSN"), QStringLiteral("条形码")},
                                  {QStringLiteral("SPLOW"), QStringLiteral("库存下限"), K::Count},
                                  {QStringLiteral("SPHI"), QStringLiteral("库存上限"), K::Count},
                                  {QStringLiteral("SPQTY"), QStringLiteral("库存数量"), K::Count}}));
    grid->model()->setRows(Dm::current().stockWarningRows());
    // The layout is restored and saved under the dialog's object name, so column changes persist
    // between openings.
    grid->restoreLayout(dialog.objectName());
    layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* excel = new QPushButton(QStringLiteral("导出EXCEL(&E)"), &dialog);
    excel->setObjectName(QStringLiteral("btnExcel"));
    excel->setAutoDefault(false);
    row->addWidget(excel);
    layout->addLayout(row);
    QObject::connect(excel, &QPushButton::clicked, &dialog,
                     [&dialog, grid] { exportGridToExcel(&dialog, grid, QStringLiteral("StockWarning")); });
    dialog.exec();
    // Saved after exec returns while the dialog and grid still exist.
    grid->saveLayout(dialog.objectName());
}

} // namespace hemu::ui
