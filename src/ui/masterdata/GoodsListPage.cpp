/*
 * Provides the goods list window. A class tree sits beside a paged grid, and rows of disabled
 * goods are painted grey. The class tree, the search, and the "hide disabled" switch each build a
 * fresh GoodsFilter into m_filter and call refreshRecord. refreshRecord re-reads the switch into
 * the filter and loads pages of kPageSize rows. The batch checkbox makes the grid rows checkable.
 * Delete and the batch actions of the more menu then act on the checked rows, or otherwise on
 * every row of the current list.
 */
#include "ui/masterdata/GoodsListPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/masterdata/GoodsService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/WindowRegistry.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/GoodsColumns.h"
#include "ui/masterdata/GoodsEditDialog.h"
#include "ui/masterdata/GoodsImportDialog.h"
#include "ui/framework/ListLoading.h"
#include "ui/masterdata/RecordDialog.h"
#include "ui/widgets/InputBox.h"

namespace hemu::ui {

GoodsListPage::GoodsListPage(QWidget* parent) : SearchListPage(parent)
{
    setObjectName(QStringLiteral("frmZlSp"));
    setWindowTitle(QStringLiteral("商品资料管理"));
    setTableName(QStringLiteral("ZLSPINFO"));
    setMenuName(QStringLiteral("mmSpInfo"));

    button(QStringLiteral("btnClass"))->show();
    // The base page's print button is relabelled as the import button, so printRecord opens the
    // Excel import.
    QPushButton* import = button(QStringLiteral("btnPrint"));
    import->setText(QStringLiteral("导入"));
    import->setEnabled(true);
    import->show();
    QPushButton* labels = addToolButton(QStringLiteral("btnBarCode"), QStringLiteral("打印标签条码"));
    connect(labels, &QPushButton::clicked, this, [this] {
        // When no window is registered under "frmBarCode", only a tip is shown.
        if (const WindowRegistry::Action* a = WindowRegistry::action(QStringLiteral("frmBarCode")))
            (*a)(this);
        else
            ShowTip(QStringLiteral("打印标签条码窗口尚未提供。"));
    });
    connect(button(QStringLiteral("btnClass")), &QPushButton::clicked, this, [this] {
        // The tree is reloaded after the class dialog closes, so class edits made there appear at
        // once.
        ClassSelectDialog::showMe(QStringLiteral("ZlSpClass"), this);
        m_tree->reload();
    });

    // The switches above the grid.
    auto* switches = new QHBoxLayout;
    m_state = new QCheckBox(QStringLiteral("不显示已停用商品"), this);
    m_state->setObjectName(QStringLiteral("btnState"));
    m_batch = new QCheckBox(QStringLiteral("批量选择"), this);
    m_batch->setObjectName(QStringLiteral("CheckBox1"));
    m_selectAll = new QRadioButton(QStringLiteral("全选"), this);
    m_clearAll = new QRadioButton(QStringLiteral("全清"), this);
    // The select-all and clear-all radios stay hidden until batch mode is switched on in
    // setBatchMode.
    m_selectAll->hide();
    m_clearAll->hide();
    switches->addWidget(m_state);
    switches->addWidget(m_batch);
    switches->addWidget(m_selectAll);
    switches->addWidget(m_clearAll);
    switches->addStretch();
    topArea()->addLayout(switches);

    m_tree = new ClassTreeView(this);
    m_tree->setTable(QStringLiteral("ZlSpClass"));
    m_tree->setMaximumWidth(220);
    m_tree->setMinimumWidth(160);
    // Inserting at index 0 places the tree ahead of the widgets already in the body.
    body()->insertWidget(0, m_tree);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* treeMenu = new QMenu(this);
    treeMenu->addAction(QStringLiteral("刷新商品类别"), this, [this] { m_tree->reload(); });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this, treeMenu](const QPoint& p) { treeMenu->popup(m_tree->viewport()->mapToGlobal(p)); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &GoodsListPage::classChanged);

    grid()->setColumns(goodsColumns());
    // A row is grey only when SPSTATE is present and false. A row without the value stays black.
    grid()->model()->setRowColor([](const RowsModel& m, int row) {
        const QVariant state = m.value(row, QStringLiteral("SPSTATE"));
        return state.isValid() && !state.toBool() ? QColor(128, 128, 128) : QColor(Qt::black);
    });

