/*
 * Drives the warehouse bill windows end to end against a demo database: a DemoSet fills master
 * data, fixes the number formats to two decimals and scripts the message boxes, and each test then
 * goes through a list, a bill form, the bill service or the report printer and checks both the
 * widgets and the stored rows. The tests cover four things. First, the issue-for-use bill from its
 * menu item through save and audit. Second, the other receipt's required type. Third, the five
 * lists' refusals on audited bills and their window captions. Fourth, each kind printing through
 * its template.
 */
#include <memory>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/bills/BillService.h"
#include "core/printing/BillType.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/BillList.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/StockCombo.h"
#include "ui/bills/WarehouseBillForm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageHost.h"
#include "ui/printing/BillReportWindow.h"
#include "ui/printing/ReportPreviewDialog.h"
#include "support/PreviewCapture.h"
#include "ui/printing/ShowReport.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// Test fixture holding a fresh account database and a scripted messenger. The constructor must run
// before any window is built, so that the demo data, the user name and the formats are in place
// when forms read them.
struct DemoSet
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    DemoSet()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        Settings& s = set.dm().settings();
        // Every quantity, price and money value formats with two decimals, which is why a typed
        // "3" later reads back as "3.00".
        s.PriceSet = s.CountSet = s.MoneySet = QStringLiteral("0.00");
    }
    // Reads a single value from the demo connection, with optional named parameters.
    QVariant value(const QString& sql, const fb::Params& params = {})
    {
        return fb::scalar(set.connection(), sql, params);
    }
    // Reads one STOCKINFO column for the given item in the 总仓 warehouse as a Decimal. The column
    // name is spliced into the SQL text, and the item code is passed as a bound parameter.
    Decimal stock(const char* column, const char* sp)
    {
        return fb::toDecimal(
            value(QStringLiteral("SELECT %1 FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE=:sp")
                      .arg(QString::fromLatin1(column)),
                  {{QStringLiteral("sp"), QString::fromLatin1(sp)}}));
    }
};

// Saves a PNG of the widget only when HEMU_SCREENSHOT_DIR is set. Otherwise it returns before
// showing anything, so ordinary runs stay headless.
void shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->show();
    // Gives the widget time to lay out and paint before it is grabbed.
    QTest::qWait(200);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// 领用出库 from its menu item: the list opens, its 新建 window takes a department, a person,
