/*
 * Builds and queries a single-column tree of class rows read from one table, hung under a fixed
 * root item that carries no ID. reload needs the table set first: it reads the rows, links each
 * one to its parent through a map of items already created, shows any read error, then selects the
 * root and emits currentItemChanged so listeners reload their lists. Each node stores its class ID
 * under Qt::UserRole, and classId, selfAndDescendants, selection and selectClass read these IDs
 * back, treating the root as ID 0.
 */
#include "ui/framework/ClassTreeView.h"

#include <map>

#include <QHeaderView>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/widgets/InputBox.h"

namespace hemu::ui {

ClassTreeView::ClassTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvClass"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ClassTreeView::reload()
{
    // Signals stay blocked while the tree is rebuilt, so clear() and the new items fire no
    // per-item change events; one explicit signal is sent at the end.
    QSignalBlocker block(this);
    setUpdatesEnabled(false);
    clear();
    m_root = new QTreeWidgetItem(this, QStringList{core::ClassForest::rootText()});
    try {
        const std::vector<core::ClassRow> rows = core::classtree::load(Dm::current().connection(), m_table);
        std::map<int, QTreeWidgetItem*> nodes;
        for (const core::ClassRow& row : rows) {
            QTreeWidgetItem* parent = m_root;
            // A parentId of 0 marks a top-level class, which goes directly under the root.
            if (row.parentId != 0) {
                auto it = nodes.find(row.parentId);
                // Rows are linked in the order load returns them, so a parent must already have
                // been read; a child whose parent comes later or is absent raises the error and
                // stops the loop, and the items created so far remain.
                if (it == nodes.end())
                    throw fb::DbError(QStringLiteral("类别“%1”(ID %2)的上级类别(ID %3)不存在。")
                                          .arg(row.name)
                                          .arg(row.id)
                                          .arg(row.parentId));
                parent = it->second;
            }
            auto* item = new QTreeWidgetItem(parent, QStringList{row.name});
            item->setData(0, Qt::UserRole, row.id);
            nodes[row.id] = item;
        }
    } catch (const std::exception& e) {
        // A database error shows its own message; any other exception falls back to what().
        const auto* db = dynamic_cast<const fb::DbError*>(&e);
        ShowError(db ? db->message() : QString::fromUtf8(e.what()));
    }
    // This also runs after an error, so a partly filled tree still ends up expanded with the root
    // selected.
    expandAll();
    setUpdatesEnabled(true);
    setCurrentItem(m_root);
    m_root->setSelected(true);
    block.unblock();
    // Selecting the root loads the owner's list, as the tree's change event does.
    emit currentItemChanged(m_root, nullptr);
}

int ClassTreeView::classId(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

std::vector<int> ClassTreeView::selfAndDescendants(const QTreeWidgetItem* item) const
{
    std::vector<int> ids;
    if (!item)
        return ids;
    // The root adds no ID, so passing the root yields the IDs of every class in the tree.
    if (!isRoot(item))
        ids.push_back(classId(item));
    for (int i = 0; i < item->childCount(); ++i) {
        const std::vector<int> below = selfAndDescendants(item->child(i));
        ids.insert(ids.end(), below.begin(), below.end());
    }
    return ids;
}

core::classtree::Selection ClassTreeView::selection() const
{
    core::classtree::Selection s;
    const QTreeWidgetItem* item = currentItem();
    if (!item)
        return s;
    s.hasNode = true;
    s.isRoot = isRoot(item);
    s.text = item->text(0);
    s.id = classId(item);
    // A top-level class reports parentId 0, because its parent item is the root.
    s.parentId = item->parent() && !isRoot(item->parent()) ? classId(item->parent()) : 0;
    return s;
}

void ClassTreeView::selectClass(int id)
{
    QTreeWidgetItemIterator it(this);
    while (*it) {
        // The root is skipped, so an id of 0, or one not found, falls through to selecting the
        // root.
        if (!isRoot(*it) && classId(*it) == id) {
            setCurrentItem(*it);
            return;
        }
        ++it;
    }
    setCurrentItem(m_root);
}

core::classtree::AskText classNameAsker()
{
    return [](const QString& title, const QString& prompt, const QString& def) -> std::optional<QString> {
        // Wraps InputBox::ask in the AskText function type, so the core editing routines can
        // prompt for a name without using the widget directly.
        return InputBox::ask(title, prompt, def);
    };
}

} // namespace hemu::ui
