#pragma once

#include <optional>

#include "ui/masterdata/MasterPicker.h"

namespace hemu::ui {

/// The employee picker of bill windows, the warehouse dialog and reports (TfrmSelectEmp,
/// "员工选择"): employees in service only, department tree, keyword search, 新增. Callers
/// read the chosen EmpName.
class EmployeePicker final : public MasterPicker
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

    /// The current row as a choice (empty code when there is none).
    Choice current() const;

    void addEmployee();
};

} // namespace hemu::ui
