#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/bills/BillKind.h"
#include "core/printing/BillType.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::reports {

/// How a report column's values look (the program's PriceSet, CountSet and MoneySet formats).
enum class ColumnKind
{
    Text,
    Price,
    Count,
    Money,
    Date,
    Bool
};

/// One grid column of a report: the result column it shows, its title, its format and
/// whether the footer shows its sum (computed by the database over the whole result).
struct ReportColumn
{
    QString field;
    QString title;
    ColumnKind kind = ColumnKind::Text;
    bool sum = false;
    QString trueText{};
    QString falseText{};
    QString color{}; // text colour of the column's cells ("#008040"); empty for the grid's own
};

/// What a filter field of the left page takes and which picker fills it.
enum class FilterInput
{
    Goods,      // typed, or one field of the goods chosen in the goods picker
    Partner,    // partner picker, takes CUSNAME
    Employee,   // employee picker, takes EMPNAME
    Warehouse,  // drop-down of the warehouses, typing ignored
    TypeList,   // drop-down of one lookup list (ZLTYPE), typing ignored
    GoodsClass, // class picker on ZLSPCLASS; "ID)name", the ID is compared
    Department, // class picker on ZLEMPLOYEECLASS; "ID)name", the ID is compared
    AuditState, // "未审核" / "已审核"
    Account     // drop-down of the active accounts "code)name", typing ignored; the code is compared
};

/// One filter pair of the left page: a check box and the field it enables. When the box is
/// ticked and the field is not blank, the report's statement gets the condition
/// " AND <column> = :parameter" with the value bound.
struct ReportFilter
{
    QString key;     // component name of the field: "cbbUnit"
    QString caption; // "客户名称"
    FilterInput input = FilterInput::Goods;
    QString column;       // column compared with the value: "a.CUSNAME"
    QString goodsField{}; // Goods: field taken from the picked goods ("SPCODE")
    int typeList = 0;     // TypeList: ZLTYPE kind
    QString branch{};     // only in the "{filters:<branch>}" markers (one side of a union); empty: all
};

/// The audit-state choice 状态选项 of the windows that have it.
enum class StatusChoice
{
    Audited,
    Unaudited,
    All
};

/// Default period of a window with dates.
enum class DefaultPeriod
{
    CurrentMonth,
    CurrentYear
};

/// The quick range combo beside the dates.
enum class QuickRangeKind
{
    None,
    Month, // 本月 上月 下月 近2月 近6月 今年 上半年 下半年
    Year   // 今年 去年 近2年 … 近10年
};

/// The chart beside the grid.
enum class ChartKind
{
    None,
    Timeline, // amounts as bars, quantity as a line, one point per row label
    TopTen    // the ten largest amounts as bars
};

/// One statement a report can run (a window with group modes has several).
///
/// `sql` is the complete statement with ":dDate1"/":dDate2" where the period applies (or, for
/// a statement over monthly totals, ":dMonth1"/":dMonth2" for the first days of the whole
/// months and ":dHead1"/":dHead2", ":dTail1"/":dTail2" for the days before and after them) and the
/// marker "{filters}" (one or more times) where the conditions of the ticked filters and of
/// the status choice go; a union side marked "{filters:XS}" also gets the filters of branch XS. Only fixed
/// identifiers of this table ever reach the text; every value is a parameter.
struct ReportVariant
{
    QString caption; // group mode shown in the 统计类型 combo; empty for the only variant
    QString sql;
    std::vector<ReportColumn> columns;
    QString chartLabel{};  // column naming a chart point (DDATE, CUSNAME …)
    QString chartAmount{}; // column drawn as bars
    QString chartQty{};    // column drawn as a line (Timeline)
    // The footer sums as one row (the summed columns in order), with the same markers; empty:
    // SUM of each summed column over the statement. Lets a grouped report sum its lines
    // without grouping them first.
    QString sumSql{};
};

/// A report window, described. One window class shows any description; the windows of the
/// program differ only by these rows (plus a few true differences, such as the stock view).
struct ReportDescription
{
    QString window;              // window class as the program names it: "TfrmDaySale"
    QString caption;             // "每日商品送货统计"
    QString menuName;            // main-menu item that opens it: "mmDaySale"
    QString rightsName;          // rights key applied to the window: "mmDaySaleReport"
    QString errorPrefix;         // "生成每日送货统计报表错误："
    bool errorIsWarning = false; // the failure shows as a warning (系统警告) instead of an error
    bool leftPage = true;        // TfrmBaseQueryLeftManager (dates, 生成报表) or without
    DefaultPeriod period = DefaultPeriod::CurrentMonth;
    QuickRangeKind quickRange = QuickRangeKind::None;
    std::vector<ReportFilter> filters;
    QString statusColumn{}; // "a.ISSH": the window has the 状态选项 radio group
    StatusChoice defaultStatus = StatusChoice::Audited;
    bool statusRunsAtOnce = true; // a click on a radio button runs the report
    std::vector<ReportVariant> variants;
    QStringList captionTables{};             // tables whose custom captions the grid takes ("ZLSPINFO")
    std::optional<bills::KindId> viewKind{}; // bill kind 查看 opens (by the row's BILLCODE)
    QString viewEmptyText{};                 // warning of 查看 without a row
    std::optional<TBillType> printKind{};    // none: 打印 hidden
    bool viewHidden = true;
    QStringList notes{}; // labels of the left page ("提醒：未审核单据不在统计范围内")
    ChartKind chart = ChartKind::None;
    bool fixedCaptions = false; // the column settings never rename the titles
    bool fitColumns = false;    // column widths fitted to the contents after each run
    // Work the statements rely on, done before they run: the in/out summary builds the
    // monthly totals of an account set that has none yet.
    void (*prepare)(fb::Connection& connection) = nullptr;

    /// Component name (layout file, rights): the window class without its "T" ("frmDaySale").
    QString objectName() const { return window.mid(1); }
};

/// Every report of the program that runs through the generic report window, in menu order.
const std::vector<ReportDescription>& reportDescriptions();
/// The description of a window class ("TfrmDaySale"), without regard to case; nullptr when unknown.
const ReportDescription* findReport(const QString& window);
/// The window class names, for messages that list what is accepted.
QStringList reportWindowNames();

/// The sales statistics and profit reports.
std::vector<ReportDescription> salesReports();
/// The customer receivable and supplier payable counts and the account balance detail.
std::vector<ReportDescription> balanceReports();
/// The bill detail windows (明细表) and the bill count windows (统计表).
std::vector<ReportDescription> billDetailReports();
std::vector<ReportDescription> billCountReports();
/// The stock in/out summary and the three movement details.
std::vector<ReportDescription> inOutReports();
/// TfrmInOutSum's rows in the plain form: each kind's lines grouped by the goods texts and the
/// warehouse, unioned, grouped again and joined with the stock rows. The window runs a faster
/// statement with the same rows; this one stays for the tests and the benchmark to compare.
QString inOutSummaryPlainSql();

} // namespace hemu::reports
