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

    void delRecord() override;

protected:
    std::unique_ptr<BaseInputDialog> makeEditDialog() override;
    std::unique_ptr<QDialog> makeImportDialog() override;
    void writeImCodes(const std::vector<std::pair<QString, QString>>& rows) override;
};

} // namespace hemu::ui
