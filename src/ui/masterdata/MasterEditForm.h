#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace hemu::ui {

class DataGrid;

/// Sets the maximum length of `edit` to the width of `table`.`column` in the open account set
/// (no limit when the column is unknown or no text column).
void limitToColumn(QLineEdit* edit, const QString& table, const QString& column);

/// Builds the label-and-field rows of the master-data edit dialogs on a grid layout. A label
/// takes the title of the list window's column `field` when that list is open, so custom
/// captions carry over to the dialog. An edit of a text column of `table` takes the column's
/// width as its maximum length.
class MasterEditForm
{
public:
    MasterEditForm(QWidget* form, const DataGrid* listGrid, const QString& table = {});

    QGridLayout* layout() const { return m_grid; }
    QLabel* label(const QString& text, const QString& field, int row, int col);
    /// A line edit named `name`, its label left of it; span = columns the edit covers.
    QLineEdit* edit(const QString& name, const QString& text, const QString& field, int row, int col,
                    int span = 1);
    /// A combo box that can only be chosen from its items (typing is ignored).
    QComboBox* choice(const QString& name, const QString& text, const QString& field,
                      const QStringList& items, int row, int col);
    /// A read-only edit with a button that opens a picker.
    QLineEdit* picker(const QString& name, const QString& text, const QString& field, int row, int col);

private:
    QWidget* m_form;
    const DataGrid* m_listGrid;
    QString m_table;
    QGridLayout* m_grid;
};

} // namespace hemu::ui