    QMenu* more = moreMenu();
    more->addSeparator();
    more->addAction(QStringLiteral("批量停用当前表格中的商品"), this, [this] { batchSet(Batch::Disable); });
    more->addAction(QStringLiteral("批量启用当前表格中的商品"), this, [this] { batchSet(Batch::Enable); });
    more->addAction(QStringLiteral("批量设置当前表格商品上限"), this, [this] { batchSet(Batch::Hi); });
    more->addAction(QStringLiteral("批量设置当前表格商品下限"), this, [this] { batchSet(Batch::Low); });
    more->addAction(QStringLiteral("批量设置当前表格商品分类"), this, [this] { batchSet(Batch::Class); });
    more->addSeparator();
    more->addAction(QStringLiteral("生成拼音简码"), this, &GoodsListPage::generateImCodes);

    // clicked, unlike toggled, fires only on user clicks. The setChecked calls here and in
    // setHideDisabled therefore do not re-enter setHideDisabled or rewrite the setting.
    connect(m_state, &QCheckBox::clicked, this, &GoodsListPage::setHideDisabled);
    // toggled also fires on programmatic changes, so any checkbox change switches batch mode.
    connect(m_batch, &QCheckBox::toggled, this, &GoodsListPage::setBatchMode);
    connect(m_selectAll, &QRadioButton::clicked, this, [this] { grid()->model()->setAllChecked(true); });
    connect(m_clearAll, &QRadioButton::clicked, this, [this] { grid()->model()->setAllChecked(false); });

    // The switch starts from the saved SpState setting, which setHideDisabled writes.
    m_state->setChecked(Dm::current().settings().SpState);
    m_filter.onlyEnabled = m_state->isChecked();
    // Loading the tree selects the root and so loads the list.
    m_tree->reload();
    finishShow();
}

void GoodsListPage::showEvent(QShowEvent* event)
{
    SearchListPage::showEvent(event);
    m_shown = true;
}

std::vector<core::SearchField> GoodsListPage::loadSearchFields() const
{
    return core::goodsSearchFields();
}

void GoodsListPage::classChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    core::GoodsFilter f;
    f.onlyEnabled = m_state->isChecked();
    // With no current item, or with the root selected, classIds stays empty and all classes are
    // listed. Otherwise the class and its descendants are listed. Any earlier search is dropped.
    if (item && !m_tree->isRoot(item))
        f.classIds = m_tree->selfAndDescendants(item);
    m_filter = f;
    refreshRecord();
}

void GoodsListPage::searchRecord(const QString& column, const QString& value, bool exact)
{
    core::GoodsFilter f;
    f.onlyEnabled = m_state->isChecked();
    // An empty key box clears both the search and the class filter, leaving only the state filter.
    if (!keyEdit()->text().trimmed().isEmpty()) {
        f.searchColumn = column;
        f.searchValue = value;
        f.exact = exact;
    }
    m_filter = f;
    refreshRecord();
}

void GoodsListPage::refreshRecord()
{
    // onlyEnabled is overwritten from the checkbox here, so every path into the load honours the
    // switch.
    m_filter.onlyEnabled = m_state->isChecked();
    const core::ListQuery query = core::goodsListQuery(m_filter);
    ProgressScope progress(QStringLiteral("下载数据"));
    loadListPages(grid(), query, kPageSize);
}

void GoodsListPage::setHideDisabled(bool on)
{
    // The filter is rebuilt with only the state, so the class and search criteria are discarded.
    Dm::current().settings().setFlag(AppPaths::sysSetIni(), QStringLiteral("SpState"), on);
    m_state->setChecked(on);
    core::GoodsFilter f;
    f.onlyEnabled = on;
    m_filter = f;
    refreshRecord();
}

void GoodsListPage::setBatchMode(bool on)
{
    // Turning batch mode off removes the check boxes, and the radios are reset to unchecked each
    // time.
    grid()->model()->setCheckable(on);
    m_selectAll->setVisible(on);
    m_clearAll->setVisible(on);
    m_selectAll->setChecked(false);
    m_clearAll->setChecked(false);
    if (on)
        ShowTip(QStringLiteral("多项选择后可以点击工具条的【更多】按钮执行批量操作菜单或批量删除"));
}

