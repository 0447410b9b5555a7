/*
 * Checks that a bill window takes its field captions from the column settings of an open bill list
 * of the same kind, and otherwise keeps its built-in labels. A Company fixture seeds master data
 * and can save one current-month bill of a kind, so that a list has a master row and lines to
 * load. Captions are either renamed through SetColDialog as a user does, or written with
 * saveFieldCaption followed by reloadFieldInfo. Header captions are stored per header table and
 * list flag, and goods captions under ZLSPINFO with no flag. Labels are read back from the form's
 * QLabel children by object name.
 */
#include <memory>

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "core/bills/BillService.h"
#include "core/framework/FieldCaptions.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/OrderBillForm.h"
#include "ui/bills/ReturnBillForm.h"
#include "ui/bills/SxchBillForm.h"
#include "ui/bills/BillList.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/SetColDialog.h"

using namespace hemu;
using namespace hemu::ui;
using bills::billKind;
using bills::KindId;

namespace {

struct Company
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    Company()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
    }

    // One bill of the kind in this month, so its list loads a master row and its lines.
    void addBill(KindId id)
    {
        const bills::BillKind& k = billKind(id);
        bills::BillDocument doc;
        doc.header.date = QDate::currentDate();
        doc.header.billMan = QStringLiteral("陈强");
        // Customer-party kinds are billed to K00001 and the other kinds to K00005.
        doc.header.cusCode = k.customerParty() ? QStringLiteral("K00001") : QStringLiteral("K00005");
        doc.header.cusName = QStringLiteral("单位");
        doc.header.ckName = QStringLiteral("总仓");
        bills::BillLine l;
        l.sh = 1;
        l.spCode = QStringLiteral("S00001");
        l.spName = QStringLiteral("A4复印纸");
        // Quantity 2 at price 10 gives a line money of 20, which also becomes the header's total
        // and receivable; the header quantity is 2.
        l.qty = Decimal::fromInt(2);
        l.price = Decimal::fromInt(10);
        l.jk = Decimal::fromInt(1);
        l.jkPrice = l.price;
        l.money = l.qty * l.price;
        doc.lines.push_back(l);
        doc.header.billQty = l.qty;
        doc.header.billMoney = l.money;
        doc.header.ysMoney = l.money;
        bills::BillService(set.dm()).saveNew(k, doc);
    }

    // Renames columns in the column-settings window of a grid, as the user does, and saves.
    void rename(DataGrid* grid, const QString& table, const QString& windowName,
                const std::vector<std::pair<QString, QString>>& captions)
    {
        SetColDialog dlg(nullptr, grid, table, true, windowName);
        ASSERT_TRUE(dlg.renameAllowed());
        for (const auto& [field, caption] : captions) {
            // Column 2 of the settings list holds the field name and column 1 its caption; each
            // field must match exactly one row, compared without regard to case under
            // MatchFixedString.
            const auto items = dlg.list()->findItems(field, Qt::MatchFixedString, 2);
            ASSERT_EQ(items.size(), 1) << field.toStdString();
            items.front()->setText(1, caption);
        }
        // Saving asks a question, which is answered yes, and then shows a success tip that the
        // messenger records.
        messages.answer(true);
        dlg.saveSettings();
    }
};

// A missing label yields a marker naming it, so the failed comparison shows which label was lost.
QString label(const QWidget& form, const char* name)
{
    const auto* l = form.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

} // namespace

