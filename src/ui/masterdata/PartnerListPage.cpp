#include "ui/masterdata/PartnerListPage.h"

#include <QMenu>
#include <QPushButton>

#include "common/Messenger.h"
#include "core/masterdata/PartnerQueries.h"
#include "core/masterdata/PartnerService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/PartnerEditDialog.h"
#include "ui/masterdata/PartnerImportDialog.h"

namespace hemu::ui {

PartnerListPage::PartnerListPage(QWidget* parent)
    : MasterTreeListPage(QStringLiteral("ZlCustomClass"), core::partnerListShape(), parent)
{
    setObjectName(QStringLiteral("frmZlCustom"));
    setWindowTitle(QStringLiteral("客户供应商资料管理"));
    setTableName(QStringLiteral("ZLCUSTOM"));
    setMenuName(QStringLiteral("mmCustom"));

    QPushButton* import = button(QStringLiteral("btnPrint"));
    import->setText(QStringLiteral("导入"));
    import->setEnabled(true);
    import->show();

    grid()->setColumns(partnerColumns());
    moreMenu()->addSeparator();
    moreMenu()->addAction(QStringLiteral("生成拼音简码"), this, &PartnerListPage::generateImCodes);
    startUp();
}

void PartnerListPage::addRecord()
{
    try {
        PartnerEditDialog dlg(this, grid());
        dlg.addRecord();
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
    refreshKeepingRow();
}

void PartnerListPage::editRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有客户资料记录。"));
        return;
    }
    try {
        PartnerEditDialog dlg(this, grid());
        dlg.editRecord(currentCode());
        if (dlg.exec() != QDialog::Accepted)
            return;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
        return;
    }
    refreshKeepingRow();
}

void PartnerListPage::viewRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有记录。"));
        return;
    }
    try {
        PartnerEditDialog dlg(this, grid());
        dlg.viewRecord(currentCode());
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
}

void PartnerListPage::delRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有记录。"));
        return;
    }
    const QString code = currentCode();
    core::PartnerService svc(Dm::current());
    try {
        if (svc.isInUse(code)) {
            ShowWarning(core::PartnerService::inUseMessage());
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的信息。")))
            return;
        // The test runs again inside the deleting transaction, in case a bill came meanwhile.
        if (svc.remove(code) == core::PartnerService::DeleteResult::InUse) {
            ShowWarning(core::PartnerService::inUseMessage());
            return;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    refreshKeepingRow();
}

void PartnerListPage::printRecord()
{
    PartnerImportDialog dlg(this);
    dlg.exec();
    refreshRecord();
}

void PartnerListPage::generateImCodes()
{
    if (grid()->model()->rowCount() == 0) {
        ShowWarning(QStringLiteral("当前没有往来单位记录。"));
        return;
    }
    try {
        core::PartnerService(Dm::current()).generateImCodes(codesAndNames(QStringLiteral("CUSNAME")));
    } catch (const fb::DbError& e) {
        ShowTip(QStringLiteral("错误:") + e.message());
        return;
    }
    ShowTip(QStringLiteral("生成拼音简码成功。刷新后可看到效果"));
}

} // namespace hemu::ui
