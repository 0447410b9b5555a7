/*
 * Widget tests of the main frame: each builds a MainWindow over a test account set and checks its
 * menu, status panels, page host, lock and close dialogs, restart, home-page tab choice and rights
 * gating. SetUp registers two test pages under mmTestA and mmTestB so performMenu has windows to
 * open. TearDown clears the current rights, the operator session and MainWindow's static restart
 * and process-starter hooks so one test's state does not reach the next. Modal dialogs are
 * answered through onModal, and the frame's messages are read back from the ScriptedMessenger
 * member, which also gives the scripted answers to questions.
 */
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/admin/OperatorService.h"
#include "core/app/OperatorSession.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/main/HomePage.h"
#include "ui/main/MainMenu.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageHost.h"
#include "ui/main/WindowRegistry.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

/// Runs f on the modal dialog that the next exec() shows.
void onModal(std::function<void(QWidget*)> f)
{
    // A zero-delay timer fires only once control is back in an event loop, which is the one exec()
    // starts for the dialog, so by then activeModalWidget is that dialog.
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        // In a void lambda ASSERT_NE only leaves the lambda: the failure is recorded and f is not
        // run.
        ASSERT_NE(w, nullptr) << "no modal dialog";
        f(w);
    });
}

void click(QWidget* dialog, const char* name)
{
    // The search covers all descendants by object name, so push buttons and tool buttons both
    // match.
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

/// A page window of a class of its own, as the list windows of later areas are.
QWidget* makePage(const QString& className, const QString& caption)
{
    // The page has no parent and goes to the caller. Its object name acts as the window class the
    // host keeps one page for.
    auto* page = new QWidget;
    page->setObjectName(className);
    page->setWindowTitle(caption);
    return page;
}

/// Registers a stand-in page for a menu item for the scope, then puts back what was there.
class ScopedPage
{
public:
    // Saves whichever of a page factory or an action the item had, so the destructor can put it
    // back.
    ScopedPage(const QString& menu, const QString& className) : m_menu(menu)
    {
        if (const auto* p = WindowRegistry::page(menu))
            m_page = *p;
        if (const auto* a = WindowRegistry::action(menu))
            m_action = *a;
        // className is captured by value so the factory outlives the constructor. Each call makes
        // a fresh page whose object name and caption are both className.
        WindowRegistry::registerPage(menu, [className] { return makePage(className, className); });
    }
    ~ScopedPage()
    {
        // The factory is restored first, then the action. If the item had neither, the test
        // registration stays after the scope.
        if (m_page)
            WindowRegistry::registerPage(m_menu, m_page);
        else if (m_action)
            WindowRegistry::registerAction(m_menu, m_action);
    }
    // Copying is deleted so that two objects cannot restore the same item twice.
    ScopedPage(const ScopedPage&) = delete;
    ScopedPage& operator=(const ScopedPage&) = delete;

private:
    QString m_menu;
    // These are empty when the item had no factory or action before. The destructor tests them in
    // this order.
    WindowRegistry::PageFactory m_page;
    WindowRegistry::Action m_action;
};

class MainWindowTest : public ::testing::Test
{
protected:
    // The pages are registered again before each test. Page A's caption has a space at both ends,
    // while its tab text is later expected as "甲窗口" with no spaces, so the host trims captions.
    void SetUp() override
    {
        WindowRegistry::registerPage(QStringLiteral("mmTestA"), [] {
            return makePage(QStringLiteral("frmTestA"), QStringLiteral(" 甲窗口 "));
        });
        WindowRegistry::registerPage(QStringLiteral("mmTestB"), [] {
            return makePage(QStringLiteral("frmTestB"), QStringLiteral("乙窗口"));
        });
    }
    // Each of these is process-wide state that a test may have set: the current operator rights,
    // the remembered session password and the two static MainWindow hooks.
    void TearDown() override
    {
        core::OperatorRights::current().reset();
        core::OperatorSession::clear();
        MainWindow::setBeforeRestart({});
        MainWindow::setProcessStarter({});
    }

    // set is declared before messages, so it is built first and destroyed last.
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
};

/// Makes an operator and grants him everything except the given items.
void makeOperator(fb::Connection& c, const QString& code, const QString& name, const QStringList& withheld)
{
    // Every field of the form is filled in, and the state is "使用".
    core::OperatorForm f;
    f.code = code;
    f.name = name;
    f.state = QStringLiteral("使用");
    f.question = QStringLiteral("我的生日是多少");
    f.answer = QStringLiteral("0101");
    core::operators::add(c, f);
    // Each catalogue right of the new operator is paired with granted = its English name is not
    // withheld. For example, with {"mmSXCH"} withheld, that row gets (key, false) and every other
    // row gets (key, true). The tree is then saved in the name of admin.
    std::vector<std::pair<int, bool>> tree;
    for (const auto& r : core::operators::rights(c, code))
        tree.emplace_back(r.mainKey, !withheld.contains(r.enName));
    core::operators::saveRights(c, QStringLiteral("admin"), code, tree);
}

} // namespace

