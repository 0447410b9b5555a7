/*
 * Runs a master-data list with a class tree left of the grid and a search bar. Choosing a tree
 * item or searching builds a new MasterFilter in m_filter, and refreshRecord reads the list in
 * pages of kPageSize rows from the query masterListQuery makes from the shape and that filter. A
 * class choice and a search replace each other and never combine. The row key is the first word of
 * the shape's orderBy. The concrete page supplies the record dialog, the import dialog and the
 * writing of quick-search codes.
 */
#include "ui/masterdata/MasterTreeListPage.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "common/Messenger.h"
#include "data/fb/DbError.h"
#include "ui/framework/BaseInputDialog.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/framework/ListLoading.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/RecordDialog.h"

namespace hemu::ui {

MasterTreeListPage::MasterTreeListPage(const MasterTreeListKind& kind, QWidget* parent)
    : SearchListPage(parent), m_kind(kind), m_shape(*kind.shape)
{
    // The class button opens the class editor for this list's class table, then reloads the tree
    // so added or changed classes appear.
    QPushButton* cls = button(QStringLiteral("btnClass"));
    cls->show();
    connect(cls, &QPushButton::clicked, this, [this] {
        ClassSelectDialog::showMe(m_kind.classTable, this);
        m_tree->reload();
    });

    m_tree = new ClassTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvClass"));
    m_tree->setTable(m_kind.classTable);
    m_tree->setMaximumWidth(220);
    m_tree->setMinimumWidth(160);
    m_tree->setToolTip(QStringLiteral("右键可进行类别的操作：新增、修改等"));
    // Inserted at position 0 so the tree sits before the grid in the body.
    body()->insertWidget(0, m_tree);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* treeMenu = new QMenu(this);
    treeMenu->addAction(QStringLiteral("刷新类别"), this, [this] { m_tree->reload(); });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this, treeMenu](const QPoint& p) { treeMenu->popup(m_tree->viewport()->mapToGlobal(p)); });
    // Every change of current tree item rereads the list, including the one that startUp's reload
    // causes.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &MasterTreeListPage::classChanged);

    const QString stateColumn = m_shape.stateColumn;
    grid()->model()->setRowColor([stateColumn](const RowsModel& m, int row) {
        const QVariant state = m.value(row, stateColumn);
        return state.isValid() && !state.toBool() ? QColor(128, 128, 128) : QColor(Qt::black);
    });

    // The 打印 button is reused as 导入; printRecord is what runs the import.
    QPushButton* import = button(QStringLiteral("btnPrint"));
    import->setText(QStringLiteral("导入"));
    import->setEnabled(true);
    import->show();

    grid()->setColumns(m_kind.columns());
    moreMenu()->addSeparator();
    moreMenu()->addAction(QStringLiteral("生成拼音简码"), this, &MasterTreeListPage::generateImCodes);
}

void MasterTreeListPage::startUp()
{
    m_tree->reload();
    finishShow();
    fitColumnsWithoutLayout(grid(), objectName());
}

std::vector<core::SearchField> MasterTreeListPage::loadSearchFields() const
{
    return m_shape.searchFields;
}

void MasterTreeListPage::classChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    core::MasterFilter f;
    // The root or no item leaves classIds empty, so every class is listed; any other item lists
    // its class and every class below it.
    if (item && !m_tree->isRoot(item))
        f.classIds = m_tree->selfAndDescendants(item);
    m_filter = f;
    refreshRecord();
}

void MasterTreeListPage::searchRecord(const QString& column, const QString& value, bool exact)
{
    // An empty search shows every row; the class choice is dropped either way.
    core::MasterFilter f;
    // The test is on the key edit's own trimmed text, so spaces alone count as an empty search and
    // list every row.
    if (!keyEdit()->text().trimmed().isEmpty()) {
        f.searchColumn = column;
        f.searchValue = value;
        f.exact = exact;
    }
    m_filter = f;
    refreshRecord();
}

void MasterTreeListPage::refreshRecord()
{
    loadListPages(grid(), core::masterListQuery(m_shape, m_filter), kPageSize);
}

void MasterTreeListPage::refreshKeepingRow()
{
    const int keep = grid()->currentRow();
    refreshRecord();
    if (keep >= 0)
        grid()->setCurrentSourceRow(std::min(keep, grid()->model()->rowCount() - 1));
}

QString MasterTreeListPage::currentCode() const
{
    if (!grid()->hasCurrentRow())
        return {};
    // The code column is taken from the sort clause: an orderBy of "CUSCODE ASC" yields "CUSCODE".
    const QString key = m_shape.orderBy.section(QLatin1Char(' '), 0, 0);
    return grid()->currentValue(key).toString();
}

std::vector<std::pair<QString, QString>> MasterTreeListPage::codesAndNames(const QString& nameField)
{
    RowsModel* m = grid()->model();
    // The list loads in pages, so all pages are fetched first; otherwise the pairs would cover
    // only the rows read so far.
    m->fetchAll();
    const QString key = m_shape.orderBy.section(QLatin1Char(' '), 0, 0);
    std::vector<std::pair<QString, QString>> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows.emplace_back(m->value(r, key).toString(), m->value(r, nameField).toString());
    return rows;
}

void MasterTreeListPage::addRecord()
{
    runRecordDialog([this] { return makeEditDialog(); }, RecordAction::Add);
    refreshKeepingRow();
}

void MasterTreeListPage::editRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(m_kind.noRowToEdit);
        return;
    }
    QString renamed;
    // A cancelled or failed dialog leaves the list and cursor as they are.
    if (!runRecordDialog([this] { return makeEditDialog(); }, RecordAction::Edit, currentCode(), &renamed))
        return;
    refreshKeepingRow();
    if (!renamed.isEmpty()) // the renamed record stays the current row
        grid()->setCurrentRowWhere(m_shape.orderBy.section(QLatin1Char(' '), 0, 0), renamed);
}

void MasterTreeListPage::viewRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(m_kind.noRowToView);
        return;
    }
    runRecordDialog([this] { return makeEditDialog(); }, RecordAction::View, currentCode());
}

void MasterTreeListPage::printRecord()
{
    // The list reloads after the import whatever the dialog's result.
    makeImportDialog()->exec();
    refreshRecord();
}

void MasterTreeListPage::generateImCodes()
{
    // An empty list warns instead of writing nothing.
    if (grid()->model()->rowCount() == 0) {
        ShowWarning(m_kind.noRowsForCodes);
        return;
    }
    try {
        // Codes are written for every row of the current filter, not just the loaded pages; a
        // database error shows as a tip and skips the done message.
        writeImCodes(codesAndNames(m_kind.nameField));
    } catch (const fb::DbError& e) {
        ShowTip(QStringLiteral("错误:") + e.message());
        return;
    }
    ShowTip(m_kind.codesGenerated);
}

} // namespace hemu::ui
