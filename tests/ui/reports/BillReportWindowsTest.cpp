/*
 * Checks the bill detail and bill count report windows against the demo company: each opens from
 * the menu and the home page, detail windows hand the current row's bill to the bill viewer or
 * warn when empty, filters narrow the rows, and count windows group and total. A shared demo
 * database with master data and bills is built per test, and the report descriptions come from the
 * report registry. Tests that touch the operator's rights or session reset them at the end, so
 * later tests start clean.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/app/OperatorSession.h"
#include "core/reports/ReportDescription.h"
#include "core/reports/ReportQuery.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/DataGrid.h"
#include "ui/main/PageHost.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/HomePage.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/ReportPage.h"

using namespace hemu;
using namespace hemu::ui;

namespace {

// Fixed day the demo bills are written around; wholeYear takes its year, so the reports cover
// every demo bill whatever the real date.
const QDate kToday(2026, 6, 20);

// Account set holding the demo master data and bills, with a scripted messenger that records every
// message box instead of showing it.
struct Demo
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    Demo()
    {
        setup::fillDemoMasterData(set.connection());
        // Set before fillDemoBills runs, so the user name is already in place while the bills are
        // written.
        set.dm().userName = QStringLiteral("admin");
        setup::fillDemoBills(set.dm(), kToday);
    }
};

// All bill detail reports followed by all bill count reports, as pointers into the report
// registry.
std::vector<const reports::ReportDescription*> billReports()
{
    std::vector<const reports::ReportDescription*> out;
    std::vector<reports::ReportDescription> all = reports::billDetailReports();
    for (reports::ReportDescription& d : reports::billCountReports())
        all.push_back(std::move(d));
    // Each entry is looked up again by window name, so the pointers refer to registry entries
    // rather than to the local vector `all`, which is destroyed on return.
    for (const reports::ReportDescription& d : all)
        out.push_back(reports::findReport(d.window));
    return out;
}

// Widens the page's period to the whole calendar year of kToday; it does not rerun the report.
void wholeYear(ReportPage& page)
{
    page.beginDate()->setDate(QDate(kToday.year(), 1, 1));
    page.endDate()->setDate(QDate(kToday.year(), 12, 31));
}

} // namespace

TEST(BillReportWindows, MenuAndHomePageOpenEveryWindow)
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    set.dm().userCode = QStringLiteral("admin");
    MainWindow w;
    const auto reports = billReports();
    // Twenty bill report windows in all; a different count means a report was added or dropped
    // from the detail or count lists.
    ASSERT_EQ(reports.size(), 20u);
    for (const reports::ReportDescription* d : reports) {
        SCOPED_TRACE(d->window.toStdString());
        QAction* item = w.menuAction(d->menuName);
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_NE(w.pages()->currentPage(), nullptr);
        // The menu must open the page registered for this report, identified by its object name
        // and caption.
        EXPECT_EQ(w.pages()->currentPage()->objectName(), d->objectName());
        EXPECT_EQ(w.pages()->currentPage()->windowTitle(), d->caption);
        // Each page is closed before the next open, so currentPage() always refers to the page
        // just opened.
        w.pages()->currentPage()->close();
        w.homePage()->go(d->menuName);
        EXPECT_EQ(w.pages()->currentPage()->objectName(), d->objectName());
        w.pages()->currentPage()->close();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    // The operator's rights and session are shared state; clearing them keeps them from leaking
    // into later tests.
    core::OperatorRights::current().reset();
    core::OperatorSession::clear();
}

TEST(BillReportWindows, DetailsViewTheirOwnBillsAndWarnWithoutRows)
{
    Demo demo;
    std::vector<std::pair<bills::KindId, QString>> viewed;
    // Replaces the bill viewer with a recorder of the kind and bill code, so clicking 查看 opens
    // nothing.
    setBillViewer(
        [&viewed](bills::KindId k, const QString& code, QWidget*) { viewed.emplace_back(k, code); });
    int withRows = 0;
    for (const reports::ReportDescription* d : billReports()) {
        // Only reports with a viewKind have a bill to open; count reports are skipped.
        if (!d->viewKind)
            continue;
        SCOPED_TRACE(d->window.toStdString());
        ReportPage page(*d);
        EXPECT_TRUE(page.button(QStringLiteral("btnPrint"))->isHidden());
        EXPECT_FALSE(page.button(QStringLiteral("btnView"))->isHidden());
        wholeYear(page);
        page.statusButton(reports::StatusChoice::All)->setChecked(true);
        page.refreshRecord();
        RowsModel* model = page.grid()->model();
        if (model->rowCount() > 0) {
            ++withRows;
            // The last row is chosen so that the viewed bill code must come from the current row,
            // not simply the first one.
            page.grid()->setCurrentSourceRow(model->rowCount() - 1);
            viewed.clear();
            page.button(QStringLiteral("btnView"))->click();
            ASSERT_EQ(viewed.size(), 1u);
            EXPECT_EQ(viewed[0].first, *d->viewKind);
            EXPECT_EQ(viewed[0].second, page.grid()->currentValue(QStringLiteral("BILLCODE")).toString());
        }
        // Nothing in a year without bills: 查看 names the report.
        page.beginDate()->setDate(QDate(2001, 1, 1));
        page.endDate()->setDate(QDate(2001, 12, 31));
        page.refreshRecord();
        EXPECT_EQ(model->rowCount(), 0);
        demo.messages.clear();
        viewed.clear();
        page.button(QStringLiteral("btnView"))->click();
        EXPECT_TRUE(viewed.empty());
        // The warning is the report's own viewEmptyText, and the viewer must not be called.
        EXPECT_EQ(demo.messages.texts(), QStringList{d->viewEmptyText});
    }
    setBillViewer({});
    // At least eight detail reports must have found rows in the demo year, or the viewing checks
    // above ran on too few windows.
    EXPECT_GE(withRows, 8);

    // The sales delivery detail's filters in clause order; a customer and a class narrow it.
    ReportPage sales(*reports::findReport(QStringLiteral("TfrmSXCHDetail")));
    QStringList boxes;
    for (const reports::ReportFilter& f : sales.report().filters)
        boxes << f.caption;
    EXPECT_EQ(boxes, QStringList(
                         {QStringLiteral("客户名称"), QStringLiteral("经  手 人"), QStringLiteral("结算方式"),
                          QStringLiteral("送货方式"), QStringLiteral("货品编码"), QStringLiteral("货品名称"),
                          QStringLiteral("货品规格"), QStringLiteral("品牌名称"), QStringLiteral("颜色名称"),
                          QStringLiteral("条形码"), QStringLiteral("商品类别"), QStringLiteral("仓库名称")}));
    // Only the final empty-view warning from the loop is left, so building the sales page added no
    // message.
    EXPECT_EQ(demo.messages.texts().size(), 1);
    wholeYear(sales);
    // Customer of the first audited sales bill, so the customer filter is sure to match rows.
    const QString customer =
        fb::scalar(demo.set.connection(),
                   QStringLiteral("SELECT FIRST 1 CUSNAME FROM BUSBILL WHERE BILLTYPE='XS' "
                                  "AND ISSH=TRUE ORDER BY BILLCODE"))
            .toString();
    sales.setFilter(QStringLiteral("cbbUnit"), customer);
    sales.findChild<QPushButton*>(QStringLiteral("btnCount"))->click();
    RowsModel* model = sales.grid()->model();
    ASSERT_GT(model->rowCount(), 0);
    const QString cls = model->value(0, QStringLiteral("CLASSID")).toString();
    // The class filter takes the row's CLASSID with the literal suffix appended, the form the
    // combo's text uses.
    sales.setFilter(QStringLiteral("cbbClass"), cls + QStringLiteral(")类别"));
    sales.findChild<QPushButton*>(QStringLiteral("btnCount"))->click();
    ASSERT_GT(model->rowCount(), 0);
    for (int r = 0; r < model->rowCount(); ++r) {
        EXPECT_EQ(model->value(r, QStringLiteral("CUSNAME")).toString(), customer);
        EXPECT_EQ(model->value(r, QStringLiteral("CLASSID")).toString(), cls);
        EXPECT_TRUE(model->value(r, QStringLiteral("ISSH")).toBool());
    }
    // The window runs what the command line runs for the same choices.
    const reports::ReportStatement again = reports::buildStatement(sales.report(), sales.request());
    EXPECT_EQ(reports::runReport(demo.set.connection(), again).size(), model->rowCount());
}

TEST(BillReportWindows, CountGroupModesStatusClickAndFooterSums)
{
    Demo demo;
    ReportPage page(*reports::findReport(QStringLiteral("TfrmXSCount")));
    ASSERT_NE(page.groupCombo(), nullptr);
    EXPECT_EQ(page.groupCombo()->objectName(), QStringLiteral("cbbType"));
    // The grouping combo offers only fixed choices; the window opens grouped by customer.
    EXPECT_FALSE(page.groupCombo()->isEditable());
    EXPECT_EQ(page.groupCombo()->currentText(), QStringLiteral("按客户统计"));
    EXPECT_TRUE(page.button(QStringLiteral("btnPrint"))->isHidden());
    EXPECT_EQ(page.filterBox(QStringLiteral("cbbMoneyType")), nullptr);
    wholeYear(page);
    RowsModel* model = page.grid()->model();

    // A click on a status choice runs the report at once.
    page.statusButton(reports::StatusChoice::All)->click();
    // Row count with all bills; the unaudited choice must give fewer rows, and going back must
    // restore exactly this count.
    const int all = model->rowCount();
    ASSERT_GT(all, 0);
    EXPECT_GE(model->columnOfField(QStringLiteral("客户名称")), 0);
    page.statusButton(reports::StatusChoice::Unaudited)->click();
    EXPECT_LT(model->rowCount(), all);
    page.statusButton(reports::StatusChoice::All)->click();
    EXPECT_EQ(model->rowCount(), all);

    // Footer sums of the four value columns over the whole result.
    const QString lines = QStringLiteral(" FROM BUSBILL a JOIN BUSBILL_2 b ON a.BILLCODE=b.BILLCODE WHERE "
                                         "a.BILLTYPE=:t AND a.DDATE BETWEEN :d1 AND :d2");
    // Database sum of one line column for one bill type over the year, with COALESCE turning an
    // empty sum into 0 so it still compares with the footer.
    const auto dbSum = [&](const char* type, const char* column) {
        return fb::toDecimal(
            fb::scalar(demo.set.connection(),
                       QStringLiteral("SELECT COALESCE(SUM(b.%1),0)").arg(QLatin1String(column)) + lines,
                       {{QStringLiteral("t"), QString::fromLatin1(type)},
                        {QStringLiteral("d1"), QDate(2026, 1, 1)},
                        {QStringLiteral("d2"), QDate(2026, 12, 31)}}));
    };
    // The footer value is the model's sum over the column whose title is given.
    const auto footer = [&](const char* title) {
        return model->sum(model->columnOfField(QString::fromUtf8(title)));
    };
    EXPECT_EQ(footer("销售送货数量"), dbSum("XS", "SPQTY"));
    EXPECT_EQ(footer("销售送货金额"), dbSum("XS", "SPMONEY"));
    EXPECT_EQ(footer("销售退货数量"), dbSum("XT", "SPQTY"));
    EXPECT_EQ(footer("销售退货金额"), dbSum("XT", "SPMONEY"));

    // 按商品统计: one row per goods, the same totals.
    page.groupCombo()->setCurrentIndex(2);
    page.findChild<QPushButton*>(QStringLiteral("btnCount"))->click();
    EXPECT_LT(model->columnOfField(QStringLiteral("客户名称")), 0);
    QStringList goods;
    for (int r = 0; r < model->rowCount(); ++r)
        goods << model->value(r, QStringLiteral("商品编码")).toString();
    // Goods codes are unique when the list and its set have the same size.
    EXPECT_EQ(goods.size(), int(QSet<QString>(goods.begin(), goods.end()).size()));
    // Regrouping changes the rows but not the totals, so the footer still matches the database.
    EXPECT_EQ(footer("销售退货金额"), dbSum("XT", "SPMONEY"));
    EXPECT_TRUE(demo.messages.texts().isEmpty())
        << demo.messages.texts().join(QLatin1Char('\n')).toStdString();
}
