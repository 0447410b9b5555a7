/*
 * Drives the main window through several report screens on a demo account and writes a PNG of each
 * into the folder named by HEMU_SCREENSHOT_DIR. Demo master data and bills are loaded first. A few
 * rows are then changed so the stock warning and the missing-cost cases appear. Each picture is
 * taken after a short wait so pending painting has run. A dialog that opens during show() is
 * captured by a timer armed before show(), and the test ends by resetting the current operator
 * rights.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QPainter>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportPage.h"
#include "ui/reports/ViewStockPage.h"

using namespace hemu;
using namespace hemu::ui;

namespace {

// Waits 250 ms so pending layout and paint events are processed, then saves the widget's grab as
// dir/name; a failed save is recorded as a non-fatal failure.
void save(QWidget* w, const QString& dir, const char* name)
{
    QTest::qWait(250);
    EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name)));
}

void grabModal(const QString& dir, const char* name)
{
    // The timer is armed before any dialog exists: 600 ms later it grabs whatever modal widget is
    // active and closes it, which lets a blocking modal return; if none is active by then, nothing
    // is written.
    QTimer::singleShot(600, [dir, name] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name));
            modal->close();
        }
    });
}

} // namespace

// Pictures of the report windows for the documentation. Runs only when HEMU_SCREENSHOT_DIR
// names the folder to write into, under a real display (xvfb-run).
TEST(Screenshots, ReportWindows)
{
    const QString dir = qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so ordinary test runs write no files.
    if (dir.isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    setup::fillDemoMasterData(set.connection());
    // The user name is set before fillDemoBills receives the same dm().
    set.dm().userName = QStringLiteral("admin");
    setup::fillDemoBills(set.dm());
    {
        // Limits that put some goods outside, and a bill whose lines carry no cost.
        fb::Transaction tx(set.connection());
        fb::exec(
            tx, QStringLiteral("UPDATE ZLSPINFO SET SPLOW=100 WHERE SPCODE IN ('S00001','S00003','S00006')"));
        fb::exec(tx, QStringLiteral("UPDATE ZLSPINFO SET SPSTATE=FALSE WHERE SPCODE='S00010'"));
        // The subquery picks the newest audited XS bill by descending bill code, and all of its
        // lines lose their cost.
        fb::exec(tx,
                 QStringLiteral("UPDATE BUSBILL_2 SET SPINMONEY=NULL, SPINPRICE=NULL WHERE BILLCODE=(SELECT "
                                "FIRST 1 BILLCODE FROM BUSBILL WHERE BILLTYPE='XS' AND ISSH=TRUE ORDER BY "
                                "BILLCODE DESC)"));
        // Committed before the window is built, so the pages' own queries see the changed rows.
        tx.commit();
    }
    set.dm().settings().iShowWarning = true;
    set.dm().settings().iDefaultUI = 0;

    MainWindow w;
    w.resize(1366, 740);
    // Armed before show() because the stock warning is expected to appear as the window opens.
    grabModal(dir, "stock-warning-at-startup.png");
    w.show();
    // The 1200 ms wait outlasts the 600 ms timer, so the startup dialog has been grabbed and
    // closed before the menus are used.
    QTest::qWait(1200);

    w.performMenu(QStringLiteral("mmViewStock"));
    auto* stock = w.findChild<ViewStockPage*>();
    ASSERT_NE(stock, nullptr);
    stock->qtyEdit()->setText(QStringLiteral("30"));
    save(&w, dir, "stock-view.png");
    stock->warehouseCombo()->setCurrentText(QStringLiteral("总仓"));
    stock->fieldCombo()->setCurrentIndex(1);
    stock->keyEdit()->setText(QStringLiteral("笔"));
    stock->search();
    save(&w, dir, "stock-view-search.png");
    stock->showStockTip();
    QTest::qWait(200);
    // The panel is placed in global coordinates at a fixed spot relative to the window, so every
    // picture puts it in the same place.
    stock->tipPanel()->move(w.mapToGlobal(QPoint(700, 260)));
    QTest::qWait(200);
    {
        // The panel is grabbed on its own and painted onto the window's grab at its position
        // mapped back into window coordinates.
        QPixmap shot = w.grab();
        QPainter p(&shot);
        p.drawPixmap(w.mapFromGlobal(stock->tipPanel()->pos()), stock->tipPanel()->grab());
        p.end();
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/stock-view-tip.png")));
    }
    stock->tipPanel()->hide();

    w.performMenu(QStringLiteral("mmMonthSale"));
    auto* month = w.findChild<ReportPage*>(QStringLiteral("frmMonthSale"));
    ASSERT_NE(month, nullptr);
    month->quickRangeCombo()->setCurrentText(QStringLiteral("近6月"));
    // The combo text only sets what the picture shows; chooseQuickRange is what applies the range
    // before refreshRecord.
    month->chooseQuickRange(QStringLiteral("近6月"));
    month->refreshRecord();
    save(&w, dir, "sales-monthly-chart.png");

    w.performMenu(QStringLiteral("mmkhsum"));
    auto* customers = w.findChild<ReportPage*>(QStringLiteral("frmKhSum"));
    ASSERT_NE(customers, nullptr);
    customers->beginDate()->setDate(QDate::currentDate().addMonths(-2));
    customers->refreshRecord();
    save(&w, dir, "sales-by-customer.png");

    w.performMenu(QStringLiteral("mmBillLR"));
    auto* profit = w.findChild<ReportPage*>(QStringLiteral("frmBillLRSum"));
    ASSERT_NE(profit, nullptr);
    profit->beginDate()->setDate(QDate::currentDate().addMonths(-2));
    profit->refreshRecord();
    // As the SPCODE check in the report window tests shows, a second sort on the same column gives
    // descending order.
    profit->sortByColumn(profit->grid()->model()->columnOfField(QStringLiteral("BILLCODE")));
    profit->sortByColumn(profit->grid()->model()->columnOfField(QStringLiteral("BILLCODE")));
    save(&w, dir, "profit-per-bill.png");
    core::OperatorRights::current().reset();
}
