#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace hemu::ui {

class DataGrid;

/// Builds the label-and-field rows of the master-data edit dialogs on a grid layout. A label
/// takes the title of the list window's column `field` when that list is open, so custom
/// captions carry over to the dialog.
class MasterEditForm
{
public:
    MasterEditForm(QWidget* form, const DataGrid* listGrid);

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
    QGridLayout* m_grid;
};

} // namespace hemu::ui
