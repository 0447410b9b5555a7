/*
 * Describes the five money list kinds as data. Three builders fill one MoneyKind per family.
 * Within each builder, the receivable/payable or receipt/payment flag chooses the bill type, code
 * prefix, captions and messages, and for advances also the partner balance column and the account
 * direction. moneyKind builds the table once and hands out references to it, so the windows and
 * MoneyService read every per-kind difference from one place.
 */
#include "core/money/MoneyKind.h"

#include <array>

namespace hemu::core {
namespace {

// partnerBalance stays empty and bankSign stays 0 here. Because audits() is false for this family,
// flip never moves balances for openings. billType 1 (receivable) and 2 (payable) share INITMONEY.
MoneyKind opening(bool receivable)
{
    MoneyKind k;
    k.family = MoneyFamily::Opening;
    k.table = QStringLiteral("INITMONEY");
    k.dialogName = QStringLiteral("frmInitMoneyBill");
    k.amountLabel = QStringLiteral("期初金额");
    k.noRow = QStringLiteral("当前没有记录。");
    k.askDelete = QStringLiteral("是否要删除当前选中的信息。");
    if (receivable) {
        k.menuName = QStringLiteral("mmInitGetMoney");
        k.listName = QStringLiteral("frmInitGetMoney");
        k.billType = 1;
        k.prefix = QStringLiteral("YS.");
        k.caption = QStringLiteral("期初应收款管理");
        k.partnerCodeTitle = QStringLiteral("客户编码");
        k.partnerNameTitle = QStringLiteral("客户名称");
        k.amountTitle = QStringLiteral("期初应收金额");
        k.settledTitle = QStringLiteral("已收金额");
        k.lockedEdit = QStringLiteral("不能修改，原因：在销售收款单中已有本单据的收款记录");
        k.lockedDelete = QStringLiteral("不能删除，原因：在销售收款单中已有本单据的收款记录");
    } else {
        k.menuName = QStringLiteral("mmInitPayMoney");
        k.listName = QStringLiteral("frmInitPayMoney");
        k.billType = 2;
        k.prefix = QStringLiteral("YF.");
        k.caption = QStringLiteral("期初应付款管理");
        k.partnerCodeTitle = QStringLiteral("供应商编码");
        k.partnerNameTitle = QStringLiteral("供应商名称");
        k.amountTitle = QStringLiteral("期初应付款金额");
        k.settledTitle = QStringLiteral("已付金额");
        k.lockedEdit = QStringLiteral("不能修改，原因：在采购付款单中已有本单据的付款记录");
        k.lockedDelete = QStringLiteral("不能删除，原因：在采购付款单中已有本单据的付款记录");
    }
    return k;
}

// Both advance kinds share YSYFMONEY and are told apart by billType. An audit adds to YSMONEY and
// puts money into the account for receipts, and adds to YFMONEY and takes money out for payments.
MoneyKind advance(bool receipt)
{
    MoneyKind k;
    k.family = MoneyFamily::Advance;
    k.table = QStringLiteral("YSYFMONEY");
    k.dialogName = QStringLiteral("frmYsYfMoneyBill");
    k.amountLabel = QStringLiteral("本次金额");
    if (receipt) {
        k.menuName = QStringLiteral("mmYsMoney");
        k.listName = QStringLiteral("frmYsMoney");
        k.billType = 1;
        k.prefix = QStringLiteral("RS.");
        k.caption = QStringLiteral("客户预收款管理");
        k.partnerCodeTitle = QStringLiteral("客户编码");
        k.partnerNameTitle = QStringLiteral("客户名称");
        k.amountTitle = QStringLiteral("预收金额");
        k.noRow = QStringLiteral("当前没有预收款信息。");
        k.lockedEdit = QStringLiteral("本单据已审核，修改失败，请作去审处理后再修改。");
        k.lockedDelete = QStringLiteral("本单据已审核不能删除，请去审处理后再删除。");
        k.askDelete = QStringLiteral("是否要删除当前选中的预收款信息。");
        k.noBillToAudit = QStringLiteral("没有预收款单据。");
        k.partnerBalance = QStringLiteral("YSMONEY");
        k.bankSign = 1;
    } else {
        k.menuName = QStringLiteral("mmYfMoney");
        k.listName = QStringLiteral("frmYfMoney");
        k.billType = 2;
        k.prefix = QStringLiteral("RF.");
        k.caption = QStringLiteral("供应商预付款管理");
        k.partnerCodeTitle = QStringLiteral("供应商编码");
        k.partnerNameTitle = QStringLiteral("供应商名称");
        k.amountTitle = QStringLiteral("预付金额");
        k.noRow = QStringLiteral("当前没有预付款信息。");
        k.lockedEdit = QStringLiteral("本单据已审核，修改失败，请去审处理后再修改。");
        k.lockedDelete = QStringLiteral("本单据已审核不能删除，请作去审处理后再删除。");
        k.askDelete = QStringLiteral("是否要删除当前选中的预付款信息。");
        k.noBillToAudit = QStringLiteral("没有预付款单据。");
        k.partnerBalance = QStringLiteral("YFMONEY");
        k.bankSign = -1;
    }
    return k;
}

// billType stays 0, so typeCondition and keyParams add no BILLTYPE filter for SZBILL. bankSign 0
// leaves the direction to each record's SZTYPE, and the empty partnerBalance means an audit
// touches no partner column.
MoneyKind incomeExpense()
{
    MoneyKind k;
    k.family = MoneyFamily::IncomeExpense;
    k.table = QStringLiteral("SZBILL");
    k.dialogName = QStringLiteral("frmSZBill");
    k.menuName = QStringLiteral("mmSZMoney");
    k.listName = QStringLiteral("frmSZMoney");
    k.prefix = QStringLiteral("SZ.");
    k.caption = QStringLiteral("日常收支管理");
    k.amountTitle = QStringLiteral("收支金额");
    k.amountLabel = QStringLiteral("收支金额");
    k.noRow = QStringLiteral("当前没有收支信息。");
    k.lockedEdit = QStringLiteral("本单据已审核，修改失败，请去审处理后再修改。");
    k.lockedDelete = QStringLiteral("本单据已审核不能删除，请去审处理后再删除。");
    k.askDelete = QStringLiteral("是否要删除当前选中的收支信息。");
    k.noBillToAudit = QStringLiteral("没有收支信息。");
    return k;
}

} // namespace

const MoneyKind& moneyKind(MoneyKindId id)
{
    // Built once on the first call as a function-local static. The order must match the
    // MoneyKindId enumerators, because the id is used directly as the index. The returned
    // references stay valid for the rest of the program.
    static const std::array<MoneyKind, 5> kinds = {opening(true), opening(false), advance(true),
                                                   advance(false), incomeExpense()};
    return kinds[static_cast<size_t>(id)];
}

} // namespace hemu::core
