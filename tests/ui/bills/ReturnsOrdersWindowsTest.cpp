/*
 * Exercises the order and return bill windows and lists against a demo account set that starts
 * with master data only. Each bill is built either through the form, as a user would, or through
 * makeBill straight in the bill service. The checks read the form's widgets, the messages recorded
 * by the scripted messenger, and the DBILL, BUSBILL and STOCKINFO tables. So each expected stock
 * quantity and price follows from the bills made earlier in the same test.
 */
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "core/bills/BillService.h"
#include "core/bills/StockCheck.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/OrderBillForm.h"
#include "ui/bills/BillList.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/ReturnBillForm.h"
#include "ui/bills/StockCombo.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;
using bills::billKind;
using bills::KindId;

namespace {

// Fixture with a fresh account set holding demo master data and no bills, plus helpers that read
// single values back from the database.
struct Company
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    Company()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
    }
    Decimal value(const QString& sql, const fb::Params& params = {})
    {
        // The scalar result is converted to Decimal, so counts, quantities and prices all compare
        // with Decimal values such as Decimal::fromInt.
        return fb::toDecimal(fb::scalar(set.connection(), sql, params));
    }
    Decimal stockQty(const char* sp) { return stock(sp, "SPQTY"); }
    Decimal stockPrice(const char* sp) { return stock(sp, "SPPRICE"); }

private:
    Decimal stock(const char* sp, const char* column)
    {
        // The column name is pasted into the query text, while the goods code goes in as a bound
        // parameter. Only warehouse 总仓 is read, which is the warehouse start and makeBill give
        // every bill.
        return value(QStringLiteral("SELECT %1 FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE=:sp")
                         .arg(QLatin1String(column)),
                     {{QStringLiteral("sp"), QString::fromLatin1(sp)}});
    }
};

// Starts a new bill in add mode. Customer-side windows get party K00001 and supplier-side ones
// K00005, with warehouse 总仓 and a fixed clerk for both.
void start(TradeBillForm& form, bool customer)
{
    form.prepareAdd();
    if (customer)
        form.setParty(QStringLiteral("K00001"), QStringLiteral("杭州启明科技有限公司"), QString(), QString(),
                      QString());
    else
        form.setParty(QStringLiteral("K00005"), QStringLiteral("得力集团华东分公司"), QString(), QString(),
                      QString());
    form.stockCombo()->fill();
    form.stockCombo()->setWarehouse(QStringLiteral("总仓"));
    form.empEdit()->setText(QStringLiteral("陈强"));
}

// Saves with the audit question answered 是 (and any stock question too).
void saveAndAudit(Company& c, TradeBillForm& form)
{
    // Three yes answers are queued before the save, so the audit question and any stock question
    // the save raises find an answer.
    c.messages.answers({true, true, true});
    form.save();
}

// Builds, saves and audits a one-line bill of goods S00001 without a window, taking the party from
// the kind's side. A non-empty order code links the bill to that order through dBillCode. For qty
// "60" and price "18" the line money is 60 × 18 = 1080, with rate 1. The header quantity, money
// and receivable all equal that single line.
QString makeBill(Company& c, KindId kind, const char* qty, const char* price, const QString& order = {})
{
    const bills::BillKind& k = billKind(kind);
    bills::BillDocument doc;
    doc.header.date = QDate::currentDate();
    doc.header.billMan = QStringLiteral("陈强");
    doc.header.cusCode = k.customerParty() ? QStringLiteral("K00001") : QStringLiteral("K00005");
    doc.header.cusName = QStringLiteral("单位");
    doc.header.ckName = QStringLiteral("总仓");
    doc.header.dBillCode = order;
    bills::BillLine l;
    l.sh = 1;
    l.spCode = QStringLiteral("S00001");
    l.spName = QStringLiteral("A4复印纸");
    l.qty = Decimal::fromString(QString::fromLatin1(qty));
    l.price = Decimal::fromString(QString::fromLatin1(price));
    l.jk = Decimal::fromInt(1);
    l.jkPrice = l.price;
    l.money = l.qty * l.price;
    doc.lines.push_back(l);
    doc.header.billQty = l.qty;
    doc.header.billMoney = l.money;
    doc.header.ysMoney = l.money;
    bills::BillService svc(c.set.dm());
    const QString code = svc.saveNew(k, doc);
    // The audit must finish with Done. Being an EXPECT, a failure marks the test but the code is
    // still returned to the caller.
    EXPECT_EQ(svc.audit(k, code, false), bills::BillOutcome::Done);
    return code;
}

} // namespace

