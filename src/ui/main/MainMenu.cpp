/*
 * Holds the main menu as a tree of MenuEntry values, built once and looked up by item name. The
 * helpers item, sep and sub make leaves, separators and submenus, and build lists the nine
 * top-level submenus in display order. find walks the tree, mainMenu caches it in a function-local
 * static, and menuCaption turns a name into its caption.
 */
#include "ui/main/MainMenu.h"

namespace hemu::ui {

namespace {

// A leaf entry: a name and a caption, with an empty children list.
MenuEntry item(const char16_t* name, const char16_t* caption)
{
    return {QString::fromUtf16(name), QString::fromUtf16(caption), {}};
}

// A value-initialised entry with every field empty, placed wherever a separator goes; find skips
// such entries through isSeparator.
MenuEntry sep()
{
    return {};
}

// A submenu keeps a name of its own, so find can match it as well as any of its children.
MenuEntry sub(const char16_t* name, const char16_t* caption, std::vector<MenuEntry> children)
{
    return {QString::fromUtf16(name), QString::fromUtf16(caption), std::move(children)};
}

// Entries keep the order in which they are pushed, at the top level and inside each submenu. The
// statistics submenu nests three further submenus, each with a per-bill item and a per-goods item.
std::vector<MenuEntry> build()
{
    std::vector<MenuEntry> m;
    m.push_back(sub(u"N38", u"系统管理",
                    {item(u"mmSysSet", u"系统参数设置"), sep(), item(u"mmOperMan", u"操作员管理"),
                     item(u"mmModWenTi", u"修改密码提示问题"), item(u"mmModPas", u"修改我的登陆密码"), sep(),
                     item(u"mmBackup", u"备份当前账套"), item(u"mmRest", u"恢复旧的账套"), sep(),
                     item(u"mmSQL", u"SQL脚本维护工具"), item(u"mmClean", u"清除系统数据"), sep(),
                     item(u"mmClose", u"关闭所有页面"), item(u"N9", u"重启软件"),
                     item(u"mmLock", u"锁定系统"), sep(), item(u"mmOut", u"退出系统")}));
    m.push_back(sub(u"N15", u"基础资料",
                    {item(u"mmSpInfo", u"商品资料管理"), item(u"mmCustom", u"客户资料管理"),
                     item(u"mmEmp", u"员工资料管理"), item(u"mmCkInfo", u"仓库设置管理"),
                     item(u"mmZlBank", u"结算帐户管理"), item(u"mmCustomPrice", u"销售价格设置"), sep(),
                     item(u"mmColor", u"商品颜色管理"), item(u"mmPinPai", u"商品品牌管理"),
                     item(u"mmSpKG", u"规格型号管理"), item(u"mmDW", u"计量单位管理"),
                     item(u"mmMoneyType", u"结算方式管理"), item(u"mmShType", u"送货方式管理"),
                     item(u"mmCarNO", u"送货车号管理"), item(u"mmOutType", u"出库类型管理"),
                     item(u"mmInType", u"入库类型管理")}));
    m.push_back(sub(u"N5", u"采购管理",
                    {item(u"mmCKJHD", u"采购订单管理"), item(u"mmCKJH", u"采购进货管理"),
                     item(u"mmCKTH", u"采购退货管理")}));
    m.push_back(sub(u"N6", u"销售管理",
                    {item(u"mmSXCHD", u"客户订单管理"), item(u"mmSXCH", u"销售送货管理"),
                     item(u"mmSXTH", u"销售退货管理")}));
    m.push_back(sub(u"N7", u"仓库管理",
                    {item(u"mmCKPD", u"仓库盘点管理"), item(u"mmCKDB", u"仓库调货管理"), sep(),
                     item(u"mmLRCH", u"领用出库管理"), item(u"mmLRTH", u"领用退回管理"),
                     item(u"mmSCRK", u"生产入库管理"), item(u"mmSPRK", u"其它入库管理"),
                     item(u"mmSPCK", u"其它出库管理"), sep(), item(u"mmViewStock", u"查看库存报表"),
                     item(u"mmJXCSUM", u"进出存汇总表"), item(u"mmJXCDetail", u"库存出入明细表"), sep(),
                     item(u"mmInOutDetailByDept", u"部门出入明细表"),
                     item(u"mmInOutDetailByUnit", u"往来单位出入明细")}));
    m.push_back(sub(u"N2", u"财务管理",
                    {item(u"mmInitGetMoney", u"期初应收款管理"), item(u"mmInitPayMoney", u"期初应付款管理"),
                     sep(), item(u"mmYsMoney", u"客户预收款管理"), item(u"mmYfMoney", u"供应商预付款管理"),
                     sep(), item(u"mmSXSK", u"销售收款单管理"), item(u"mmJHFK", u"采购付款单管理"), sep(),
                     item(u"mmSZMoney", u"日常费用收支管理"), sep(), item(u"mmYs", u"客户应收款统计"),
                     item(u"mmYf", u"供应商应付款统计"), item(u"mmBankDetail", u"帐户余额明细表")}));
    m.push_back(sub(u"N14", u"明细报表",
                    {item(u"mmSXCHDetail", u"销售送货明细表"), item(u"mmSXTHDetail", u"销售退货明细表"),
                     item(u"mmSXCHDDetail", u"客户订货单明细"), item(u"mmCKJHDetail", u"采购进货明细表"),
                     item(u"mmCKTHDetail", u"采购退货明细表"), item(u"mmCKJHDDetail", u"采购订货单明细"),
                     item(u"mmSPRKDetail", u"其它入库明细表"), item(u"mmSPCKDetail", u"其它出库明细表"),
                     item(u"mmLRCHDetail", u"领用出库明细表"), item(u"mmLRTHDetail", u"领用退回明细表"),
                     item(u"mmSCRKDetail", u"生产入库明细表"), item(u"mmKCPDDetail", u"仓库盘点明细表"),
                     item(u"mmCKDBDetail", u"仓库调货明细表")}));
    m.push_back(
        sub(u"N8", u"统计报表",
            {item(u"mmCKCount", u"采购进货退货统计"), item(u"mmXSCount", u"销售送货退货统计"),
             item(u"mmSXCHDCount", u"客户订货单统计"), item(u"mmCKJHDCount", u"采购订货单统计"),
             item(u"mmLRCount", u"领用出库退回统计"), item(u"mmOtherCount", u"其它出入库统计"),
             item(u"mmSCCount", u"生产入库单统计"), sep(), item(u"mmSpLR", u"送货商品利润明细"),
             item(u"mmBillLR", u"整张送货单利润统计"), sep(),
             sub(u"mmDaySaleReport", u"每日商品销售送货统计",
                 {item(u"mmDaySaleBill", u"按整单统计"), item(u"mmDaySale", u"按商品统计")}),
             sub(u"mmMonthSaleReport", u"每月商品销售送货统计",
                 {item(u"mmMonthSaleBill", u"按整单统计"), item(u"mmMonthSale", u"按商品统计")}),
             sub(u"mmYearSaleReport", u"年终商品销售送货统计",
                 {item(u"mmYearSaleBill", u"按整单统计"), item(u"mmYearSale", u"按商品统计")}),
             sep(), item(u"mmkhsum", u"按客户统计销售送货"), item(u"mmEmpSum", u"按经手人统计销售送货")}));
    m.push_back(sub(u"N57", u"系统帮助",
                    {item(u"mmHelp", u"操作说明"),
                     sub(u"N11", u"联系我们",
                         {item(u"mmWebSite", u"访问禾木软件网站"), item(u"mmMailUs", u"发送电子邮件")}),
                     sep(), item(u"mmAbout", u"关于...")}));
    return m;
}

// Searches depth first, testing each entry before its children and comparing names without regard
// to case; the first match wins, so 'MMSPINFO' finds 'mmSpInfo'. The returned pointer points into
// entries and stays valid only as long as that vector, which for mainMenu's static tree is the
// whole run.
const MenuEntry* find(const std::vector<MenuEntry>& entries, const QString& name)
{
    for (const MenuEntry& e : entries) {
        if (!e.isSeparator() && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
        // Separators are searched as well, but their children list is empty, so this returns null
        // for them.
        if (const MenuEntry* inner = find(e.children, name))
            return inner;
    }
    return nullptr;
}

} // namespace

const std::vector<MenuEntry>& mainMenu()
{
    // Built on the first call only; the language runs this initialisation exactly once, even if
    // several first calls happen at the same time.
    static const std::vector<MenuEntry> menu = build();
    return menu;
}

// An unknown name gives an empty QString. Example: 'mmDaySaleReport' names a submenu, and the call
// returns that submenu's caption, 每日商品销售送货统计.
QString menuCaption(const QString& name)
{
    const MenuEntry* e = find(mainMenu(), name);
    return e ? e->caption : QString();
}

} // namespace hemu::ui
