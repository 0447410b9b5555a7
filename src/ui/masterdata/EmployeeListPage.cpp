/*
 * Specialises the shared tree list page for employees. employeeListKind supplies the class table,
 * query shape, columns, name field and messages. The overrides create the employee edit and import
 * dialogs and write generated pinyin codes through EmployeeService. delRecord needs a current row
 * and a yes to the question before it deletes that employee by code. On a database error it shows
 * the message and returns without refreshing.
 */
#include "ui/masterdata/EmployeeListPage.h"

#include "common/Messenger.h"
#include "core/masterdata/EmployeeQueries.h"
#include "core/masterdata/EmployeeService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/masterdata/EmployeeEditDialog.h"
#include "ui/masterdata/EmployeeImportDialog.h"
#include "ui/masterdata/PartnerColumns.h"

namespace hemu::ui {
namespace {

MasterTreeListKind employeeListKind()
{
    MasterTreeListKind k;
    k.classTable = QStringLiteral("ZlEmployeeClass");
    k.shape = &core::employeeListShape();
    k.columns = employeeColumns;
    k.nameField = QStringLiteral("EMPNAME");
    k.noRowToEdit = QStringLiteral("当前没有员工记录。");
    k.noRowToView = QStringLiteral("当前没有职员记录。");
    k.noRowsForCodes = QStringLiteral("当前没有职员记录。");
    k.codesGenerated = QStringLiteral("生成拼音简码成功。刷新数据后可看到效果");
    return k;
}

} // namespace

EmployeeListPage::EmployeeListPage(QWidget* parent) : MasterTreeListPage(employeeListKind(), parent)
{
    setObjectName(QStringLiteral("frmZlEmployee"));
    setWindowTitle(QStringLiteral("员工资料管理"));
    setTableName(QStringLiteral("ZLEMPLOYEE"));
    setMenuName(QStringLiteral("mmEmp"));
    // startUp runs last, once the title, table name and menu name are set.
    startUp();
}

std::unique_ptr<BaseInputDialog> EmployeeListPage::makeEditDialog()
{
    // The list's grid is passed so the dialog can use its column titles as labels.
    return std::make_unique<EmployeeEditDialog>(this, grid());
}

std::unique_ptr<QDialog> EmployeeListPage::makeImportDialog()
{
    return std::make_unique<EmployeeImportDialog>(this);
}

void EmployeeListPage::writeImCodes(const std::vector<std::pair<QString, QString>>& rows)
{
    core::EmployeeService(Dm::current()).generateImCodes(rows);
}

void EmployeeListPage::delRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有员工记录。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("是否真的要删除该员工资料。")))
        return;
    try {
        core::EmployeeService(Dm::current()).remove(currentCode());
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    // The list is reloaded only after a successful delete.
    refreshKeepingRow();
}

} // namespace hemu::ui