TEST(OrderBillForm, PurchaseOrderWindowSavesItsDeliveryDateAndMovesNoStock)
{
    Company c;
    OrderBillForm form(billKind(KindId::PurchaseOrder));
    EXPECT_EQ(form.objectName(), QStringLiteral("frmCKJHDBill"));
    // A purchase order is started on the supplier side.
    start(form, false);
    EXPECT_TRUE(form.codeEdit()->text().startsWith(QStringLiteral("JD.")));
    EXPECT_EQ(form.deliveryDateEdit()->date(), QDate::currentDate());
    EXPECT_FALSE(form.fpCodeEdit()->isVisibleTo(&form));
    EXPECT_FALSE(form.orderEdit()->isVisibleTo(&form));
    EXPECT_EQ(form.grid()->titles().value(13), QStringLiteral("收货数量"));
    EXPECT_FALSE(form.menuAction(QStringLiteral("N4"))->isVisible()); // orders take no lines from bills

    form.grid()->setCurrentCell(0, 1);
    form.fillSpToGrid({QStringLiteral("S00001")});
    form.grid()->setText(0, 9, QStringLiteral("100"));
    // Column 9 takes the quantity 100. recalc brings the totals up to date before the save reads
    // them.
    form.recalc();
    form.deliveryDateEdit()->setDate(QDate::currentDate().addDays(7));
    saveAndAudit(c, form);
    const QString code = form.codeEdit()->text();
    EXPECT_TRUE(c.messages.saw(Kind::Tip, QStringLiteral("单据信息已审核入账成功。")))
        << c.messages.texts().join(QLatin1Char('|')).toStdString();
    const fb::ResultSet row =
        fb::select(c.set.connection(),
                   QStringLiteral("SELECT ODATE, ISSH, BILLQTY, BILLDHQTY FROM DBILL WHERE BILLCODE=:c"),
                   {{QStringLiteral("c"), code}});
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.value(0, 0).toDate(), QDate::currentDate().addDays(7));
    EXPECT_TRUE(row.value(0, 1).toBool());
    EXPECT_EQ(fb::toDecimal(row.value(0, 2)), Decimal::fromInt(100));
    // The audited order leaves STOCKINFO with no rows at all, so auditing it moved no stock.
    EXPECT_EQ(c.value(QStringLiteral("SELECT COUNT(*) FROM STOCKINFO")), Decimal());

    // Opened again for viewing, the delivery date and the delivered quantity come back.
    OrderBillForm view(billKind(KindId::PurchaseOrder));
    ASSERT_TRUE(view.prepareViewBill(code));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("查看采购订单"));
    EXPECT_EQ(view.deliveryDateEdit()->date(), QDate::currentDate().addDays(7));
    EXPECT_EQ(view.grid()->text(0, 13), QStringLiteral("0")); // counts in the account set's format
}

