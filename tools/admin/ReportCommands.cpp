/*
 * Implements the report and recount commands over an opened account set. runReport starts from the
 * window's default request and checks each option against the window's description: its filters,
 * its grouping variants and the two formats. It then builds the statement and exports the rows to
 * a file or standard output, with the row count and column sums on standard error. runRecount
 * corrects stock quantities and then regenerates the monthly in/out totals. Argument errors return
 * 2 through refuse; failing to open the account set returns 1.
 */
#include "ReportCommands.h"
#include "AccountSetAccess.h"

#include <cstdio>

#include "core/bills/InOutTotals.h"
#include "core/reports/ReportExport.h"
#include "core/reports/ReportQuery.h"
#include "core/reports/StockView.h"
#include "data/Dm.h"

namespace {

using namespace hemu::reports;

void print(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toUtf8().constData());
    std::fflush(to);
}

// Prints the message to standard error and returns 2, the exit status for a request the command
// does not accept, so callers can return it directly.
int refuse(const QString& text)
{
    print(stderr, text);
    return 2;
}

// Only the strict yyyy-MM-dd form is accepted; a month or day written without its leading zero
// gives an invalid date and false. *date is overwritten even when parsing fails.
bool parseDate(const QString& text, QDate* date)
{
    *date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date->isValid();
}

