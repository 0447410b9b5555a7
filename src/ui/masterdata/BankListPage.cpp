/*
 * Lists settlement accounts through BankService, and adds deletion behind an in-use check plus a
 * balance recalculation for the accounts. The base class gets the state field, the code field and
 * the empty-list message. startUp runs last, once columns, footer and menu exist.
 */
#include "ui/masterdata/BankListPage.h"

#include <QMenu>

#include "common/Messenger.h"
#include "core/masterdata/BankService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/masterdata/BankEditDialog.h"
#include "ui/masterdata/PartnerColumns.h"

namespace hemu::ui {

BankListPage::BankListPage(QWidget* parent)
    : MasterPlainListPage(QStringLiteral("BANKSTATE"), QStringLiteral("BANKCODE"),
                          QStringLiteral("当前没有结算帐户信息。"), parent)
{
    setObjectName(QStringLiteral("frmZlBank"));
    setWindowTitle(QStringLiteral("结算帐户管理"));
    setTableName(QStringLiteral("ZLBANK"));
    setMenuName(QStringLiteral("mmZlBank"));
    grid()->setColumns(bankColumns());
    grid()->setFooterVisible(true);
    moreMenu()->addSeparator();
    moreMenu()->addAction(QStringLiteral("重算帐户余额"), this, &BankListPage::recalculate);
    startUp();
}

fb::ResultSet BankListPage::listRows() const
{
    return core::BankService(Dm::current()).list();
}

std::unique_ptr<BaseInputDialog> BankListPage::makeEditDialog()
{
    return std::make_unique<BankEditDialog>(this, grid());
}

void BankListPage::delRecord()
{
    if (!checkCurrentRow())
        return;
    const QString code = currentCode();
    core::BankService svc(Dm::current());
    try {
        // Checked before asking, so an account still in use is refused without a confirmation;
        // remove may still return a reason, which is shown the same way.
        if (const auto used = svc.inUseMessage(code)) {
            ShowWarning(*used);
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除该结算帐户资料。")))
            return;
        if (const auto used = svc.remove(code)) {
            ShowWarning(*used);
            return;
        }
    } catch (const fb::DbError& e) {
        // Any failure skips the refresh, leaving the list as it was.
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    refreshRecord();
}

void BankListPage::recalculate()
{
    try {
        // Declared inside the try block, so the progress display has ended before any warning or
        // tip is shown.
        ProgressScope progress(QStringLiteral("正在更新余额，请稍后...因计算机环境因素影响，需少许时间。"));
        core::BankService(Dm::current()).recalculate();
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("核算失败。") + e.message());
        return;
    }
    ShowTip(QStringLiteral("更新余额成功，请点击本窗口的刷新按钮查看最新帐户状态。"));
}

} // namespace hemu::ui
