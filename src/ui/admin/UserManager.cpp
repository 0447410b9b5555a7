/*
 * Builds the operator-rights page: a toolbar of actions, a table of operators read from the
 * database, and a check-box tree of the selected operator's rights. The first show applies the
 * page's control rights and calls refresh, which refills the table, restores or picks a selection
 * and calls loadRights. Every selection change also reaches loadRights, which rebuilds the tree
 * only when the selected code differs from m_treeCode or the tree is empty. Each action first
 * passes buttonMayRun for its button, and those aimed at the selected operator then ask allowed
 * for a refusal from the rules. saveRights walks the whole tree and sends every key with its check
 * state.
 */
#include "ui/admin/UserManager.h"

#include <algorithm>
#include <map>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/admin/OperatorService.h"
#include "core/admin/Refusal.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/admin/EditUserDialog.h"
#include "ui/main/HomeIcons.h"
#include "ui/main/Rights.h"

namespace hemu::ui {

using core::OperatorAction;

namespace {

// Item data role holding each tree node's MainKey; saveRights reads it back to build the list it
// stores.
constexpr int kKeyRole = Qt::UserRole;

// Prefers the database error's own message, otherwise falls back to the exception's what() text
// read as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

UserManager::UserManager(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUserManager"));
    setWindowTitle(QStringLiteral("操作员权限管理"));

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    toolbar->setContentsMargins(4, 4, 4, 4);
    // One toolbar entry: object name, caption, the member slot a click runs, and its icon.
    struct B
    {
        const char16_t* name;
        const char16_t* text;
        void (UserManager::*slot)();
        HomeGlyph glyph;
    };
    const B buttons[] = {
        {u"btnAdd", u"新建", &UserManager::addOperator, HomeGlyph::Person},
        {u"btnEdit", u"修改", &UserManager::editOperator, HomeGlyph::Operators},
        {u"btnDel", u"删除", &UserManager::deleteOperator, HomeGlyph::Clear},
        {u"btnRefresh", u"刷新", &UserManager::refresh, HomeGlyph::Restore},
        {u"btnSaveRight", u"保存权限", &UserManager::saveRights, HomeGlyph::Backup},
        {u"btnSelectAll", u"全选", &UserManager::selectAll, HomeGlyph::Stocktake},
        {u"btnClearAll", u"全清", &UserManager::clearAll, HomeGlyph::TypeList},
    };
    // Buttons are added in the listed order; only btnEdit is kept, in m_edit, so the double-click
    // handler can test the same rights as the button.
    for (const B& b : buttons) {
        QToolButton* button = addButton(QString::fromUtf16(b.name), QString::fromUtf16(b.text));
        button->setIcon(homeIcon(b.glyph, HomeArea::System, 20));
        connect(button, &QToolButton::clicked, this, b.slot);
        toolbar->addWidget(button);
        if (QString::fromUtf16(b.name) == QLatin1String("btnEdit"))
            m_edit = button;
    }
    // Exit is added apart from the table because it closes the page instead of calling a member
    // slot, and it takes its icon from another area.
    QToolButton* exitButton = addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));
    exitButton->setIcon(homeIcon(HomeGlyph::Key, HomeArea::Finance, 20));
    connect(exitButton, &QToolButton::clicked, this, &QWidget::close);
    toolbar->addWidget(exitButton);
    toolbar->addStretch();

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("dbgUser"));
    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels({QStringLiteral("操作员编码"), QStringLiteral("操作员名称"),
                                       QStringLiteral("状态"), QStringLiteral("描述说明")});
    // Single whole-row selection with no editing, so selectedCode always reads one operator's code
    // from column 0.
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Each selection change reloads the tree; loadRights returns at once when the code is
    // unchanged and the tree is filled.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &UserManager::loadRights);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] {
        // The double-click stands for "修改" and obeys its rights.
        if (mayRun(m_edit))
            editOperator();
    });

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvRight"));
    m_tree->setHeaderHidden(true);
    auto* expand = new QRadioButton(QStringLiteral("全部展开"), this);
    expand->setObjectName(QStringLiteral("rbExpand"));
    auto* collapse = new QRadioButton(QStringLiteral("全部收缩"), this);
    collapse->setObjectName(QStringLiteral("rbCollapse"));
    // Collapsed is the starting choice; loadRights reads rbExpand after each rebuild to decide
    // whether to expand the new tree.
    collapse->setChecked(true);
    connect(expand, &QRadioButton::clicked, this, &UserManager::expandAll);
    connect(collapse, &QRadioButton::clicked, this, &UserManager::collapseAll);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("操作员权限："), right));
    choices->addStretch();
    choices->addWidget(expand);
    choices->addWidget(collapse);
    rightLayout->addLayout(choices);
    rightLayout->addWidget(m_tree);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_list);
    splitter->addWidget(right);
    // Extra width is shared three parts to the list and two to the rights tree.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(toolbar);
    layout->addWidget(splitter, 1);
}

