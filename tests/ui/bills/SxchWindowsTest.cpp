/*
 * Covers the sales delivery bill window, its list, its pickers and its printing, and the opening
 * of every kind's list from the main menu. Each test uses a fresh demo account set with
 * two-decimal number formats. Bills are built through the form's own entry paths (picked goods,
 * scanned barcodes, typed lookups, discounts), then saved, audited, edited or deleted. The checks
 * read grid texts, recorded messages and the BUSBILL and STOCKINFO tables. Answers are queued on
 * the scripted messenger before any call that asks a question, so the order of answer and call
 * matters.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/bills/BillService.h"
#include "core/bills/ReceiptGenerator.h"
#include "core/bills/StockCheck.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "core/printing/DefaultTemplates.h"
#include "core/printing/ReportData.h"
#include "core/printing/ReportPainter.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/QueryPriceDialog.h"
#include "ui/bills/SelectDBillDialog.h"
#include "ui/bills/StockCombo.h"
#include "ui/bills/SxchBillForm.h"
#include "ui/bills/BillList.h"
#include "ui/bills/BillWindows.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageHost.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

/// A demo company (goods S00001…, customers K00001…, warehouses 总仓 and 城东仓) for one test.
struct DemoSet
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    DemoSet()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        Settings& s = set.dm().settings();
        // Two-decimal formats for price, count and money, hence grid quantities such as "1.00".
        s.PriceSet = s.CountSet = s.MoneySet = QStringLiteral("0.00");
    }
    Decimal value(const QString& sql, const fb::Params& params = {})
    {
        return fb::toDecimal(fb::scalar(set.connection(), sql, params));
    }
    // Quantity of one goods in one warehouse, 总仓 unless another is named; the warehouse goes
    // through as UTF-8 because its names are Chinese.
    Decimal stock(const char* sp, const char* ck = "总仓")
    {
        return value(
            QStringLiteral("SELECT SPQTY FROM STOCKINFO WHERE CKNAME=:ck AND SPCODE=:sp"),
            {{QStringLiteral("ck"), QString::fromUtf8(ck)}, {QStringLiteral("sp"), QString::fromLatin1(sp)}});
    }
};

// A new delivery to 杭州启明科技 from 总仓.
void startBill(SxchBillForm& form)
{
    // Every form test here starts from this state: add mode, the customer K00001 with its details,
    // warehouse 总仓 chosen and a clerk entered.
    form.prepareAdd();
    form.setParty(QStringLiteral("K00001"), QStringLiteral("杭州启明科技有限公司"), QStringLiteral("滨江区"),
                  QStringLiteral("138"), QStringLiteral("李娜"));
    form.stockCombo()->fill();
    form.stockCombo()->setWarehouse(QStringLiteral("总仓"));
    form.empEdit()->setText(QStringLiteral("张伟"));
}

// Screenshot helper that does nothing unless HEMU_SCREENSHOT_DIR is set. Otherwise it creates the
// folder, shows the widget, waits 200 ms so it paints, and saves a PNG named after the step.
void shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->show();
    QTest::qWait(200);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(SxchBillForm, NewBillByCodeBarcodeAndDiscountThenSaveAndAudit)
{
    DemoSet demo;
    SxchBillForm form;
    startBill(form);
    EXPECT_EQ(form.windowTitle(), QString()); // the caption is set by addRecord
    EXPECT_TRUE(form.codeEdit()->text().startsWith(
        QStringLiteral("XS.") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    // stampNo shows on the new bill; after the audit stampYes does.
    EXPECT_TRUE(form.stampNo()->isVisibleTo(&form));
    BillGridWidget* g = form.grid();

    // Picked goods fill the current row with the preset price, quantity 1 and discount 1,
    // shown in the number formats like every number of the grid.
    g->setCurrentCell(0, 1);
    form.fillSpToGrid({QStringLiteral("S00001")});
    EXPECT_EQ(g->text(0, 2), QStringLiteral("A4复印纸"));
    EXPECT_EQ(g->text(0, 8), QStringLiteral("25.00"));
    EXPECT_EQ(g->text(0, 9), QStringLiteral("1.00"));
    EXPECT_EQ(g->text(0, 10), QStringLiteral("1.00"));
    EXPECT_EQ(g->text(0, 12), QStringLiteral("25.00"));
    // Several picked goods go to the first empty rows.
    form.fillSpToGrid({QStringLiteral("S00004"), QStringLiteral("S00008")});
    EXPECT_EQ(g->text(1, 1), QStringLiteral("S00004"));
    EXPECT_EQ(g->text(2, 1), QStringLiteral("S00008"));
    // A scanned barcode of a goods already on the bill counts it up.
    form.snEdit()->setText(QStringLiteral("6921734900043"));
    QTest::keyClick(form.snEdit(), Qt::Key_Return);
    EXPECT_EQ(g->text(1, 9), QStringLiteral("2.00"));

    // Row 0 gets quantity 10 and the rate 0.9: 25 × 0.9 = 22.50, and 22.50 × 10 = 225.00.
    g->setText(0, 9, QStringLiteral("10"));
    form.jkEdit()->setText(QStringLiteral("0.9"));
    form.applyOneKeyDiscount();
    EXPECT_EQ(g->text(0, 11), QStringLiteral("22.50"));
    EXPECT_EQ(g->text(0, 12), QStringLiteral("225.00"));
    form.yhMoneyEdit()->setText(QStringLiteral("5"));
    form.recalc();
    // 225 + 2 × 1.35 + 238 × 0.9 = 441.90; less 5.
    EXPECT_EQ(form.sumMoneyEdit()->text(), QStringLiteral("441.90"));
    // Quantity total 10 + 2 + 1 = 13. The receivable takes the reduction off the sum: 441.90 − 5 =
    // 436.90.
    EXPECT_EQ(form.sumQtyEdit()->text(), QStringLiteral("13.00"));
    EXPECT_EQ(form.ysMoneyEdit()->text(), QStringLiteral("436.90"));
    shoot(&form, QStringLiteral("sxch-bill-new"));

    // One yes answers the audit question the save asks once the draft is stored; a progress text
    // shows while the data is written.
    demo.messages.answer(true);
    form.save();
    EXPECT_TRUE(demo.messages.saw(Kind::Question,
                                  QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？")));
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("单据信息已审核入账成功。")))
        << demo.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(demo.messages.progressTexts().value(0), QStringLiteral("正在存入数据，请稍后..."));
    EXPECT_TRUE(form.stampYes()->isVisibleTo(&form));
    // After the audit, save and audit are disabled and add stays enabled.
    EXPECT_FALSE(form.button(QStringLiteral("btnSave"))->isEnabled());
    EXPECT_FALSE(form.button(QStringLiteral("btnSH"))->isEnabled());
    EXPECT_TRUE(form.button(QStringLiteral("btnAdd"))->isEnabled());
    // None of these goods had stock, so the audit leaves negative quantities: 0 − 10 and 0 − 2.
    EXPECT_EQ(demo.stock("S00001"), Decimal::fromInt(-10));
    EXPECT_EQ(demo.stock("S00004"), Decimal::fromInt(-2));
    const QString code = form.codeEdit()->text();
    EXPECT_EQ(demo.value(QStringLiteral("SELECT YSMONEY FROM BUSBILL WHERE BILLCODE=:c"),
                         {{QStringLiteral("c"), code}}),
              Decimal::fromString(QStringLiteral("436.9")));
    shoot(&form, QStringLiteral("sxch-bill-audited"));

    // 新建 starts the next bill in the same window.
    form.newBill();
    EXPECT_TRUE(form.grid()->text(0, 1).isEmpty());
    EXPECT_NE(form.codeEdit()->text(), code);
    EXPECT_TRUE(form.button(QStringLiteral("btnSave"))->isEnabled());
}

TEST(SxchBillForm, ChecksStopTheSaveAndDraftOnlyWithoutAuditRight)
{
    DemoSet demo;
    SxchBillForm form;
    startBill(form);
    // The grid holds no goods yet, so the save stops with a warning about incomplete lines and
    // shows no save-failed error.
    form.save();
    EXPECT_TRUE(demo.messages.saw(Kind::Warning,
                                  QStringLiteral("表格中的商品资料填写不完整。如：数量、单价等商品信息")));
    EXPECT_FALSE(demo.messages.saw(Kind::Error, QStringLiteral("保存失败")));

    // With SaveAndSh on and 审核 withheld, the bill is only stored as a draft.
    demo.messages.clear();
    demo.set.dm().settings().SaveAndSh = true;
    form.fillSpToGrid({QStringLiteral("S00002")});
    // Disabling the audit button withholds the audit here; the last message is then the draft
    // notice, with no audit question.
    form.button(QStringLiteral("btnSH"))->setEnabled(false);
    form.save();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("单据已成功存入草稿。"));
    // Exactly one unaudited BUSBILL row exists, the draft just stored.
    EXPECT_EQ(demo.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE ISSH=FALSE")),
              Decimal::fromInt(1));
    // Auditing an unsaved window is refused.
    SxchBillForm other;
    startBill(other);
    // This second form was never saved, so its audit is refused.
    other.audit();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("单据未保存，不能执行审核过程。"));
}

TEST(SxchBillForm, EditingRemovesADeletedLineWhenTheCloseSaves)
{
    DemoSet demo;
    bills::BillService svc(demo.set.dm());
    QString code;
    {
        SxchBillForm form;
        startBill(form);
        form.fillSpToGrid({QStringLiteral("S00001"), QStringLiteral("S00002"), QStringLiteral("S00003")});
        // No to the audit question keeps the bill a draft, which the edit below needs.
        demo.messages.answer(false);
        form.save();
        code = form.codeEdit()->text();
    }
    SxchBillForm form;
    ASSERT_TRUE(form.prepareEditBill(code));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("编辑销售送货单"));
    EXPECT_EQ(form.grid()->text(2, 1), QStringLiteral("S00003"));
    // The mmClean action is disabled while a stored bill is being edited.
    EXPECT_FALSE(form.menuAction(QStringLiteral("mmClean"))->isEnabled());
    form.grid()->setCurrentCell(1, 1);
    demo.messages.answer(true);
    // The yes queued above confirms the row deletion; the no queued next is left for the save's
    // audit question.
    form.deleteSelectedRow();
    demo.messages.answer(false);                             // the save asks whether to audit
    EXPECT_EQ(form.grid()->text(1, 0), QStringLiteral("3")); // the row below moved up with its number
    // Nothing is written before the save.
    EXPECT_EQ(demo.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")), Decimal::fromInt(3));
    form.show();
    form.close(); // a deleted line saves without a question
    // No pending answer is left, so the queued no was taken by the audit question of the save that
    // close ran.
    EXPECT_EQ(demo.messages.pendingAnswers(), 0);
    const auto doc = svc.load(bills::billKind(bills::KindId::SalesDelivery), code);
    ASSERT_EQ(doc->lines.size(), 2u);
    // The surviving lines keep their stored numbers, 1 and 3, and are not renumbered.
    EXPECT_EQ(doc->lines[1].sh, 3);
    EXPECT_EQ(doc->header.billMoney, Decimal::fromString(QStringLiteral("28.5")));
}

TEST(SxchList, AuditUnauditAndTheReceiptGuard)
{
    DemoSet demo;
    // The demo bills give the current month both audited bills and drafts for the list.
    setup::fillDemoBills(demo.set.dm());
    BillList list(bills::billKind(bills::KindId::SalesDelivery));
    ASSERT_GT(list.master()->model()->rowCount(), 0);
    shoot(&list, QStringLiteral("sxch-list"));
    // Find a draft of this month.
    RowsModel* m = list.master()->model();
    int draft = -1;
    // The loop stops at the first row whose ISSH is false.
    for (int r = 0; r < m->rowCount() && draft < 0; ++r)
        if (!m->value(r, QStringLiteral("ISSH")).toBool())
            draft = r;
    ASSERT_GE(draft, 0);
    list.master()->setCurrentSourceRow(draft);
    const QString code = list.currentCode();
    // Total stock over all rows and the draft's quantity are read first, so the audit's effect
    // shows as before − qty.
    const Decimal before = demo.value(QStringLiteral("SELECT SUM(SPQTY) FROM STOCKINFO"));
    const Decimal qty = demo.value(QStringLiteral("SELECT BILLQTY FROM BUSBILL WHERE BILLCODE=:c"),
                                   {{QStringLiteral("c"), code}});

    // Un-audit on a draft is refused with a message.
    list.unauditRecord();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("单据已经处于未审核状态，不需执行此操作。"));
    list.auditRecord();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("审核成功"));
    // The list stays on the same bill after the audit.
    EXPECT_EQ(list.currentCode(), code);
    EXPECT_EQ(demo.value(QStringLiteral("SELECT SUM(SPQTY) FROM STOCKINFO")), before - qty);
    list.editRecord();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("已审核的单据不能修改，请点击去审后再修改。"));
    list.delRecord();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("单据已审核不能删除，请点击去审后再删除。"));

    // A receipt settlement row naming the bill blocks its un-audit until that row is deleted.
    demo.set.connection().executeImmediate(
        QStringLiteral(
            "INSERT INTO SKFKBILL_2 (BILLCODE, SH, BUSBILLCODE, GETEDMONEY) VALUES ('SK.1', 1, '%1', 1)")
            .arg(code));
    list.unauditRecord();
    EXPECT_EQ(demo.messages.last().text,
              QStringLiteral("单据去审失败，已发生收款核销记录。如需去审请删除相关的销售收款单"));
    demo.set.connection().executeImmediate(QStringLiteral("DELETE FROM SKFKBILL_2"));
    list.unauditRecord();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("去审成功。"));
    // The un-audit brings the total stock back to before, and checkStock reports nothing.
    EXPECT_EQ(demo.value(QStringLiteral("SELECT SUM(SPQTY) FROM STOCKINFO")), before);
    EXPECT_TRUE(bills::checkStock(demo.set.connection()).empty());

    // Yes confirms the delete, which removes the draft's BUSBILL row, so the count reads as a
    // default Decimal.
    demo.messages.answer(true);
    list.delRecord();
    EXPECT_EQ(demo.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE BILLCODE=:c"),
                         {{QStringLiteral("c"), code}}),
              Decimal());
}

TEST(SxchList, PeriodAndFilters)
{
    DemoSet demo;
    setup::fillDemoBills(demo.set.dm());
    BillList list(bills::billKind(bills::KindId::SalesDelivery));
    const QDate today = QDate::currentDate();
    // The list opens on the current month, starting on its first day.
    EXPECT_EQ(list.searchState().begin, QDate(today.year(), today.month(), 1));
    // Each previous-year choice steps one year back, so two of them begin on January 1 two years
    // ago.
    list.chooseYear(QStringLiteral("上一年"));
    list.chooseYear(QStringLiteral("上一年"));
    EXPECT_EQ(list.searchState().begin, QDate(today.year() - 2, 1, 1));
    // The second half then spans July 1 to December 31 of that year, where the demo has no bills.
    list.chooseMonth(QStringLiteral("下半年"));
    EXPECT_EQ(list.searchState().begin, QDate(today.year() - 2, 7, 1));
    EXPECT_EQ(list.searchState().end, QDate(today.year() - 2, 12, 31));
    EXPECT_EQ(list.master()->model()->rowCount(), 0);

    list.beginDate()->setDate(today.addDays(-40));
    list.endDate()->setDate(today);
    list.searchClicked();
    const int all = list.master()->model()->rowCount();
    // More than 20 bills fall in the last 40 days.
    EXPECT_GT(all, 20);
    list.stateChosen(bills::BillState::Unaudited);
    const int drafts = list.master()->model()->rowCount();
    EXPECT_GT(drafts, 0);
    EXPECT_LT(drafts, all);
    list.settledChosen(false);
    // The rows shown by settledChosen(false) plus the drafts equal all bills less those with
    // ISOVER set. raw() divided by kScale turns the fixed-point count into an integer.
    EXPECT_EQ(
        list.master()->model()->rowCount() + drafts,
        all - demo.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE BILLTYPE='XS' AND ISOVER=TRUE"))
                      .raw() /
                  Decimal::kScale);

    // Exact and substring search on the customer's name.
    list.stateChosen(bills::BillState::All);
    // The search field is chosen by its shown text. The partial name matches some bills as a
    // substring but none once exact matching is on. The full name matches a subset of the
    // substring hits.
    list.fieldCombo()->setCurrentIndex(list.fieldCombo()->findText(QStringLiteral("客户名称")));
    list.keyEdit()->setText(QStringLiteral("杭州"));
    list.searchClicked();
    const int like = list.master()->model()->rowCount();
    EXPECT_GT(like, 0);
    list.exactBox()->setChecked(true);
    list.searchClicked();
    EXPECT_EQ(list.master()->model()->rowCount(), 0);
    list.keyEdit()->setText(QStringLiteral("杭州启明科技有限公司"));
    list.searchClicked();
    EXPECT_GT(list.master()->model()->rowCount(), 0);
    EXPECT_LE(list.master()->model()->rowCount(), like);
}

TEST(SxchPrinting, BillAndListOpenTheTemplateWindow)
{
    DemoSet demo;
    QString code;
    {
        SxchBillForm form;
        startBill(form);
        form.fillSpToGrid({QStringLiteral("S00001"), QStringLiteral("S00007")});
        demo.messages.answer(false);
        form.save();
        code = form.codeEdit()->text();

        QStringList seen;
        // Run from a timer, it records the title of each visible report window and closes it, so
        // seen counts the windows that opened.
        auto closeReportWindow = [&seen] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == QStringLiteral("frmBillReport")) {
                    seen << w->windowTitle();
                    if (auto* d = qobject_cast<QDialog*>(w))
                        d->reject();
                    else
                        w->close();
                }
            }
        };
        // The timer has to fire while print is still running, since seen is checked as soon as
        // print returns.
        QTimer::singleShot(300, closeReportWindow);
        form.print();
        EXPECT_EQ(seen.size(), 1) << demo.messages.texts().join(QLatin1Char('|')).toStdString();

        BillList list(bills::billKind(bills::KindId::SalesDelivery));
        // reloadAt places the list on the saved bill before printing from the list.
        list.reloadAt(code);
        ASSERT_EQ(list.currentCode(), code);
        QTimer::singleShot(300, closeReportWindow);
        list.printRecord();
        EXPECT_EQ(seen.size(), 2);
    }

    // The default 销售送货单 template laid out over the saved bill, as the preview shows it.
    const QString dir = qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
    // Only with a screenshot folder set: report data is built from the bill's header and its lines
    // ordered by SH. The default template is then exported as a PNG at 96 dpi, and an empty result
    // fails with the error text.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        printing::ReportData data;
        data.master = printing::ReportDataset::fromResultSet(
            QStringLiteral("MasterDs"),
            fb::select(demo.set.connection(), QStringLiteral("SELECT * FROM BUSBILL WHERE BILLCODE=:c"),
                       {{QStringLiteral("c"), code}}));
        data.detail = printing::ReportDataset::fromResultSet(
            QStringLiteral("DetailDs"),
            fb::select(demo.set.connection(),
                       QStringLiteral("SELECT * FROM BUSBILL_2 WHERE BILLCODE=:c ORDER BY SH"),
                       {{QStringLiteral("c"), code}}));
        data.formats = printing::NumberFormats::fromSettings(demo.set.dm().settings());
        data.setStandardVariables(QDate(), QDate(), demo.set.dm().company());
        const auto report = printing::prepareReport(printing::defaultTemplate(btSXCH), data);
        QString error;
        EXPECT_FALSE(
            printing::exportPng(report, dir + QStringLiteral("/sxch-print.png"), 96, &error).isEmpty())
            << error.toStdString();
    }
}

TEST(SxchList, OpensFromTheMainMenu)
{
    DemoSet demo;
    setup::fillDemoBills(demo.set.dm());
    MainWindow w;
    w.resize(1280, 800);
    w.performMenu(QStringLiteral("mmSXCH"));
    QWidget* page = w.pages()->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("frmSXCH"));
    auto* list = qobject_cast<BillList*>(page);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->master()->model()->rowCount(), 0);
    shoot(&w, QStringLiteral("sxch-list-in-main-window"));
    core::OperatorRights::current().reset();
}

// Every kind with windows opens from its menu item as the one bill list, whose options come
// from the kind's flags: settled filters where the list's audit keeps ISOVER, the delivery
// state and filters for orders, nothing extra otherwise.
TEST(BillList, EveryKindOpensFromItsMenuItemWithTheOptionsOfItsFlags)
{
    DemoSet demo;
    setup::fillDemoBills(demo.set.dm());
    // Receipts are generated from the demo bills under the current user, adding to the bills the
    // lists can show.
    bills::generateReceipts(demo.set.dm().connection(), demo.set.dm().userName, 6);
    MainWindow w;
    w.resize(1280, 800);
    int opened = 0;
    for (const bills::BillKind& k : bills::billKinds()) {
        // Only kinds with windows are opened. Each must open as a BillList whose kind is the very
        // object in billKinds, compared by address.
        if (!hasBillWindows(k))
            continue;
        ++opened;
        w.performMenu(k.menuName);
        auto* list = qobject_cast<BillList*>(w.pages()->currentPage());
        ASSERT_NE(list, nullptr) << k.menuName.toStdString();
        EXPECT_EQ(list->objectName(), k.windowName);
        EXPECT_EQ(&list->kind(), &k);
        // btnOvered exists exactly when the kind's list audit sets ISOVER; btnOver and the DHSTATE
        // column exist exactly for orders.
        EXPECT_EQ(list->findChild<QRadioButton*>(QStringLiteral("btnOvered")) != nullptr, k.listAuditSetsOver)
            << k.menuName.toStdString();
        EXPECT_EQ(list->findChild<QRadioButton*>(QStringLiteral("btnOver")) != nullptr, k.isOrder())
            << k.menuName.toStdString();
        EXPECT_EQ(list->master()->columnOf(QStringLiteral("DHSTATE")) >= 0, k.isOrder())
            << k.menuName.toStdString();
        // The demo month holds no warehouse in/out bills yet.
        if (k.party != bills::Party::Partner && k.party != bills::Party::Department) {
            EXPECT_GT(list->master()->model()->rowCount(), 0) << k.menuName.toStdString();
        }
    }
    // Fifteen kinds have bill windows.
    EXPECT_EQ(opened, 15);
    core::OperatorRights::current().reset();
}

TEST(SxchPickers, OrderAndRecentPrices)
{
    DemoSet demo;
    setup::fillDemoBills(demo.set.dm());
    // The demo school's order is partly delivered: only its open lines are offered.
    SelectDBillDialog orders(QStringLiteral("K00003"));
    // The customer K00003 has one open order. Choosing before ticking asks for order lines, and
    // after selecting all every offered line is returned.
    ASSERT_EQ(orders.orders()->model()->rowCount(), 1);
    const int open = orders.lines()->model()->rowCount();
    EXPECT_GT(open, 0);
    orders.choose();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("请选择订单的商品明细。"));
    orders.selectAll(true);
    shoot(&orders, QStringLiteral("sxch-order-picker"));
    orders.choose();
    EXPECT_TRUE(orders.isSelect());
    EXPECT_EQ(orders.selectedLines().size(), open);

    // Recent sales prices of S00001 for K00001 over the last 40 days. choose is only exercised
    // when the search found rows.
    QueryPriceDialog prices(QStringLiteral("XS"), QStringLiteral("S00001"), QStringLiteral("K00001"));
    prices.beginDate()->setDate(QDate::currentDate().addDays(-40));
    prices.search();
    shoot(&prices, QStringLiteral("sxch-recent-prices"));
    if (prices.grid()->model()->rowCount() > 0) {
        prices.choose();
        EXPECT_FALSE(prices.chosenPrice().isEmpty());
    }
    QueryPriceDialog none(QStringLiteral("XS"), QStringLiteral("S00012"), QStringLiteral("K00005"));
    // For this goods and customer choose finds no row and reports that there is nothing to pick.
    none.choose();
    EXPECT_EQ(demo.messages.last().text, QStringLiteral("没有数据可选择。"));
}

TEST(SxchBillForm, EnterPathsAndTypedLookup)
{
    DemoSet demo;
    SxchBillForm form;
    startBill(form);
    // The form is shown so cell editors can take focus for the key clicks.
    form.show();
    BillGridWidget* g = form.grid();
    g->setCurrentCell(0, 1);
    form.fillSpToGrid({QStringLiteral("S00001")});
    // Moves to a cell and lets events run so the cell editor takes focus. It then sends Return to
    // that editor, or to the grid when none has focus, and returns where the cursor ended.
    auto enterAt = [&](int row, int column) {
        g->goTo(row, column);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor ? editor : g, Qt::Key_Return);
        return std::make_pair(g->currentRow(), g->currentColumn());
    };
    // Enter paths on row 0: price to discount, quantity back to price, discount to column 11,
    // column 11 to column 13, and column 13 to the next row's goods code.
    EXPECT_EQ(enterAt(0, 8), std::make_pair(0, 10));
    EXPECT_EQ(enterAt(0, 9), std::make_pair(0, 8));
    EXPECT_EQ(enterAt(0, 10), std::make_pair(0, 11));
    EXPECT_EQ(enterAt(0, 11), std::make_pair(0, 13));
    EXPECT_EQ(enterAt(0, 13), std::make_pair(1, 1));

    // A text typed into column 1 and Enter: the picker lists the matches; one pick fills the row.
    QStringList listed;
    // Armed before the Enter that opens the goods picker. It records every listed code, then picks
    // the first row and chooses it.
    QTimer::singleShot(300, [&listed] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* picker = qobject_cast<GoodsPicker*>(w); picker && picker->isVisible()) {
                for (int r = 0; r < picker->grid()->model()->rowCount(); ++r)
                    listed << picker->grid()->model()->value(r, QStringLiteral("SPCODE")).toString();
                picker->grid()->setCurrentSourceRow(0);
                picker->choose();
            }
        }
    });
    g->setText(1, 1, QStringLiteral("碎纸"));
    enterAt(1, 1);
    EXPECT_EQ(listed, QStringList{QStringLiteral("S00009")});
    EXPECT_EQ(g->text(1, 1), QStringLiteral("S00009"));
    // After the pick the cursor moves on to the quantity column 9.
    EXPECT_EQ(g->currentColumn(), 9);
    EXPECT_EQ(form.sumMoneyEdit()->text(), QStringLiteral("383.00"));
    form.hide();
}
