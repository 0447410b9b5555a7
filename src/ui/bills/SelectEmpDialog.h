#pragma once

#include <optional>

#include <QDialog>

class QLineEdit;

namespace hemu::ui {

class DataGrid;

/// A plain employee picker for the bill windows' 经手人 (employees in use, keyword search on
/// code, name and phone). Stands in for the employee picker of the master-data windows.
class SelectEmpDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectEmpDialog)

public:
    explicit SelectEmpDialog(QWidget* parent = nullptr);

    /// Shows the picker modally; the chosen employee's trimmed name, nothing when none.
    static std::optional<QString> pick(QWidget* parent = nullptr);

    void load();
    void choose();
    DataGrid* grid() const { return m_grid; }
    QLineEdit* keyEdit() const { return m_edtKey; }
    QString chosen() const { return m_chosen; }

private:
    DataGrid* m_grid = nullptr;
    QLineEdit* m_edtKey = nullptr;
    QString m_chosen;
};

} // namespace hemu::ui