// The trimmed name matches a filter either exactly by caption or case-insensitively by key. The
// returned pointer points into report.filters, or is null when nothing matches.
const ReportFilter* filterNamed(const ReportDescription& report, const QString& name)
{
    for (const ReportFilter& f : report.filters)
        if (f.caption == name.trimmed() || f.key.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Builds the list of accepted filter captions for error messages, joined by 、, or （无） when the
// window has no filters.
QString captions(const ReportDescription& report)
{
    QStringList names;
    for (const ReportFilter& f : report.filters)
        names << f.caption;
    return names.isEmpty() ? QStringLiteral("（无）") : names.join(QStringLiteral("、"));
}

} // namespace

int runReport(const QStringList& args)
{
    if (args.size() < 2)
        return refuse(
            QStringLiteral("用法: report NAME WINDOW [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
                           "[--status audited|unaudited|all] [--filter 条件=值]... [--group 统计类型] "
                           "[--format csv|xlsx] [--out FILE]"));
    const ReportDescription* report = findReport(args[1]);
    if (!report)
        return refuse(QStringLiteral("未知的报表窗口：%1。可用的窗口：%2")
                          .arg(args[1], reportWindowNames().join(QStringLiteral(", "))));
    ReportRequest request = defaultRequest(*report, QDate::currentDate());
    QString format = QStringLiteral("csv");
    QString out;
    QString warehouse;
    // Every option takes exactly one value, so the loop consumes pairs, and a trailing option with
    // no value is refused before anything is read past the end. A repeated option keeps its last
    // value, except that each --filter adds one more condition.
    for (int i = 2; i < args.size(); ++i) {
        const QString opt = args[i];
        if (i + 1 >= args.size())
            return refuse(QStringLiteral("选项 %1 缺少值。").arg(opt));
        const QString value = args[++i];
        if (opt == QLatin1String("--from") || opt == QLatin1String("--to")) {
            QDate d;
            if (!parseDate(value, &d))
                return refuse(QStringLiteral("日期无效：%1（应为 YYYY-MM-DD）").arg(value));
            (opt == QLatin1String("--from") ? request.from : request.to) = d;
        } else if (opt == QLatin1String("--status")) {
            if (value == QLatin1String("audited"))
                request.status = StatusChoice::Audited;
            else if (value == QLatin1String("unaudited"))
                request.status = StatusChoice::Unaudited;
            else if (value == QLatin1String("all"))
                request.status = StatusChoice::All;
            else
                return refuse(QStringLiteral("状态无效：%1。可用：audited, unaudited, all").arg(value));
        } else if (opt == QLatin1String("--filter")) {
            // eq > 0 requires a non-empty name before the first '='. A value with no '=' (eq is
            // -1) or one starting with '=' is refused. For example 仓库=主仓 splits into the name 仓库
            // and the value 主仓; the value may itself contain further '=' characters.
            const int eq = int(value.indexOf(QLatin1Char('=')));
            const ReportFilter* f = eq > 0 ? filterNamed(*report, value.left(eq)) : nullptr;
            if (!f)
                return refuse(QStringLiteral("报表 %1 没有筛选条件：%2。可用的条件：%3")
                                  .arg(report->window, value.left(eq), captions(*report)));
            // For the stock window, any accepted filter name only sets the warehouse, and the last
            // one given wins. Its real conditions are built later from the settings, once the
            // account set is open.
            if (report->window == QLatin1String("TfrmViewStock"))
                warehouse = value.mid(eq + 1);
            else
                request.filters.emplace_back(f->key, value.mid(eq + 1));
        } else if (opt == QLatin1String("--group")) {
            QStringList modes;
            int found = -1;
            // Collects every caption for the error message while searching for an exact match. If
            // two captions were equal, found would end on the later index.
            for (size_t v = 0; v < report->variants.size(); ++v) {
                modes << report->variants[v].caption;
                if (report->variants[v].caption == value)
                    found = int(v);
            }
            if (found < 0)
                return refuse(QStringLiteral("统计类型无效：%1。可用：%2")
                                  .arg(value, modes.join(QStringLiteral("、")).isEmpty()
                                                  ? QStringLiteral("（无）")
                                                  : modes.join(QStringLiteral("、"))));
            request.variant = found;
        } else if (opt == QLatin1String("--format")) {
            if (value != QLatin1String("csv") && value != QLatin1String("xlsx"))
                return refuse(QStringLiteral("格式无效：%1。可用：csv, xlsx").arg(value));
            format = value;
        } else if (opt == QLatin1String("--out")) {
            out = value;
        } else {
            return refuse(QStringLiteral("未知选项：%1").arg(opt));
        }
    }
    // Checked before the account set is opened, so a bad request does no database work. CSV may go
    // to standard output, but xlsx always needs a file.
    if (format == QLatin1String("xlsx") && out.isEmpty())
        return refuse(QStringLiteral("xlsx 格式需要 --out FILE。"));

    hemu::Dm dm;
    const QString failure = hemu::admin::openAccountSet(dm, args[0]);
    if (!failure.isEmpty()) {
        print(stderr, failure);
        return 1;
    }
    // For the stock window, the filters, extra conditions and parameters from stockRequest replace
    // whatever the default request held. They are built from the account set's settings and the
    // warehouse given.
    if (report->window == QLatin1String("TfrmViewStock")) {
        StockFilter filter;
        filter.warehouse = warehouse;
        const ReportRequest stock = stockRequest(dm.settings(), filter);
        request.filters = stock.filters;
        request.extraConditions = stock.extraConditions;
        request.extraParams = stock.extraParams;
    }
    ReportStatement statement;
    // buildStatement reports a request it cannot use by throwing ReportError. That is turned into
    // exit status 2, like the other argument errors.
    try {
        statement = buildStatement(*report, request);
    } catch (const ReportError& e) {
        return refuse(e.message());
    }
    // request.variant is either the default request's variant or the index found for --group, so
    // it indexes report->variants.
    const auto& columns = report->variants[size_t(request.variant)].columns;
    if (report->prepare)
        report->prepare(dm.connection());
    // An empty --out is passed as "-", which the header documents as CSV on standard output.
    const ExportOutcome outcome = exportReport(
        dm.connection(), statement, columns, dm.settings(), out.isEmpty() ? QStringLiteral("-") : out,
        format == QLatin1String("xlsx") ? ExportFormat::Xlsx : ExportFormat::Csv, report->caption);
    QStringList sums;
    // Each summed field is labelled with the title of its column in the chosen variant and
    // formatted the way the export formats that column, for example 数量=12. A sum whose field has
    // no column in the variant is left out.
    for (const auto& [field, value] : reportSums(dm.connection(), *report, statement, request.variant)) {
        for (const ReportColumn& c : columns)
            if (c.field == field)
                sums << QStringLiteral("%1=%2").arg(c.title,
                                                    exportText(c, QVariant::fromValue(value), dm.settings()));
    }
    // The row count and sums go to standard error, so standard output holds only the exported
    // rows.
    print(stderr,
          QStringLiteral("%1 行").arg(outcome.rows) +
              (sums.isEmpty() ? QString() : QStringLiteral("；合计 ") + sums.join(QStringLiteral("  "))));
    return 0;
}

int runRecount(const QStringList& args)
{
    if (args.isEmpty())
        return refuse(QStringLiteral("用法: recount NAME"));
    hemu::Dm dm;
    const QString failure = hemu::admin::openAccountSet(dm, args[0]);
    if (!failure.isEmpty()) {
        print(stderr, failure);
        return 1;
    }
    // Stock rows are recounted first, then the monthly totals are rebuilt from the audited bills.
    // The printed counts come from the first step only.
    const RecountResult r = recountStockRows(dm.connection());
    print(
        stdout,
        QStringLiteral("计算完成：修正库存数量 %1 条，新建库存记录 %2 条。").arg(r.updated).arg(r.inserted));
    hemu::bills::rebuildInOutTotals(dm.connection());
    print(stdout, QStringLiteral("进出存月汇总已按已审核单据重新生成。"));
    return 0;
}
