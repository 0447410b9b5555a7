/*
 * Drives the bill picker dialog, which lists bills of one kind over a chosen period and offers the
 * lines of the current bill for ticking. Each test builds a fresh demo account set and searches a
 * period through the dialog's own search button. It then reads what the dialog shows, what it
 * returns, and what it tells the scripted messenger.
 */
#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/SelectOtherBillDialog.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

using namespace hemu;
using namespace hemu::ui;

namespace {

/// A demo company with a month of bills behind it.
struct DemoBills
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    DemoBills()
    {
        // The master data goes straight through the connection. The bills are filled afterwards
        // through the data module whose userName was just set.
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        setup::fillDemoBills(set.dm());
    }
};

void showPeriod(SelectOtherBillDialog& picker, const QDate& from, const QDate& to)
{
    picker.beginDate()->setDate(from);
    picker.endDate()->setDate(to);
    // The search runs by clicking the named button, the way a user would, after both dates are
    // set.
    picker.findChild<QPushButton*>(QStringLiteral("btnSearch"))->click();
}

} // namespace

TEST(OtherBillPicker, TakesTheTickedLinesOfTheCurrentBillInTickOrder)
{
    DemoBills demo;
    SelectOtherBillDialog picker(bills::billKind(bills::KindId::SalesDelivery));
    EXPECT_EQ(picker.objectName(), QStringLiteral("frmSelectOtherBill"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("单据选择"));
    // A window of 40 days back from today covers the demo bills, so at least one bill and more
    // than one line are offered.
    showPeriod(picker, QDate::currentDate().addDays(-40), QDate::currentDate());
    ASSERT_GT(picker.bills()->model()->rowCount(), 0);
    RowsModel* lines = picker.lines()->model();
    ASSERT_GT(lines->rowCount(), 1);

    // Nothing ticked: the picker stays open and says why.
    picker.choose();
    EXPECT_FALSE(picker.isChosen());
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("请选择商品明细。"));

    // 全选 and 全不选 act on every line.
    picker.findChild<QPushButton*>(QStringLiteral("btnAll"))->click();
    EXPECT_EQ(int(lines->checkedRows().size()), lines->rowCount());
    picker.findChild<QPushButton*>(QStringLiteral("btnNone"))->click();
    EXPECT_TRUE(lines->checkedRows().empty());

    // Row 1 is ticked before row 0, so a selection kept in table order would put row 0 first. The
    // checks below expect row 1's goods code and price at index 0.
    lines->setChecked(1, true);
    lines->setChecked(0, true);
    const std::vector<bills::BillLine> taken = picker.selectedLines();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].spCode, lines->value(1, QStringLiteral("SPCODE")).toString());
    EXPECT_EQ(taken[1].spCode, lines->value(0, QStringLiteral("SPCODE")).toString());
    EXPECT_EQ(taken[0].jkPrice, fb::toDecimal(lines->value(1, QStringLiteral("JKPRICE"))));

    picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_TRUE(picker.isChosen());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST(OtherBillPicker, AnEmptyPeriodOffersNoBillAndNoLines)
{
    DemoBills demo;
    SelectOtherBillDialog picker(bills::billKind(bills::KindId::PurchaseReceipt));
    // A month long before the demo data leaves both grids empty, and choose then reports that
    // there is no bill rather than asking for lines.
    showPeriod(picker, QDate(2001, 1, 1), QDate(2001, 1, 31));
    EXPECT_EQ(picker.bills()->model()->rowCount(), 0);
    EXPECT_EQ(picker.lines()->model()->rowCount(), 0);
    picker.choose();
    EXPECT_FALSE(picker.isChosen());
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("没有单据信息。"));
}
