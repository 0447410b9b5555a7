/*
 * Specialises the shared picker for employees and reads the chosen row back as code, name and
 * phone. pick shows a picker modally and returns its current row only when runModal reports a
 * choice. The add action opens an EmployeeEditDialog in add mode as its own modal dialog.
 */
#include "ui/masterdata/EmployeePicker.h"

#include "core/masterdata/EmployeeQueries.h"
#include "ui/masterdata/EmployeeEditDialog.h"
#include "ui/masterdata/PartnerColumns.h"

namespace hemu::ui {
namespace {

MasterPickerKind employeeKind()
{
    MasterPickerKind k;
    k.objectName = QStringLiteral("frmSelectEmp");
    k.title = QStringLiteral("员工选择");
    k.size = QSize(820, 520);
    k.classTable = QStringLiteral("ZlEmployeeClass");
    k.columns = employeeColumns;
    k.captionTable = QStringLiteral("ZLEMPLOYEE");
    k.listQuery = core::employeeListQuery; // employees who left never reach a bill
    k.errorPrefix = QStringLiteral("错误信息：");
    k.menuName = QStringLiteral("mmEmp");
    k.emptyMessage = QStringLiteral("没有职员信息。");
    // The new employee is entered in a separate modal dialog; nothing from it is handed back to
    // the picker here.
    k.addRecord = [](QWidget* parent) {
        EmployeeEditDialog dlg(parent);
        dlg.addRecord();
        dlg.exec();
    };
    return k;
}

} // namespace

EmployeePicker::EmployeePicker(QWidget* parent) : MasterPicker(employeeKind(), parent) {}

std::optional<EmployeePicker::Choice> EmployeePicker::pick(QWidget* parent)
{
    EmployeePicker picker(parent);
    if (!picker.runModal())
        return std::nullopt;
    return picker.current();
}

EmployeePicker::Choice EmployeePicker::current() const
{
    Choice c;
    // Fields are read by their upper-case column names; with no current row the code is empty.
    c.code = currentText(QStringLiteral("EMPCODE"));
    c.name = currentText(QStringLiteral("EMPNAME"));
    c.phone = currentText(QStringLiteral("EMPPHONE"));
    return c;
}

void EmployeePicker::addEmployee()
{
    addNew();
}

} // namespace hemu::ui
