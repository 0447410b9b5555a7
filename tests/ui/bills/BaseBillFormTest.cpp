// What every bill window inherits from the bill form base: closing an edited bill, view mode.

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/bills/BillService.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/StockCombo.h"
#include "ui/bills/SxchBillForm.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// A test account with master data and one saved, unaudited delivery draft that the tests reopen by
// code.
struct DraftSet
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    // Code of the saved draft, read from the form after the save.
    QString code;

    // A saved draft delivery of two lines (S00001, S00002) to 杭州启明科技 from 总仓.
    DraftSet()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        Settings& s = set.dm().settings();
        // Price, quantity and money formats are set to two decimals before the form that saves the
        // draft is built.
        s.PriceSet = s.CountSet = s.MoneySet = QStringLiteral("0.00");
        SxchBillForm form;
        form.prepareAdd();
        form.setParty(QStringLiteral("K00001"), QStringLiteral("杭州启明科技有限公司"),
                      QStringLiteral("滨江区"), QStringLiteral("138"), QStringLiteral("李娜"));
        form.stockCombo()->fill();
        form.stockCombo()->setWarehouse(QStringLiteral("总仓"));
        form.empEdit()->setText(QStringLiteral("张伟"));
        form.fillSpToGrid({QStringLiteral("S00001"), QStringLiteral("S00002")});
        messages.answer(false); // not audited
        form.save();
        code = form.codeEdit()->text();
        // Drops the draft's own messages so that each test sees only the ones it raises.
        messages.clear();
    }
    // Saved quantity of line sh of the draft, read from BUSBILL_2; sh 1 is grid row 0 and sh 2 is
    // grid row 1.
    Decimal lineQty(int sh)
    {
        return fb::toDecimal(fb::scalar(
            set.connection(), QStringLiteral("SELECT SPQTY FROM BUSBILL_2 WHERE BILLCODE=:c AND SH=:s"),
            {{QStringLiteral("c"), code}, {QStringLiteral("s"), sh}}));
    }
};

} // namespace

TEST(BaseBillForm, ARefusedSaveOnClosingKeepsTheWindowAndItsLines)
{
    DraftSet d;
    SxchBillForm form;
    ASSERT_TRUE(form.prepareEditBill(d.code));
    BillGridWidget* g = form.grid();
    // Column 9 is the quantity: row 0 gets 7, and row 1 is emptied so the save check on closing
    // fails.
    g->setText(0, 9, QStringLiteral("7"));
    g->setText(1, 9, QString()); // an incomplete line
    form.show();

    // 是: the check refuses the save; the window stays with what was typed.
    d.messages.answer(true);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(d.messages.saw(Kind::Warning,
                               QStringLiteral("表格中的商品资料填写不完整。如：数量、单价等商品信息")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(g->text(0, 9), QStringLiteral("7"));
    EXPECT_EQ(g->text(1, 1), QStringLiteral("S00002"));
    EXPECT_TRUE(form.button(QStringLiteral("btnSave"))->isEnabled());
    EXPECT_EQ(d.lineQty(1), Decimal::fromInt(1));

    // Completed, the next close saves; closed.
    g->setText(1, 9, QStringLiteral("3"));
    d.messages.answers({true, false}); // save; do not audit
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(d.lineQty(1), Decimal::fromInt(7));
    EXPECT_EQ(d.lineQty(2), Decimal::fromInt(3));
    // Both queued answers were used: closing asked to save, then asked about auditing.
    EXPECT_EQ(d.messages.pendingAnswers(), 0);
}

TEST(BaseBillForm, AfterARefusedSaveOnClosingNoStillLeaves)
{
    DraftSet d;
    SxchBillForm form;
    ASSERT_TRUE(form.prepareEditBill(d.code));
    // A deleted line saves on closing without a question …
    form.grid()->setCurrentCell(0, 1);
    d.messages.answer(true);
    form.deleteSelectedRow();
    // Emptying the quantity of the remaining line makes the save on closing fail, so the window
    // stays.
    form.grid()->setText(0, 9, QString());
    form.show();
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.grid()->text(0, 1), QStringLiteral("S00002"));
    // … but once that save was refused, closing asks, and 否 leaves without saving.
    d.messages.answer(false);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(d.messages.pendingAnswers(), 0);
    EXPECT_EQ(d.lineQty(1), Decimal::fromInt(1));
}

TEST(BaseBillForm, ViewModeTakesNoInput)
{
    DraftSet d;
    SxchBillForm form;
    ASSERT_TRUE(form.prepareViewBill(d.code));
    form.show();
    for (QLineEdit* e : form.findChildren<QLineEdit*>()) {
        // Edits inside the grid are skipped here; the grid's lock is checked on its own below.
        if (!form.grid()->isAncestorOf(e)) {
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        }
    }
    for (QAbstractSpinBox* e : form.findChildren<QAbstractSpinBox*>())
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    for (QComboBox* c : form.findChildren<QComboBox*>())
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    for (PickEdit* p : form.findChildren<PickEdit*>())
        EXPECT_FALSE(p->button()->isEnabled()) << p->objectName().toStdString();

    // Typing changes nothing; Enter in a picked-only field opens no picker.
    const QString myCode = form.myCodeEdit()->text();
    QTest::keyClicks(form.myCodeEdit(), QStringLiteral("X1"));
    EXPECT_EQ(form.myCodeEdit()->text(), myCode);
    const QDate date = form.dateEdit()->date();
    form.dateEdit()->setFocus();
    QTest::keyClick(form.dateEdit(), Qt::Key_Up);
    EXPECT_EQ(form.dateEdit()->date(), date);
    // Every receiver of pickRequested is cut off, so a Return that did emit it opens nothing and
    // the spy alone counts it.
    QObject::disconnect(form.empEdit(), &PickEdit::pickRequested, nullptr, nullptr);
    QSignalSpy picks(form.empEdit(), &PickEdit::pickRequested);
    QTest::keyClick(form.empEdit()->edit(), Qt::Key_Return);
    EXPECT_EQ(picks.count(), 0);
    EXPECT_TRUE(form.grid()->isLocked());
    EXPECT_FALSE(form.button(QStringLiteral("btnSave"))->isEnabled());
    EXPECT_TRUE(d.messages.messages().empty());
}