QToolButton* UserManager::addButton(const QString& name, const QString& text)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(20, 20));
    b->setMinimumWidth(72);
    return b;
}

// The work below runs on the first show only: rights are applied to the page's controls under
// menuName before the first load, and later shows leave the table as it is.
void UserManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    applyRights(this, menuName());
    refresh();
}

void UserManager::refresh()
{
    // The selected code is taken before the table is refilled so the same operator can be selected
    // again afterwards.
    const QString keep = selectedCode();
    std::vector<core::OperatorRow> rows;
    try {
        rows = core::operators::list(Dm::current().connection());
    } catch (const std::exception& e) {
        ShowError(errorText(e), caption::error());
        return;
    }
    {
        // Signals are blocked while refilling so clearing and adding rows does not call loadRights
        // on a half-built table.
        const QSignalBlocker block(m_list);
        m_list->clearContents();
        m_list->setRowCount(int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            const auto& r = rows[size_t(i)];
            m_list->setItem(i, 0, new QTableWidgetItem(r.code));
            m_list->setItem(i, 1, new QTableWidgetItem(r.name));
            // UseState 1 shows as in use; any other value shows as disabled.
            m_list->setItem(
                i, 2,
                new QTableWidgetItem(r.useState == 1 ? QStringLiteral("使用") : QStringLiteral("停用")));
            m_list->setItem(i, 3, new QTableWidgetItem(r.note));
        }
    }
    m_list->resizeColumnsToContents();
    // Columns fitted to their content are widened to at least these pixel widths: a 90-pixel code
    // column becomes 110, a 150-pixel name column stays 150; the note column stretches instead.
    const int minimum[3] = {110, 130, 70};
    for (int c = 0; c < 3; ++c)
        m_list->setColumnWidth(c, std::max(minimum[c], m_list->columnWidth(c)));
    // Clearing m_treeCode makes the next loadRights rebuild the tree even for the same operator,
    // so rights changed elsewhere show after a refresh.
    m_treeCode.clear();
    if (!keep.isEmpty())
        selectOperator(keep);
    // When the kept operator is gone or nothing was selected, the first row is chosen; an empty
    // table leaves no selection and so no tree.
    if (selectedCode().isEmpty() && m_list->rowCount() > 0)
        m_list->selectRow(0);
    loadRights();
}

// Returns empty when there is no current row, the cell is missing, or the current row is not among
// the selected items.
QString UserManager::selectedCode() const
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->item(row, 0) || m_list->selectedItems().isEmpty())
        return {};
    return m_list->item(row, 0)->text();
}

QString UserManager::selectedName() const
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->item(row, 1) || m_list->selectedItems().isEmpty())
        return {};
    return m_list->item(row, 1)->text();
}

// Compares column 0 with the trimmed code and selects the first match; no match leaves the
// selection unchanged.
void UserManager::selectOperator(const QString& code)
{
    for (int i = 0; i < m_list->rowCount(); ++i)
        if (m_list->item(i, 0) && m_list->item(i, 0)->text() == code.trimmed()) {
            m_list->selectRow(i);
            return;
        }
}

void UserManager::loadRights()
{
    const QString code = selectedCode();
    // Skips the reload when the tree already shows this operator; an empty tree is reloaded even
    // for the same code.
    if (code == m_treeCode && m_tree->topLevelItemCount() > 0)
        return;
    m_tree->clear();
    // The code is recorded before the query, so after a failed load the empty tree still belongs
    // to it and the next call tries again.
    m_treeCode = code;
    if (code.isEmpty())
        return;
    ProgressScope progress(QStringLiteral("正在载入操作员权限..."));
    std::vector<core::OperatorRight> rows;
    try {
        rows = core::operators::rights(Dm::current().connection(), code);
    } catch (const std::exception& e) {
        ShowError(errorText(e), caption::error());
        return;
    }
    // Parents come first (ordered by UpKey); a row whose parent is missing is not shown.
    std::map<int, QTreeWidgetItem*> nodes;
    for (const auto& r : rows) {
        QTreeWidgetItem* item = nullptr;
        // UpKey 0 marks a top-level node; any other row needs its parent built earlier in the
        // list, so key 12 under UpKey 10 needs row 10 before it.
        if (r.upKey == 0) {
            item = new QTreeWidgetItem(m_tree);
        } else if (const auto parent = nodes.find(r.upKey); parent != nodes.end()) {
            item = new QTreeWidgetItem(parent->second);
        } else {
            continue;
        }
        item->setText(0, r.chName);
        item->setData(0, kKeyRole, r.mainKey);
        // Nodes are checkable one by one; checking a parent leaves its children as they are.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.canPop ? Qt::Checked : Qt::Unchecked);
        // Registered by MainKey so later rows can find this node as their parent.
        nodes[r.mainKey] = item;
    }
    if (findChild<QRadioButton*>(QStringLiteral("rbExpand"))->isChecked())
        m_tree->expandAll();
}