TEST_F(MainWindowTest, MenuCarriesEveryItemWithItsComponentName)
{
    MainWindow w;
    EXPECT_EQ(w.objectName(), QStringLiteral("frmMain"));
    const QList<QAction*> tops = w.menuBar()->actions();
    // The menu bar has one action per top-level entry of mainMenu(), and the nine captions are
    // checked in order.
    ASSERT_EQ(tops.size(), int(mainMenu().size()));
    QStringList topCaptions;
    for (QAction* a : tops)
        topCaptions << a->text();
    EXPECT_EQ(
        topCaptions,
        (QStringList{QStringLiteral("系统管理"), QStringLiteral("基础资料"), QStringLiteral("采购管理"),
                     QStringLiteral("销售管理"), QStringLiteral("仓库管理"), QStringLiteral("财务管理"),
                     QStringLiteral("明细报表"), QStringLiteral("统计报表"), QStringLiteral("系统帮助")}));

    int items = 0;
    // The walk is depth-first and skips separators. It counts every named entry at every depth,
    // submenu heads included, and checks its action's object name and caption.
    std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.isSeparator())
                continue;
            QAction* a = w.menuAction(e.name);
            ASSERT_NE(a, nullptr) << e.name.toStdString();
            EXPECT_EQ(a->objectName(), e.name);
            EXPECT_EQ(a->text(), e.caption);
            ++items;
            walk(e.children);
        }
    };
    walk(mainMenu());
    // This is a lower bound, so adding items keeps the test passing.
    EXPECT_GT(items, 90);
    EXPECT_EQ(w.menuAction(QStringLiteral("mmSXCH"))->text(), QStringLiteral("销售送货管理"));
    EXPECT_EQ(w.menuAction(QStringLiteral("N9"))->text(), QStringLiteral("重启软件"));
    // mmDaySaleReport has children, so its action carries a submenu.
    EXPECT_NE(w.menuAction(QStringLiteral("mmDaySaleReport"))->menu(), nullptr);

    // The system menu is split into groups by separators.
    const QMenu* system = w.menuBar()->actions().first()->menu();
    int separators = 0;
    for (QAction* a : system->actions())
        separators += a->isSeparator() ? 1 : 0;
    // At least four separators means the system menu has at least five groups.
    EXPECT_GE(separators, 4);
}

TEST_F(MainWindowTest, TitleAndStatusPanels)
{
    // The company and user name are set before the window is built, and the window uses them for
    // its title and for panel 1.
    CompanyInfo c;
    c.CompanyName = QStringLiteral("禾木商贸");
    set.dm().setCompany(c);
    set.dm().userName = QStringLiteral("管理员");
    MainWindow w;
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("禾木进销存高级版 ")));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" - 【禾木商贸】")));
    const auto panels = w.statusBar()->findChildren<QLabel*>();
    // There are exactly six labels under the status bar. Each one, sbPanel0 to sbPanel5, has a
    // fixed width from the table below.
    ASSERT_EQ(panels.size(), 6);
    const int widths[6] = {200, 220, 220, 220, 230, 100};
    for (int i = 0; i < 6; ++i) {
        auto* p = w.statusBar()->findChild<QLabel*>(QStringLiteral("sbPanel%1").arg(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width(), widths[i]);
    }
    // The bracketed code comes from the account set's current user code, here "admin", because
    // this test does not change it.
    EXPECT_EQ(w.statusBar()->findChild<QLabel*>(QStringLiteral("sbPanel1"))->text(),
              QStringLiteral("操作员：[admin]管理员"));
    EXPECT_TRUE(w.statusBar()
                    ->findChild<QLabel*>(QStringLiteral("sbPanel4"))
                    ->text()
                    .startsWith(QStringLiteral("程序版本：")));
    EXPECT_EQ(w.statusBar()->findChild<QLabel*>(QStringLiteral("sbPanel5"))->text(),
              QStringLiteral("单机版"));
}

