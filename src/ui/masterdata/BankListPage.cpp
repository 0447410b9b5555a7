#include "ui/masterdata/BankListPage.h"

#include <algorithm>

#include <QMenu>

#include "common/Messenger.h"
#include "core/masterdata/BankService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/BankEditDialog.h"
#include "ui/masterdata/PartnerColumns.h"

namespace hemu::ui {

BankListPage::BankListPage(QWidget* parent) : BaseListPage(parent)
{
    setObjectName(QStringLiteral("frmZlBank"));
    setWindowTitle(QStringLiteral("结算帐户管理"));
    setTableName(QStringLiteral("ZLBANK"));
    setMenuName(QStringLiteral("mmZlBank"));
    grid()->setColumns(bankColumns());
    grid()->setFooterVisible(true);
    grid()->model()->setRowColor([](const RowsModel& m, int row) {
        const QVariant state = m.value(row, QStringLiteral("BANKSTATE"));
        return state.isValid() && !state.toBool() ? QColor(128, 128, 128) : QColor(Qt::black);
    });
    moreMenu()->addSeparator();
    moreMenu()->addAction(QStringLiteral("重算帐户余额"), this, &BankListPage::recalculate);
    refreshRecord();
    finishShow();
    fitColumnsWithoutLayout(grid(), objectName());
}

void BankListPage::refreshRecord()
{
    const int keep = grid()->currentRow();
    try {
        grid()->model()->setRows(core::BankService(Dm::current()).list());
    } catch (const fb::DbError& e) {
        grid()->model()->clear();
        ShowError(e.message());
        return;
    }
    if (keep >= 0 && grid()->model()->rowCount() > 0)
        grid()->setCurrentSourceRow(std::min(keep, grid()->model()->rowCount() - 1));
}

QString BankListPage::currentCode() const
{
    return grid()->hasCurrentRow() ? grid()->currentValue(QStringLiteral("BANKCODE")).toString() : QString();
}

void BankListPage::addRecord()
{
    try {
        BankEditDialog dlg(this, grid());
        dlg.addRecord();
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
    refreshRecord();
}

void BankListPage::editRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有结算帐户信息。"));
        return;
    }
    try {
        BankEditDialog dlg(this, grid());
        dlg.editRecord(currentCode());
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
    refreshRecord();
}

void BankListPage::viewRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有结算帐户信息。"));
        return;
    }
    try {
        BankEditDialog dlg(this, grid());
        dlg.viewRecord(currentCode());
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
}

void BankListPage::delRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有结算帐户信息。"));
        return;
    }
    const QString code = currentCode();
    core::BankService svc(Dm::current());
    try {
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
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    refreshRecord();
}

void BankListPage::recalculate()
{
    try {
        ProgressScope progress(QStringLiteral("正在更新余额，请稍后...因计算机环境因素影响，需少许时间。"));
        core::BankService(Dm::current()).recalculate();
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("核算失败。") + e.message());
        return;
    }
    ShowTip(QStringLiteral("更新余额成功，请点击本窗口的刷新按钮查看最新帐户状态。"));
}

} // namespace hemu::ui
