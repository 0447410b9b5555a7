/*
 * Lists the headed columns of a plain table widget, from column 1 on, with a tick for each visible
 * one, and hides or shows those columns on saving. Rows and columns are tied only by trimmed
 * header text, so the list keeps no column index.
 */
#include "ui/framework/StrGridColSetDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "ui/framework/FormBehaviour.h"

namespace hemu::ui {

StrGridColSetDialog::StrGridColSetDialog(QWidget* parent, QTableWidget* strGrid)
    : QDialog(parent), m_grid(strGrid)
{
    setObjectName(QStringLiteral("frmstrGridColSet"));
    setWindowTitle(QStringLiteral("表格列设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(320, 420);
    m_list = new QTreeWidget(this);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    auto* save = new QPushButton(QStringLiteral("保存设置"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &StrGridColSetDialog::saveSettings);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Without a grid the list stays empty.
    if (m_grid) {
        // Columns without header text get no row, so saving never changes them.
        for (int c = 1; c < m_grid->columnCount(); ++c) {
            const QString text = headerText(m_grid, c).trimmed();
            if (text.isEmpty())
                continue;
            auto* item = new QTreeWidgetItem(m_list, QStringList{text});
            item->setCheckState(0, m_grid->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
        }
    }
    installFormBehaviour(this);
}

QString StrGridColSetDialog::headerText(QTableWidget* grid, int column)
{
    // A column may have no header item; it then counts as having an empty header.
    const QTableWidgetItem* h = grid->horizontalHeaderItem(column);
    return h ? h->text() : QString();
}

void StrGridColSetDialog::showMe(QWidget* parent, QTableWidget* strGrid)
{
    StrGridColSetDialog dlg(parent, strGrid);
    dlg.exec();
}

void StrGridColSetDialog::saveSettings()
{
    if (!AskYesNo(QStringLiteral("确定要设置当前表格列参数吗？")))
        return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        // Each row is compared with every column. With two columns headed alike, both rows reach
        // both columns, and the later row's tick decides.
        for (int c = 1; c < m_grid->columnCount(); ++c) {
            if (headerText(m_grid, c).trimmed() != item->text(0))
                continue;
            if (item->checkState(0) != Qt::Checked) {
                m_grid->setColumnHidden(c, true);
            } else if (m_grid->isColumnHidden(c)) {
                m_grid->setColumnHidden(c, false);
                m_grid->setColumnWidth(c, 70);
            }
        }
    }
    ShowTip(QStringLiteral("设置成功。"));
    accept();
}

} // namespace hemu::ui
