#include "data/RightsCatalogue.h"

namespace hemu {

// Numbering of the rights (MainKey), fixed once released because every operator's
// ZlUserModule rows refer to these numbers:
//
//   g            top-level group, one per top menu of the main window (1 to 8), UpKey 0
//   g*100 + n    the n-th governed item of that top menu (IfForm 1), UpKey g
//   k*100 + n    the n-th governed control (button, pop-up item) of the window opened by
//                the menu item whose key is k, UpKey k. Each window thus owns 99 keys,
//                e.g. the operator manager (mmOperMan, 102) owns 10201 to 10299 and the
//                sales delivery list (mmSXCH, 402) owns 40201 to 40299.
//
// The frame's own commands (关闭所有页面, 重启软件, 锁定系统, 退出系统) and the help menu are
// left out on purpose: an operator without rights must still be able to lock, leave and
// read the help, and items without a row stay enabled. The sub-items of the day, month
// and year sales statistics follow their parent item, which is governed.
//
// A window that governs controls adds its rows to kControls below, in its own range.

namespace {

struct Group
{
    int key;
    const char16_t* enName;
    const char16_t* chName;
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> items;
};

// Top menus and their items in menu order; an item's key is group*100 + its position.
const std::initializer_list<Group> kMenu = {
    {1,
     u"N38",
     u"系统管理",
     {{u"mmSysSet", u"系统参数设置"},
      {u"mmOperMan", u"操作员管理"},
      {u"mmModWenTi", u"修改密码提示问题"},
      {u"mmModPas", u"修改我的登陆密码"},
      {u"mmBackup", u"备份当前账套"},
      {u"mmRest", u"恢复旧的账套"},
      {u"mmSQL", u"SQL脚本维护工具"},
      {u"mmClean", u"清除系统数据"}}},
    {2,
     u"N15",
     u"基础资料",
     {{u"mmSpInfo", u"商品资料管理"},
      {u"mmCustom", u"客户资料管理"},
      {u"mmEmp", u"员工资料管理"},
      {u"mmCkInfo", u"仓库设置管理"},
      {u"mmZlBank", u"结算帐户管理"},
      {u"mmCustomPrice", u"销售价格设置"},
      {u"mmColor", u"商品颜色管理"},
      {u"mmPinPai", u"商品品牌管理"},
      {u"mmSpKG", u"规格型号管理"},
      {u"mmDW", u"计量单位管理"},
      {u"mmMoneyType", u"结算方式管理"},
      {u"mmShType", u"送货方式管理"},
      {u"mmCarNO", u"送货车号管理"},
      {u"mmOutType", u"出库类型管理"},
      {u"mmInType", u"入库类型管理"}}},
    {3,
     u"N5",
     u"采购管理",
     {{u"mmCKJHD", u"采购订单管理"}, {u"mmCKJH", u"采购进货管理"}, {u"mmCKTH", u"采购退货管理"}}},
    {4,
     u"N6",
     u"销售管理",
     {{u"mmSXCHD", u"客户订单管理"}, {u"mmSXCH", u"销售送货管理"}, {u"mmSXTH", u"销售退货管理"}}},
    {5,
     u"N7",
     u"仓库管理",
     {{u"mmCKPD", u"仓库盘点管理"},
      {u"mmCKDB", u"仓库调货管理"},
      {u"mmLRCH", u"领用出库管理"},
      {u"mmLRTH", u"领用退回管理"},
      {u"mmSCRK", u"生产入库管理"},
      {u"mmSPRK", u"其它入库管理"},
      {u"mmSPCK", u"其它出库管理"},
      {u"mmViewStock", u"查看库存报表"},
      {u"mmJXCSUM", u"进出存汇总表"},
      {u"mmJXCDetail", u"库存出入明细表"},
      {u"mmInOutDetailByDept", u"部门出入明细表"},
      {u"mmInOutDetailByUnit", u"往来单位出入明细"}}},
    {6,
     u"N2",
     u"财务管理",
     {{u"mmInitGetMoney", u"期初应收款管理"},
      {u"mmInitPayMoney", u"期初应付款管理"},
      {u"mmYsMoney", u"客户预收款管理"},
      {u"mmYfMoney", u"供应商预付款管理"},
      {u"mmSXSK", u"销售收款单管理"},
      {u"mmJHFK", u"采购付款单管理"},
      {u"mmSZMoney", u"日常费用收支管理"},
      {u"mmYs", u"客户应收款统计"},
      {u"mmYf", u"供应商应付款统计"},
      {u"mmBankDetail", u"帐户余额明细表"}}},
    {7,
     u"N14",
     u"明细报表",
     {{u"mmSXCHDetail", u"销售送货明细表"},
      {u"mmSXTHDetail", u"销售退货明细表"},
      {u"mmSXCHDDetail", u"客户订货单明细"},
      {u"mmCKJHDetail", u"采购进货明细表"},
      {u"mmCKTHDetail", u"采购退货明细表"},
      {u"mmCKJHDDetail", u"采购订货单明细"},
      {u"mmSPRKDetail", u"其它入库明细表"},
      {u"mmSPCKDetail", u"其它出库明细表"},
      {u"mmLRCHDetail", u"领用出库明细表"},
      {u"mmLRTHDetail", u"领用退回明细表"},
      {u"mmSCRKDetail", u"生产入库明细表"},
      {u"mmKCPDDetail", u"仓库盘点明细表"},
      {u"mmCKDBDetail", u"仓库调货明细表"}}},
    {8,
     u"N8",
     u"统计报表",
     {{u"mmCKCount", u"采购进货退货统计"},
      {u"mmXSCount", u"销售送货退货统计"},
      {u"mmSXCHDCount", u"客户订货单统计"},
      {u"mmCKJHDCount", u"采购订货单统计"},
      {u"mmLRCount", u"领用出库退回统计"},
      {u"mmOtherCount", u"其它出入库统计"},
      {u"mmSCCount", u"生产入库单统计"},
      {u"mmSpLR", u"送货商品利润明细"},
      {u"mmBillLR", u"整张送货单利润统计"},
      {u"mmDaySaleReport", u"每日商品销售送货统计"},
      {u"mmMonthSaleReport", u"每月商品销售送货统计"},
      {u"mmYearSaleReport", u"年终商品销售送货统计"},
      {u"mmkhsum", u"按客户统计销售送货"},
      {u"mmEmpSum", u"按经手人统计销售送货"}}},
};

struct Control
{
    int mainKey;
    int upKey;
    const char16_t* enName;
    const char16_t* chName;
};

// Governed controls of the windows, each window in its own range (see above).
const std::initializer_list<Control> kControls = {
    // 操作员管理 (mmOperMan = 102): 10201-10299
    {10201, 102, u"btnAdd", u"新建操作员"}, {10202, 102, u"btnEdit", u"修改操作员"},
    {10203, 102, u"btnDel", u"删除操作员"}, {10204, 102, u"btnSaveRight", u"保存权限"},
    {10205, 102, u"btnSelectAll", u"全选"}, {10206, 102, u"btnClearAll", u"全清"},
};

// The governed buttons of the list windows, each in the range of its menu item (key × 100 +
// position). The bill lists (BaseDataManager): 采购 301-303, 销售 401-403, 仓库 501-507 and
// 财务 601-607; the master-data lists (BaseListPage): 商品, 客户, 员工, 仓库, 结算帐户 201-205.
// The core bill and master-data services ask the same rows before they write.
const std::initializer_list<int> kBillLists = {301, 302, 303, 401, 402, 403, 501, 502, 503, 504,
                                               505, 506, 507, 601, 602, 603, 604, 605, 606, 607};
const std::initializer_list<std::pair<const char16_t*, const char16_t*>> kBillListControls = {
    {u"btnAdd", u"新建"},  {u"btnMod", u"修改"},   {u"btnDel", u"删除"},  {u"btnSh", u"审核"},
    {u"btnNoSh", u"去审"}, {u"btnPrint", u"打印"}, {u"btnExcel", u"导出"}};
const std::initializer_list<int> kMasterLists = {201, 202, 203, 204, 205};
const std::initializer_list<std::pair<const char16_t*, const char16_t*>> kMasterListControls = {
    {u"btnAdd", u"新建"},
    {u"btnMod", u"修改"},
    {u"btnDel", u"删除"},
    {u"btnPrint", u"打印"},
    {u"btnExcel", u"导出"}};

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

std::vector<RightEntry> build()
{
    std::vector<RightEntry> rows;
    for (const Group& g : kMenu) {
        rows.push_back({g.key, 0, text(g.enName), text(g.chName), 0});
        int n = 0;
        for (const auto& [en, ch] : g.items)
            rows.push_back({g.key * 100 + ++n, g.key, text(en), text(ch), 1});
    }
    for (const Control& c : kControls)
        rows.push_back({c.mainKey, c.upKey, text(c.enName), text(c.chName), 0});
    const auto addControls = [&rows](std::initializer_list<int> lists, const auto& controls) {
        for (int list : lists) {
            int n = 0;
            for (const auto& [en, ch] : controls)
                rows.push_back({list * 100 + ++n, list, text(en), text(ch), 0});
        }
    };
    addControls(kBillLists, kBillListControls);
    addControls(kMasterLists, kMasterListControls);
    return rows;
}

} // namespace

const std::vector<RightEntry>& rightsCatalogue()
{
    static const std::vector<RightEntry> rows = build();
    return rows;
}

} // namespace hemu
