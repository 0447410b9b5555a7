/*
 * Tests the sales receipt window, its bill picker and the lists that share its settlements, on a
 * fixture with a warehouse, customer C1 and cash account B1 at zero. audited saves and audits a
 * one-line sales bill of C1 through BillService. tick scripts the picker through the form's
 * dialogHook, and pickerCodes lists what the picker still offers with each bill's open amount. The
 * tests follow a receipt from picking bills through save, audit, un-audit and reopening. They
 * check how audit moves the bills' GETEDMONEY and the account's BANKMONEY, how picks fill and
 * overflow the rows, and which list actions stay locked while a receipt refers to a bill.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/bills/BillService.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillList.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/money/MoneyListPage.h"
#include "ui/money/MoneyRecordDialog.h"
#include "ui/receipts/ReceiptBillForm.h"
#include "ui/receipts/SelectBillDialog.h"

using namespace hemu;
using namespace hemu::ui;
using namespace hemu::bills;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// Shorthand for a Decimal from a Latin-1 literal such as "100" or "-30".
Decimal d(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

struct ReceiptWindows
{
    test::TestAccountSet set;
    test::ScriptedMessenger msgs;

    ReceiptWindows()
    {
        // The warehouse, customer and account go in as one transaction and are committed before
        // any window reads them.
        fb::Transaction tx(set.connection());
        fb::exec(tx, QStringLiteral("INSERT INTO ZLCKINFO (CKNAME, CKSTATE) VALUES ('总仓', TRUE)"));
        fb::exec(tx, QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, YSMONEY, YFMONEY) VALUES ('C1', "
                                    "'华联超市', 0, 0)"));
        fb::exec(tx,
                 QStringLiteral("INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, BANKMONEY) "
                                "VALUES ('B1', '现金', TRUE, 0, 0)"));
        tx.commit();
    }

    /// An audited sales bill of C1 worth `amount`.
    QString audited(KindId id, const char* amount)
    {
        // One line of quantity 1 makes price, cost price, line money, bill money and ysMoney all
        // equal to amount, so the bill is worth exactly amount.
        BillDocument doc;
        doc.header.date = QDate::currentDate();
        doc.header.billMan = QStringLiteral("李四");
        doc.header.cusCode = QStringLiteral("C1");
        doc.header.cusName = QStringLiteral("华联超市");
        doc.header.ckName = QStringLiteral("总仓");
        BillLine l;
        l.sh = 1;
        l.spCode = QStringLiteral("G1");
        l.qty = Decimal::fromInt(1);
        l.price = l.jkPrice = l.money = d(amount);
        doc.lines.push_back(l);
        doc.header.billQty = l.qty;
        doc.header.billMoney = doc.header.ysMoney = l.money;
        BillService svc(Dm::current());
        const QString code = svc.saveNew(billKind(id), doc);
        // A failed audit fails the calling test through EXPECT, but the code is still returned.
        EXPECT_EQ(svc.audit(billKind(id), code, false), BillOutcome::Done);
        return code;
    }

    // Runs sql with :c bound to code; queries that need no code add AND '' = :c, so the bound
    // parameter has a place, and the empty default code keeps that condition true.
    Decimal num(const QString& sql, const QString& code = {})
    {
        return fb::toDecimal(fb::scalar(set.connection(), sql, {{QStringLiteral("c"), code}}));
    }
};

/// Ticks the listed rows of the picker (by code) and takes them.
std::function<bool(SelectBillDialog&)> tick(QStringList codes)
{
    // Ticks every grid row whose first column equals one of the codes, skipping codes not offered,
    // then chooses; isSelect tells the form whether the pick was taken.
    return [codes](SelectBillDialog& picker) {
        for (const QString& code : codes)
            for (int r = 0; r < picker.grid()->rowCount(); ++r)
                if (picker.grid()->item(r, 0)->text() == code)
                    picker.setTicked(r, true);
        picker.choose();
        return picker.isSelect();
    };
}

QStringList pickerCodes(const SettleSide& side)
{
    // Opens a fresh picker for C1 and returns "code=open amount" for each offered bill from
    // columns 0 and 5, sorted so grid order does not matter.
    SelectBillDialog picker(side, QStringLiteral("C1"));
    QStringList out;
    for (int r = 0; r < picker.grid()->rowCount(); ++r)
        out << picker.grid()->item(r, 0)->text() + QLatin1Char('=') + picker.grid()->item(r, 5)->text();
    out.sort();
    return out;
}

} // namespace

TEST(ReceiptWindows, ReceiptPicksDeliveriesAndAReturnSettlesThemAndTheListTakesItBack)
{
    ReceiptWindows w;
    // Two deliveries of 100 and 80 and a return of 30, all audited before the receipt is made.
    const QString xs1 = w.audited(KindId::SalesDelivery, "100");
    const QString xs2 = w.audited(KindId::SalesDelivery, "80");
    const QString xt = w.audited(KindId::SalesReturn, "30");
    const BillKind& kind = billKind(KindId::SalesReceipt);
    const SettleSide& side = settleSide(KindId::SalesReceipt);

    ReceiptBillForm form(kind);
    ASSERT_TRUE(form.prepareAdd());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("新建销售收款单"));
    EXPECT_TRUE(form.code().startsWith(QStringLiteral("SK.")));
    EXPECT_EQ(form.totalEdit()->text(), QStringLiteral("0"));
    // The grid starts with 10 columns and 200 rows, and column 8 holds this receipt's amount per
    // line.
    EXPECT_EQ(form.grid()->columnCount(), 10);
    EXPECT_EQ(form.grid()->rowCount(), 200);
    EXPECT_EQ(form.grid()->horizontalHeaderItem(8)->text(), QStringLiteral("本次收款"));

    form.selectBills(); // no customer yet
    EXPECT_TRUE(w.msgs.saw(Kind::Warning, QStringLiteral("请选择本次收款的客户。")));

    {
        // The picker's footer counts the return against what is owed.
        SelectBillDialog picker(side, QStringLiteral("C1"));
        // The footer nets the return: 100 + 80 − 30 = 150 across 3 bills.
        EXPECT_EQ(picker.footer()->text(), QStringLiteral("共 3 张单据，未收付款金额合计 150.00"));
    }
    form.setPartner(QStringLiteral("C1"), QStringLiteral("华联超市"));
    // Ticking three codes fills rows 0 to 2 in pick order; the return's line takes -30, so the
    // total is 100 + 80 − 30 = 150.
    form.dialogHook = tick({xs1, xs2, xt});
    form.selectBills();
    EXPECT_EQ(form.grid()->item(0, 1)->text(), xs1);
    EXPECT_EQ(form.grid()->item(2, 2)->text(), QStringLiteral("销售退货单"));
    EXPECT_EQ(Decimal::fromString(form.grid()->item(2, 8)->text()), d("-30"));
    EXPECT_EQ(Decimal::fromString(form.totalEdit()->text()), d("150"));

    // Choosing a bill that another row holds is refused with its code.
    w.msgs.clear();
    // Row 5 is empty; picking xs1 there again is refused with its code, and the row stays empty.
    form.grid()->setCurrentCell(5, 8);
    form.dialogHook = tick({xs1});
    form.selectBills();
    EXPECT_TRUE(
        w.msgs.saw(Kind::Warning, QStringLiteral("表格中已存在相同业务单据信息，请重新选择。单号：") + xs1));
    EXPECT_TRUE(form.grid()->item(5, 1)->text().isEmpty());

    // The second delivery paid in part.
    form.grid()->item(1, 8)->setText(QStringLiteral("50"));
    // Setting row 1 to 50 recomputes the total at once: 100 + 50 − 30 = 120.
    EXPECT_EQ(Decimal::fromString(form.totalEdit()->text()), d("120"));

    // Without an account the save is refused; drawing on an empty advance balance too.
    w.msgs.clear();
    // save checks the handler first, then the account, then whether an advance draw is covered;
    // each refusal returns false with its own warning.
    EXPECT_FALSE(form.save());
    EXPECT_TRUE(w.msgs.saw(Kind::Warning, QStringLiteral("请选择经手人。")));
    form.handlerEdit()->setText(QStringLiteral("李四"));
    EXPECT_FALSE(form.save());
    EXPECT_TRUE(w.msgs.saw(Kind::Warning, QStringLiteral("请选择结算帐户。")));
    form.accountCombo()->setCurrentIndex(form.accountCombo()->findText(QStringLiteral("B1)现金")));
    // C1's advance balance is 0 from the fixture, so drawing on it is refused with
    // side.advanceShort.
    form.advanceCheck()->setChecked(true);
    EXPECT_FALSE(form.save());
    EXPECT_TRUE(w.msgs.saw(Kind::Warning, side.advanceShort));
    form.advanceCheck()->setChecked(false);

    w.msgs.clear();
    // Auditing before the first save is refused.
    EXPECT_FALSE(form.auditBill());
    EXPECT_TRUE(w.msgs.saw(Kind::Warning, QStringLiteral("本单据尚未保存，不能执行审核操作。")));
    ASSERT_TRUE(form.save());
    ASSERT_TRUE(form.auditBill());
    const QString sk = form.code();
    // After audit the stamp shows and row deletion is disabled; the 120 taken in lands in B1.
    EXPECT_TRUE(form.stamp()->isVisibleTo(&form));
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("btnDelRow"))->isEnabled());
    EXPECT_EQ(w.num(QStringLiteral("SELECT BANKMONEY FROM ZLBANK WHERE BANKCODE='B1' AND '' = :c")),
              d("120"));
    // The full one left the picker, the part one shows what is still open.
    EXPECT_EQ(pickerCodes(side), (QStringList{xs2 + QStringLiteral("=30.00")}));

    // The delivery's list refuses to un-audit it while the receipt refers to it.
    BillList deliveries(billKind(KindId::SalesDelivery));
    // reloadAt makes xs1 current; un-auditing it is refused with the kind's settleRefusal while
    // the audited receipt holds it.
    deliveries.reloadAt(xs1);
    w.msgs.clear();
    deliveries.unauditRecord();
    EXPECT_TRUE(w.msgs.saw(Kind::Warning, billKind(KindId::SalesDelivery).settleRefusal));

    // The receipt list un-audits it: everything goes back.
    BillList list(kind);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("销售收款单管理"));
    list.reloadAt(sk);
    ASSERT_EQ(list.currentCode(), sk);
    w.msgs.clear();
    // Un-auditing the receipt returns B1 to zero and, as checked below, reopens each bill in the
    // picker at its full amount.
    list.unauditRecord();
    EXPECT_TRUE(w.msgs.saw(Kind::Tip, QStringLiteral("去审成功。")));
    EXPECT_EQ(w.num(QStringLiteral("SELECT BANKMONEY FROM ZLBANK WHERE BANKCODE='B1' AND '' = :c")),
              Decimal());
    // The receipt list's own words: un-auditing a draft, and the question before deleting.
    ASSERT_EQ(list.currentCode(), sk);
    list.unauditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("单据已经处于去审核状态，不需执行此操作。"));
    // Answering no to the delete question keeps the receipt in place and still current.
    w.msgs.answer(false);
    list.delRecord();
    EXPECT_TRUE(w.msgs.saw(Kind::Question, QStringLiteral("是否要删除当前选中的单据？")));
    EXPECT_EQ(list.currentCode(), sk);
    EXPECT_EQ(pickerCodes(side), (QStringList{xs1 + QStringLiteral("=100.00"), xs2 + QStringLiteral("=80.00"),
                                              xt + QStringLiteral("=30.00")}));

    // Opened again for editing it shows the stored lines with the bills' amounts now.
    ReceiptBillForm again(kind);
    // Reopened, row 1 keeps its stored 50 and row 2 shows the return's current -30 in column 7;
    // row 3's first column reads 4, so empty rows are numbered from 1.
    ASSERT_TRUE(again.prepareEdit(sk));
    EXPECT_EQ(again.grid()->item(1, 1)->text(), xs2);
    EXPECT_EQ(Decimal::fromString(again.grid()->item(1, 8)->text()), d("50"));
    EXPECT_EQ(Decimal::fromString(again.grid()->item(2, 7)->text()), d("-30"));
    EXPECT_EQ(again.grid()->item(3, 0)->text(), QStringLiteral("4"));

    list.reloadAt(sk);
    w.msgs.clear();
    // Auditing again from the list settles the return in full: its GETEDMONEY becomes 30.
    list.auditRecord();
    EXPECT_TRUE(w.msgs.saw(Kind::Tip, QStringLiteral("审核成功")));
    EXPECT_EQ(w.num(QStringLiteral("SELECT GETEDMONEY FROM BUSBILL WHERE BILLCODE=:c"), xt), d("30"));
}

TEST(ReceiptWindows, OnePickReplacesTheCursorRowSeveralFillEmptyRowsAndOverflowIsWarned)
{
    ReceiptWindows w;
    ReceiptBillForm form(billKind(KindId::SalesReceipt));
    ASSERT_TRUE(form.prepareAdd());
    // A Picked carrying the open amount in three fields and zero in the other two; the codes here
    // are not in the database, and fillBills still takes them.
    auto bill = [](const QString& code, const char* open) {
        return SelectBillDialog::Picked{code, d(open), Decimal(), d(open), Decimal(), d(open)};
    };
    const QString a = QStringLiteral("XS.A"), b = QStringLiteral("XS.B"), c = QStringLiteral("XT.C");
    form.grid()->setCurrentCell(0, 8);
    // With the cursor on row 0, two picks fill rows 0 and 1.
    form.fillBills({bill(a, "10"), bill(b, "20")});
    EXPECT_EQ(form.grid()->item(0, 1)->text(), a);
    EXPECT_EQ(form.grid()->item(1, 1)->text(), b);

    // One bill goes into the cursor row, replacing what is there; its own row may take it again.
    form.grid()->setCurrentCell(0, 8);
    form.fillBills({bill(c, "5")});
    EXPECT_EQ(form.grid()->item(0, 1)->text(), c);
    // The XT bill enters as -5 though it was picked with 5, and row 1 still holds b.
    EXPECT_EQ(Decimal::fromString(form.grid()->item(0, 8)->text()), d("-5"));
    EXPECT_EQ(form.grid()->item(1, 1)->text(), b);
    form.grid()->setCurrentCell(1, 8);
    form.fillBills({bill(b, "20")});
    EXPECT_TRUE(w.msgs.messages().empty());
    // Repicking b into its own row raises no duplicate warning; the total is -5 + 20 = 15.
    EXPECT_EQ(Decimal::fromString(form.totalEdit()->text()), d("15"));

    // 199 more for 198 empty rows: the rows fill up and the rest is dropped with the warning.
    std::vector<SelectBillDialog::Picked> many;
    for (int i = 0; i < 199; ++i)
        many.push_back(bill(QStringLiteral("XS.M%1").arg(i), "1"));
    // Rows 2 to 199 take XS.M0 to XS.M197 and XS.M198 is dropped, so the total rises by 198, from
    // 15 to 213.
    form.fillBills(many);
    EXPECT_EQ(form.grid()->item(ReceiptBillForm::kRows - 1, 1)->text(), QStringLiteral("XS.M197"));
    EXPECT_TRUE(w.msgs.saw(
        Kind::Warning,
        QStringLiteral("您批量选择的信息条数已超出表格现有的空行数，部份被截断，请在下一张单中录入。")));
    EXPECT_EQ(Decimal::fromString(form.totalEdit()->text()), d("213"));
}

TEST(ReceiptWindows, OpeningReceivableSettledInPartByAReceiptIsLockedInItsList)
{
    ReceiptWindows w;

    // 期初应收款 of 1 000.00 for the customer, live on save.
    MoneyListPage openings(core::MoneyKindId::InitGet);
    EXPECT_EQ(openings.windowTitle(), QStringLiteral("期初应收款管理"));
    auto dlg = openings.makeDialog();
    dlg->addRecord();
    dlg->setPartner(QStringLiteral("C1"), QStringLiteral("华联超市"));
    dlg->edit(QStringLiteral("edtMan"))->setText(QStringLiteral("李四"));
    dlg->edit(QStringLiteral("edtMoney"))->setText(QStringLiteral("1000"));
    // This opening receivable is live on save, with no audit step, and the picker offers it at
    // 1000.00.
    dlg->saveRecord();
    ASSERT_EQ(w.msgs.last().text, QStringLiteral("保存成功，可继续录入下笔记录。"));
    openings.refreshRecord();
    ASSERT_EQ(openings.grid()->model()->rowCount(), 1);
    openings.grid()->setCurrentSourceRow(0);
    const QString ys = openings.currentCode();
    ASSERT_TRUE(ys.startsWith(QStringLiteral("YS.")));
    const SettleSide& side = settleSide(KindId::SalesReceipt);
    EXPECT_EQ(pickerCodes(side), (QStringList{ys + QStringLiteral("=1000.00")}));

    // A new 销售收款单 picks it, takes 400 into the account and is audited.
    ReceiptBillForm form(billKind(KindId::SalesReceipt));
    ASSERT_TRUE(form.prepareAdd());
    form.setPartner(QStringLiteral("C1"), QStringLiteral("华联超市"));
    form.dialogHook = tick({ys});
    form.selectBills();
    ASSERT_EQ(form.grid()->item(0, 1)->text(), ys);
    // Column 2 shows the bill kind's name and column 7 the amount still open.
    EXPECT_EQ(form.grid()->item(0, 2)->text(), QStringLiteral("期初应收款"));
    EXPECT_EQ(Decimal::fromString(form.grid()->item(0, 7)->text()), d("1000"));
    form.grid()->item(0, 8)->setText(QStringLiteral("400"));
    EXPECT_EQ(Decimal::fromString(form.totalEdit()->text()), d("400"));
    form.handlerEdit()->setText(QStringLiteral("李四"));
    form.accountCombo()->setCurrentIndex(form.accountCombo()->findText(QStringLiteral("B1)现金")));
    ASSERT_TRUE(form.save());
    ASSERT_TRUE(form.auditBill());

    // Audit writes the 400 into the opening's GETEDMONEY and into B1, not into C1's advance
    // balance; the picker then offers the remaining 600.
    EXPECT_EQ(w.num(QStringLiteral("SELECT GETEDMONEY FROM INITMONEY WHERE BILLCODE=:c"), ys), d("400"));
    EXPECT_EQ(w.num(QStringLiteral("SELECT BANKMONEY FROM ZLBANK WHERE BANKCODE='B1' AND '' = :c")),
              d("400"));
    EXPECT_EQ(w.num(QStringLiteral("SELECT YSMONEY FROM ZLCUSTOM WHERE CUSCODE='C1' AND '' = :c")), Decimal())
        << "paid into the account, the advance balance is untouched";
    EXPECT_EQ(pickerCodes(side), (QStringList{ys + QStringLiteral("=600.00")}));

    // The opening balance's list now refuses to edit or delete it and keeps the row.
    openings.refreshRecord();
    openings.grid()->setCurrentSourceRow(0);
    ASSERT_EQ(openings.currentCode(), ys);
    w.msgs.clear();
    // The queued yes would confirm any question, so the row surviving shows the settlement refusal
    // is what blocks the delete.
    w.msgs.answer(true);
    openings.editRecord();
    EXPECT_TRUE(
        w.msgs.saw(Kind::Warning, QStringLiteral("不能修改，原因：在销售收款单中已有本单据的收款记录")));
    openings.delRecord();
    EXPECT_TRUE(
        w.msgs.saw(Kind::Warning, QStringLiteral("不能删除，原因：在销售收款单中已有本单据的收款记录")));
    openings.refreshRecord();
    EXPECT_EQ(openings.grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.num(QStringLiteral("SELECT BILLMONEY FROM INITMONEY WHERE BILLCODE=:c"), ys), d("1000"));
}

// The receipt window behaves as the other bill windows: 保存 asks whether to audit, closing
// with unsaved changes asks to save (a refused save keeps the window open), and 审核 audits
// what the window shows, saving a changed amount first.
TEST(ReceiptWindows, SaveAsksToAuditClosingAsksToSaveAndAuditSavesFirst)
{
    ReceiptWindows w;
    const QString xs = w.audited(KindId::SalesDelivery, "100");
    const BillKind& kind = billKind(KindId::SalesReceipt);
    const QString unsaved =
        QStringLiteral("修改状态如更改了单据信息请点【保存】按钮保存信息，点【是】按钮执行保存。");

    ReceiptBillForm form(kind);
    ASSERT_TRUE(form.prepareAdd());
    EXPECT_FALSE(form.isDirty());
    bool closed = false;
    // closed turns true only when the dialog finishes, that is, when the window actually closes.
    QObject::connect(&form, &QDialog::finished, [&closed] { closed = true; });
    form.setPartner(QStringLiteral("C1"), QStringLiteral("华联超市"));
    EXPECT_TRUE(form.isDirty());
    form.handlerEdit()->setText(QStringLiteral("李四"));
    form.accountCombo()->setCurrentIndex(form.accountCombo()->findText(QStringLiteral("B1)现金")));
    // Closing with a partner but no lines: 是 tries the save, which is refused; the window stays.
    w.msgs.answer(true);
    // reject with unsaved changes asks first; yes tries a save, which fails on the empty grid, so
    // the window stays open.
    form.reject();
    EXPECT_TRUE(w.msgs.saw(Kind::Question, unsaved));
    EXPECT_TRUE(w.msgs.saw(Kind::Warning, QStringLiteral("表格中的业务单据信息填写不完整。")))
        << w.msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(closed);

    form.dialogHook = tick({xs});
    form.selectBills();
    w.msgs.clear();
    // No to the audit question after saveClicked leaves a saved draft whose line stores the full
    // 100 as GETEDMONEY.
    w.msgs.answer(false); // saved as a draft
    form.saveClicked();
    EXPECT_TRUE(
        w.msgs.saw(Kind::Question, QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？")));
    EXPECT_FALSE(form.isDirty());
    const QString sk = form.code();
    EXPECT_EQ(w.num(QStringLiteral("SELECT GETEDMONEY FROM SKFKBILL_2 WHERE BILLCODE=:c"), sk), d("100"));

    // A changed amount, and 否 on closing: nothing is written.
    form.grid()->item(0, 8)->setText(QStringLiteral("40"));
    EXPECT_TRUE(form.isDirty());
    w.msgs.clear();
    w.msgs.answer(false);
    // No on close discards the change to 40: the stored line keeps 100 and the window closes.
    form.reject();
    EXPECT_TRUE(w.msgs.saw(Kind::Question, unsaved));
    EXPECT_TRUE(closed);
    EXPECT_EQ(w.num(QStringLiteral("SELECT GETEDMONEY FROM SKFKBILL_2 WHERE BILLCODE=:c"), sk), d("100"));

    // Opened again, the amount changed and audited at once: the audit settles what is shown.
    ReceiptBillForm again(kind);
    ASSERT_TRUE(again.prepareEdit(sk));
    EXPECT_FALSE(again.isDirty());
    again.grid()->item(0, 8)->setText(QStringLiteral("40"));
    w.msgs.clear();
    // auditClicked saves the changed 40 first and then audits, so the line, the delivery's
    // GETEDMONEY and B1 all show 40.
    again.auditClicked();
    EXPECT_TRUE(w.msgs.saw(Kind::Tip, QStringLiteral("审核成功，本单据已生效！")));
    EXPECT_EQ(w.num(QStringLiteral("SELECT GETEDMONEY FROM SKFKBILL_2 WHERE BILLCODE=:c"), sk), d("40"));
    EXPECT_EQ(w.num(QStringLiteral("SELECT GETEDMONEY FROM BUSBILL WHERE BILLCODE=:c"), xs), d("40"));
    EXPECT_EQ(w.num(QStringLiteral("SELECT BANKMONEY FROM ZLBANK WHERE BANKCODE='B1' AND '' = :c")), d("40"));
    // An audited bill closes without a question.
    w.msgs.clear();
    // Once audited, reject closes without the unsaved-changes question.
    again.reject();
    EXPECT_FALSE(w.msgs.saw(Kind::Question, unsaved));

    // A clerk without 审核 on the receipt list finds the window's 审核 disabled.
    core::OperatorRights::current().setRows(
        QStringLiteral("E00001"),
        {{605, 6, QStringLiteral("mmSXSK"), true, 1}, {60504, 605, QStringLiteral("btnSh"), false, 0}});
    ReceiptBillForm clerk(kind);
    ASSERT_TRUE(clerk.prepareAdd());
    clerk.show();
    EXPECT_FALSE(clerk.findChild<QPushButton*>(QStringLiteral("btnSH"))->isEnabled());
    EXPECT_TRUE(clerk.findChild<QPushButton*>(QStringLiteral("btnSave"))->isEnabled());
    core::OperatorRights::current().reset();
}
