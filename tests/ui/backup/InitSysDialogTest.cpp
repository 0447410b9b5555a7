/*
 * Drives the data-clearing dialog through its widgets against a demo account set and checks both
 * what it shows and what it leaves in the database. Each test builds a fresh Clearing fixture. The
 * fixture seeds master data, a month of bills and nonzero partner and bank balances before the
 * dialog exists, so a run has rows to remove and balances to reset. Widgets are found by object
 * name, and a table is mapped to its list row by its index in DataClearing::tables(). Yes/no
 * answers are queued on the scripted messenger before the click that asks, and the recorded
 * messages are read afterwards.
 */
#include <memory>

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/backup/DataClearing.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/backup/InitSysDialog.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

/// A demo company with a month of bills, the clearing window on it, and its widgets by name.
struct Clearing
{
    // Owns the connection and data module the dialog is built on; declared first, so it is
    // destroyed after the dialog.
    test::TestAccountSet set;
    // Records every message box the dialog raises and hands out the queued answers in order.
    test::ScriptedMessenger messages;
    std::unique_ptr<InitSysDialog> dialog;

    Clearing()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        setup::fillDemoBills(set.dm());
        fb::Transaction tx(set.connection());
        // Gives every partner 120 receivable and 30 payable and every bank 500. A balance still at
        // 120 or 500 then shows it was kept, and 0 shows it was reset.
        fb::exec(tx, QStringLiteral("UPDATE ZLCUSTOM SET YSMONEY=120, YFMONEY=30"));
        fb::exec(tx, QStringLiteral("UPDATE ZLBANK SET BANKMONEY=500"));
        tx.commit();
        // Built only after the commit, so the dialog is made over the seeded balances.
        dialog = std::make_unique<InitSysDialog>(set.dm());
    }

    // Finds a widget by type and object name; a missing one records a failure naming it and
    // returns null.
    template <typename T> T* child(const char* name)
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QTableWidget* tables() { return child<QTableWidget>("lvTables"); }
    void click(const char* name) { child<QAbstractButton>(name)->click(); }

    // Maps a table name, case-insensitively, to its list row through its index in
    // DataClearing::tables(); an unknown name records a failure and falls back to row 0.
    int row(const char* table)
    {
        const auto& all = backup::DataClearing::tables();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].table.compare(QString::fromLatin1(table), Qt::CaseInsensitive) == 0)
                return int(i);
        ADD_FAILURE() << table;
        return 0;
    }
    // The user ticks a table in the list.
    void tick(const char* table) { tables()->item(row(table), 0)->setCheckState(Qt::Checked); }
    // Column 0 holds the tick box, column 1 the table's description and column 2 the status text
    // written by a run.
    bool ticked(const char* table) { return tables()->item(row(table), 0)->checkState() == Qt::Checked; }
    QString status(const char* table) { return tables()->item(row(table), 2)->text(); }

    // Counts rows straight from the database, independent of the dialog; the name is joined into
    // the SQL text, so only fixed table names are passed.
    int count(const char* table)
    {
        return fb::scalar(set.connection(),
                          QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table))
            .toInt();
    }
    // Runs a single-value query and renders it as a plain decimal, e.g. the seeded sum gives "120"
    // and a reset one "0".
    QString money(const char* sql)
    {
        return fb::toDecimal(fb::scalar(set.connection(), QString::fromLatin1(sql))).toPlainString();
    }
};

} // namespace

TEST(InitSysDialog, StartsCompactAndTheAdvancedButtonShowsTheTableList)
{
    Clearing c;
    c.dialog->show();
    EXPECT_EQ(c.dialog->windowTitle(), QStringLiteral("系统初始化"));
    EXPECT_EQ(c.dialog->height(), InitSysDialog::kCompactHeight);
    EXPECT_FALSE(c.tables()->isVisible());
    // btnMore toggles the table list and switches the height between the compact and full
    // constants.
    c.click("btnMore");
    EXPECT_TRUE(c.tables()->isVisible());
    EXPECT_EQ(c.dialog->height(), InitSysDialog::kFullHeight);
    // One row per clearable table, in the order that row() relies on.
    EXPECT_EQ(c.tables()->rowCount(), int(backup::DataClearing::tables().size()));
    EXPECT_EQ(c.tables()->item(c.row("BUSBILL"), 1)->text(), QStringLiteral("清空业务单据主表"));
    c.click("btnMore");
    EXPECT_FALSE(c.tables()->isVisible());
    EXPECT_EQ(c.dialog->height(), InitSysDialog::kCompactHeight);
}

