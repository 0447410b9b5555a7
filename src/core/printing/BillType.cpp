/*
 * Holds the fixed table of print kinds, one BillKindInfo per TBillType value, and the rules
 * derived from it: which kinds read separate header and line tables, which get their printed mark
 * set, and the query for the lines. Table names and bill type codes come from the bill kind
 * registered for a print kind where one exists, so the entries here only name tables for the
 * remaining kinds.
 */
#include "core/printing/BillType.h"

#include <array>

#include "core/bills/BillKind.h"

namespace hemu::printing {

namespace {

// Bill print kinds take their tables and type from the bill kind printed with them; the rest
// (money bills until their kinds exist, reports, labels) name theirs here.
BillKindInfo row(TBillType t, const char* e, const char* caption, const char* header = "",
                 const char* lines = "", const char* code = "")
{
    // Captions are UTF-8 and table names Latin-1; a registered bill kind replaces all three table
    // and type fields, even with empty values.
    BillKindInfo info{t,
                      e,
                      QString::fromUtf8(caption),
                      QString::fromLatin1(header),
                      QString::fromLatin1(lines),
                      QString::fromLatin1(code)};
    if (const bills::BillKind* k = bills::kindOfPrint(t)) {
        info.headerTable = k->headerTable;
        info.lineTable = k->lineTable;
        info.billTypeCode = k->billType;
    }
    return info;
}

const std::array<BillKindInfo, kBillTypeCount>& kinds()
{
    // The array is built once, on first use. Its rows must stay in enum order, since
    // billKindInfo() indexes the array by the kind's number.
    static const std::array<BillKindInfo, kBillTypeCount> k = {
        row(btSXCH, "btSXCH", "销售送货单"),
        row(btSXSK, "btSXSK", "销售收款单", "SKFKBILL", "", ""),
        row(btNotGetMoney, "btNotGetMoney", "客户应收款统计"),
        row(btDaySale, "btDaySale", "每日商品送货统计"),
        row(btMonthSale, "btMonthSale", "每月商品送货统计"),
        row(btYearSale, "btYearSale", "年终销售报表"),
        row(btEmpSum, "btEmpSum", "按经手人统计报表"),
        row(btKhSum, "btKhSum", "按客户统计送货"),
        row(btBillLRSum, "btBillLRSum", "整张销售送货单利润统计"),
        row(btSpLRSum, "btSpLRSum", "商品利润明细"),
        row(btBarCodeBySn, "btBarCodeBySn", "商品条码标签"),
        row(btSXTH, "btSXTH", "销售退货单"),
        row(btCKJH, "btCKJH", "采购入库单"),
        row(btCKTH, "btCKTH", "采购退货单"),
        row(btLRCH, "btLRCH", "领用出库单"),
        row(btLRTH, "btLRTH", "领用退回单"),
        row(btSCRK, "btSCRK", "生产入库单"),
        row(btSPRK, "btSPRK", "其它入库单"),
        row(btSPCK, "btSPCK", "其它出库单"),
        row(btKCPD, "btKCPD", "库存盘点单"),
        row(btCKDB, "btCKDB", "仓库调货单"),
        row(btViewStock, "btViewStock", "库存查询"),
        row(btInOutDetail, "btInOutDetail", "库存出入明细报表"),
        row(btInOutDetailByUnit, "btInOutDetailByUnit", "往来单位出入库明细"),
        row(btInOutDetailByDept, "btInOutDetailByDept", "部门出入明细表"),
        row(btNotPayMoney, "btNotPayMoney", "供应商应付款统计"),
        row(btSXCHD, "btSXCHD", "客户订货单"),
        row(btCKJHD, "btCKJHD", "采购订货单"),
        row(btJHFK, "btJHFK", "采购付款单", "SKFKBILL", "", ""),
    };
    return k;
}

} // namespace

BillKindInfo billKindInfo(int type)
{
    // An out-of-range kind gets a copy of row 0 with only the caption cleared, so its tables are
    // still those of btSXCH.
    if (type < 0 || type >= kBillTypeCount) {
        BillKindInfo none = kinds()[0];
        none.caption.clear();
        return none;
    }
    return kinds()[static_cast<std::size_t>(type)];
}

bool marksBillPrinted(int type)
{
    // Receipts and payments keep no printed mark.
    if (const bills::BillKind* k = bills::kindOfPrint(type); k && !k->family->hasPrintFlag)
        return false;
    // Otherwise only the fixed ranges are marked: 0, 1, 11 to 20 and 26 to 28; kind 21, for
    // example, is not.
    return type == btSXCH || type == btSXSK || (type >= btSXTH && type <= btCKDB) ||
           (type >= btSXCHD && type <= btJHFK);
}

bool hasSeparateLines(int type)
{
    // The range test matters because an out-of-range kind would otherwise report row 0's line
    // table.
    return !billKindInfo(type).lineTable.isEmpty() && type >= 0 && type < kBillTypeCount;
}

QString lineStatement(int type)
{
    if (!hasSeparateLines(type))
        return {};
    // The table name comes from the fixed kind table above, never from input.
    return QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode ORDER BY SH ASC")
        .arg(billKindInfo(type).lineTable);
}

} // namespace hemu::printing
