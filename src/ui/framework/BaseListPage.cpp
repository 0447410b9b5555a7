/*
 * Builds a plain list page: a tool bar from a fixed button table, one data grid, a 更多 menu and a
 * pop-up menu, all tied to virtual record operations. Pop-up items and row activation check their
 * tool-bar button with mayRun before acting. Pop-up items then click that button, so the button's
 * own connection runs the operation. Subclasses call finishShow to restore the layout and apply
 * captions and rights, and the layout is saved when the page closes.
 */
#include "ui/framework/BaseListPage.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/framework/DataGrid.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/framework/GridExport.h"
#include "ui/framework/PageChrome.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/SetColDialog.h"
#include "ui/main/Rights.h"

namespace hemu::ui {

BaseListPage::BaseListPage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The padded captions widen their buttons. The object names are what button() and the pop-up
    // items look up later.
    static constexpr ToolButtonSpec buttons[] = {{"btnClass", " 分类操作 "}, {"btnAdd", "       新增       "},
                                                 {"btnMod", "修改"},         {"btnDel", "删除"},
                                                 {"btnView", "查看"},        {"btnRefresh", "刷新"},
                                                 {"btnExcel", "导出"},       {"btnPrint", "打印"},
                                                 {"btnSet", "更多"},         {"btnClose", "退出"}};
    m_toolbar = makeToolbar(this, buttons);
    // View, print and the class button start hidden; print is also disabled.
    button(QStringLiteral("btnView"))->hide();
    button(QStringLiteral("btnPrint"))->hide();
    button(QStringLiteral("btnPrint"))->setEnabled(false);
    button(QStringLiteral("btnClass"))->hide();

    m_grid = new DataGrid(this);
    m_top = new QVBoxLayout;
    m_top->setContentsMargins(0, 0, 0, 0);
    m_body = new QHBoxLayout;
    m_body->addWidget(m_grid, 1);
    stackPageLayout(this, m_toolbar, m_top, m_body);

    // Each lambda calls its virtual operation at click time, so the subclass override is the one
    // that runs.
    connect(button(QStringLiteral("btnAdd")), &QPushButton::clicked, this, [this] { addRecord(); });
    connect(button(QStringLiteral("btnMod")), &QPushButton::clicked, this, [this] { editRecord(); });
    connect(button(QStringLiteral("btnDel")), &QPushButton::clicked, this, [this] { delRecord(); });
    connect(button(QStringLiteral("btnView")), &QPushButton::clicked, this, [this] { viewRecord(); });
    connect(button(QStringLiteral("btnRefresh")), &QPushButton::clicked, this, [this] { refreshRecord(); });
    connect(button(QStringLiteral("btnExcel")), &QPushButton::clicked, this, [this] { toExcel(); });
    connect(button(QStringLiteral("btnPrint")), &QPushButton::clicked, this, [this] { printRecord(); });
    connect(button(QStringLiteral("btnClose")), &QPushButton::clicked, this, &QWidget::close);

    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(QStringLiteral("pmSet"));
    m_moreMenu->addAction(QStringLiteral("表格列设置"), this, &BaseListPage::setColumns);
    m_moreMenu->addAction(QStringLiteral("恢复默认表格列宽度"), this, &BaseListPage::restoreDefaultWidths);
    popupBelowButton(this, QStringLiteral("btnSet"), m_moreMenu);

    m_popup = new QMenu(this);
    addPopupItem(QStringLiteral("新增记录"), QStringLiteral("btnAdd"));
    addPopupItem(QStringLiteral("修改记录"), QStringLiteral("btnMod"));
    addPopupItem(QStringLiteral("删除记当"), QStringLiteral("btnDel"));
    addPopupItem(QStringLiteral("查看记录"), QStringLiteral("btnView"));
    addPopupItem(QStringLiteral("刷新记录"), QStringLiteral("btnRefresh"));
    m_popup->addSeparator();
    addPopupItem(QStringLiteral("导出EXCEL文件"), QStringLiteral("btnExcel"));
    addPopupItem(QStringLiteral("打印报表"), QStringLiteral("btnPrint"));
    m_popup->addSeparator();
    addPopupItem(QStringLiteral("关闭当前窗口"), QStringLiteral("btnClose"));
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_popup->popup(m_grid->view()->viewport()->mapToGlobal(p)); });

    // Activating a row edits it, but only when mayRun accepts the 修改 button.
    connect(m_grid, &DataGrid::rowActivated, this, [this] {
        if (mayRun(button(QStringLiteral("btnMod"))))
            editRecord();
    });
    installFormBehaviour(this);
}

BaseListPage::~BaseListPage() = default;

QPushButton* BaseListPage::addToolButton(const QString& objectName, const QString& caption)
{
    // The button comes from makeToolButton and is returned so the caller can connect it.
    QPushButton* b = makeToolButton(this, objectName, caption);
    // Before the stretch and the exit button.
    m_toolbar->insertWidget(m_toolbar->indexOf(button(QStringLiteral("btnClose"))), b);
    return b;
}

QPushButton* BaseListPage::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void BaseListPage::addPopupItem(const QString& caption, const QString& buttonName)
{
    // The button is looked up on every trigger. Clicking it sends the command down the same path
    // as the tool bar.
    m_popup->addAction(caption, this, [this, buttonName] {
        QPushButton* b = button(buttonName);
        if (mayRun(b))
            b->click();
    });
}

void BaseListPage::toExcel()
{
    exportGridToExcel(this, m_grid, windowTitle().trimmed());
}

void BaseListPage::setColumns()
{
    SetColDialog::showMe(this, m_grid, m_table, true, objectName());
}

// Resets the grid widths kept under this page's object name.
void BaseListPage::restoreDefaultWidths()
{
    m_grid->resetWidths(objectName());
}

void BaseListPage::finishShow()
{
    // Restores the layout saved under the page's object name, then renames the columns from
    // m_table. Rights apply only when m_menuName is set.
    m_grid->restoreLayout(objectName());
    m_grid->applyCaptions(m_table);
    if (!m_menuName.isEmpty())
        applyRights(this, m_menuName);
}

void BaseListPage::closeEvent(QCloseEvent* event)
{
    try {
        m_grid->saveLayout(objectName());
    } catch (...) {
        // A layout that cannot be written must not keep the window open.
    }
    QWidget::closeEvent(event);
}

} // namespace hemu::ui