TEST_F(MainWindowTest, OnePagePerWindowClassAndTheStripFollowsTheHomePage)
{
    MainWindow w;
    PageHost* host = w.pages();
    // At the start the host holds only the home page, and the tab strip is hidden.
    ASSERT_EQ(host->count(), 1);
    EXPECT_EQ(host->currentPage(), w.homePage());
    EXPECT_EQ(host->tabBar()->tabText(0), QStringLiteral("软件首页"));
    EXPECT_TRUE(host->tabBar()->isHidden());

    // Opening page A adds tab 1 and shows the strip.
    w.performMenu(QStringLiteral("mmTestA"));
    QWidget* a = host->currentPage();
    ASSERT_NE(a, w.homePage());
    EXPECT_EQ(host->tabBar()->tabText(1), QStringLiteral("甲窗口"));
    EXPECT_FALSE(host->tabBar()->isHidden());

    w.performMenu(QStringLiteral("mmTestB"));
    // Asking for an open class adds no tab. The count of 3 is the home page, A and B.
    w.performMenu(QStringLiteral("mmTestA")); // the open page comes forward
    EXPECT_EQ(host->count(), 3);
    EXPECT_EQ(host->currentPage(), a);

    // A second copy of an open class gives way to the open one.
    QWidget* open = w.showPage(makePage(QStringLiteral("frmTestB"), QStringLiteral("乙窗口")));
    // showPage with a second frmTestB returns the page already open at index 2, and the count
    // stays the same.
    EXPECT_EQ(host->count(), 3);
    EXPECT_EQ(open, host->page(2));

    // With three pages open, bringing the home page forward hides the strip again. The strip
    // follows which page is current, not how many are open.
    host->activate(w.homePage());
    EXPECT_TRUE(host->tabBar()->isHidden());
}

TEST_F(MainWindowTest, ClosingPagesReturnsToTheHomePageWhichNeverCloses)
{
    MainWindow w;
    PageHost* host = w.pages();
    w.performMenu(QStringLiteral("mmTestA"));
    w.performMenu(QStringLiteral("mmTestB"));
    ASSERT_EQ(host->count(), 3);

    // Closing the page in front brings the one before it forward.
    QPointer<QWidget> b = host->currentPage();
    // close() returns true for an ordinary page, and the host drops it.
    EXPECT_TRUE(b->close());
    EXPECT_EQ(host->count(), 2);
    // After closing B, the last page, the one before it (A) becomes current.
    EXPECT_EQ(host->currentPage()->objectName(), QStringLiteral("frmTestA"));
    EXPECT_FALSE(host->tabBar()->isHidden());

    // A double-click on the strip closes the active page; the last one leaves the home page.
    QTest::mouseDClick(host->tabBar(), Qt::LeftButton, {}, host->tabBar()->tabRect(1).center());
    EXPECT_EQ(host->count(), 1);
    EXPECT_EQ(host->currentPage(), w.homePage());
    EXPECT_TRUE(host->tabBar()->isHidden());

    // The home page refuses every close request.
    host->closeCurrent();
    // close() returns false for the home page, and the count stays at 1.
    EXPECT_FALSE(w.homePage()->close());
    EXPECT_EQ(host->count(), 1);

    // A page reopens after it was closed, and 关闭所有页面 closes all but the home page.
    w.performMenu(QStringLiteral("mmTestA"));
    w.performMenu(QStringLiteral("mmTestB"));
    EXPECT_EQ(host->count(), 3);
    // mmClose leaves only the home page.
    w.menuAction(QStringLiteral("mmClose"))->trigger();
    EXPECT_EQ(host->count(), 1);
    EXPECT_EQ(host->currentPage(), w.homePage());
    // Closed pages are removed through deleteLater. Delivering the deferred deletes turns the
    // QPointer to the first B null, which shows that closing destroys the page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
}

TEST_F(MainWindowTest, ItemsWithoutAWindowSaySoPlainly)
{
    MainWindow w;
    // Any leaf item that no area has registered yet.
    QString name;
    // The search looks for the first leaf whose name starts with "mm", that has no registered page
    // or action, and that is not one of the frame's own commands.
    std::function<void(const std::vector<MenuEntry>&)> find = [&](const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            // Once a name is found every remaining entry is skipped, so the first match in menu
            // order wins.
            if (!name.isEmpty() || e.isSeparator())
                continue;
            if (!e.children.empty())
                find(e.children);
            else if (e.name.startsWith(QStringLiteral("mm")) && !WindowRegistry::page(e.name) &&
                     !WindowRegistry::action(e.name) && e.name != QStringLiteral("mmClose") &&
                     e.name != QStringLiteral("mmLock") && e.name != QStringLiteral("mmOut") &&
                     e.name != QStringLiteral("mmAbout") && e.name != QStringLiteral("mmHelp") &&
                     e.name != QStringLiteral("mmWebSite") && e.name != QStringLiteral("mmMailUs"))
                name = e.name;
        }
    };
    find(mainMenu());
    if (name.isEmpty())
        GTEST_SKIP() << "every menu item has its window";
    w.menuAction(name)->trigger();
    // The item gives exactly one Tip, whose text is built from its caption, and opens no page.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.last().kind, Kind::Tip);
    EXPECT_EQ(messages.last().text, MainWindow::notAvailableText(menuCaption(name)));
    EXPECT_EQ(w.pages()->count(), 1);
}

