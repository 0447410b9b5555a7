#pragma once

#include <vector>

#include "core/masterdata/MasterRecord.h"
#include "ui/framework/SearchListPage.h"

namespace hemu::ui {

class ClassTreeView;

/// A master-data list with a class tree on the left and the search bar (the partner and
/// employee lists): the tree filters by a class and its descendants, a search replaces the
/// class choice, rows whose state column is false are drawn grey, and " 分类操作 " edits the
/// classes. Concrete pages give the table's shape and their record operations.
class MasterTreeListPage : public SearchListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterTreeListPage)

public:
    static constexpr int kPageSize = 200;

    /// classTable: ZlCustomClass or ZlEmployeeClass.
    MasterTreeListPage(const QString& classTable, const core::MasterListShape& shape,
                       QWidget* parent = nullptr);

    std::vector<core::SearchField> loadSearchFields() const override;
    void searchRecord(const QString& column, const QString& value, bool exact) override;
    void refreshRecord() override;

    ClassTreeView* classTree() const { return m_tree; }
    const core::MasterFilter& filter() const { return m_filter; }
    /// The key (code) of the current row, empty when none.
    QString currentCode() const;
    /// Every row's (code, name) of the list, all pages read.
    std::vector<std::pair<QString, QString>> codesAndNames(const QString& nameField);

protected:
    /// Loads the tree (which selects the root and so loads the list), then the layout, captions and rights.
    void startUp();
    /// Reloads and puts the cursor back near the row it was on.
    void refreshKeepingRow();

private:
    void classChanged();

    QString m_classTable;
    const core::MasterListShape& m_shape;
    ClassTreeView* m_tree = nullptr;
    core::MasterFilter m_filter;
};

} // namespace hemu::ui
