#include "ui/masterdata/EmployeeListPage.h"

#include <QMenu>
#include <QPushButton>

#include "common/Messenger.h"
#include "core/masterdata/EmployeeQueries.h"
#include "core/masterdata/EmployeeService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/EmployeeEditDialog.h"
#include "ui/masterdata/EmployeeImportDialog.h"
#include "ui/masterdata/PartnerColumns.h"

namespace hemu::ui {

EmployeeListPage::EmployeeListPage(QWidget* parent)
    : MasterTreeListPage(QStringLiteral("ZlEmployeeClass"), core::employeeListShape(), parent)
{
    setObjectName(QStringLiteral("frmZlEmployee"));
    setWindowTitle(QStringLiteral("员工资料管理"));
    setTableName(QStringLiteral("ZLEMPLOYEE"));
    setMenuName(QStringLiteral("mmEmp"));

    QPushButton* import = button(QStringLiteral("btnPrint"));
    import->setText(QStringLiteral("导入"));
    import->setEnabled(true);
    import->show();

    grid()->setColumns(employeeColumns());
    moreMenu()->addSeparator();
    moreMenu()->addAction(QStringLiteral("生成拼音简码"), this, &EmployeeListPage::generateImCodes);
    startUp();
}

void EmployeeListPage::addRecord()
{
    try {
        EmployeeEditDialog dlg(this, grid());
        dlg.addRecord();
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
    refreshKeepingRow();
}

void EmployeeListPage::editRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有员工记录。"));
        return;
    }
    try {
        EmployeeEditDialog dlg(this, grid());
        dlg.editRecord(currentCode());
        if (dlg.exec() != QDialog::Accepted)
            return;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
        return;
    }
    refreshKeepingRow();
}

void EmployeeListPage::viewRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有职员记录。"));
        return;
    }
    try {
        EmployeeEditDialog dlg(this, grid());
        dlg.viewRecord(currentCode());
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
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
    refreshKeepingRow();
}

void EmployeeListPage::printRecord()
{
    EmployeeImportDialog dlg(this);
    dlg.exec();
    refreshRecord();
}

void EmployeeListPage::generateImCodes()
{
    if (grid()->model()->rowCount() == 0) {
        ShowWarning(QStringLiteral("当前没有职员记录。"));
        return;
    }
    try {
        core::EmployeeService(Dm::current()).generateImCodes(codesAndNames(QStringLiteral("EMPNAME")));
    } catch (const fb::DbError& e) {
        ShowTip(QStringLiteral("错误:") + e.message());
        return;
    }
    ShowTip(QStringLiteral("生成拼音简码成功。刷新数据后可看到效果"));
}

} // namespace hemu::ui