TEST_F(MainWindowTest, LockStaysUntilThePasswordIsTypedAsItIs)
{
    // This is the password the lock dialog compares against.
    core::OperatorSession::rememberPassword(QStringLiteral("Secret.1"));
    MainWindow w;
    bool checked = false;
    onModal([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmLockSys"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("系统锁定"));
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("edtPassword"));
        edit->setText(QStringLiteral("wrong"));
        // Return unlocks once, so the wrong password gives a single warning.
        QTest::keyClick(edit, Qt::Key_Return); // Enter presses 解锁, once
        EXPECT_TRUE(d->isVisible());
        // close() and Escape are both refused, and each adds a "请输入正确的密码解锁。" message.
        d->close(); // any other way out is refused
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        edit->setText(QStringLiteral("SECRET.1")); // letter case counts, as at login
        click(d, "btnUnlock");
        EXPECT_TRUE(d->isVisible());
        edit->setText(QStringLiteral("Secret.1"));
        click(d, "btnUnlock");
        checked = true;
    });
    // lockSystem returns only after the dialog is unlocked, so checked is true here.
    w.lockSystem();
    EXPECT_TRUE(checked);
    // The messages are traced in order: the wrong password, the refused close, the refused Escape,
    // then the upper-case password. The correct password adds none.
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！"),
                           QStringLiteral("请输入正确的密码解锁。"), QStringLiteral("请输入正确的密码解锁。"),
                           QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！")}));
    EXPECT_EQ(messages.messages().front().kind, Kind::Warning);
}

TEST_F(MainWindowTest, LockOffersToLeaveAfterAQuestion)
{
    core::OperatorSession::rememberPassword(QStringLiteral("x"));
    MainWindow w;
    bool left = false;
    QObject::connect(&w, &MainWindow::leaving, [&] { left = true; });
    // The two answers go to the two Quit questions: false keeps the lock, and true leaves.
    messages.answers({false, true});
    onModal([&](QWidget* d) {
        click(d, "btnQuit"); // 否: the lock stays
        EXPECT_TRUE(d->isVisible());
        click(d, "btnQuit"); // 是
    });
    w.lockSystem();
    EXPECT_TRUE(left);
    EXPECT_TRUE(messages.saw(Kind::Question, QStringLiteral("退出系统吗？")));
    // Leaving also emits leaving and detaches the account set.
    EXPECT_FALSE(set.dm().isConnected());
}

TEST_F(MainWindowTest, CloseDialogChoices)
{
    MainWindow w;
    w.performMenu(QStringLiteral("mmTestA"));

    onModal([](QWidget* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmClose"));
        click(d, "btnX");
    });
    // btnX cancels the close: close() returns false and every page stays open.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(w.pages()->count(), 2); // "X" keeps everything open

    const QDir backups(set.dm().settings().AutoDir);
    // Counting the files first keeps the check true whatever backups the folder already holds.
    const qsizetype before = backups.entryList(QDir::Files).size();
    onModal([](QWidget* d) { click(d, "btnBackupExit"); });
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.pages()->count(), 1);
    // On failure, every message text is printed to show why no backup was written.
    EXPECT_EQ(backups.entryList(QDir::Files).size(), before + 1)
        << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindowTest, RestartReleasesTheLockBeforeStartingTheNewCopy)
{
    QStringList steps;
    // The two hooks record their order. Returning true reports the new process as started.
    MainWindow::setBeforeRestart([&] { steps << QStringLiteral("release"); });
    MainWindow::setProcessStarter([&](const QString& program, const QStringList&) {
        steps << QStringLiteral("start");
        EXPECT_FALSE(program.isEmpty());
        return true;
    });
    {
        // This window is destroyed at the end of the block, before the second one is made.
        MainWindow w;
        onModal([](QWidget* d) { click(d, "btnX"); });
        w.menuAction(QStringLiteral("N9"))->trigger();
        // Choosing btnX on the close dialog cancels the restart, so neither hook runs.
        EXPECT_TRUE(steps.isEmpty()); // the operator stayed
    }
    MainWindow w;
    onModal([](QWidget* d) { click(d, "btnExit"); });
    w.restart();
    // After btnExit, the release runs before the new copy starts, and the account set is detached.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("release"), QStringLiteral("start")}));
    EXPECT_FALSE(set.dm().isConnected());
}