void GoodsListPage::addRecord()
{
    // The list is refreshed however the dialog ended.
    runRecordDialog([this] { return std::make_unique<GoodsEditDialog>(this, grid()); }, RecordAction::Add);
    refreshRecord();
}

void GoodsListPage::editRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有商品记录。"));
        return;
    }
    const QString code = grid()->currentValue(QStringLiteral("SPCODE")).toString();
    // The code and the row are captured before the dialog, because refreshRecord replaces the
    // rows.
    const int keep = grid()->currentRow();
    QString renamed;
    if (!runRecordDialog([this] { return std::make_unique<GoodsEditDialog>(this, grid()); },
                         RecordAction::Edit, code, &renamed))
        return;
    refreshRecord();
    // The edited goods stays the current row, under its new code after a rename.
    if (!grid()->setCurrentRowWhere(QStringLiteral("SPCODE"), renamed.isEmpty() ? code : renamed))
        grid()->setCurrentSourceRow(std::min(keep, grid()->model()->rowCount() - 1));
}

void GoodsListPage::delRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有商品记录。"));
        return;
    }
    core::GoodsService svc(Dm::current());
    RowsModel* m = grid()->model();
    // Batch mode deletes the checked rows in one call. It reports an error and the in-use codes
    // separately, and it refreshes even after a failure.
    if (m->isCheckable()) {
        const std::vector<int> rows = m->checkedRows();
        if (rows.empty()) {
            ShowTip(QStringLiteral("请选择需要删除的商品。"));
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的商品资料。")))
            return;
        QStringList codes;
        for (int r : rows)
            codes << m->value(r, QStringLiteral("SPCODE")).toString();
        const auto result = svc.removeMany(codes);
        if (!result.error.isEmpty())
            ShowError(QStringLiteral("删除失败。错误信息：") + result.error);
        if (!result.inUse.isEmpty()) {
            QString text = QStringLiteral("商品编码：");
            // Each in-use code is followed by a comma, e.g. "A01,B02," before the closing text.
            for (const QString& c : result.inUse)
                text += c + QLatin1Char(',');
            ShowTip(text + QStringLiteral(" 已经在出入库单据中使用，不能删除。"));
        }
        refreshRecord();
        return;
    }
    const QString code = grid()->currentValue(QStringLiteral("SPCODE")).toString();
    try {
        // The in-use check runs before the confirmation. remove() can still report InUse, and that
        // result is handled the same way. A DbError from any step ends without a refresh.
        if (svc.isInUse(code)) {
            ShowWarning(QStringLiteral("该商品已经开始使用，不能删除，如不使用请修改为停用状态。"));
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的商品资料。")))
            return;
        if (svc.remove(code) == core::GoodsService::DeleteResult::InUse) {
            ShowWarning(QStringLiteral("该商品已经开始使用，不能删除，如不使用请修改为停用状态。"));
            return;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    const int keep = grid()->currentRow();
    refreshRecord();
    // The deleted row's index is kept, clamped to the new last row.
    grid()->setCurrentSourceRow(std::min(keep, grid()->model()->rowCount() - 1));
}

void GoodsListPage::printRecord()
{
    GoodsImportDialog dlg(this);
    dlg.exec();
    refreshRecord();
}

// cancelled is set to true only when nothing is checked or the user answers No. Outside batch mode
// no question is asked here, so callers confirm first.
QStringList GoodsListPage::targetCodes(bool* cancelled)
{
    *cancelled = false;
    RowsModel* m = grid()->model();
    QStringList codes;
    if (m->isCheckable()) {
        const std::vector<int> rows = m->checkedRows();
        if (rows.empty()) {
            ShowTip(QStringLiteral("请选择需要操作的商品。"));
            *cancelled = true;
            return {};
        }
        if (!AskYesNo(QStringLiteral("是否真的要操作当前选中的商品资料。"))) {
            *cancelled = true;
            return {};
        }
        for (int r : rows)
            codes << m->value(r, QStringLiteral("SPCODE")).toString();
        return codes;
    }
    // The whole list the grid stands for, not only the rows scrolled into view so far.
    m->fetchAll();
    for (int r = 0; r < m->rowCount(); ++r)
        codes << m->value(r, QStringLiteral("SPCODE")).toString();
    return codes;
}

void GoodsListPage::batchSet(Batch what)
{
    RowsModel* m = grid()->model();
    // The empty check looks only at rows already loaded.
    if (m->rowCount() == 0) {
        ShowWarning(QStringLiteral("当前没有商品记录。"));
        return;
    }
    QVariant value;
    // State is the default field and covers Disable and Enable. The other cases overwrite it.
    core::GoodsService::BatchField field = core::GoodsService::BatchField::State;
    switch (what) {
    case Batch::Disable:
    case Batch::Enable:
        value = what == Batch::Enable;
        // Enable and Disable ask here only outside batch mode, because targetCodes asks in batch
        // mode. Hi, Low and Class always ask here, so batch mode asks them twice.
        if (!m->isCheckable() &&
            !AskYesNo(QStringLiteral("是否执行批量操作，执行后将对当前表格中的数据进行设置。")))
            return;
        break;
    case Batch::Hi:
    case Batch::Low: {
        field = what == Batch::Hi ? core::GoodsService::BatchField::Hi : core::GoodsService::BatchField::Low;
        if (!AskYesNo(QStringLiteral("是否执行批量操作，执行后将对当前表格中的数据进行设置。")))
            return;
        const QString text = InputBox::ask(QStringLiteral("请输入一个数值"),
                                           what == Batch::Hi ? QStringLiteral("请输入一个库存上限数值：")
                                                             : QStringLiteral("请输入一个库存下限数值："));
        const auto number = Decimal::parse(text.trimmed());
        // Both a parse failure and blank input are rejected. The parsed Decimal is stored in the
        // QVariant.
        if (!number || text.trimmed().isEmpty()) {
            ShowError(QStringLiteral("请输入一个合法的数值。"));
            return;
        }
        value = QVariant::fromValue(*number);
        break;
    }
    case Batch::Class: {
        field = core::GoodsService::BatchField::Class;
        if (!AskYesNo(QStringLiteral("是否对当前表格中的商品批量设置分类？")))
            return;
        const QString cls = ClassSelectDialog::showMe(QStringLiteral("ZlSpClass"), this);
        if (cls.isEmpty())
            return;
        // The text of cls before ")" is converted with toInt, which gives 0 when it is not a
        // number.
        value = TextBefore(cls, QStringLiteral(")")).toInt();
        break;
    }
    }
    // Batch mode is read before targetCodes so that the messages below match the mode the codes
    // came from.
    const bool batchMode = m->isCheckable();
    bool cancelled = false;
    const QStringList codes = targetCodes(&cancelled);
    if (cancelled)
        return;
    try {
        core::GoodsService(Dm::current()).setForCodes(field, value, codes);
    } catch (const fb::DbError& e) {
        if (batchMode)
            ShowTip(QStringLiteral("修改失败。错误信息：") + e.message());
        else
            ShowTip(QStringLiteral("错误:") + e.message());
        return;
    }
    // The grid is not reloaded, and the user is told to refresh. Outside batch mode the current
    // index moves to the first visible row.
    if (batchMode) {
        ShowTip(QStringLiteral("修改成功，请点击刷新按钮"));
    } else {
        ShowTip(QStringLiteral("已设置成功, 请刷新数据"));
        if (grid()->proxy()->rowCount() > 0)
            grid()->view()->setCurrentIndex(grid()->proxy()->index(0, 0));
    }
}

void GoodsListPage::generateImCodes()
{
    RowsModel* m = grid()->model();
    if (m->rowCount() == 0) {
        ShowWarning(QStringLiteral("当前没有商品记录。"));
        return;
    }
    // fetchAll is called so that every goods of the filtered list is sent with its name. Checked
    // rows are not consulted.
    m->fetchAll();
    std::vector<std::pair<QString, QString>> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows.emplace_back(m->value(r, QStringLiteral("SPCODE")).toString(),
                          m->value(r, QStringLiteral("SPNAME")).toString());
    try {
        core::GoodsService(Dm::current()).generateImCodes(rows);
    } catch (const fb::DbError& e) {
        ShowTip(QStringLiteral("错误:") + e.message());
        return;
    }
    ShowTip(QStringLiteral("生成拼音简码成功, 请刷新数据"));
}

} // namespace hemu::ui