TEST(OrderList, StatesFiltersAndTheOrderOnlyAuditMessages)
{
    Company c;
    // An order of 100 at 18. Its list starts with this one row in the not-delivered state.
    const QString order = makeBill(c, KindId::PurchaseOrder, "100", "18");
    BillList list(billKind(KindId::PurchaseOrder));
    EXPECT_EQ(list.objectName(), QStringLiteral("frmCKJHD"));
    RowsModel* m = list.master()->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->value(0, QStringLiteral("DHSTATE")).toString(), QStringLiteral("未到货"));

    // Receipts made against the order move its delivery state: 60 of 100 is partly delivered, and
    // the further 40 completes it.
    const QString first = makeBill(c, KindId::PurchaseReceipt, "60", "18", order);
    list.refreshRecord();
    EXPECT_EQ(m->value(0, QStringLiteral("DHSTATE")).toString(), QStringLiteral("部份到货"));
    makeBill(c, KindId::PurchaseReceipt, "40", "20", order);
    list.refreshRecord();
    EXPECT_EQ(m->value(0, QStringLiteral("DHSTATE")).toString(), QStringLiteral("已完成"));
    // The stock price is the weighted cost of both receipts: (60 × 18 + 40 × 20) ÷ 100 = 1880 ÷
    // 100 = 18.8.
    EXPECT_EQ(c.stockPrice("S00001"), Decimal::fromString(QStringLiteral("18.8")));
    // The completed filter keeps the completed order. Turning it off leaves no row, as this is the
    // only order.
    list.completedChosen(true);
    EXPECT_EQ(m->rowCount(), 1);
    list.completedChosen(false);
    EXPECT_EQ(m->rowCount(), 0);

    list.completedChosen(true);
    // Audit on the already audited order is refused with a message instead of being run again.
    list.auditRecord();
    EXPECT_EQ(c.messages.last().text, QStringLiteral("单据已经处于审核状态，不需执行此操作。"));
    list.unauditRecord(); // deliveries made from the order do not stop its un-audit
    EXPECT_EQ(c.messages.last().text, QStringLiteral("去审成功。"));
    // The order's un-audit leaves the 100 received pieces in stock, since the receipts are what
    // moved the stock.
    EXPECT_EQ(c.stockQty("S00001"), Decimal::fromInt(100));
    list.auditRecord();
    EXPECT_EQ(c.messages.last().text, QStringLiteral("审核成功"));

    // Un-auditing the first receipt brings the order back to part delivered.
    bills::BillService(c.set.dm()).unaudit(billKind(KindId::PurchaseReceipt), first);
    list.refreshRecord();
    EXPECT_EQ(m->value(0, QStringLiteral("DHSTATE")).toString(), QStringLiteral("部份到货"));
    // With the order back to partly delivered, the completed filter finds no row, and audit on the
    // empty list reports that there is no current order.
    list.completedChosen(true);
    list.auditRecord();
    EXPECT_EQ(c.messages.last().text, QStringLiteral("当前没有订单据。"));
}

TEST(ReturnBillForm, SalesReturnAmountDrivesThePriceAndKeepsTheCost)
{
    Company c;
    // Ten pieces at 18 are received first, giving the return a stock row and a cost to keep.
    makeBill(c, KindId::PurchaseReceipt, "10", "18");
    ReturnBillForm form(billKind(KindId::SalesReturn));
    EXPECT_EQ(form.objectName(), QStringLiteral("frmSXTHBill"));
    // pickSources sets which kinds N4 copies lines from. For a sales return that is sales delivery
    // only, and the action's text names it.
    EXPECT_EQ(form.kind().pickSources, std::vector<bills::KindId>{bills::KindId::SalesDelivery});
    QAction* n4 = form.menuAction(QStringLiteral("N4"));
    EXPECT_TRUE(n4->isVisible());
    EXPECT_EQ(n4->text(), QStringLiteral("从销售送货单中选择"));
    // The discount, reduction and receivable fields stay hidden on this return form; the saved
    // receivable below still equals the lines' money.
    EXPECT_FALSE(form.jkEdit()->isVisibleTo(&form));
    EXPECT_FALSE(form.yhMoneyEdit()->isVisibleTo(&form));
    EXPECT_FALSE(form.ysMoneyEdit()->isVisibleTo(&form));
    start(form, true);
    EXPECT_TRUE(form.codeEdit()->text().startsWith(QStringLiteral("XT.")));

    BillGridWidget* g = form.grid();
    g->setCurrentCell(0, 1);
    form.fillSpToGrid({QStringLiteral("S00001")});
    g->setText(0, 9, QStringLiteral("4"));
    g->setText(0, 10, QStringLiteral("90"));
    // With the current cell on the amount column, recalc derives the price from amount and
    // quantity: 90 ÷ 4 = 22.50.
    g->setCurrentCell(0, 10);
    form.recalc();
    EXPECT_EQ(g->text(0, 8), QStringLiteral("22.50"));
    EXPECT_EQ(form.sumMoneyEdit()->text(), QStringLiteral("90.00"));
    EXPECT_EQ(form.sumQtyEdit()->text(), QStringLiteral("4"));

    saveAndAudit(c, form);
    const QString code = form.codeEdit()->text();
    EXPECT_EQ(c.value(QStringLiteral("SELECT YSMONEY FROM BUSBILL WHERE BILLCODE=:c"),
                      {{QStringLiteral("c"), code}}),
              Decimal::fromInt(90));
    // SPINPRICE is stored as a default Decimal. The stock moves to 10 + 4 = 14 while its price
    // stays 18, so the returned pieces enter at the existing cost, not at 22.50.
    EXPECT_EQ(c.value(QStringLiteral("SELECT SPINPRICE FROM BUSBILL_2 WHERE BILLCODE=:c"),
                      {{QStringLiteral("c"), code}}),
              Decimal());
    EXPECT_EQ(c.stockQty("S00001"), Decimal::fromInt(14));
    EXPECT_EQ(c.stockPrice("S00001"), Decimal::fromInt(18));
}