bool UserManager::buttonMayRun(const QString& name) const
{
    // Every way into an action (button, double-click, shortcut) passes the button's rights.
    return mayRun(findChild<QToolButton*>(name));
}

bool UserManager::allowed(OperatorAction action)
{
    // Passes the logged-in operator's code and the selected operator's code, which is empty when
    // nothing is selected; a returned text is the refusal.
    if (const auto why = core::operators::refusal(action, Dm::current().userCode, selectedCode())) {
        ShowWarning(*why, caption::warning());
        return false;
    }
    return true;
}

void UserManager::addOperator()
{
    if (!buttonMayRun(QStringLiteral("btnAdd")))
        return;
    // true opens the dialog for a new operator with no code; the table reloads only when the
    // dialog was accepted.
    EditUserDialog dialog(true, {}, this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

void UserManager::editOperator()
{
    if (!buttonMayRun(QStringLiteral("btnEdit")))
        return;
    if (!allowed(OperatorAction::Edit))
        return;
    EditUserDialog dialog(false, selectedCode(), this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

void UserManager::deleteOperator()
{
    if (!buttonMayRun(QStringLiteral("btnDel")))
        return;
    if (!allowed(OperatorAction::Delete))
        return;
    // The code is read before the question, and the name for the question comes from the same
    // selected row.
    const QString code = selectedCode();
    if (!AskYesNo(QStringLiteral("确定要从系统中删除操作员：") + selectedName() + QStringLiteral(" 吗？"),
                  caption::question()))
        return;
    try {
        core::operators::remove(Dm::current().connection(), Dm::current().userCode, code);
    } catch (const core::Refusal& r) {
        ShowWarning(r.message(), caption::warning());
        return;
    } catch (const std::exception&) {
        ShowError(QStringLiteral("删除失败，请重试。"), caption::error());
        return;
    }
    ShowNotice(QStringLiteral("已成功删除该操作员。"), caption::tip());
    refresh();
}

void UserManager::saveRights()
{
    if (!buttonMayRun(QStringLiteral("btnSaveRight")))
        return;
    if (!allowed(OperatorAction::SaveRights))
        return;
    // When the tree belongs to another operator than the selected one, it is rebuilt first so the
    // keys sent below are the selected operator's.
    if (m_treeCode != selectedCode())
        loadRights();
    if (!AskYesNo(QStringLiteral("确定要更改操作员：") + selectedName() + QStringLiteral(" 的权限吗？"),
                  caption::question()))
        return;
    std::vector<std::pair<int, bool>> rights;
    // Every node at every depth is sent, expanded or not, as its MainKey paired with whether it is
    // checked.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        rights.emplace_back((*it)->data(0, kKeyRole).toInt(), (*it)->checkState(0) == Qt::Checked);
    try {
        // Stored under m_treeCode, the operator whose rights the tree shows, by the logged-in
        // operator's code.
        core::operators::saveRights(Dm::current().connection(), Dm::current().userCode, m_treeCode, rights);
    } catch (const core::Refusal& r) {
        ShowWarning(r.message(), caption::warning());
        return;
    } catch (const std::exception&) {
        ShowError(QStringLiteral("保存操作员权限失败，请重试。"), caption::error());
        return;
    }
    ShowNotice(QStringLiteral("操作员权限已分配成功，该操作员在下次登陆系统后设置方可生效。"),
               caption::tip());
}

// Sets every node at any depth; nothing is stored until saveRights.
void UserManager::setAllChecked(bool checked)
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void UserManager::selectAll()
{
    if (!buttonMayRun(QStringLiteral("btnSelectAll")))
        return;
    // Even after the button check, the rules for the selected operator can still refuse, and then
    // the tree is left unchanged.
    if (allowed(OperatorAction::SelectAll))
        setAllChecked(true);
}

void UserManager::clearAll()
{
    if (!buttonMayRun(QStringLiteral("btnClearAll")))
        return;
    if (allowed(OperatorAction::ClearAll))
        setAllChecked(false);
}

void UserManager::expandAll()
{
    m_tree->expandAll();
}

void UserManager::collapseAll()
{
    m_tree->collapseAll();
}

} // namespace hemu::ui
