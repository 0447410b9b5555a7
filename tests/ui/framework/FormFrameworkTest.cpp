/*
 * Exercises the shared list-page and dialog framework on small item tables. A CountingPage shows
 * ZLSPINFO with a summed money column and counts its edit calls. The tests use it to check several
 * behaviours: double-click editing gated by the edit button, footer sums, sorting, and footer
 * width. The column dialogs store renamed captions per window flag and hide or restore string grid
 * columns. An input dialog in view mode refuses to save.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/BaseInputDialog.h"
#include "ui/framework/BaseListPage.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/SetColDialog.h"
#include "ui/framework/StrGridColSetDialog.h"
#include "ui/widgets/InputBox.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// A list page over ZLSPINFO with code, name and a money price column that the footer sums.
// refreshRecord loads every item ordered by code, and editRecord only counts its calls.
class CountingPage final : public BaseListPage
{
public:
    CountingPage()
    {
        setObjectName(QStringLiteral("frmTest"));
        setTableName(QStringLiteral("ZLSPINFO"));
        GridColumn code;
        code.field = QStringLiteral("SPCODE");
        code.title = QStringLiteral("编码");
        GridColumn name;
        name.field = QStringLiteral("SPNAME");
        name.title = QStringLiteral("名称");
        GridColumn price;
        price.field = QStringLiteral("SPOUTPRICE");
        price.title = QStringLiteral("单价");
        price.kind = GridColumn::Kind::Money;
        price.sum = true;
        grid()->setColumns({code, name, price});
    }
    void refreshRecord() override
    {
        grid()->model()->setRows(
            fb::select(Dm::current().connection(), QStringLiteral("SELECT * FROM ZLSPINFO ORDER BY SPCODE")));
    }
    void editRecord() override { ++edits; }
    int edits = 0;
};

// Inserts two items in one transaction, with prices 1.25 and 10. Their sum is 11.25.
void seed(fb::Connection& c)
{
    fb::Transaction tx(c);
    fb::exec(tx, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPOUTPRICE) VALUES ('A', 'x', 1.25)"));
    fb::exec(tx, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPOUTPRICE) VALUES ('B', 'y', 10)"));
    tx.commit();
}

} // namespace

TEST(FormFramework, DoubleClickEditsOnlyWhileTheEditButtonMayRunAndFooterSums)
{
    test::TestAccountSet set;
    seed(set.connection());
    CountingPage page;
    page.refreshRecord();
    EXPECT_EQ(page.grid()->model()->sum(2), Decimal::fromString(QStringLiteral("11.25")));
    // Emitting rowActivated runs the double-click path. With the edit button enabled, it calls
    // editRecord once. Once the button is disabled, the count stays at 1.
    emit page.grid()->rowActivated(0);
    EXPECT_EQ(page.edits, 1);
    page.button(QStringLiteral("btnMod"))->setEnabled(false); // as the rights do
    emit page.grid()->rowActivated(0);
    EXPECT_EQ(page.edits, 1);

    // Title-click sorting works on the loaded rows, numbers as numbers.
    page.grid()->view()->sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(page.grid()->model()->value(page.grid()->sourceRow(0), QStringLiteral("SPCODE")).toString(),
              QStringLiteral("B"));
}

TEST(FormFramework, ColumnSettingsStoreCaptionsWithTheWindowsFlag)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    seed(set.connection());
    {
        CountingPage page;
        page.refreshRecord();
        // An ordinary window name gives an empty flag, and renaming is allowed for ZLSPINFO.
        SetColDialog dlg(&page, page.grid(), QStringLiteral("ZLSPINFO"), true, QStringLiteral("frmZlSp"));
        EXPECT_TRUE(dlg.renameAllowed());
        EXPECT_TRUE(dlg.flag().isEmpty());
        ASSERT_EQ(dlg.list()->topLevelItemCount(), 3);
        dlg.list()->setCurrentItem(dlg.list()->topLevelItem(1));
        // The responder stands in for the input box and returns the name with spaces around it.
        // The stored caption must be the trimmed "品名". The responder is cleared right after, so
        // later input boxes are not answered.
        InputBox::setResponder(
            [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral(" 品名 ")); });
        dlg.renameSelected();
        InputBox::setResponder(nullptr);
        // Unchecking the code column hides column 0 on the page as soon as the settings are saved.
        dlg.list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        msg.answer(true);
        dlg.saveSettings();
        EXPECT_TRUE(msg.saw(Kind::Tip, QStringLiteral("设置成功,下次进入该窗口后生效。")));
        EXPECT_TRUE(page.grid()->view()->isColumnHidden(0));
    }
    EXPECT_EQ(fb::scalar(set.connection(),
                         QStringLiteral("SELECT SHOWNAME FROM SYSFIELDINFO WHERE FTABLENAME='ZLSPINFO' "
                                        "AND FFIELDNAME='SPNAME'"))
                  .toString(),
              QStringLiteral("品名"));
    CountingPage again;
    again.refreshRecord();
    again.grid()->applyCaptions(QStringLiteral("ZLSPINFO"));
    EXPECT_EQ(again.grid()->titleOf(1), QStringLiteral("品名"));

    // Bill lists store under their kind; money lists never rename.
    SetColDialog bill(nullptr, again.grid(), QStringLiteral("BUSBILL"), true, QStringLiteral("FRMSXCH"));
    EXPECT_EQ(bill.flag(), QStringLiteral("SXCH"));
    SetColDialog money(nullptr, again.grid(), QStringLiteral("SKFKBILL"), true, QStringLiteral("frmSXSK"));
    EXPECT_FALSE(money.renameAllowed());
}

TEST(FormFramework, StringGridColumnsHideAndComeBackSeventyWide)
{
    test::ScriptedMessenger msg;
    // Four columns. Column 3 starts hidden and column 2 has a blank header.
    QTableWidget grid(1, 4);
    grid.setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("编码"), QString(), QStringLiteral("数量")});
    grid.setColumnHidden(3, true);
    StrGridColSetDialog dlg(nullptr, &grid);
    // The list holds only 编码 and 数量. 数量 is unchecked because its column is hidden.
    ASSERT_EQ(dlg.list()->topLevelItemCount(),
              2); // the row-number column and the blank header are not listed
    EXPECT_EQ(dlg.list()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // Swapping the checks hides 编码 and brings 数量 back 70 wide. The blank column 2 is left visible.
    dlg.list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dlg.list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    msg.answer(true);
    dlg.saveSettings();
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_FALSE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.columnWidth(3), 70);
    EXPECT_FALSE(grid.isColumnHidden(2));
}

TEST(FormFramework, SavingInViewModeIsRefused)
{
    test::ScriptedMessenger msg;
    BaseInputDialog dlg;
    // viewRecord switches to view mode. Save is disabled and close stays enabled, and calling save
    // directly still reports an error.
    dlg.viewRecord(QStringLiteral("x"));
    EXPECT_EQ(dlg.opt(), BaseInputDialog::View);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("查看记录"));
    EXPECT_FALSE(dlg.saveButton()->isEnabled());
    EXPECT_TRUE(dlg.closeButton()->isEnabled());
    dlg.save();
    EXPECT_TRUE(msg.saw(Kind::Error, QStringLiteral("保存失败，不是新增或修改状态。")));
}

TEST(FormFramework, AFooterSumWidensItsColumnInsteadOfLosingDigits)
{
    test::TestAccountSet set;
    {
        fb::Transaction tx(set.connection());
        fb::exec(tx, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPOUTPRICE) VALUES "
                                    "('A', 'x', 89892255.26)"));
        fb::exec(tx, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPOUTPRICE) VALUES "
                                    "('B', 'y', 999999999.99)"));
        tx.commit();
    }
    CountingPage page;
    QHeaderView* header = page.grid()->view()->horizontalHeader();
    // Column 2 starts only 40 wide. After loading, the footer sum 89892255.26 + 999999999.99 =
    // 1089892255.25 must fit, so the column is widened past that text's width in the grid's font.
    header->resizeSection(2, 40); // a layout saved when the sums were small
    page.refreshRecord();
    const QString sum = QStringLiteral("1089892255.25");
    EXPECT_EQ(page.grid()->model()->sum(2).toPlainString(), sum);
    EXPECT_GT(header->sectionSize(2), QFontMetrics(page.grid()->font()).horizontalAdvance(sum));
}
