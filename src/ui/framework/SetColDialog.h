#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace hemu::ui {

class DataGrid;

/// Column settings of a data grid (TfrmSetCol, "表格列设置"): which columns show and, where
/// allowed, their captions, stored in SYSFIELDINFO with the calling window's flag.
class SetColDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetColDialog)

public:
    SetColDialog(QWidget* parent, DataGrid* grid, const QString& table, bool allowRename,
                 const QString& windowName);

    /// Fills and shows the dialog modally; nothing happens for a missing grid.
    static void showMe(QWidget* parent, DataGrid* grid, const QString& table, bool allowRename,
                       const QString& windowName);

    QTreeWidget* list() const { return m_list; }
    QString flag() const { return m_flag; }
    bool renameAllowed() const { return m_isEdit; }

    void checkAll(bool on);
    /// "更改名称": asks for a new caption of the selected row.
    void renameSelected();
    /// "保存设置(&S)": applies visibility and stores captions after asking.
    void saveSettings();

private:
    DataGrid* m_grid;
    QString m_table;
    QString m_flag;
    bool m_isEdit;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_btnEditName = nullptr;
};

} // namespace hemu::ui
