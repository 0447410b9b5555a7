/*
 * Writes PNG pictures of the main window, three home-page tabs and the operator manager page into
 * HEMU_SCREENSHOT_DIR, and is skipped when that variable is unset. Short waits let the window
 * paint before each grab.
 */
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/main/HomePage.h"
#include "ui/main/MainWindow.h"

using namespace hemu;
using namespace hemu::ui;

// Pictures of the main window for the documentation. Runs only when HEMU_SCREENSHOT_DIR
// names the folder to write into, under a real display (xvfb-run).
TEST(Screenshots, MainWindowAndHomePage)
{
    const QString dir = qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    // mkpath creates the folder and any missing parents.
    QDir().mkpath(dir);
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    CompanyInfo company;
    company.CompanyName = QStringLiteral("杭州禾木商贸有限公司");
    set.dm().setCompany(company);
    set.dm().userName = QStringLiteral("admin");
    // Setting 0 opens the home page on its first tab.
    set.dm().settings().iDefaultUI = 0;

    MainWindow w;
    w.resize(1280, 800);
    w.show();
    QTest::qWait(300);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/main-window.png")));

    // The files are named after the tab index, such as home-page-1.png.
    for (int tab : {1, 2, 6}) {
        w.homePage()->tabs()->setCurrentIndex(tab);
        QTest::qWait(150);
        EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/home-page-%1.png").arg(tab)));
    }

    w.performMenu(QStringLiteral("mmOperMan"));
    QTest::qWait(300);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/operator-manager.png")));
    // This TEST has no fixture, so it resets the operator rights itself.
    core::OperatorRights::current().reset();
}
