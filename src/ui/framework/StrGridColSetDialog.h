#pragma once

#include <QDialog>

class QTableWidget;
class QTreeWidget;

namespace hemu::ui {

/// Column visibility of a bill window's line grid (TfrmstrGridColSet, "表格列设置"). Column 0
/// is the row-number column and is never listed; columns without a header keep their width.
/// A hidden column has width -1 in the grid's terms; here it is hidden and shown 70 wide again.
class StrGridColSetDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StrGridColSetDialog)

public:
    StrGridColSetDialog(QWidget* parent, QTableWidget* strGrid);

    /// Fills and shows the dialog modally.
    static void showMe(QWidget* parent, QTableWidget* strGrid);

    QTreeWidget* list() const { return m_list; }
    /// "保存设置": asks, then hides the unticked columns and shows the ticked hidden ones.
    void saveSettings();

private:
    static QString headerText(QTableWidget* grid, int column);

    QTableWidget* m_grid;
    QTreeWidget* m_list = nullptr;
};

} // namespace hemu::ui