// the warehouse and a line; the stock question is asked for the short line, the save audits,
// the stock falls and the average cost stays.
TEST(WarehouseBills, IssueForUseFromTheMenuSavesAndAudits)
{
    DemoSet demo;
    // Turns on the stock tip, because the save below is expected to ask the short-stock question.
    demo.set.dm().settings().iStockTip = true;
    // Puts 2 units at a price of 20 in 总仓, so issuing 3 is short by one. Worked out, the stock
    // becomes 2 − 3 = −1, while the average price should stay 20.
    demo.set.connection().executeImmediate(
        QStringLiteral("UPDATE OR INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) "
                       "VALUES ('总仓', 'S00001', 2, 20) MATCHING (CKNAME, SPCODE)"));
    // The lowest department id. The department edit is later filled in the "id)name" form that the
    // view window shows back.
    const int deptId =
        demo.value(QStringLiteral("SELECT FIRST 1 ID FROM ZLEMPLOYEECLASS ORDER BY ID")).toInt();
    MainWindow w;
    w.resize(1280, 800);
    w.performMenu(QStringLiteral("mmLRCH"));
    // performMenu opens the list as the current page of the main window, so the cast fails if
    // another page type came up.
    auto* list = qobject_cast<BillList*>(w.pages()->currentPage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmLRCH"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("领用出库管理"));
    EXPECT_GE(list->master()->columnOf(QStringLiteral("LRMAN")), 0);
    EXPECT_LT(list->master()->columnOf(QStringLiteral("CUSNAME")), 0);

    // The form returned by createBillForm is owned by the unique_ptr. The cast checks that this
    // list produces a warehouse form, not some other trade form.
    std::unique_ptr<TradeBillForm> base(list->createBillForm());
    auto* form = qobject_cast<WarehouseBillForm*>(base.get());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->prepareAdd());
    EXPECT_TRUE(form->codeEdit()->text().startsWith(QStringLiteral("LR.")));
    // The issue-for-use form has a department edit but no in/out type edit, and its partner edit
    // stays hidden.
    ASSERT_NE(form->deptEdit(), nullptr);
    EXPECT_EQ(form->typeEdit(), nullptr);
    EXPECT_FALSE(form->partyEdit()->isVisibleTo(form));

    form->empEdit()->setText(QStringLiteral("张伟"));
    form->stockCombo()->fill();
    form->stockCombo()->setWarehouse(QStringLiteral("总仓"));
    // The current cell decides the row that fillSpToGrid writes into, here row 0.
    form->grid()->setCurrentCell(0, 1);
    form->fillSpToGrid({QStringLiteral("S00001")});
    // Column 9 holds the quantity, as the check after saving shows. recalc is run so the totals
    // follow the new quantity before saving.
    form->grid()->setText(0, 9, QStringLiteral("3"));
    form->recalc();

    form->deptEdit()->setText(QString::number(deptId) + QStringLiteral(")行政部"));
    form->personEdit()->setText(QStringLiteral("王芳"));
    shoot(form, QStringLiteral("lrch-bill-new"));

    // Two yes answers are queued: the first lets the short line through, the second audits the
    // bill.
    demo.messages.answers({true, true}); // the stock question, then the audit question
    form->save();
    EXPECT_TRUE(demo.messages.saw(
        Kind::Question,
        QStringLiteral("商品【S00001】的当前出库数量大于该商品的库存数量，是否继续保存该单据？")))
        << demo.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("单据信息已审核入账成功。")))
        << demo.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->stampYes()->isVisibleTo(form));
    // The quantity typed as "3" reads in the count format once saved, as the stored bill does.
    EXPECT_EQ(form->grid()->text(0, 9), QStringLiteral("3.00"));
    // The stock fell by exactly the 3 issued, and the average price is untouched by an issue.
    EXPECT_EQ(demo.stock("SPQTY", "S00001"), Decimal::fromInt(-1));
    EXPECT_EQ(demo.stock("SPPRICE", "S00001"), Decimal::fromInt(20));
    const QString code = form->codeEdit()->text();
    const fb::Params byCode{{QStringLiteral("c"), code}};
    // The header row stores the department by id and the person as text. trimmed drops any padding
    // around the stored person and type values.
    EXPECT_EQ(demo.value(QStringLiteral("SELECT DEPTID FROM LRBILL WHERE BILLCODE=:c"), byCode).toInt(),
              deptId);
    EXPECT_EQ(
        demo.value(QStringLiteral("SELECT LRMAN FROM LRBILL WHERE BILLCODE=:c"), byCode).toString().trimmed(),
        QStringLiteral("王芳"));
    EXPECT_EQ(demo.value(QStringLiteral("SELECT BILLTYPE FROM LRBILL WHERE BILLCODE=:c"), byCode)
                  .toString()
                  .trimmed(),
              QStringLiteral("LR"));
    shoot(form, QStringLiteral("lrch-bill-audited"));

    // The list shows the bill; the view window shows the department again by its name.
    list->refreshRecord();
    // After refreshRecord, the new bill is the only row in the list.
    EXPECT_EQ(list->master()->model()->rowCount(), 1);
    // A separate view form is built for the saved code, to check that the header loads back from
    // the database.
    WarehouseBillForm view(bills::billKind(bills::KindId::IssueForUse));
    ASSERT_TRUE(view.prepareViewBill(code));
    EXPECT_TRUE(view.deptEdit()->text().startsWith(QString::number(deptId) + QLatin1Char(')')));
    EXPECT_EQ(view.personEdit()->text(), QStringLiteral("王芳"));
    // Resets the shared operator rights that the main window used, so the next test does not start
    // with them.
    core::OperatorRights::current().reset();
}

// The other receipt: the in/out type is required (its own message), the partner is not.
TEST(WarehouseBills, OtherReceiptNeedsTheTypeNotThePartner)
{
    DemoSet demo;
    // Built straight from the bill kind, without a list or main window.
    WarehouseBillForm form(bills::billKind(bills::KindId::OtherReceipt));
    ASSERT_TRUE(form.prepareAdd());
    ASSERT_NE(form.typeEdit(), nullptr);
    form.empEdit()->setText(QStringLiteral("张伟"));
    form.stockCombo()->fill();
    form.stockCombo()->setWarehouse(QStringLiteral("总仓"));
    form.grid()->setCurrentCell(0, 1);
    // S00002 goes into row 0, then row 2 is chosen so that row 1 stays empty.
    form.fillSpToGrid({QStringLiteral("S00002")});
    // A second line in row 3 with row 2 left empty.
    form.grid()->setCurrentCell(2, 1);
    form.fillSpToGrid({QStringLiteral("S00003")});
    form.typeEdit()->setText(QStringLiteral("样品入库"));
    // Answering no to the audit question leaves the saved bill unaudited.
    demo.messages.answer(false); // save as a draft
    form.save();
    // The type was filled in, so the type warning must not appear.
    EXPECT_FALSE(demo.messages.saw(Kind::Warning, QStringLiteral("请选择入库类型。")));
    const QString code = form.codeEdit()->text();
    EXPECT_TRUE(code.startsWith(QStringLiteral("RK.")));
    EXPECT_EQ(demo.value(QStringLiteral("SELECT INOUTTYPE FROM RKBILL WHERE BILLCODE=:c"),
                         {{QStringLiteral("c"), code}})
                  .toString()
                  .trimmed(),
              QStringLiteral("样品入库"));
    // The stored lines keep the grid's row numbers, gap included.
    EXPECT_EQ(
        demo.value(QStringLiteral("SELECT LIST(SH, ',') FROM (SELECT SH FROM RKBILL_2 WHERE BILLCODE=:c "
                                  "ORDER BY SH)"),
                   {{QStringLiteral("c"), code}})
            .toString(),
        QStringLiteral("1,3"));
}