TEST(InitSysDialog, ChoicesSetTheCheckMarks)
{
    Clearing c;
    c.click("rbAll");
    for (bool on : c.dialog->checks())
        EXPECT_TRUE(on);
    c.click("rbNone");
    for (bool on : c.dialog->checks())
        EXPECT_FALSE(on);
    c.tick("ZLSPINFO");
    c.click("rbBusiness");
    // The business choice starts from nothing: the goods table ticked before is unticked.
    EXPECT_FALSE(c.ticked("ZLSPINFO"));
    // After the business choice exactly the tables flagged business are ticked, and every other
    // row is unticked.
    for (const auto& t : backup::DataClearing::tables())
        EXPECT_EQ(c.ticked(t.table.toLatin1().constData()), t.business) << t.table.toStdString();
    EXPECT_TRUE(c.child<QRadioButton>("rbBusiness")->isChecked());
    c.click("rbAllData");
    for (bool on : c.dialog->checks())
        EXPECT_TRUE(on);
}

TEST(InitSysDialog, NothingCheckedWarnsBeforeAnyQuestionAndChangesNothing)
{
    Clearing c;
    const int bills = c.count("BUSBILL");
    ASSERT_GT(bills, 0);
    c.click("rbNone");
    c.click("btnClear");
    // Exactly one message: the empty-selection warning comes before the confirm question, so no
    // question is asked.
    ASSERT_EQ(c.messages.messages().size(), 1u);
    EXPECT_EQ(c.messages.messages()[0].kind, Kind::Warning);
    EXPECT_EQ(c.messages.messages()[0].text, QStringLiteral("至少要选中一个项目。"));
    EXPECT_EQ(c.messages.messages()[0].caption, QStringLiteral("系统警告"));
    EXPECT_EQ(c.count("BUSBILL"), bills);
    for (const QString& s : c.dialog->statuses())
        EXPECT_TRUE(s.isEmpty());

    // "否" to the question stops before anything, whatever is ticked.
    c.click("rbAllData");
    // Old messages are dropped and one "no" is queued before the click that asks.
    c.messages.clear();
    c.messages.answer(false);
    c.click("btnClear");
    ASSERT_EQ(c.messages.messages().size(), 1u);
    EXPECT_EQ(c.messages.messages()[0].kind, Kind::Question);
    EXPECT_EQ(c.messages.messages()[0].text,
              QStringLiteral("是否真的要执行此操作，数据将不能再恢复，继续吗？"));
    EXPECT_EQ(c.count("BUSBILL"), bills);
    EXPECT_GT(c.count("ZLSPINFO"), 0);
}

TEST(InitSysDialog, ClearsTheTickedTablesOnlyAndShowsEachStatus)
{
    Clearing c;
    const int goods = c.count("ZLSPINFO");
    const int stock = c.count("STOCKINFO");
    const int orders = c.count("DBILL");
    // The demo data fills the bill lines and stock, so an empty table afterwards proves rows were
    // removed.
    ASSERT_GT(c.count("BUSBILL_2"), 0);
    ASSERT_GT(stock, 0);
    c.click("btnMore");
    c.tick("BUSBILL");
    c.tick("BUSBILL_2");
    c.tick("YSYFMONEY");
    c.messages.answer(true);
    c.click("btnClear");

    EXPECT_EQ(c.count("BUSBILL"), 0);
    EXPECT_EQ(c.count("BUSBILL_2"), 0);
    EXPECT_EQ(c.count("YSYFMONEY"), 0);
    EXPECT_EQ(c.count("ZLSPINFO"), goods);
    EXPECT_EQ(c.count("STOCKINFO"), stock);
    EXPECT_EQ(c.count("DBILL"), orders);
    EXPECT_GT(c.count("ZLUSERINFO"), 0) << "operators are never cleared";
    EXPECT_EQ(c.status("BUSBILL"), QStringLiteral("已清除"));
    EXPECT_EQ(c.status("BUSBILL_2"), QStringLiteral("已清除"));
    EXPECT_EQ(c.status("STOCKINFO"), QString());
    EXPECT_EQ(c.status("ZLSPINFO"), QString());
    // Without the business choice the balances are left as they are.
    EXPECT_EQ(c.money("SELECT SUM(YSMONEY) FROM ZLCUSTOM WHERE CUSCODE='K00001'"), QStringLiteral("120"));
    EXPECT_EQ(c.money("SELECT MAX(BANKMONEY) FROM ZLBANK"), QStringLiteral("500"));
    // The run also writes exactly one log row into TABLE_EX2 whose FIELD04 holds the clearing
    // text.
    EXPECT_EQ(fb::scalar(c.set.connection(),
                         QStringLiteral("SELECT COUNT(*) FROM TABLE_EX2 WHERE FIELD04=:t"),
                         {{QStringLiteral("t"), QStringLiteral("执行了数据初始化清除操作")}})
                  .toInt(),
              1);
}

