/*
 * Drives the money list page and its record dialog for several money kinds on a fresh account set
 * with partner K001 and cash account B01, which opens with INITMONEY 2000 and BANKMONEY 0. Each
 * test builds a MoneyWindows fixture, gets a dialog from the page through makeDialog and fills it
 * with fill. It then checks the messenger's last text and balances read back through value. The
 * flow under test is add, save as a draft, audit, which posts to the partner and account balances,
 * then un-audit and delete from the list. A rights table decides which buttons may turn on.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/money/MoneyListPage.h"
#include "ui/money/MoneyRecordDialog.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// Runs one statement in its own transaction and commits it before returning, so the windows see
// the row on their next read.
void sql(fb::Connection& c, const QString& text)
{
    fb::Transaction tx(c);
    fb::exec(tx, text);
    tx.commit();
}

// Reads one scalar and renders it as a plain decimal string, so balances compare against text such
// as "500" or "-500".
QString value(fb::Connection& c, const QString& text)
{
    return fb::toDecimal(fb::scalar(c, text)).toPlainString();
}

// Per-test fixture: the constructor inserts K001 with zero receivable and payable, and B01 with
// INITMONEY 2000 and BANKMONEY 0; the balance checks start from those values.
struct MoneyWindows
{
    test::TestAccountSet set;
    test::ScriptedMessenger msgs;

    MoneyWindows()
    {
        sql(set.connection(),
            QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, YSMONEY, YFMONEY) VALUES "
                           "('K001', '甲公司', 0, 0)"));
        sql(set.connection(), QStringLiteral("INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, "
                                             "BANKMONEY) VALUES ('B01', '现金', TRUE, 2000, 0)"));
    }

    /// Fills a new record's fields as a person would.
    static void fill(MoneyRecordDialog& d, const QString& amount)
    {
        // Partner, bank, type and fee fields are set only when this kind's dialog has them, so one
        // helper serves every kind; edtMan and edtMoney are used unchecked and must exist in each.
        if (d.edit(QStringLiteral("edtCus")))
            d.setPartner(QStringLiteral("K001"), QStringLiteral("甲公司"));
        d.edit(QStringLiteral("edtMan"))->setText(QStringLiteral("张三"));
        if (d.bankCombo())
            d.bankCombo()->setCurrentIndex(0);
        if (d.szTypeCombo())
            d.szTypeCombo()->setCurrentIndex(1); // 日常支出
        if (QLineEdit* fee = d.edit(QStringLiteral("edtFeeType")))
            fee->setText(QStringLiteral("房租"));
        d.edit(QStringLiteral("edtMoney"))->setText(amount);
    }
};

} // namespace

TEST(MoneyWindows, AdvancePaymentSavedAsDraftAuditedInTheDialogUnauditedFromTheList)
{
    MoneyWindows w;
    MoneyListPage page(core::MoneyKindId::YfMoney);
    EXPECT_EQ(page.objectName(), QStringLiteral("frmYfMoney"));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("供应商预付款管理"));
    auto dlg = page.makeDialog();
    EXPECT_EQ(dlg->objectName(), QStringLiteral("frmYsYfMoneyBill"));
    dlg->addRecord();
    EXPECT_TRUE(dlg->edit(QStringLiteral("edtCode"))->text().startsWith(QStringLiteral("RF.")));
    // A new record starts at 0, which the save below refuses, so filling with "0" reproduces an
    // untouched amount.
    EXPECT_EQ(dlg->edit(QStringLiteral("edtMoney"))->text(), QStringLiteral("0"));

    MoneyWindows::fill(*dlg, QStringLiteral("0"));
    dlg->saveRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("请正确输入本次金额。"));
    dlg->edit(QStringLiteral("edtMoney"))->setText(QStringLiteral("500"));
    // Auditing before the first save is refused, even though the amount is now valid.
    dlg->auditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("单据未保存，不能执行审核过程。"));
    dlg->saveRecord();
    EXPECT_TRUE(
        w.msgs.saw(Kind::Tip, QStringLiteral("已成功保存为草稿单据，需【审核】后单据才能生效入账。")));
    // After a draft save, save turns off and add turns on, and the bank balance stays 0 because a
    // draft posts nothing.
    EXPECT_FALSE(dlg->saveButton()->isEnabled());
    EXPECT_TRUE(dlg->addButton()->isEnabled());
    EXPECT_EQ(value(w.set.connection(), QStringLiteral("SELECT BANKMONEY FROM ZLBANK")), QStringLiteral("0"));
    // Audit posts the 500: K001's YFMONEY goes from 0 to 500 and B01's BANKMONEY from 0 to -500.
    dlg->auditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("单据审核成功,本单已生效！"));
    EXPECT_FALSE(dlg->auditButton()->isEnabled());
    EXPECT_EQ(value(w.set.connection(), QStringLiteral("SELECT YFMONEY FROM ZLCUSTOM")),
              QStringLiteral("500"));
    EXPECT_EQ(value(w.set.connection(), QStringLiteral("SELECT BANKMONEY FROM ZLBANK")),
              QStringLiteral("-500"));

    page.refreshRecord();
    ASSERT_EQ(page.grid()->model()->rowCount(), 1);
    // Makes the single saved record current for the list actions that follow.
    page.grid()->setCurrentSourceRow(0);
    // While the record is audited, delete, edit and audit are each refused with their own text;
    // only un-audit succeeds, and it returns both balances to 0.
    page.delRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("本单据已审核不能删除，请作去审处理后再删除。"));
    page.editRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("本单据已审核，修改失败，请去审处理后再修改。"));
    page.auditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("此单据已经处于审核状态，不需执行此操作。"));
    page.unauditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("单据去审核成功。"));
    EXPECT_EQ(value(w.set.connection(), QStringLiteral("SELECT YFMONEY FROM ZLCUSTOM")), QStringLiteral("0"));
    EXPECT_EQ(value(w.set.connection(), QStringLiteral("SELECT BANKMONEY FROM ZLBANK")), QStringLiteral("0"));
    page.unauditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("此单据已经处于去审核状态，不需执行此操作。"));

    // A dialog opened to edit and not saved again may not audit.
    auto edit = page.makeDialog();
    // editRecord loads the stored record by code; with no fresh save in this dialog, audit is
    // still refused.
    edit->editRecord(page.currentCode());
    edit->auditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("单据未保存，不能执行审核过程。"));

    // Confirms the delete question; once the list is empty, un-audit reports that there are no
    // records.
    w.msgs.answer(true);
    page.delRecord();
    EXPECT_EQ(page.grid()->model()->rowCount(), 0);
    page.unauditRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("没有预付款单据。"));
}

TEST(MoneyWindows, OpeningReceivableOncePerCustomerAndLockedWhenSettled)
{
    MoneyWindows w;
    MoneyListPage page(core::MoneyKindId::InitGet);
    auto dlg = page.makeDialog();
    EXPECT_EQ(dlg->objectName(), QStringLiteral("frmInitMoneyBill"));
    // This kind's dialog has no audit button, and a save makes the record live with the
    // continue-entering message.
    EXPECT_EQ(dlg->auditButton(), nullptr);
    dlg->addRecord();
    MoneyWindows::fill(*dlg, QStringLiteral("1000"));
    dlg->saveRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("保存成功，可继续录入下笔记录。"));
    EXPECT_TRUE(dlg->edit(QStringLiteral("edtCus"))->text().isEmpty()) << "ready for the next record";
    // A second opening for the same partner K001 is refused, so a partner gets at most one opening
    // receivable.
    MoneyWindows::fill(*dlg, QStringLiteral("300"));
    dlg->saveRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("本往来单位已经录入期初，不需要再录。"));

    page.refreshRecord();
    ASSERT_EQ(page.grid()->model()->rowCount(), 1);
    page.grid()->setCurrentSourceRow(0);
    const QString code = page.currentCode();
    EXPECT_TRUE(code.startsWith(QStringLiteral("YS.")));
    // One receipt line in SKFKBILL_2 whose BUSBILLCODE names this opening, with 400 taken, is
    // enough for the list to refuse both edit and delete; the row survives the refresh.
    sql(w.set.connection(), QStringLiteral("INSERT INTO SKFKBILL_2 (BILLCODE, SH, BUSBILLCODE, BILLTYPE, "
                                           "GETEDMONEY) VALUES ('SK.1', 1, '%1', '期初应收款', 400)")
                                .arg(code));
    page.editRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("不能修改，原因：在销售收款单中已有本单据的收款记录"));
    page.delRecord();
    EXPECT_EQ(w.msgs.last().text, QStringLiteral("不能删除，原因：在销售收款单中已有本单据的收款记录"));
    page.refreshRecord();
    EXPECT_EQ(page.grid()->model()->rowCount(), 1);
}

TEST(MoneyWindows, IncomeAndExpenseFilteredByTheRadioButtons)
{
    MoneyWindows w;
    MoneyListPage page(core::MoneyKindId::SzMoney);
    auto dlg = page.makeDialog();
    // Saves one record with type index 0 and two with index 1, each audited at once; the filters
    // below expect 1 and 2 rows, matching those indexes.
    for (int type : {0, 1, 1}) {
        dlg->addRecord();
        MoneyWindows::fill(*dlg, QStringLiteral("-20"));
        dlg->szTypeCombo()->setCurrentIndex(type);
        dlg->saveRecord();
        ASSERT_EQ(w.msgs.last().text, QStringLiteral("已成功保存为草稿单据，需【审核】后单据才能生效入账。"));
        dlg->auditRecord();
    }
    // −20 income and twice −20 expense: 2000 + (−20) − (−40).
    EXPECT_EQ(value(w.set.connection(), QStringLiteral("SELECT INITMONEY+BANKMONEY FROM ZLBANK")),
              QStringLiteral("2020"));
    page.refreshRecord();
    EXPECT_EQ(page.grid()->model()->rowCount(), 3);
    // Each radio button refilters the same three rows: income shows the one type-0 record, expense
    // the two type-1 records, and all shows all three.
    page.findChild<QRadioButton*>(QStringLiteral("rbIncome"))->click();
    EXPECT_EQ(page.grid()->model()->rowCount(), 1);
    page.findChild<QRadioButton*>(QStringLiteral("rbExpense"))->click();
    EXPECT_EQ(page.grid()->model()->rowCount(), 2);
    page.findChild<QRadioButton*>(QStringLiteral("rbAll"))->click();
    EXPECT_EQ(page.grid()->model()->rowCount(), 3);
}

// A clerk who may enter advance payments but not audit, un-audit or delete them: the list's
// buttons stay off, and the dialog never turns its 审核 on, not even after a save.
TEST(MoneyWindows, WithheldButtonsStayOffInTheListAndTheDialog)
{
    MoneyWindows w;
    // Builds one rights row from key, parent key up, name, the on flag and ifForm, in that order;
    // 604 hangs under 6, and each button hangs under 604.
    const auto row = [](int key, int up, const char* name, bool on, int ifForm = 0) {
        return core::OperatorRights::Row{key, up, QString::fromLatin1(name), on, ifForm};
    };
    // Under mmYfMoney only btnAdd, btnMod, btnPrint and btnExcel are on; btnDel, btnSh and btnNoSh
    // are off.
    core::OperatorRights::current().setRows(
        QStringLiteral("E00001"),
        {row(6, 0, "mm6", true), row(604, 6, "mmYfMoney", true, 1), row(60401, 604, "btnAdd", true),
         row(60402, 604, "btnMod", true), row(60403, 604, "btnDel", false), row(60404, 604, "btnSh", false),
         row(60405, 604, "btnNoSh", false), row(60406, 604, "btnPrint", true),
         row(60407, 604, "btnExcel", true)});
    // The destructor restores the shared rights on every exit from the test, including a failed
    // ASSERT, so the rows set here do not reach later tests.
    struct Reset
    {
        ~Reset() { core::OperatorRights::current().reset(); }
    } reset;
    MoneyListPage page(core::MoneyKindId::YfMoney);
    const auto enabled = [&page](const char* name) {
        auto* b = page.findChild<QPushButton*>(QLatin1String(name));
        // A button the page does not have counts as off.
        return b && b->isEnabled();
    };
    EXPECT_TRUE(enabled("btnAdd"));
    for (const char* name : {"btnSh", "btnNoSh", "btnDel"})
        EXPECT_FALSE(enabled(name)) << name;

    auto dlg = page.makeDialog();
    dlg->addRecord();
    // The dialog's audit button starts off and is still off after the save below.
    EXPECT_FALSE(dlg->auditButton()->isEnabled());
    MoneyWindows::fill(*dlg, QStringLiteral("80"));
    dlg->saveRecord();
    EXPECT_TRUE(
        w.msgs.saw(Kind::Tip, QStringLiteral("已成功保存为草稿单据，需【审核】后单据才能生效入账。")));
    EXPECT_FALSE(dlg->auditButton()->isEnabled()) << "a save must not turn a withheld button on";
    EXPECT_TRUE(dlg->addButton()->isEnabled());
}
