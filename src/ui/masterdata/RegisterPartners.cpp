#include "ui/main/WindowRegistry.h"

#include "ui/admin/EditUserDialog.h"
#include "ui/masterdata/BankListPage.h"
#include "ui/masterdata/CustomPricePage.h"
#include "ui/masterdata/EmployeeListPage.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/PartnerListPage.h"
#include "ui/masterdata/WarehouseListPage.h"

namespace hemu::ui {

/// Partners, customer prices, employees, warehouses and settlement accounts: their menu items
/// and home-page buttons, and the employee picker of the operator dialog.
void registerPartnerWindows()
{
    WindowRegistry::registerPage(QStringLiteral("mmCustom"), [] { return new PartnerListPage; });
    WindowRegistry::registerPage(QStringLiteral("mmCustomPrice"), [] { return new CustomPricePage; });
    WindowRegistry::registerPage(QStringLiteral("mmEmp"), [] { return new EmployeeListPage; });
    WindowRegistry::registerPage(QStringLiteral("mmCkInfo"), [] { return new WarehouseListPage; });
    WindowRegistry::registerPage(QStringLiteral("mmZlBank"), [] { return new BankListPage; });
    EditUserDialog::setEmployeePicker([](QWidget* parent) -> EditUserDialog::EmployeePick {
        const auto e = EmployeePicker::pick(parent);
        if (!e)
            return std::nullopt;
        return std::make_pair(e->code, e->name);
    });
}

} // namespace hemu::ui
