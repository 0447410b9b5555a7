/*
 * Checks that the rights catalogue and the main menu name the same items, and that the start tip
 * can be switched off. collect gathers the second-level menu names. The catalogue test requires
 * unique keys, parents listed before their children, eight distinct top groups, and each form row
 * naming a second-level item under its menu caption. Every second-level item must be governed by a
 * row or be on the ungoverned list. The tip test shows the window and answers the tip dialog from
 * a timer.
 */
#include <set>

#include <QCheckBox>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "data/RightsCatalogue.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/main/MainMenu.h"
#include "ui/main/MainWindow.h"

using namespace hemu;
using namespace hemu::ui;

namespace {

// Depth 0 is the menu bar's entries, and only depth-1 names are kept. For example, a submenu head
// at depth 1 is collected, but its children at depth 2 are not, though the recursion still passes
// through them.
void collect(const std::vector<MenuEntry>& entries, int depth, std::set<QString>& second)
{
    for (const MenuEntry& e : entries) {
        if (e.isSeparator())
            continue;
        if (depth == 1)
            second.insert(e.name);
        collect(e.children, depth + 1, second);
    }
}

} // namespace

// The rights rows and the main menu are kept in two places; they must name the same items.
TEST(RightsCatalogue, MatchesTheMainMenu)
{
    std::set<QString> menuItems;
    collect(mainMenu(), 0, menuItems);
    // These second-level items are frame commands that have no rights row.
    const std::set<QString> ungoverned = {
        QStringLiteral("mmClose"), QStringLiteral("N9"),  QStringLiteral("mmLock"), QStringLiteral("mmOut"),
        QStringLiteral("mmHelp"),  QStringLiteral("N11"), QStringLiteral("mmAbout")};

    std::set<int> keys;
    std::set<QString> governed;
    std::set<QString> groups;
    for (const RightEntry& r : rightsCatalogue()) {
        EXPECT_TRUE(keys.insert(r.mainKey).second) << "duplicate key " << r.mainKey;
        // keys holds only the keys seen so far, so a parent row must come earlier in the catalogue
        // than its child. upKey 0 marks a top group.
        EXPECT_TRUE(r.upKey == 0 || keys.count(r.upKey)) << "parent after child " << r.mainKey;
        if (r.upKey == 0)
            groups.insert(r.moduleEnName);
        if (r.ifForm == 1) {
            EXPECT_TRUE(menuItems.count(r.moduleEnName)) << r.moduleEnName.toStdString();
            EXPECT_EQ(r.moduleChName, menuCaption(r.moduleEnName));
            governed.insert(r.moduleEnName);
        }
    }
    for (const QString& item : menuItems)
        EXPECT_TRUE(governed.count(item) || ungoverned.count(item)) << item.toStdString();
    // groups is a set of module names, so eight top rows with distinct names are required.
    EXPECT_EQ(groups.size(), 8u);
}

TEST(StartTip, ShownOnceAndCanBeSwitchedOff)
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    // HelpTip is on, so showing the window is expected to bring up the tip. iShowWarning is off.
    set.dm().settings().HelpTip = true;
    set.dm().settings().iShowWarning = false;
    MainWindow w;
    bool shown = false;
    // The 50 ms timer lets show() open the tip, and qWait(200) runs the event loop until then.
    QTimer::singleShot(50, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), QStringLiteral("frmStartTip"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("提示"));
        d->findChild<QCheckBox*>(QStringLiteral("chkNoTip"))->setChecked(true);
        shown = true;
        d->close();
    });
    w.show();
    QTest::qWait(200);
    EXPECT_TRUE(shown);
    // Ticking chkNoTip and closing the tip clears HelpTip both in the settings and as "0" under
    // SysSet in the INI file.
    EXPECT_FALSE(set.dm().settings().HelpTip);
    EXPECT_EQ(IniFile(AppPaths::sysSetIni()).value(QStringLiteral("SysSet"), QStringLiteral("HelpTip")),
              QStringLiteral("0"));
}
