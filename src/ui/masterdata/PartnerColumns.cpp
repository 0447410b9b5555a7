/*
 * Builds the grid column lists of the partner, employee, warehouse and account lists from two
 * small helpers, and sizes columns on a window's first showing. Each list leads with its
 * identifying fields, shows a state column with its own texts for true and false, and keeps the
 * entry time, change time and operator columns hidden. The account list also totals its two money
 * columns.
 */
#include "ui/masterdata/PartnerColumns.h"

#include <algorithm>

#include <QFileInfo>

#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {
namespace {

using K = GridColumn::Kind;

// Builds one column from UTF-8 literals; without the last two arguments it is a visible text
// column.
GridColumn col(const char* field, const char* title, K kind = K::Text, bool visible = true)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.kind = kind;
    c.visible = visible;
    return c;
}

// A Bool column whose cells read yes for true and no for false, such as 启用 and 停用 for CUSSTATE.
GridColumn state(const char* field, const char* title, const char* yes, const char* no)
{
    GridColumn c = col(field, title, K::Bool);
    c.trueText = QString::fromUtf8(yes);
    c.falseText = QString::fromUtf8(no);
    return c;
}

} // namespace

std::vector<GridColumn> partnerColumns()
{
    return {
        col("CUSCODE", "编码"),
        col("CUSNAME", "名称"),
        col("CUSMAN", "联系人"),
        col("CUSPHONE", "联系电话"),
        col("CUSFAX", "传真号码"),
        col("CUSADDR", "联系地址"),
        col("CUSEMAIL", "电子邮箱"),
        col("CUSURL", "公司网址"),
        col("CUSBANK", "开户行"),
        col("CUSACCNO", "帐号"),
        col("CUSTAXNO", "税号"),
        state("CUSSTATE", "使用状态", "启用", "停用"),
        col("YSMONEY", "预收款余额", K::Money),
        col("YFMONEY", "预付款余额", K::Money),
        col("IMCODE", "拼音简码"),
        col("CUSNOTE", "备注说明"),
        col("CUSFIELD1", "自定义字段1", K::Text, false),
        col("CUSFIELD2", "自定义字段2", K::Text, false),
        col("CUSFIELD3", "自定义字段3", K::Text, false),
        col("CUSFIELD4", "自定义字段4", K::Text, false),
        col("CUSFIELD5", "自定义字段5", K::Text, false),
        col("INPUTDATE", "录入时间", K::Text, false),
        col("LASTDATE", "修改时间", K::Text, false),
        col("OPERMAN", "操作员", K::Text, false),
    };
}

std::vector<GridColumn> employeeColumns()
{
    return {
        col("EMPCODE", "工号"),
        col("EMPNAME", "姓名"),
        col("EMPSEX", "性别"),
        state("EMPSTATE", "职员状态", "在职", "离职"),
        col("EMPINDATE", "入职日期"),
        col("EMPPHONE", "联系电话"),
        col("EMPADDR", "联系地址"),
        col("IMCODE", "拼音简码"),
        col("EMPNOTE", "备注说明"),
        col("INPUTDATE", "录入时间", K::Text, false),
        col("LASTDATE", "修改时间", K::Text, false),
        col("OPERMAN", "操作员", K::Text, false),
    };
}

std::vector<GridColumn> warehouseColumns()
{
    return {
        col("CKNAME", "仓库名称"),
        col("ADDR", "所在位置"),
        col("CKMAN", "仓管员"),
        col("CKPHONE", "联系电话"),
        state("CKSTATE", "使用状态", "启用", "停用"),
        col("CKNOTE", "备注说明"),
        col("INPUTDATE", "录入时间", K::Text, false),
        col("LASTDATE", "修改时间", K::Text, false),
        col("OPERMAN", "操作员", K::Text, false),
    };
}

std::vector<GridColumn> bankColumns()
{
    // Both money columns set sum, so the grid totals the opening and current balances; the opening
    // balance is placed before the current one.
    GridColumn balance = col("BankMoney", "当前余额", K::Money);
    balance.sum = true;
    GridColumn opening = col("INITMONEY", "期初余额", K::Money);
    opening.sum = true;
    return {
        col("BANKCODE", "帐户编码"),
        col("BANKNAME", "帐户名称"),
        opening,
        balance,
        state("BANKSTATE", "使用状态", "启用", "停用"),
        col("BANKNOTE", "备注说明"),
        col("INPUTDATE", "录入时间", K::Text, false),
        col("LASTDATE", "修改时间", K::Text, false),
        col("OPERMAN", "操作员", K::Text, false),
    };
}

void fitColumnsWithoutLayout(DataGrid* grid, const QString& windowName)
{
    // A saved layout already holds the user's widths, and fitting would override them.
    if (QFileInfo::exists(DataGrid::layoutPath(windowName)))
        return;
    // Fits to content, then caps each column at 260 pixels so one long address or note does not
    // push the rest off screen: a 400-pixel fit becomes 260, a 90-pixel one stays 90.
    grid->fitColumns();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        grid->view()->setColumnWidth(c, std::min(grid->view()->columnWidth(c), 260));
}

} // namespace hemu::ui