namespace {

// One row per warehouse list kind: the object names and captions that its list and bill window are
// expected to show.
struct ListCase
{
    bills::KindId kind;
    const char* noBill;       // the list's 审核 without a bill
    const char* labelObject;  // the type or person label of the bill window
    const char* labelCaption; // the list column's title it shows
    const char* warehouse;    // the warehouse label, from the list's CKNAME column
};

// Only the issue-for-use list uses its own wording when there is no bill. The three lists with
// persons share the lbedtLRManBox label.
const ListCase kListCases[] = {
    {bills::KindId::OtherIssue, "当前没有单据。", "lbedtInOutTypeBox", "出库用途", "出货仓库"},
    {bills::KindId::OtherReceipt, "当前没有单据。", "lbedtInOutTypeBox", "入库类型", "仓库名称"},
    {bills::KindId::IssueForUse, "当前没有领用单据。", "lbedtLRManBox", "领用人", "领用仓库"},
    {bills::KindId::IssueReturn, "当前没有单据。", "lbedtLRManBox", "退回人", "退回仓库"},
    {bills::KindId::ProductionReceipt, "当前没有单据。", "lbedtLRManBox", "交货人", "收货仓库"},
};

// Returns the text of the named label. When the label is missing, it returns a marker that names
// it, so the failed comparison shows which one is missing.
QString labelText(const QWidget& form, const char* name)
{
    const auto* l = form.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

} // namespace

// Each of the five lists: 审核 without a bill, then an audited bill refused for 修改, 删除 and a
// second 审核 with the lists' words; its bill window's labels follow the list's column titles
// (a caption the user renamed for the other issue's 出库类型 included).
TEST(WarehouseBills, ListsRefuseAuditedBillsAndTheirWindowsTakeTheListCaptions)
{
    DemoSet demo;
    // Renames the INOUTTYPE caption of RKBILL to 出库用途 under flag SPCK. reloadFieldInfo is needed
    // so that the new caption reaches the windows built afterwards.
    demo.set.connection().executeImmediate(
        QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, SHOWNAME, FLAG) "
                       "VALUES ('RKBILL', 'INOUTTYPE', '出库用途', 'SPCK')"));
    demo.set.dm().reloadFieldInfo();
    for (const ListCase& c : kListCases) {
        const bills::BillKind& k = bills::billKind(c.kind);
        SCOPED_TRACE(k.title.toStdString());
        BillList list(k);
        list.show();
        // The messages are cleared, so last() below is the reply to this audit with no bill
        // selected.
        demo.messages.clear();
        list.auditRecord();
        EXPECT_EQ(demo.messages.last().text, QString::fromUtf8(c.noBill));

        // A one-line bill with every header field that any of the five kinds uses, so the same
        // document saves for each kind. The line is 2 units at 10, giving money of 20, and the
        // header totals copy the line.
        bills::BillDocument doc;
        doc.header.date = QDate::currentDate();
        doc.header.billMan = QStringLiteral("张伟");
        doc.header.ckName = QStringLiteral("总仓");
        doc.header.inOutType = QStringLiteral("样品");
        doc.header.deptId = 1;
        doc.header.lrMan = QStringLiteral("王芳");
        bills::BillLine l;
        l.sh = 1;
        l.spCode = QStringLiteral("S00001");
        l.spName = QStringLiteral("A4复印纸");
        l.qty = Decimal::fromInt(2);
        l.price = l.jkPrice = Decimal::fromInt(10);
        l.jk = Decimal::fromInt(1);
        l.money = Decimal::fromInt(20);
        doc.lines.push_back(l);
        doc.header.billQty = l.qty;
        doc.header.billMoney = l.money;
        bills::BillService svc(demo.set.dm());
        const QString code = svc.saveNew(k, doc);
        // Audits at once through the service, so the list sees an already audited bill. reloadAt
        // must then select it, or the refusals below would be about some other row.
        ASSERT_EQ(svc.audit(k, code, false), bills::BillOutcome::Done);
        list.reloadAt(code);
        ASSERT_EQ(list.currentCode(), code);

        list.editRecord();
        EXPECT_EQ(demo.messages.last().text, QStringLiteral("已审核的单据不能修改，请点击去审后再修改。"));
        list.delRecord();
        EXPECT_EQ(demo.messages.last().text, QStringLiteral("单据已审核不能删除，请点击去审后再删除。"));
        list.auditRecord();
        EXPECT_EQ(demo.messages.last().text, QStringLiteral("单据已经处于审核状态，不需执行此操作。"));
        // The refused delete left the header row in place.
        EXPECT_EQ(demo.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILLCODE=:c").arg(k.headerTable),
                             {{QStringLiteral("c"), code}})
                      .toInt(),
                  1);

        // A new bill window from this list. Its type or person label, its warehouse label and its
        // quantity total label are checked against the list's captions.
        std::unique_ptr<TradeBillForm> form(list.createBillForm());
        ASSERT_TRUE(form->prepareAdd());
        form->show();
        EXPECT_EQ(labelText(*form, c.labelObject), QString::fromUtf8(c.labelCaption));
        EXPECT_EQ(labelText(*form, "lbcbbStock"), QString::fromUtf8(c.warehouse));
        EXPECT_EQ(labelText(*form, "lbedtSumQty"), QStringLiteral("单据数量"));
        form->close();

        // The first unaudit succeeds. A second one is refused because the bill is already
        // unaudited.
        list.unauditRecord();
        EXPECT_EQ(demo.messages.last().text, QStringLiteral("去审成功。"));
        list.unauditRecord();
        EXPECT_EQ(demo.messages.last().text, QStringLiteral("单据已经处于未审核状态，不需执行此操作。"));
    }
}

