#pragma once

#include <vector>

#include <QDialog>
#include <QSize>

#include "core/masterdata/MasterRecord.h"
#include "ui/framework/GridColumn.h"

class QLineEdit;
class QPushButton;

namespace hemu::ui {

class ClassTreeView;
class DataGrid;

/// What tells one single-choice master-data picker from another: its names, its class tree
/// and list, its texts and the dialog that adds a record.
struct MasterPickerKind
{
    QString objectName; // layout files key on it
    QString title;
    QSize size;
    QString classTable; // the class tree's table
    std::vector<GridColumn> (*columns)() = nullptr;
    QString captionTable; // the caption table of the grid's columns
    core::ListQuery (*listQuery)(const core::MasterFilter& filter) = nullptr;
    QString errorPrefix;                          // put before the database's message when the list fails
    QString emptyMessage;                         // "选择" on an empty list
    void (*addRecord)(QWidget* parent) = nullptr; // runs the edit dialog on a new record
    QString menuName; // the master-data list item whose right 新增 needs ("mmCustom")
};

/// A picker of one master record used by the bill windows and the dialogs that name one:
/// records in use only, class tree, keyword search, 新增. Subclasses say which rows they read.
class MasterPicker : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterPicker)

public:
    /// Loads the tree (root selected, so every record in use) and the layout.
    void prepare();
    /// FIsSelect: true when the user chose.
    bool isSelect() const { return m_isSelect; }

    DataGrid* grid() const { return m_grid; }
    QLineEdit* keyEdit() const { return m_edtKey; }
    ClassTreeView* classTree() const { return m_tree; }
    QPushButton* addButton() const { return m_btnAdd; }

    void search();
    void choose();
    /// Adds a record through the edit dialog, then lists the tree's class again.
    void addNew();

    static QString hintText() { return QStringLiteral("输入编码、名称、联系人、电话等关键字并按回车键搜索"); }

protected:
    MasterPicker(MasterPickerKind kind, QWidget* parent);

    /// Prepares and runs the picker modally; true when the user chose.
    bool runModal();
    /// A column of the current row as text (empty when there is no current row).
    QString currentText(const QString& field) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void load(const core::MasterFilter& filter);
    void classChanged();

    MasterPickerKind m_kind;
    DataGrid* m_grid = nullptr;
    ClassTreeView* m_tree = nullptr;
    QLineEdit* m_edtKey = nullptr;
    QPushButton* m_btnAdd = nullptr;
    bool m_isSelect = false;
};

} // namespace hemu::ui