TEST(BillListCaptions, DeliveryWindowTakesTheCaptionsRenamedInTheOpenList)
{
    Company c;
    c.addBill(KindId::SalesDelivery);
    {
        // The list's own column settings store the master captions under its table and flag;
        // the goods captions of the lines come from the goods columns' settings.
        BillList list(bills::billKind(bills::KindId::SalesDelivery));
        list.show();
        c.rename(list.master(), QStringLiteral("BUSBILL"), list.objectName(),
                 {{QStringLiteral("BILLCODE"), QStringLiteral("单号")},
                  {QStringLiteral("CUSNAME"), QStringLiteral("购货单位")},
                  {QStringLiteral("BILLMONEY"), QStringLiteral("货款合计")}});
        // The master rename is stored in SYSFIELDINFO under BUSBILL with the delivery list's flag
        // SXCH; the value is trimmed before it is compared.
        EXPECT_EQ(
            fb::scalar(c.set.connection(),
                       QStringLiteral("SELECT SHOWNAME FROM SYSFIELDINFO WHERE FTABLENAME='BUSBILL' AND "
                                      "FFIELDNAME='CUSNAME' AND FLAG='SXCH'"))
                .toString()
                .trimmed(),
            QStringLiteral("购货单位"));
        // The goods caption is saved through the detail grid under ZLSPINFO, with the goods window
        // name frmSp.
        c.rename(list.detail(), QStringLiteral("ZLSPINFO"), QStringLiteral("frmSp"),
                 {{QStringLiteral("SPNAME"), QStringLiteral("品名")}});
        EXPECT_TRUE(c.messages.saw(test::ScriptedMessenger::Kind::Tip,
                                   QStringLiteral("设置成功,下次进入该窗口后生效。")));
    }

    // The captions take effect when the list opens again; its bill windows follow it.
    BillList list(bills::billKind(bills::KindId::SalesDelivery));
    list.show();
    ASSERT_TRUE(list.detail()->model()->isLoaded());
    // The form is created by the reopened list, whose detail was checked as loaded first.
    std::unique_ptr<TradeBillForm> form(list.createBillForm());
    form->prepareAdd();
    form->show();
    EXPECT_EQ(label(*form, "lbedtCode"), QStringLiteral("单号"));
    EXPECT_EQ(label(*form, "lbedtCustomBox"), QStringLiteral("购货单位"));
    EXPECT_EQ(label(*form, "lbedtSumMoney"), QStringLiteral("货款合计"));
    // Columns nobody renamed keep the list's built-in titles.
    EXPECT_EQ(label(*form, "lbedtYsMoney"), QStringLiteral("应收金额"));
    EXPECT_EQ(label(*form, "lbedtEmpBox"), QStringLiteral("经手人"));
    EXPECT_EQ(label(*form, "lbcbbStock"), QStringLiteral("仓库名称"));
    // In the line titles, column 1 keeps its built-in code title, column 2 takes the renamed name,
    // columns 10 and 13 keep discount and note, and column 14 is hidden.
    const QStringList titles = form->grid()->titles();
    EXPECT_EQ(titles.value(1), QStringLiteral("商品编码"));
    EXPECT_EQ(titles.value(2), QStringLiteral("品名"));
    EXPECT_EQ(titles.value(10), QStringLiteral("折扣"));
    EXPECT_EQ(titles.value(13), QStringLiteral("备注"));
    EXPECT_TRUE(form->grid()->isColumnHidden(14));
    form->close();
}

TEST(BillListCaptions, WithoutTheListTheWindowKeepsItsOwnLabels)
{
    Company c;
    c.addBill(KindId::SalesDelivery);
    // The captions are stored and reloaded, yet a delivery window with no delivery list shown
    // keeps its built-in labels.
    core::saveFieldCaption(c.set.connection(), QStringLiteral("BUSBILL"), QStringLiteral("CUSNAME"),
                           QStringLiteral("购货单位"), QStringLiteral("SXCH"));
    core::saveFieldCaption(c.set.connection(), QStringLiteral("ZLSPINFO"), QStringLiteral("SPNAME"),
                           QStringLiteral("品名"), QString());
    c.set.dm().reloadFieldInfo();

    SxchBillForm form;
    form.prepareAdd();
    form.show();
    EXPECT_EQ(label(form, "lbedtCustomBox"), QStringLiteral("客户名称"));
    EXPECT_EQ(label(form, "lbedtCode"), QStringLiteral("单据编号"));
    EXPECT_EQ(label(form, "lbedtSumMoney"), QStringLiteral("合计金额"));
    EXPECT_EQ(form.grid()->titles().value(2), QStringLiteral("商品名称"));
    form.close();

    // A list of another kind is not this window's list.
    BillList returns(billKind(KindId::SalesReturn));
    returns.show();
    SxchBillForm again;
    again.prepareAdd();
    again.show();
    EXPECT_EQ(label(again, "lbedtCustomBox"), QStringLiteral("客户名称"));
    again.close();
}

