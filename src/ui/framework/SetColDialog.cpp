/*
 * Shows one row per column of a data grid, so the user can tick which columns stay visible and,
 * where allowed, change their captions. Each row keeps the column's title and, in a hidden third
 * column, its field name. Saving maps the rows back to grid columns and hides or shows those
 * columns at once. When renaming is allowed and a database session exists, it also writes every
 * caption for the table under the window's flag and reloads the field information.
 */
#include "ui/framework/SetColDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/framework/FieldCaptions.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/framework/RowsModel.h"
#include "ui/widgets/InputBox.h"

namespace hemu::ui {

// Renaming is possible only when the caller allows it and the window's captions are not locked.
// The same m_isEdit later decides whether saving touches the database.
SetColDialog::SetColDialog(QWidget* parent, DataGrid* grid, const QString& table, bool allowRename,
                           const QString& windowName)
    : QDialog(parent), m_grid(grid), m_table(table), m_flag(core::fieldFlagForWindow(windowName)),
      m_isEdit(allowRename && !core::captionsLockedForWindow(windowName))
{
    setObjectName(QStringLiteral("frmSetCol"));
    setWindowTitle(QStringLiteral("表格列设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(420, 480);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvCol"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("是否显示"), QStringLiteral("列名"), QStringLiteral("系统字段")});
    m_list->setRootIsDecorated(false);
    // The field-name column stays hidden; it is read back only when matching and saving.
    m_list->setColumnHidden(2, true);
    m_list->header()->resizeSection(0, 80);

    auto* all = new QPushButton(QStringLiteral("全选"), this);
    auto* none = new QPushButton(QStringLiteral("全不选"), this);
    m_btnEditName = new QPushButton(QStringLiteral("更改名称"), this);
    m_btnEditName->setObjectName(QStringLiteral("btnEditName"));
    m_btnEditName->setVisible(m_isEdit);
    auto* save = new QPushButton(QStringLiteral("保存设置(&S)"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {all, none, m_btnEditName, save, close})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {all, none, m_btnEditName})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(all, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(m_btnEditName, &QPushButton::clicked, this, &SetColDialog::renameSelected);
    connect(save, &QPushButton::clicked, this, &SetColDialog::saveSettings);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    if (m_grid) {
        RowsModel* model = m_grid->model();
        // Rows follow the model's column order, ticked when the grid currently shows that column.
        for (int c = 0; c < model->columnCount(); ++c) {
            auto* item = new QTreeWidgetItem(m_list);
            item->setCheckState(0, m_grid->view()->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
            item->setText(1, m_grid->titleOf(c));
            item->setText(2, model->columns()[size_t(c)].field);
        }
    }
    installFormBehaviour(this);
}

void SetColDialog::showMe(QWidget* parent, DataGrid* grid, const QString& table, bool allowRename,
                          const QString& windowName)
{
    // A missing grid returns before any dialog is built, since every row comes from the grid.
    if (!grid)
        return;
    SetColDialog dlg(parent, grid, table, allowRename, windowName);
    dlg.exec();
}

void SetColDialog::checkAll(bool on)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void SetColDialog::renameSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item) {
        ShowTip(QStringLiteral("请选择表格中需要修改的名称。"));
        return;
    }
    const QString answer =
        InputBox::ask(QStringLiteral("更改名称"), QStringLiteral("请输入列名："), item->text(1));
    // A blank or all-space answer leaves the caption as it was. A new caption changes only the
    // row's text; nothing is stored until saving.
    if (!answer.trimmed().isEmpty())
        item->setText(1, answer.trimmed());
}

void SetColDialog::saveSettings()
{
    if (!AskYesNo(QStringLiteral("确定要设置当前的列参数吗？")))
        return;
    // Visibility is applied to the grid before any caption is stored. A database error below
    // therefore still leaves the new visibility in place, while the dialog stays open after the
    // error is shown.
    RowsModel* model = m_grid->model();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        const bool visible = item->checkState(0) == Qt::Checked;
        // Matched by title: two columns of one title follow the one row.
        for (int c = 0; c < model->columnCount(); ++c)
            if (m_grid->titleOf(c).trimmed() == item->text(1).trimmed() ||
                model->columns()[size_t(c)].field == item->text(2))
                m_grid->view()->setColumnHidden(c, !visible);
    }
    // Every row is written, not only renamed ones, with the table name in upper case. Reloading
    // afterwards lets the stored captions be read again.
    if (m_isEdit && Dm::hasCurrent()) {
        try {
            for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = m_list->topLevelItem(i);
                core::saveFieldCaption(Dm::current().connection(), m_table.toUpper(), item->text(2),
                                       item->text(1), m_flag);
            }
            Dm::current().reloadFieldInfo();
        } catch (const fb::DbError& e) {
            ShowError(e.message());
            return;
        }
    }
    ShowTip(QStringLiteral("设置成功,下次进入该窗口后生效。"));
    accept();
}

} // namespace hemu::ui
