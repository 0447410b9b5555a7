/*
 * Tests the report pages against a demo company whose bills are dated relative to one fixed day,
 * comparing what each page shows with sums queried straight from the database. DemoCompany gives
 * each test its own account set, scripted messenger and demo data, and its value helper turns one
 * scalar query into a Decimal for those comparisons. The tests drive pages through their controls
 * and public methods. They capture bill views through a replaceable viewer callback, answer input
 * boxes through InputBox::setResponder, and inspect modal dialogs from zero-delay timers that fire
 * inside the dialog's own event loop.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTableWidget>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "core/reports/ReportDescription.h"
#include "core/reports/ReportQuery.h"
#include "core/reports/StockView.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/reports/ReportChartView.h"
#include "ui/reports/ReportGrid.h"
#include "ui/reports/ReportPage.h"
#include "ui/receipts/ReceiptBillForm.h"
#include "ui/receipts/SelectBillDialog.h"
#include "ui/reports/ViewStockPage.h"
#include "ui/widgets/InputBox.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// A fixed day keeps the demo bill dates and the date filters of the tests in step, whatever day
// the tests run.
const QDate kToday(2026, 6, 20);

// Members are built in declaration order, so the account set exists before the messenger and
// before the constructor fills master data, sets the user and adds bills dated around kToday.
struct DemoCompany
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    DemoCompany()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        setup::fillDemoBills(set.dm(), kToday);
    }
    // Runs sql as one scalar query on the set's connection and converts the single value with
    // fb::toDecimal; params default to none.
    Decimal value(const QString& sql, const fb::Params& params = {})
    {
        return fb::toDecimal(fb::scalar(set.connection(), sql, params));
    }
};

} // namespace

TEST(ReportWindows, DescriptionDrivesFilterSumsViewAndRefusals)
{
    DemoCompany demo;
    // findReport yields null for an unknown name, hence the assertion before dereferencing.
    const reports::ReportDescription* d = reports::findReport(QStringLiteral("TfrmSpLR"));
    ASSERT_NE(d, nullptr);
    ReportPage page(*d);
    // The expected object name is the description's name without its leading T, as TfrmSpLR gives
    // frmSpLR.
    EXPECT_EQ(page.objectName(), QStringLiteral("frmSpLR"));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("商品利润明细"));
    EXPECT_FALSE(page.button(QStringLiteral("btnPrint"))->isHidden());

    // A customer's audited sales lines of the demo period.
    const QString customer =
        fb::scalar(
            demo.set.connection(),
            QStringLiteral("SELECT FIRST 1 CUSNAME FROM BUSBILL WHERE BILLTYPE='XS' AND ISSH=TRUE ORDER BY "
                           "BILLCODE"))
            .toString();
    // The 60-day window ending on kToday is the same range passed as :d1 and :d2 to the checking
    // queries below.
    page.beginDate()->setDate(kToday.addDays(-60));
    page.endDate()->setDate(kToday);
    // The customer filter starts unchecked; setFilter supplies the customer before the report is
    // counted.
    EXPECT_FALSE(page.filterBox(QStringLiteral("cbbUnit"))->isChecked());
    page.setFilter(QStringLiteral("cbbUnit"), customer);
    // Clicking btnCount runs the report through the same path a user takes.
    page.findChild<QPushButton*>(QStringLiteral("btnCount"))->click();

    RowsModel* model = page.grid()->model();
    ASSERT_GT(model->rowCount(), 0);
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_EQ(model->value(r, QStringLiteral("CUSNAME")).toString(), customer);
    const fb::Params p{{QStringLiteral("c"), customer},
                       {QStringLiteral("d1"), kToday.addDays(-60)},
                       {QStringLiteral("d2"), kToday}};
    const QString lines =
        QStringLiteral(" FROM BUSBILL a JOIN BUSBILL_2 b ON a.BILLCODE=b.BILLCODE WHERE "
                       "a.BILLTYPE='XS' AND a.ISSH=TRUE AND a.CUSNAME=:c AND a.DDATE BETWEEN "
                       ":d1 AND :d2");
    // The footer shows the database's sums of the whole result.
    const int money = model->columnOfField(QStringLiteral("SPMONEY"));
    // The expected profit uses COALESCE, so a line with no money or no cost counts that side as
    // zero instead of dropping out of the sum.
    const int profit = model->columnOfField(QStringLiteral("MYMONEY"));
    EXPECT_EQ(model->sum(money), demo.value(QStringLiteral("SELECT SUM(b.SPMONEY)") + lines, p));
    EXPECT_EQ(
        model->sum(profit),
        demo.value(QStringLiteral("SELECT SUM(COALESCE(b.SPMONEY,0)-COALESCE(b.SPINMONEY,0))") + lines, p));
    // Guards against both sides being zero, which would make the two equality checks pass
    // trivially.
    EXPECT_NE(model->sum(money), Decimal());

    // 查看 opens the sales delivery of the current row.
    std::vector<std::pair<bills::KindId, QString>> viewed;
    // The viewer is reset before the assertions, because a failing ASSERT returns at once and
    // would otherwise leave a callback that refers to the destroyed local vector.
    setBillViewer(
        [&viewed](bills::KindId k, const QString& code, QWidget*) { viewed.emplace_back(k, code); });
    // The row is set by source row, while the expected code is read through currentRow, so the
    // check also covers the mapping between the two.
    page.grid()->setCurrentSourceRow(0);
    page.button(QStringLiteral("btnView"))->click();
    setBillViewer({});
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0].first, bills::KindId::SalesDelivery);
    EXPECT_EQ(viewed[0].second,
              model->value(page.grid()->currentRow(), QStringLiteral("BILLCODE")).toString());

    // A title click orders the whole report by that column.
    const int code = model->columnOfField(QStringLiteral("SPCODE"));
    // Two sorts on the same column leave it descending, which the loop below checks row by row.
    page.sortByColumn(code);
    page.sortByColumn(code);
    for (int r = 1; r < model->rowCount(); ++r)
        EXPECT_GE(model->value(r - 1, QStringLiteral("SPCODE")).toString(),
                  model->value(r, QStringLiteral("SPCODE")).toString());

    // Nobody of that name: an empty grid, and the three refusals.
    page.setFilter(QStringLiteral("cbbUnit"), QStringLiteral("没有这个客户"));
    page.refreshRecord();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->sum(money), Decimal());
    // Clearing first leaves only the three refusals, in the order the buttons are clicked.
    demo.messages.clear();
    page.button(QStringLiteral("btnView"))->click();
    page.button(QStringLiteral("btnExcel"))->click();
    page.button(QStringLiteral("btnPrint"))->click();
    EXPECT_EQ(demo.messages.texts(),
              QStringList({QStringLiteral("没有数据可查看。"), QStringLiteral("没有数据可导出。"),
                           QStringLiteral("没有数据可打印。")}));
}

TEST(ReportWindows, MonthlyStatisticsWithQuickRangeStatusAndChart)
{
    DemoCompany demo;
    // The description is dereferenced unchecked; an unknown name would be null here.
    ReportPage month(*reports::findReport(QStringLiteral("TfrmMonthSale")));
    ASSERT_NE(month.quickRangeCombo(), nullptr);
    EXPECT_EQ(month.quickRangeCombo()->objectName(), QStringLiteral("cbbMonth"));
    month.chooseQuickRange(QStringLiteral("今年"));
    month.refreshRecord();
    ASSERT_NE(month.chartView(), nullptr);
    ASSERT_FALSE(month.chartView()->points().empty());
    // The chart points together must equal the grid's SPMONEY sum, so no month of the range is
    // missing from the chart.
    Decimal chartTotal;
    for (const auto& pt : month.chartView()->points())
        chartTotal += pt.amount;
    RowsModel* model = month.grid()->model();
    EXPECT_EQ(chartTotal, model->sum(model->columnOfField(QStringLiteral("SPMONEY"))));

    // The customer totals: the status radio runs the report at once; unaudited rows only.
    ReportPage customers(*reports::findReport(QStringLiteral("TfrmKhSum")));
    customers.beginDate()->setDate(QDate(2026, 1, 1));
    customers.endDate()->setDate(QDate(2026, 12, 31));
    customers.statusButton(reports::StatusChoice::All)->click();
    const Decimal all =
        customers.grid()->model()->sum(customers.grid()->model()->columnOfField(QStringLiteral("BILLMONEY")));
    // The expected sum has no date condition, so this check holds only while every demo sales bill
    // falls within 2026.
    EXPECT_EQ(all, demo.value(QStringLiteral("SELECT SUM(BILLMONEY) FROM BUSBILL WHERE BILLTYPE='XS'")));
    // The customer chart holds at most ten points, whatever the number of customers.
    EXPECT_LE(customers.chartView()->points().size(), 10u);
}

TEST(ReportWindows, StockViewColoursCostRefusalAndRecount)
{
    DemoCompany demo;
    // Set before the page is built, since the page has rows right after construction.
    demo.set.dm().settings().iShowZero = false;
    ViewStockPage page;
    RowsModel* model = page.grid()->model();
    ASSERT_GT(model->rowCount(), 0);
    const int qty = model->columnOfField(QStringLiteral("SPQTY"));
    // Hiding zero-quantity rows cannot change the SPQTY sum, so it still equals the whole
    // STOCKINFO table.
    EXPECT_EQ(model->sum(qty), demo.value(QStringLiteral("SELECT SUM(SPQTY) FROM STOCKINFO")));

    // 数量小于: active goods below the number in red.
    page.qtyEdit()->setText(QStringLiteral("1000000"));
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    page.qtyEdit()->clear();
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // Warehouse filter.
    page.warehouseCombo()->setCurrentText(QStringLiteral("城东仓"));
    // warehouseChosen is called directly after the text is set, so the filter is applied before
    // the rows are checked.
    page.warehouseChosen();
    ASSERT_GT(model->rowCount(), 0);
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_EQ(model->value(r, QStringLiteral("CKNAME")).toString(), QStringLiteral("城东仓"));

    // A custom cost that is not a number is refused and changes nothing.
    page.grid()->setCurrentSourceRow(0);
    const QString ck = page.grid()->currentValue(QStringLiteral("CKNAME")).toString();
    const QString sp = page.grid()->currentValue(QStringLiteral("SPCODE")).toString();
    const fb::Params key{{QStringLiteral("c"), ck}, {QStringLiteral("s"), sp}};
    const Decimal before =
        demo.value(QStringLiteral("SELECT SPPRICE FROM STOCKINFO WHERE CKNAME=:c AND SPCODE=:s"), key);
    // The answer mixes digits and other characters, so it must be refused with a message and the
    // stored price kept.
    InputBox::setResponder(
        [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("12元x")); });
    page.setCustomCost();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("请输入合法数字。"));
    InputBox::setResponder(
        [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("8.5")); });
    // Scripts a yes to the confirmation that setCustomCost asks before writing the new price.
    demo.messages.answer(true);
    page.setCustomCost();
    // Clearing the responder keeps later input boxes from getting the scripted answer.
    InputBox::setResponder({});
    EXPECT_EQ(demo.value(QStringLiteral("SELECT SPPRICE FROM STOCKINFO WHERE CKNAME=:c AND SPCODE=:s"), key),
              Decimal::fromString(QStringLiteral("8.5")));
    // Proves the price really changed rather than already being 8.5.
    EXPECT_NE(before, Decimal::fromString(QStringLiteral("8.5")));

    // The recount puts a hand-corrupted row right again.
    fb::Transaction tx(demo.set.connection());
    // Adding 7 by hand breaks one row, so the recount message is expected to report exactly one
    // corrected row.
    fb::exec(tx, QStringLiteral("UPDATE STOCKINFO SET SPQTY=SPQTY+7 WHERE CKNAME=:c AND SPCODE=:s"), key);
    tx.commit();
    page.recount();
    EXPECT_TRUE(demo.messages.last().text.startsWith(
        QStringLiteral("计算完成，请点击本窗口的刷新按钮查看最新库存状态。")));
    EXPECT_TRUE(demo.messages.last().text.contains(QStringLiteral("1 条")));
}

TEST(ReportWindows, AccountDetailFilterFooterAndViewOfTheRecordBehindARow)
{
    DemoCompany demo;
    const reports::ReportDescription* d = reports::findReport(QStringLiteral("TfrmBankDetail"));
    ASSERT_NE(d, nullptr);
    ReportPage page(*d);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("帐户余额明细表"));
    // This report hides its print button, unlike the profit and receivable reports.
    EXPECT_TRUE(page.button(QStringLiteral("btnPrint"))->isHidden());

    // The drop-down offers the active accounts as "code)name"; the cash account of the demo
    // company over all dates adds up to the account list's balance.
    auto* combo = page.findChild<QComboBox*>(QStringLiteral("cbbBank"));
    ASSERT_NE(combo, nullptr);
    ASSERT_GT(combo->count(), 0);
    const QString account =
        fb::scalar(demo.set.connection(),
                   QStringLiteral("SELECT FIRST 1 BANKCODE FROM ZLBANK WHERE BANKSTATE=TRUE "
                                  "ORDER BY BANKCODE"))
            .toString();
    const QString item = combo->itemText(0);
    // The first entry should begin with the lowest active account code followed by a closing
    // parenthesis.
    EXPECT_TRUE(item.startsWith(account + QLatin1Char(')'))) << item.toStdString();
    // A range from 2000 to 2099 covers every movement, so the account's rows add up to its opening
    // money plus its running balance.
    page.beginDate()->setDate(QDate(2000, 1, 1));
    page.endDate()->setDate(QDate(2099, 12, 31));
    page.setFilter(QStringLiteral("cbbBank"), item);
    page.findChild<QPushButton*>(QStringLiteral("btnCount"))->click();
    RowsModel* model = page.grid()->model();
    ASSERT_GT(model->rowCount(), 0);
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_EQ(model->value(r, QStringLiteral("帐户编码")).toString(), account);
    EXPECT_EQ(
        model->sum(model->columnOfField(QStringLiteral("收支金额"))),
        demo.value(QStringLiteral("SELECT COALESCE(INITMONEY,0)+COALESCE(BANKMONEY,0) FROM ZLBANK WHERE "
                                  "BANKCODE=:c"),
                   {{QStringLiteral("c"), account}}));

    // 查看 on the opening row answers with a tip; on an income, expense or advance row it
    // opens that record in view mode.
    {
        fb::Transaction tx(demo.set.connection());
        // An audited income record of 10 and an audited receipt of 5 on the same account give the
        // view button rows backed by real records.
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO SZBILL (BILLCODE, DDATE, SZTYPE, BANKCODE, BANKNAME, BILLMONEY, ISSH) "
                     "VALUES (:b, :d, :t, :c, :n, :m, TRUE)"),
                 {{QStringLiteral("b"), QStringLiteral("SZ-VIEW")},
                  {QStringLiteral("d"), kToday},
                  {QStringLiteral("t"), QStringLiteral("日常收入")},
                  {QStringLiteral("c"), account},
                  {QStringLiteral("n"), QStringLiteral("现金")},
                  {QStringLiteral("m"), 10}});
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO SKFKBILL (BILLCODE, BILLTYPE, YSYF, DDATE, CUSCODE, CUSNAME, BANKCODE, "
                     "BANKNAME, BILLMONEY, ISSH) VALUES (:b, 1, FALSE, :d, :p, :p, :c, :n, :m, TRUE)"),
                 {{QStringLiteral("b"), QStringLiteral("SK-VIEW")},
                  {QStringLiteral("d"), kToday},
                  {QStringLiteral("p"), QStringLiteral("K00001")},
                  {QStringLiteral("c"), account},
                  {QStringLiteral("n"), QStringLiteral("现金")},
                  {QStringLiteral("m"), 5}});
        tx.commit();
    }
    // Refreshed so the two new records appear as rows.
    page.refreshRecord();
    int opening = -1;
    int record = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString type = model->value(r, QStringLiteral("收支类型")).toString();
        // The loop keeps the last matching row for each case, which is enough since any income,
        // expense or advance row will do.
        if (type == QStringLiteral("期初金额"))
            opening = r;
        else if (type.startsWith(QStringLiteral("日常")) || type.startsWith(QStringLiteral("预")))
            record = r;
    }
    ASSERT_GE(opening, 0);
    demo.messages.clear();
    page.grid()->setCurrentSourceRow(opening);
    page.button(QStringLiteral("btnView"))->click();
    EXPECT_EQ(demo.messages.texts(), QStringList({QStringLiteral("期初金额没有单据可查看。")}));
    ASSERT_GE(record, 0);
    {
        QString title;
        // A zero-delay timer fires inside the modal dialog's event loop, reads its title and
        // rejects it so the click below returns.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        page.grid()->setCurrentSourceRow(record);
        page.button(QStringLiteral("btnView"))->click();
        EXPECT_EQ(title, QStringLiteral("查看记录"));
    }
    // A receipt row opens the receipt bill.
    bool receiptShown = false;
    // Makes the row carrying the inserted receipt SK-VIEW the current one.
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->value(r, QStringLiteral("单据编号")).toString() == QStringLiteral("SK-VIEW"))
            page.grid()->setCurrentSourceRow(r);
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            receiptShown = qobject_cast<ReceiptBillForm*>(dialog) != nullptr;
            dialog->reject();
        }
    });
    page.button(QStringLiteral("btnView"))->click();
    EXPECT_TRUE(receiptShown);
}

TEST(ReportWindows, ReceivableCountViewListsTheCustomersOpenBills)
{
    DemoCompany demo;
    const reports::ReportDescription* d = reports::findReport(QStringLiteral("TfrmYsGetCount"));
    ASSERT_NE(d, nullptr);
    ReportPage page(*d);
    EXPECT_FALSE(page.button(QStringLiteral("btnPrint"))->isHidden());
    page.beginDate()->setDate(QDate(2000, 1, 1));
    page.endDate()->setDate(QDate(2099, 12, 31));
    page.refreshRecord();
    RowsModel* model = page.grid()->model();
    int row = -1;
    // Takes the first customer row whose NOGETMONEY is positive, so the picker has open bills to
    // list.
    for (int r = 0; r < model->rowCount() && row < 0; ++r)
        if (fb::toDecimal(model->value(r, QStringLiteral("NOGETMONEY"))) > Decimal())
            row = r;
    ASSERT_GE(row, 0);
    page.grid()->setCurrentSourceRow(row);
    int listed = -1;
    // The timer records how many rows the bill picker shows, then rejects the dialog so the click
    // returns; any other dialog leaves the count at -1.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (auto* picker = qobject_cast<SelectBillDialog*>(dialog))
                listed = picker->grid()->rowCount();
            dialog->reject();
        }
    });
    page.button(QStringLiteral("btnView"))->click();
    EXPECT_GT(listed, 0);
}
