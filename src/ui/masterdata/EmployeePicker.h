#pragma once

#include <optional>

#include <QDialog>

#include "core/masterdata/MasterRecord.h"

class QLineEdit;
class QPushButton;

namespace hemu::ui {

class ClassTreeView;
class DataGrid;

/// The employee picker of bill windows, the warehouse dialog and reports (TfrmSelectEmp,
/// "员工选择"): employees in service only, department tree, keyword search, 新增. Callers
/// read the chosen EmpName.
class EmployeePicker final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmployeePicker)

public:
    /// The chosen employee.
    struct Choice
    {
        QString code;
        QString name;
        QString phone;
    };

    explicit EmployeePicker(QWidget* parent = nullptr);

    /// Shows the picker modally; the chosen employee, or nothing when closed without a choice.
    static std::optional<Choice> pick(QWidget* parent = nullptr);

    /// Loads the tree (root selected, so every employee in service) and the layout; called by pick().
    void prepare();
    /// FIsSelect: true when the user chose.
    bool isSelect() const { return m_isSelect; }
    /// The current row as a choice (empty code when there is none).
    Choice current() const;

    DataGrid* grid() const { return m_grid; }
    QLineEdit* keyEdit() const { return m_edtKey; }
    ClassTreeView* classTree() const { return m_tree; }
    QPushButton* addButton() const { return m_btnAdd; }

    void search();
    void choose();
    void addEmployee();

    static QString hintText() { return QStringLiteral("输入编码、名称、联系人、电话等关键字并按回车键搜索"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void load(const core::MasterFilter& filter);
    void classChanged();

    DataGrid* m_grid = nullptr;
    ClassTreeView* m_tree = nullptr;
    QLineEdit* m_edtKey = nullptr;
    QPushButton* m_btnAdd = nullptr;
    bool m_isSelect = false;
};

} // namespace hemu::ui
