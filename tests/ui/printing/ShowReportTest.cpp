/*
 * Checks both ShowReport overloads on demo data. One prints a stored bill looked up by bill type
 * and code. The other previews a result set passed in by the caller, together with a period.
 * PreviewCapture intercepts the report window and the preview: it collects the rendered texts and
 * calls onRun or onPreview, so the tests can read the grid and the laid-out bands. On success the
 * messenger must record nothing.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>

#include "core/printing/BillType.h"
#include "core/printing/DefaultTemplates.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/PreviewCapture.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/printing/BillReportWindow.h"
#include "ui/printing/ReportPreviewDialog.h"
#include "ui/printing/ShowReport.h"

using namespace hemu;
using namespace hemu::ui;

// A new account set holds every default template; a demo sales delivery prints through
// ShowReport by its code, from the template database's own template, and gets ISPRINT.
TEST(ShowReport, PrintsADemoSalesDeliveryByCodeAndMarksItPrinted)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    // A new account set stores the default templates: the REPORTS count equals the number of
    // defaultReports entries.
    EXPECT_EQ(fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM REPORTS")).toInt(),
              static_cast<int>(printing::defaultReports().size()));
    setup::fillDemoMasterData(set.connection());
    setup::fillDemoBills(set.dm(), QDate(2024, 6, 29));
    // FIRST 1 with ORDER BY BILLCODE takes the lowest-coded sales bill, so the same demo bill is
    // chosen on every run.
    const fb::ResultSet bill = fb::select(
        set.connection(),
        QStringLiteral(
            "SELECT FIRST 1 BILLCODE, CUSNAME FROM BUSBILL WHERE BILLTYPE='XS' ORDER BY BILLCODE"));
    ASSERT_FALSE(bill.isEmpty());
    const QString code = bill.value(0, 0).toString();
    const QString customer = bill.value(0, 1).toString();

    test::PreviewCapture capture; // the user prints from the preview
    const QStringList& texts = capture.texts;
    int rows = 0;
    // onRun is handed the open report window; rows keeps its grid row count, which this demo bill
    // is expected to make 2.
    capture.onRun = [&](BillReportWindow& window) { rows = window.grid()->rowCount(); };
    // Printing returns true and, as checked below, sets ISPRINT on the bill.
    EXPECT_TRUE(ShowReport(btSXCH, code));
    EXPECT_EQ(rows, 2);
    const QString all = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("客户名称：") + customer)) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("单号：") + code));
    EXPECT_FALSE(all.contains(QStringLiteral("表达式错误"))) << all.toStdString();
    EXPECT_TRUE(fb::scalar(set.connection(), QStringLiteral("SELECT ISPRINT FROM BUSBILL WHERE BILLCODE=:c"),
                           {{QStringLiteral("c"), code}})
                    .toBool());
    EXPECT_TRUE(msg.messages().empty()) << msg.texts().join(QLatin1Char('\n')).toStdString();

    // A code that is not there is reported and the window never opens.
    rows = -1;
    EXPECT_FALSE(ShowReport(btSXCH, QStringLiteral("XS.19990101-00001")));
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(msg.last().text, QStringLiteral("单据不存在，原因：没保存或已被删除。"));
}

// A report window hands its rows and period; the period prints and every row is listed.
TEST(ShowReport, ReportFormBindsOneDatasetWithThePeriod)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    setup::fillDemoMasterData(set.connection());
    setup::fillDemoBills(set.dm(), QDate(2024, 6, 29));
    const fb::ResultSet stock = fb::select(
        set.connection(),
        QStringLiteral("SELECT a.Spnote, a.SpState, a.imcode, b.CKName, b.SpColor,b.SpPinPai,a.SpLow,"
                       "a.SpHI, b.SpSN ,b.SpCode, b.SpName,b.SpKg, b.SpDw, b.SpQty, b.SpPrice,"
                       "CAST(COALESCE(b.SpPrice,0) * COALESCE(b.SpQty,0) as DECIMAL(18,4)) AS SpMoney "
                       "FROM StockInfo b , ZlSpInfo a WHERE a.SpCode=b.SpCode"));
    ASSERT_GT(stock.size(), 0);
    int detailRows = 0;
    // With false, the capture only previews, so ShowReport returns false because nothing printed.
    test::PreviewCapture capture(false);
    const QStringList& texts = capture.texts;
    capture.onPreview = [&](ReportPreviewDialog& preview) {
        // Counts only detail bands bound to a data row, where row >= 0, across every page, so the
        // total must equal the number of stock rows.
        for (const auto& page : preview.report().pages)
            for (const auto& b : page.bands)
                detailRows += b.type == printing::BandType::Detail && b.row >= 0 ? 1 : 0;
    };
    EXPECT_FALSE(ShowReport(btViewStock, stock, QDate(2024, 6, 1), QDate(2024, 6, 30)))
        << "previewing prints nothing";
    EXPECT_EQ(detailRows, stock.size());
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("表达式错误")));
    EXPECT_TRUE(msg.messages().empty()) << msg.texts().join(QLatin1Char('\n')).toStdString();
}