TEST(BillListCaptions, EveryTradeKindFollowsItsOwnListAndLineLayout)
{
    // The goods note and name are renamed once for all lists; the party column per list flag.
    const struct
    {
        // Each case gives the list flag its header captions are stored under, and the grid columns
        // of goods name and note; the note column is 11, 13 or 14 depending on the kind.
        KindId kind;
        const char* flag;
        int nameColumn;
        int noteColumn;
        const char* partyLabel; // the list's built-in party title when not renamed
    } cases[] = {
        {KindId::SalesReturn, "SXTH", 2, 11, "客户名称"},
        {KindId::PurchaseReturn, "CKTH", 2, 11, "供应商名称"},
        {KindId::PurchaseReceipt, "CKJH", 2, 13, "供应商名称"},
        {KindId::CustomerOrder, "SXCHD", 2, 14, "客户名称"},
        {KindId::PurchaseOrder, "CKJHD", 2, 14, "供应商名称"},
    };
    for (const auto& tc : cases) {
        const bills::BillKind& k = billKind(tc.kind);
        SCOPED_TRACE(k.title.toStdString());
        Company c;
        c.addBill(tc.kind);
        // The quantity total is renamed under this kind's own flag, so it must reach the window.
        core::saveFieldCaption(c.set.connection(), k.headerTable, QStringLiteral("BILLQTY"),
                               QStringLiteral("件数合计"), QString::fromLatin1(tc.flag));
        // Same column under another list's flag: not this list's caption.
        core::saveFieldCaption(c.set.connection(), k.headerTable, QStringLiteral("CUSNAME"),
                               QStringLiteral("别的名称"), QStringLiteral("SXCH"));
        core::saveFieldCaption(c.set.connection(), QStringLiteral("ZLSPINFO"), QStringLiteral("SPNOTE"),
                               QStringLiteral("说明"), QString());
        c.set.dm().reloadFieldInfo();

        std::unique_ptr<BillList> list;
        std::unique_ptr<TradeBillForm> form;
        // Orders get an OrderBillForm, receipts a plain TradeBillForm and returns a
        // ReturnBillForm.
        if (k.isOrder()) {
            list = std::make_unique<BillList>(k);
            form = std::make_unique<OrderBillForm>(k); // not a child of the list: found among the windows
        } else if (tc.kind == KindId::PurchaseReceipt) {
            list = std::make_unique<BillList>(k);
            form = std::make_unique<TradeBillForm>(k);
        } else {
            list = std::make_unique<BillList>(k);
            form = std::make_unique<ReturnBillForm>(k);
        }
        // The list is shown and loaded before the form is prepared, so the form opens while the
        // list is up.
        list->show();
        ASSERT_TRUE(list->detail()->model()->isLoaded());
        form->prepareAdd();
        form->show();
        EXPECT_EQ(label(*form, "lbedtSumQty"), QStringLiteral("件数合计"));
        // The party name renamed under SXCH does not reach these kinds, so the built-in party
        // title stays.
        EXPECT_EQ(label(*form, "lbedtCustomBox"), QString::fromUtf8(tc.partyLabel));
        const QStringList titles = form->grid()->titles();
        EXPECT_EQ(titles.value(tc.nameColumn), QStringLiteral("商品名称"));
        EXPECT_EQ(titles.value(tc.noteColumn), QStringLiteral("说明"));
        // The quantity column is 9 for every kind, and orders also title column 13 as the shipped
        // or received quantity, depending on the party.
        EXPECT_EQ(titles.value(9), QStringLiteral("数量"));
        if (k.isOrder()) {
            EXPECT_EQ(titles.value(13),
                      k.customerParty() ? QStringLiteral("出货数量") : QStringLiteral("收货数量"));
        }
        form->close();
    }
}
