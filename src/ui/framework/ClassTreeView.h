#pragma once

#include <vector>

#include <QTreeWidget>

#include "core/framework/ClassTree.h"

namespace hemu::ui {

/// A class tree of one class table under the fixed root "所有类别" (LoadClassTree /
/// FillClassTree). Each node carries its class ID; the root carries none.
class ClassTreeView final : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassTreeView)

public:
    explicit ClassTreeView(QWidget* parent = nullptr);

    void setTable(const QString& classTable) { m_table = classTable; }
    QString table() const { return m_table; }

    /// Reads the table and fills the tree, expanded, with the root selected. A database
    /// error is shown under "错误提示"; the nodes read before it stay.
    void reload();

    bool isRoot(const QTreeWidgetItem* item) const { return item && item == m_root; }
    QTreeWidgetItem* root() const { return m_root; }
    /// Class ID of a node, 0 for the root or none.
    static int classId(const QTreeWidgetItem* item);
    /// The node and every node below it, depth first in tree order.
    std::vector<int> selfAndDescendants(const QTreeWidgetItem* item) const;
    /// The selected node as the editing routines take it.
    core::classtree::Selection selection() const;
    /// Selects the node of a class ID (root when 0 or missing).
    void selectClass(int id);

private:
    QString m_table;
    QTreeWidgetItem* m_root = nullptr;
};

/// The input box of the class editing routines.
core::classtree::AskText classNameAsker();

} // namespace hemu::ui
