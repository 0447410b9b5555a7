#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/masterdata/MasterRecord.h"
#include "ui/framework/GridColumn.h"
#include "ui/framework/SearchListPage.h"

namespace hemu::ui {

class BaseInputDialog;
class ClassTreeView;

/// What one tree list differs in from another besides its dialogs: its tables and texts.
struct MasterTreeListKind
{
    QString classTable; // ZlCustomClass or ZlEmployeeClass
    const core::MasterListShape* shape = nullptr;
    std::vector<GridColumn> (*columns)() = nullptr;
    QString nameField;      // the name the quick-search codes are made from
    QString noRowToEdit;    // 修改 with no current row
    QString noRowToView;    // 查看 with no current row
    QString noRowsForCodes; // 生成拼音简码 on an empty list
    QString codesGenerated; // 生成拼音简码 done
};

/// A master-data list with a class tree on the left and the search bar (the partner and
/// employee lists): the tree filters by a class and its descendants, a search replaces the
/// class choice, rows whose state column is false are drawn grey, and " 分类操作 " edits the
/// classes. The 打印 position holds the Excel import and the 更多 menu "生成拼音简码". Concrete
/// pages give their dialogs, the writes of their service and the deletion.
class MasterTreeListPage : public SearchListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterTreeListPage)

public:
    static constexpr int kPageSize = 200;

    explicit MasterTreeListPage(const MasterTreeListKind& kind, QWidget* parent = nullptr);

    void addRecord() override;
    void editRecord() override;
    void viewRecord() override;
    /// The 导入 button: the Excel import, then the list reloads.
    void printRecord() override;
    /// "生成拼音简码" for every row of the list.
    void generateImCodes();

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

    /// The record dialog of the list.
    virtual std::unique_ptr<BaseInputDialog> makeEditDialog() = 0;
    /// The Excel import dialog of the list.
    virtual std::unique_ptr<QDialog> makeImportDialog() = 0;
    /// Writes the quick-search codes of (code, name) rows; throws DbError.
    virtual void writeImCodes(const std::vector<std::pair<QString, QString>>& rows) = 0;

private:
    void classChanged();

    MasterTreeListKind m_kind;
    const core::MasterListShape& m_shape;
    ClassTreeView* m_tree = nullptr;
    core::MasterFilter m_filter;
};

} // namespace hemu::ui