TEST(ReturnList, PurchaseReturnGuardAndMessages)
{
    Company c;
    makeBill(c, KindId::PurchaseReceipt, "10", "18");
    BillList list(billKind(KindId::PurchaseReturn));
    EXPECT_EQ(list.objectName(), QStringLiteral("frmCKTH"));
    // With no purchase return in the list yet, audit reports that there is no return bill to act
    // on.
    list.auditRecord();
    EXPECT_EQ(c.messages.last().text, QStringLiteral("当前没有退货单据。"));

    const QString code = makeBill(c, KindId::PurchaseReturn, "4", "20");
    EXPECT_EQ(c.stockQty("S00001"), Decimal::fromInt(6));
    EXPECT_EQ(c.stockPrice("S00001"), Decimal::fromString(QStringLiteral("16.6667"))); // (180 − 80) ÷ 6
    list.refreshRecord();
    ASSERT_EQ(list.currentCode(), code);
    // A payment settlement row naming the return's code blocks its un-audit until that row is
    // deleted.
    c.set.connection().executeImmediate(
        QStringLiteral(
            "INSERT INTO SKFKBILL_2 (BILLCODE, SH, BUSBILLCODE, GETEDMONEY) VALUES ('FK.1', 1, '%1', 1)")
            .arg(code));
    list.unauditRecord();
    EXPECT_EQ(c.messages.last().text,
              QStringLiteral("单据去审失败，已发生付款核销记录。如需去审请删除相关的采购付款单"));
    c.set.connection().executeImmediate(QStringLiteral("DELETE FROM SKFKBILL_2"));
    list.unauditRecord();
    EXPECT_EQ(c.messages.last().text, QStringLiteral("去审成功。"));
    // After the un-audit only the receipt's 10 at 18 remain, and checkStock has nothing to report.
    EXPECT_EQ(c.stockQty("S00001"), Decimal::fromInt(10));
    EXPECT_EQ(c.stockPrice("S00001"), Decimal::fromInt(18));
    EXPECT_TRUE(bills::checkStock(c.set.connection()).empty());

    BillList receipts(billKind(KindId::PurchaseReceipt));
    EXPECT_EQ(receipts.objectName(), QStringLiteral("frmCKJH"));
    EXPECT_EQ(receipts.master()->model()->rowCount(), 1);
    // The receipt has no settlement row, so the settled filter hides it and the unsettled filter
    // shows it.
    receipts.settledChosen(true);
    EXPECT_EQ(receipts.master()->model()->rowCount(), 0);
    receipts.settledChosen(false);
    EXPECT_EQ(receipts.master()->model()->rowCount(), 1);
}