TEST_F(MainWindowTest, HomePageOpensOnTheChosenTab)
{
    // Each case is a setting and the tab it opens: 0, 3 and 5 open the same index, while 6 and -1
    // both open tab 1.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, 1}, {-1, 1}};
    for (const auto& [setting, tab] : cases) {
        set.dm().settings().iDefaultUI = setting;
        MainWindow w;
        EXPECT_EQ(w.homePage()->tabs()->count(), 7);
        EXPECT_EQ(w.homePage()->tabs()->currentIndex(), tab) << setting;
        EXPECT_EQ(w.homePage()->tabs()->tabText(1), QStringLiteral("基础信息"));
    }
}

TEST_F(MainWindowTest, WithheldRightsDisableMenuItemsAndExplainOnTheHomePage)
{
    // The operator is granted everything except two list windows and two statistics items.
    makeOperator(set.connection(), QStringLiteral("E00001"), QStringLiteral("张三"),
                 {QStringLiteral("mmSXCH"), QStringLiteral("mmCkInfo"), QStringLiteral("mmXSCount"),
                  QStringLiteral("mmSXCHDCount")});
    set.dm().userCode = QStringLiteral("E00001");
    set.dm().userName = QStringLiteral("张三");
    MainWindow w;
    EXPECT_FALSE(w.menuAction(QStringLiteral("mmSXCH"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("mmCkInfo"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("mmSXTH"))->isEnabled());
    // The frame's own commands, such as lock, are not governed by rights.
    EXPECT_TRUE(w.menuAction(QStringLiteral("mmLock"))->isEnabled()); // the frame's own commands stay

    HomePage* home = w.homePage();
    const QString plain = QStringLiteral("没有该功能的操作权限，请在系统管理-操作员选项分配操作权限。");
    const QString starred = QStringLiteral("没有该功能的操作功能，请在系统管理-操作员选项分配操作权限。");
    // Denied home buttons raise an Error captioned "错误提示". mmSXCH and mmXSCount get one wording,
    // and mmCkInfo and mmSXCHDCount get the other.
    home->findChild<QToolButton*>(QStringLiteral("btnSXCH"))->click();
    EXPECT_EQ(messages.last().kind, Kind::Error);
    EXPECT_EQ(messages.last().caption, QStringLiteral("错误提示"));
    EXPECT_EQ(messages.last().text, plain);
    home->findChild<QToolButton*>(QStringLiteral("btnCkInfo"))->click();
    EXPECT_EQ(messages.last().text, starred);
    // Pop-up items of the "查询统计" buttons test their items the same way.
    home->findChild<QAction*>(QStringLiteral("popSXCHDCount"))->trigger();
    EXPECT_EQ(messages.last().text, starred);
    home->findChild<QAction*>(QStringLiteral("popXSCount"))->trigger();
    EXPECT_EQ(messages.last().text, plain);

    auto* links = home->findChild<QListWidget*>(QStringLiteral("lstSale"));
    ASSERT_NE(links, nullptr);
    // Link rows are 30 pixels high. Row 2 leads to a withheld item, and row 0 to mmSXCHDetail,
    // which is granted.
    EXPECT_EQ(links->item(0)->sizeHint().height(), 30);
    emit links->itemClicked(links->item(2)); // 销售送货退货统计表 → mmXSCount
    EXPECT_EQ(messages.last().text, plain);
    // A granted link performs its item (here a stand-in page for the sales detail report).
    const ScopedPage detail(QStringLiteral("mmSXCHDetail"), QStringLiteral("frmSXCHDetail"));
    // Taking the count first shows that the granted link adds no message.
    const size_t before = messages.messages().size();
    emit links->itemClicked(links->item(0));
    EXPECT_EQ(messages.messages().size(), before);
    EXPECT_EQ(w.pages()->currentPage()->objectName(), QStringLiteral("frmSXCHDetail"));

    // The administrator is never restricted.
    set.dm().userCode = QStringLiteral("admin");
    // A window built after switching to admin enables mmSXCH, even though rights were saved for
    // the other operator.
    MainWindow admin;
    EXPECT_TRUE(admin.menuAction(QStringLiteral("mmSXCH"))->isEnabled());
}