// 打印 of the five kinds goes through their own templates with the bill's code, warehouse and
// type or department, without an expression fault, and marks the bill printed.
TEST(WarehouseBills, EveryKindPrintsWithItsTemplate)
{
    DemoSet demo;
    // Demo bills for the kinds in the cases below are created with a fixed date, so the query for
    // a bill of each type finds one.
    setup::fillDemoBills(demo.set.dm(), QDate(2026, 6, 29));
    // Collects the texts drawn into the report preview, so the printed content can be searched.
    test::PreviewCapture capture;
    QStringList& texts = capture.texts;
    const struct
    {
        TBillType print;
        const char* table;
        const char* type;
        // The text the template should print for the bill: the in/out type for the RKBILL kinds,
        // and the department name for the LRBILL kinds.
        const char* shown; // the in/out type or the department the template prints
    } cases[] = {{btSPCK, "RKBILL", "CK", "报损出库"},
                 {btSPRK, "RKBILL", "RK", "样品入库"},
                 {btLRCH, "LRBILL", "LR", "行政部"},
                 {btLRTH, "LRBILL", "LT", "行政部"},
                 {btSCRK, "LRBILL", "SC", "仓储部"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        texts.clear();
        // The first stored bill of this type. The code is trimmed before use, because it is
        // compared as text with the printed output.
        const QString code = demo.value(QStringLiteral("SELECT FIRST 1 BILLCODE FROM %1 WHERE BILLTYPE=:t")
                                            .arg(QLatin1String(c.table)),
                                        {{QStringLiteral("t"), QString::fromLatin1(c.type)}})
                                 .toString()
                                 .trimmed();
        ASSERT_FALSE(code.isEmpty());
        EXPECT_TRUE(ShowReport(c.print, code));
        const QString all = texts.join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(code)) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("总仓"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.shown))) << all.toStdString();
        // 表达式错误 would appear in the output if a template expression failed to evaluate.
        EXPECT_FALSE(all.contains(QStringLiteral("表达式错误"))) << all.toStdString();
        // Printing must have set the bill's ISPRINT flag.
        EXPECT_TRUE(
            demo.value(QStringLiteral("SELECT ISPRINT FROM %1 WHERE BILLCODE=:c").arg(QLatin1String(c.table)),
                       {{QStringLiteral("c"), code}})
                .toBool());
    }
}