TEST(InitSysDialog, BusinessChoiceClearsTheBillsKeepsMasterDataAndResetsTheBalances)
{
    Clearing c;
    const int goods = c.count("ZLSPINFO");
    const int partners = c.count("ZLCUSTOM");
    const int banks = c.count("ZLBANK");
    ASSERT_GT(banks, 0);
    c.click("rbBusiness");
    c.messages.answer(true);
    c.click("btnClear");

    // Every business table must end empty with the cleared status, and every other table must show
    // no status.
    for (const auto& t : backup::DataClearing::tables()) {
        const QByteArray name = t.table.toLatin1();
        EXPECT_EQ(c.status(name.constData()), t.business ? QStringLiteral("已清除") : QString())
            << name.data();
        if (t.business) {
            EXPECT_EQ(c.count(name.constData()), 0) << name.data();
        }
    }
    EXPECT_EQ(c.count("ZLSPINFO"), goods);
    EXPECT_EQ(c.count("ZLCUSTOM"), partners);
    EXPECT_EQ(c.count("ZLBANK"), banks);
    // The partner and bank rows stay, but their seeded 120, 30 and 500 are all reset to 0.
    EXPECT_EQ(c.money("SELECT SUM(YSMONEY) + SUM(YFMONEY) FROM ZLCUSTOM"), QStringLiteral("0"));
    EXPECT_EQ(c.money("SELECT SUM(BANKMONEY) FROM ZLBANK"), QStringLiteral("0"));
}

TEST(InitSysDialog, AClickWhileClearingDoesNotStartASecondRun)
{
    Clearing c;
    c.click("rbBusiness");
    auto* start = c.child<QPushButton>("btnClear");
    // Starts true, so the check fails if the timer never fires during the run.
    bool enabledWhileRunning = true;
    // Delivered while the list repaints after the first table.
    QTimer::singleShot(0, c.dialog.get(), [&] {
        enabledWhileRunning = start->isEnabled();
        start->click();
    });
    // Only one answer is queued: the question text appearing once and no answer left over show
    // that the second click started no run.
    c.messages.answer(true);
    start->click();
    EXPECT_FALSE(enabledWhileRunning);
    EXPECT_EQ(c.messages.texts().count(QStringLiteral("是否真的要执行此操作，数据将不能再恢复，继续吗？")),
              1);
    EXPECT_EQ(c.messages.pendingAnswers(), 0);
    // When the run ends, the start button and the choices are enabled again.
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(c.child<QRadioButton>("rbAll")->isEnabled());
    EXPECT_EQ(c.count("BUSBILL"), 0);
}

TEST(InitSysDialog, EnterStartsNothingAndTheWayOutClosesWithoutClearing)
{
    Clearing c;
    const int bills = c.count("BUSBILL");
    c.dialog->show();
    c.click("rbAllData");
    c.child<QRadioButton>("rbAllData")->setFocus();
    // Return on a radio button and Enter on the focused btnMore must not start clearing: no
    // message is raised and the dialog stays open.
    QTest::keyClick(c.child<QRadioButton>("rbAllData"), Qt::Key_Return);
    c.child<QPushButton>("btnMore")->setFocus();
    QTest::keyClick(c.child<QPushButton>("btnMore"), Qt::Key_Enter);
    EXPECT_TRUE(c.messages.messages().empty());
    EXPECT_TRUE(c.dialog->isVisible());

    QTest::keyClick(c.dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(c.dialog->isVisible());
    // Shown again so that btnClose is tried on a visible dialog.
    c.dialog->show();
    c.click("btnClose");
    EXPECT_FALSE(c.dialog->isVisible());
    EXPECT_TRUE(c.messages.messages().empty());
    EXPECT_EQ(c.count("BUSBILL"), bills);
}
