#pragma once

#include "ui/masterdata/MasterTreeListPage.h"

namespace hemu::ui {

/// The employee list window (TfrmZlEmployee, "员工资料管理"): employees by department, search,
/// employees who left in grey, the Excel import and the quick-search codes.
class EmployeeListPage final : public MasterTreeListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmployeeListPage)

public:
    explicit EmployeeListPage(QWidget* parent = nullptr);

    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void viewRecord() override;
    /// The 导入 button: the Excel import of employees, then the list reloads.
    void printRecord() override;
    /// "生成拼音简码".
    void generateImCodes();
};

} // namespace hemu::ui
