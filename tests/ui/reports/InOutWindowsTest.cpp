// The stock in/out summary and the three movement details as a user meets them: opened from
// the main menu on the demo company with a transfer, a stocktake loss and a draft, the grid
// equal to the report's statement, the status choice with drafts in red, printing through
// the template window with the period, and the export.

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QSortFilterProxyModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/bills/BillService.h"
#include "core/reports/ReportDescription.h"
#include "core/reports/ReportQuery.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageHost.h"
#include "ui/printing/BillReportWindow.h"
#include "ui/printing/ReportPreviewDialog.h"
#include "ui/reports/ReportPage.h"

using namespace hemu;
using namespace hemu::ui;
using reports::StatusChoice;

namespace {

// The demo company, plus in the last days before `today`: a transfer of 5 S00001 from 总仓
// to 城东仓, a stocktake of 总仓 that found 2 S00002 less than the book, and a draft issue.
struct InOutDemo
{
    // Account set and recorded messages, as in the bill report tests, plus the day the extra bills
    // are dated from.
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    QDate today;

    // `extras`: the three bills above besides the demo's own transfer, count and draft.
    explicit InOutDemo(const QDate& day, bool extras = true) : today(day)
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        // The demo bills are dated around `day`; the extras follow only when `extras` is set.
        setup::fillDemoBills(set.dm(), today);
        if (!extras)
            return;
        book(bills::KindId::Transfer, QStringLiteral("S00001"), Decimal::fromInt(5), today.addDays(-3), true);
        book(bills::KindId::Stocktake, QStringLiteral("S00002"), Decimal::fromInt(-2), today.addDays(-2),
             true);
        book(bills::KindId::OtherIssue, QStringLiteral("S00003"), Decimal::fromInt(1), today.addDays(-1),
             false);
    }

    // Saves one single-line bill of `kind` for goods `code` in 总仓 on `date`, and audits it when
    // `audit` is set; an unaudited bill stays a draft.
    void book(bills::KindId kind, const QString& code, const Decimal& qty, const QDate& date, bool audit)
    {
        // The goods fields are read by position 0 to 6 below, so their order must match this
        // SELECT.
        const fb::ResultSet g = fb::select(set.connection(),
                                           QStringLiteral("SELECT SPNAME, SPKG, SPDW, SPSN, SPPINPAI, "
                                                          "SPCOLOR, SPINPRICE FROM ZLSPINFO WHERE SPCODE=:c"),
                                           {{QStringLiteral("c"), code}});
        bills::BillDocument doc;
        doc.header.date = date;
        doc.header.billMan = QStringLiteral("陈强");
        doc.header.ckName = QStringLiteral("总仓");
        // Only a transfer has a receiving warehouse, and only the other issue carries an in/out
        // type.
        if (kind == bills::KindId::Transfer)
            doc.header.inCkName = QStringLiteral("城东仓");
        if (kind == bills::KindId::OtherIssue)
            doc.header.inOutType = QStringLiteral("报损出库");
        bills::BillLine l;
        l.sh = 1;
        l.spCode = code;
        l.spName = g.value(0, 0).toString();
        l.spKg = g.value(0, 1).toString();
        l.spDw = g.value(0, 2).toString();
        l.spSn = g.value(0, 3).toString();
        l.spPinPai = g.value(0, 4).toString();
        l.spColor = g.value(0, 5).toString();
        l.qty = qty;
        // For a stocktake the line holds the book quantity and the counted one: with qty -2 and a
        // book of 10, pdQty is 8, so the count is 2 below the book. No price or money is set.
        if (kind == bills::KindId::Stocktake) {
            l.sysQty = fb::toDecimal(
                fb::scalar(set.connection(),
                           QStringLiteral("SELECT SPQTY FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE=:c"),
                           {{QStringLiteral("c"), code}}));
            l.pdQty = l.sysQty + qty;
        } else {
            // Other kinds are priced at the goods' purchase price: 5 units at price p give money
            // 5p.
            l.price = fb::toDecimal(g.value(0, 6));
            l.jkPrice = l.price;
            l.money = l.price * qty;
        }
        doc.lines.push_back(l);
        doc.header.billQty = qty;
        doc.header.billMoney = l.money;
        const bills::BillKind& k = bills::billKind(kind);
        bills::BillService svc(set.dm());
        // saveNew returns the new bill's code, which the audit needs.
        const QString billCode = svc.saveNew(k, doc, date);
        if (audit) {
            EXPECT_EQ(svc.audit(k, billCode, false), bills::BillOutcome::Done) << k.title.toStdString();
        }
    }
};

// Cell text for comparing grid values with statement results: Decimals in plain form, everything
// else with surrounding spaces removed so padded values compare equal.
QString text(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toPlainString();
    return v.toString().trimmed();
}

// The rows of the grid (the values it holds) or of a result, as "a|b|c" of the given fields, sorted.
QStringList gridRows(RowsModel* m, const QStringList& fields)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields)
            cells << text(m->value(r, f));
        out << cells.join(QLatin1Char('|'));
    }
    // Sorted, so the grid and the result compare equal whatever their row order.
    out.sort();
    return out;
}

// The same "a|b|c" sorted rows, built from a result set, for comparing against gridRows.
QStringList resultRows(const fb::ResultSet& rs, const QStringList& fields)
{
    QStringList out;
    for (int r = 0; r < rs.size(); ++r) {
        QStringList cells;
        for (const QString& f : fields)
            cells << text(rs.value(r, f));
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// Opens a window through the main menu; returns nullptr when the current page is not a ReportPage,
// after recording the failure, so callers must still check it.
ReportPage* open(MainWindow& w, const char* menu, const char* objectName)
{
    w.performMenu(QString::fromLatin1(menu));
    auto* page = qobject_cast<ReportPage*>(w.pages()->currentPage());
    EXPECT_NE(page, nullptr) << menu;
    if (page) {
        EXPECT_EQ(page->objectName(), QString::fromLatin1(objectName));
    }
    return page;
}

void setPeriod(ReportPage* page, const QDate& from, const QDate& to)
{
    page->beginDate()->setDate(from);
    page->endDate()->setDate(to);
    // Setting the dates alone does not rerun the report; btnCount does.
    page->findChild<QPushButton*>(QStringLiteral("btnCount"))->click();
}

} // namespace

TEST(InOutWindows, OpenFromTheMenuWithTheirCaptionsFiltersAndButtons)
{
    const QDate today(2026, 6, 20);
    InOutDemo demo(today);
    MainWindow w;
    // Per-window expectations: the menu item, page object name, caption, whether 打印 and the status
    // choice are shown, and the filter check boxes.
    const struct
    {
        const char* menu;
        const char* objectName;
        const char* caption;
        bool print;
        bool status;
        std::vector<const char*> boxes;
    } windows[] = {
        {"mmJXCSUM",
         "frmInOutSum",
         "进出存汇总",
         false,
         false,
         {"btnSpCode", "btnSpName", "btnSpKg", "btnPinPai", "btnColor", "btnSn", "btnCK"}},
        {"mmJXCDetail",
         "frmInOutDetail",
         "库存出入明细报表",
         true,
         true,
         {"btnSpCode", "btnSpName", "btnSpKg", "btnPinPai", "btnColor", "btnSn", "btnCK", "btnMan"}},
        {"mmInOutDetailByUnit",
         "frmInOutDetailByUnit",
         "往来单位出入库明细",
         true,
         true,
         {"btnSpCode", "btnSpName", "btnSpKg", "btnPinPai", "btnColor", "btnSn", "btnCK", "btnMan",
          "btnUnit"}},
        {"mmInOutDetailByDept",
         "frmInOutDetailByDept",
         "部门出入明细表",
         true,
         true,
         {"btnSpCode", "btnSpName", "btnSpKg", "btnPinPai", "btnColor", "btnSn", "btnCK", "btnMan",
          "btnDept"}},
    };
    // New windows default to the real current month, not to the demo's `today`.
    const QDate now = QDate::currentDate();
    for (const auto& win : windows) {
        SCOPED_TRACE(win.menu);
        ReportPage* page = open(w, win.menu, win.objectName);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->windowTitle(), QString::fromUtf8(win.caption));
        EXPECT_TRUE(page->button(QStringLiteral("btnView"))->isHidden());
        EXPECT_EQ(page->button(QStringLiteral("btnPrint"))->isHidden(), !win.print);
        // The current month, no box ticked, each field enabled only by its box.
        EXPECT_EQ(page->beginDate()->date(), QDate(now.year(), now.month(), 1));
        EXPECT_EQ(page->endDate()->date(), QDate(now.year(), now.month(), now.daysInMonth()));
        for (const char* name : win.boxes) {
            auto* box = page->findChild<QCheckBox*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_FALSE(box->isChecked());
            // Each box's field has the same name with its three-letter prefix replaced by "cbb":
            // btnSpCode pairs with cbbSpCode.
            QWidget* field =
                page->findChild<QWidget*>(QStringLiteral("cbb") + QString::fromLatin1(name).mid(3));
            ASSERT_NE(field, nullptr) << name;
            EXPECT_FALSE(field->isEnabled());
            box->setChecked(true);
            EXPECT_TRUE(field->isEnabled());
            box->setChecked(false);
        }
        // Only the detail windows have a status choice, and it starts on audited bills.
        EXPECT_EQ(page->statusButton(StatusChoice::Audited) != nullptr, win.status);
        if (win.status) {
            EXPECT_TRUE(page->statusButton(StatusChoice::Audited)->isChecked());
            EXPECT_EQ(page->statusButton(StatusChoice::Unaudited)->text(), QStringLiteral("统计未审核单据"));
        }
    }
    bool note = false;
    // The summary page is still open from the loop and must show the note that drafts are left
    // out.
    for (QLabel* l : w.findChild<ReportPage*>(QStringLiteral("frmInOutSum"))->findChildren<QLabel*>())
        note = note || l->text() == QStringLiteral("未审核单据不在汇总范围");
    EXPECT_TRUE(note);
    EXPECT_TRUE(demo.messages.messages().empty())
        << demo.messages.texts().join(QLatin1Char('\n')).toStdString();
    core::OperatorRights::current().reset();
}

TEST(InOutWindows, SummaryShowsTheTransferAndTheStocktakeLoss)
{
    const QDate today(2026, 6, 20);
    InOutDemo demo(today);
    ReportPage page(*reports::findReport(QStringLiteral("TfrmInOutSum")));
    // The month holds the three extra bills, dated three, two and one days before `today`.
    setPeriod(&page, QDate(2026, 6, 1), QDate(2026, 6, 30));
    RowsModel* m = page.grid()->model();
    ASSERT_GT(m->rowCount(), 0);

    // The grid is the statement's result.
    const QStringList fields{QStringLiteral("CKNAME"), QStringLiteral("SPCODE"), QStringLiteral("SPNAME")};
    // Only a few key fields are compared, which is enough to show the grid holds the statement's
    // rows.
    EXPECT_EQ(gridRows(m, fields),
              resultRows(reports::runReport(demo.set.connection(), page.statement()), fields));

    // Value of `field` in the row for warehouse `ck` and goods `sp`; a missing row fails the test
    // and yields an empty Decimal.
    auto cell = [&](const char* ck, const char* sp, const char* field) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->value(r, QStringLiteral("CKNAME")).toString() == QString::fromUtf8(ck) &&
                m->value(r, QStringLiteral("SPCODE")).toString() == QString::fromLatin1(sp))
                return fb::toDecimal(m->value(r, QString::fromLatin1(field)));
        ADD_FAILURE() << ck << "/" << sp << " not listed";
        return Decimal();
    };
    // The transfer of 5 appears as 5 in at 城东仓 and 5 out at 总仓.
    EXPECT_EQ(cell("城东仓", "S00001", "CKDBINQTY"), Decimal::fromInt(5));
    EXPECT_EQ(cell("总仓", "S00001", "CKDBOUTQTY"), Decimal::fromInt(5));
    // The stocktake found 2 below the book, so its column holds -2.
    EXPECT_EQ(cell("总仓", "S00002", "KCPDQTY"), Decimal::fromInt(-2));
    // The loss lowers the total in; no amount of the stocktake exists.
    EXPECT_EQ(cell("总仓", "S00002", "RKQTY"),
              cell("总仓", "S00002", "CKJHQTY") + cell("总仓", "S00002", "SXTHQTY") - Decimal::fromInt(2));
    // -1 means the summary has no column for stocktake amounts.
    EXPECT_EQ(m->columnOfField(QStringLiteral("KCPDMONEY")), -1);
    // The totals stand out in their colours.
    EXPECT_EQ(m->index(0, m->columnOfField(QStringLiteral("RKQTY"))).data(Qt::ForegroundRole).value<QColor>(),
              QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(
        m->index(0, m->columnOfField(QStringLiteral("CKMONEY"))).data(Qt::ForegroundRole).value<QColor>(),
        QColor(QStringLiteral("#008040")));
    EXPECT_EQ(
        m->index(0, m->columnOfField(QStringLiteral("NOWQTY"))).data(Qt::ForegroundRole).value<QColor>(),
        QColor(Qt::red));
    // The demo's audited damage issue of 2 counts; the draft issue of 1 never does.
    EXPECT_EQ(cell("总仓", "S00003", "SPCKQTY"), Decimal::fromInt(2));
}

// An account set from before the monthly totals (no tables, layout version 1): opening it
// adds the tables, and the summary's first run builds them from the bills, so the window
// shows what the plain grouping of the lines gives, for whole months and for a cut period.
TEST(InOutWindows, SummaryOfAnAccountSetMadeBeforeTheMonthlyTotals)
{
    const QDate today(2026, 6, 20);
    InOutDemo demo(today);
    // Reopens the account set in the first layout, without the monthly total tables.
    demo.set.reopenAsFirstLayout();

    // Copy of the summary with its first variant switched to the plain grouping of the lines, used
    // only to compute the expected rows; the page keeps the registered description.
    reports::ReportDescription plain = *reports::findReport(QStringLiteral("TfrmInOutSum"));
    plain.variants[0].sql = reports::inOutSummaryPlainSql();
    ReportPage page(*reports::findReport(QStringLiteral("TfrmInOutSum")));
    QStringList fields;
    for (const reports::ReportColumn& c : plain.variants[0].columns)
        fields << c.field;
    // A single month, the whole year, and a period that starts and ends in the middle of a month.
    for (const auto& [from, to] :
         {std::pair{QDate(2026, 6, 1), QDate(2026, 6, 30)}, std::pair{QDate(2026, 1, 1), QDate(2026, 12, 31)},
          std::pair{QDate(2026, 5, 10), QDate(2026, 6, 18)}}) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
        setPeriod(&page, from, to);
        // Default request for the plain report, with the period replaced by the one under test.
        reports::ReportRequest r = reports::defaultRequest(plain, today);
        r.from = from;
        r.to = to;
        const QStringList expected =
            resultRows(reports::runReport(demo.set.connection(), reports::buildStatement(plain, r)), fields);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(gridRows(page.grid()->model(), fields), expected);
    }
    // The summary's runs must have filled the monthly total table.
    EXPECT_GT(fb::scalar(demo.set.connection(), QStringLiteral("SELECT COUNT(*) FROM INOUTMONTH")).toInt(),
              0);
    EXPECT_TRUE(demo.messages.messages().empty())
        << demo.messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST(InOutWindows, DetailStatusChoiceDraftsInRedPrintAndExport)
{
    const QDate today(2026, 6, 20);
    InOutDemo demo(today);
    ReportPage page(*reports::findReport(QStringLiteral("TfrmInOutDetail")));
    // The period starts on the transfer's day, three days before `today`, so all three extra bills
    // fall inside it.
    setPeriod(&page, QDate(2026, 6, 17), QDate(2026, 6, 30));
    RowsModel* m = page.grid()->model();
    const QStringList fields{QStringLiteral("STYPE"), QStringLiteral("CKNAME"), QStringLiteral("SPCODE"),
                             QStringLiteral("SPQTY")};
    const QStringList audited = gridRows(m, fields);
    // A transfer lists one line per warehouse: +5 into 城东仓 and -5 out of 总仓.
    EXPECT_TRUE(audited.contains(QStringLiteral("仓库调货单|城东仓|S00001|5")));
    EXPECT_TRUE(audited.contains(QStringLiteral("仓库调货单|总仓|S00001|-5")));
    EXPECT_TRUE(audited.contains(QStringLiteral("仓库盘点单|总仓|S00002|-2")));

    // 统计未审核单据 runs at once and lists only drafts, all in red.
    page.statusButton(StatusChoice::Unaudited)->click();
    const QStringList drafts = gridRows(m, fields);
    EXPECT_TRUE(drafts.contains(QStringLiteral("其它出库单|总仓|S00003|-1")));
    for (int r = 0; r < m->rowCount(); ++r) {
        EXPECT_FALSE(m->value(r, QStringLiteral("ISSH")).toBool());
        EXPECT_EQ(m->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    }
    // 统计全部单据: both, the drafts in red and only they.
    page.statusButton(StatusChoice::All)->click();
    // 统计全部单据 must list exactly the audited rows plus the drafts, with nothing counted twice or
    // lost.
    ASSERT_EQ(m->rowCount(), audited.size() + drafts.size());
    int red = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        red += m->index(r, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red) ? 1 : 0;
    EXPECT_EQ(red, drafts.size());

    // 打印: the template of kind 22 with the period and the rows.
    QStringList texts;
    int templates = 0;
    // The preview hook gathers the text of every item on every page of the printed report.
    BillReportWindow::setPreviewHook([&](ReportPreviewDialog& preview) {
        for (const auto& p : preview.report().pages)
            for (const auto& item : p.items)
                texts << item.text;
    });
    // The run hook replaces the template window's own run: it checks the bill type, counts the
    // templates, picks the first and previews it.
    BillReportWindow::setRunHook([&](BillReportWindow& window) {
        EXPECT_EQ(window.MyBillType(), int(btInOutDetail));
        templates = window.grid()->rowCount();
        window.setCurrentIndex(0);
        window.preview();
    });
    page.button(QStringLiteral("btnPrint"))->click();
    // Both hooks are static and are cleared right after the click so they do not reach later
    // tests.
    BillReportWindow::setRunHook(nullptr);
    BillReportWindow::setPreviewHook(nullptr);
    EXPECT_GT(templates, 0);
    const QString all = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("2026-06-17"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("2026-06-30")));
    EXPECT_TRUE(all.contains(QStringLiteral("仓库盘点单")));

    // 导出 to .xlsx.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("出入明细.xlsx"));
    // The save dialog answers with a path in the temporary folder instead of asking.
    FileDialogs::setSaveResponder([&](const QString&, const QString&) { return xlsx; });
    demo.messages.answer(false); // not opened now
    page.button(QStringLiteral("btnExcel"))->click();
    FileDialogs::setSaveResponder(nullptr);
    // Over 1000 bytes shows a workbook was written, not an empty file.
    EXPECT_GT(QFileInfo(xlsx).size(), 1000);

    // Nothing in the period: printing is refused.
    demo.messages.clear();
    // No bills in that month, so the grid is empty and printing is refused with a message.
    setPeriod(&page, QDate(2020, 1, 1), QDate(2020, 1, 31));
    EXPECT_EQ(m->rowCount(), 0);
    page.button(QStringLiteral("btnPrint"))->click();
    EXPECT_EQ(demo.messages.texts(), QStringList({QStringLiteral("没有数据可打印。")}));
}

TEST(InOutWindows, PartnerAndDepartmentDetails)
{
    const QDate today(2026, 6, 20);
    InOutDemo demo(today);
    ReportPage unit(*reports::findReport(QStringLiteral("TfrmInOutDetailByUnit")));
    // Customer of the first audited sales bill from the start of the month, so the partner detail
    // has rows for it.
    const QString customer =
        fb::scalar(
            demo.set.connection(),
            QStringLiteral("SELECT FIRST 1 CUSNAME FROM BUSBILL WHERE BILLTYPE='XS' AND ISSH=TRUE AND DDATE "
                           ">= '2026-06-01' ORDER BY BILLCODE"))
            .toString();
    // The filter is set before setPeriod, whose btnCount click runs the report with it.
    unit.setFilter(QStringLiteral("cbbUnit"), customer);
    setPeriod(&unit, QDate(2026, 6, 1), QDate(2026, 6, 30));
    RowsModel* m = unit.grid()->model();
    ASSERT_GT(m->rowCount(), 0);
    for (int r = 0; r < m->rowCount(); ++r) {
        EXPECT_EQ(m->value(r, QStringLiteral("CUSNAME")).toString(), customer);
        // A delivery takes stock away: quantity and amount below zero.
        if (m->value(r, QStringLiteral("STYPE")).toString() == QStringLiteral("销售送货单")) {
            EXPECT_TRUE(fb::toDecimal(m->value(r, QStringLiteral("SPQTY"))).isNegative());
        }
    }
    const QStringList fields{QStringLiteral("BILLCODE"), QStringLiteral("SPCODE"), QStringLiteral("SPQTY")};
    EXPECT_EQ(gridRows(m, fields),
              resultRows(reports::runReport(demo.set.connection(), unit.statement()), fields));

    ReportPage dept(*reports::findReport(QStringLiteral("TfrmInOutDetailByDept")));
    setPeriod(&dept, QDate(2026, 6, 1), QDate(2026, 6, 30));
    RowsModel* d = dept.grid()->model();
    // The department detail for the month lists exactly these three class and bill type pairs.
    EXPECT_EQ(gridRows(d, {QStringLiteral("CLASSNAME"), QStringLiteral("STYPE")}),
              QStringList({QStringLiteral("仓储部|生产入库单"), QStringLiteral("行政部|领用出库单"),
                           QStringLiteral("行政部|领用退回单")}));
}

namespace {

void shoot(QWidget* w, const QString& dir, const char* name)
{
    // The wait lets pending paint events run before the widget is grabbed.
    QTest::qWait(300);
    EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name)));
}

// Scrolls the grid so that a column is in view.
void showColumn(ReportPage* page, const char* field)
{
    // Nothing is scrolled when the field has no column or the grid is empty.
    RowsModel* m = page->grid()->model();
    const int c = m->columnOfField(QString::fromLatin1(field));
    if (c >= 0 && m->rowCount() > 0)
        page->grid()->view()->scrollTo(page->grid()->proxy()->mapFromSource(m->index(0, c)));
}

// 打印 of a detail window: the preview of its first template is pictured and written as PDF.
void printToPdf(ReportPage* page, const QString& dir, const char* name)
{
    // The preview is sized, shown, pictured as a PNG and written as a PDF of the same name; both
    // hooks are cleared after the click.
    BillReportWindow::setPreviewHook([&](ReportPreviewDialog& preview) {
        preview.resize(1100, 720);
        preview.show();
        shoot(&preview, dir, (QByteArray(name) + "-preview.png").constData());
        EXPECT_TRUE(
            preview.exportPdfTo(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".pdf")));
    });
    BillReportWindow::setRunHook([&](BillReportWindow& window) {
        window.setCurrentIndex(0);
        window.preview();
    });
    page->button(QStringLiteral("btnPrint"))->click();
    BillReportWindow::setRunHook(nullptr);
    BillReportWindow::setPreviewHook(nullptr);
}

} // namespace

// The walk of a new user through the four windows on this month of the demo company, with
// pictures, PDFs and workbooks. Runs only when HEMU_SCREENSHOT_DIR names the folder to write
// into, under a real display.
TEST(Screenshots, InOutReports)
{
    // The test writes files only when the folder is named; otherwise it is skipped.
    const QString dir = qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    // The demo company without the three extra bills, dated on the real current day.
    InOutDemo demo(QDate::currentDate(), false); // the demo company as it comes
    MainWindow w;
    w.resize(1366, 740);
    w.show();
    QTest::qWait(800);
    // Exports a page to NAME.xlsx in the folder, answering no to the question whether to open it.
    auto exportXlsx = [&](ReportPage* page, const char* name) {
        const QString path = dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".xlsx");
        FileDialogs::setSaveResponder([&](const QString&, const QString&) { return path; });
        demo.messages.answer(false);
        page->button(QStringLiteral("btnExcel"))->click();
        FileDialogs::setSaveResponder(nullptr);
        EXPECT_GT(QFileInfo(path).size(), 1000) << name;
    };

    ReportPage* sum = open(w, "mmJXCSUM", "frmInOutSum");
    ASSERT_NE(sum, nullptr);
    shoot(&w, dir, "inout-summary.png");
    // The transfer and the stocktake beside the totals: the other kinds' columns hidden as
    // 表格列设置 would.
    {
        RowsModel* m = sum->grid()->model();
        // Hides the columns of the other bill kinds and the descriptive goods columns, so the
        // transfer and stocktake columns stand next to the totals.
        for (const char* f :
             {"SPKG",      "SPDW",      "SPCOLOR",     "SPPINPAI",     "SPSN",      "CKJHQTY",   "CKJHMONEY",
              "CKTHQTY",   "CKTHMONEY", "SXCHMONEY",   "SXTHMONEY",    "SPRKQTY",   "SPRKMONEY", "SPCKQTY",
              "SPCKMONEY", "LRCHQTY",   "LRCHMONEY",   "LRTHQTY",      "LRTHMONEY", "SCRKQTY",   "SCRKMONEY",
              "SXCHQTY",   "SXTHQTY",   "CKDBINMONEY", "CKDBOUTMONEY", "RKMONEY",   "CKMONEY"})
            sum->grid()->view()->setColumnHidden(m->columnOfField(QString::fromLatin1(f)), true);
        showColumn(sum, "SPCODE");
    }
    shoot(&w, dir, "inout-summary-transfer-stocktake.png");
    exportXlsx(sum, "inout-summary");

    ReportPage* detail = open(w, "mmJXCDetail", "frmInOutDetail");
    ASSERT_NE(detail, nullptr);
    // All bills, so drafts are listed and shown in red as well.
    detail->statusButton(StatusChoice::All)->click();
    // Newest first (two clicks on the date's title): the draft, the stocktake and the transfer.
    detail->sortByColumn(detail->grid()->model()->columnOfField(QStringLiteral("DDATE")));
    detail->sortByColumn(detail->grid()->model()->columnOfField(QStringLiteral("DDATE")));
    // Clears the current row so no selection shows in the picture.
    detail->grid()->setCurrentSourceRow(-1);
    shoot(&w, dir, "inout-detail-all.png");
    printToPdf(detail, dir, "inout-detail");
    exportXlsx(detail, "inout-detail");

    ReportPage* unit = open(w, "mmInOutDetailByUnit", "frmInOutDetailByUnit");
    ASSERT_NE(unit, nullptr);
    // A sales bill from the start of the window's period, so the partner filter has rows to show.
    const QString customer =
        fb::scalar(
            demo.set.connection(),
            QStringLiteral("SELECT FIRST 1 CUSNAME FROM BUSBILL WHERE BILLTYPE='XS' AND DDATE>=:d ORDER BY "
                           "BILLCODE"),
            {{QStringLiteral("d"), unit->beginDate()->date()}})
            .toString();
    unit->setFilter(QStringLiteral("cbbUnit"), customer);
    unit->statusButton(StatusChoice::All)->click();
    shoot(&w, dir, "inout-partner-detail.png");
    printToPdf(unit, dir, "inout-partner-detail");
    exportXlsx(unit, "inout-partner-detail");

    ReportPage* dept = open(w, "mmInOutDetailByDept", "frmInOutDetailByDept");
    ASSERT_NE(dept, nullptr);
    // The department window's period is widened back by a month, then rerun.
    dept->beginDate()->setDate(dept->beginDate()->date().addMonths(-1));
    dept->refreshRecord();
    shoot(&w, dir, "inout-department-detail.png");
    printToPdf(dept, dir, "inout-department-detail");
    exportXlsx(dept, "inout-department-detail");
    // Only the four questions whether to open the exported workbook.
    EXPECT_EQ(demo.messages.messages().size(), 4u)
        << demo.messages.texts().join(QLatin1Char('\n')).toStdString();
    core::OperatorRights::current().reset();
}

// A statement the database refuses: the summary warns, the details show an error, each with
// its own text before the database's message, and the grid stays empty.
TEST(InOutWindows, LoadFailuresShowTheirTexts)
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    {
        // Dropping SPQTY from PDBILL_2 in a committed transaction makes the reports' statements
        // fail on that column.
        fb::Transaction tx(set.connection());
        fb::exec(tx, QStringLiteral("ALTER TABLE PDBILL_2 DROP SPQTY"));
        tx.commit();
    }
    using Kind = test::ScriptedMessenger::Kind;
    // Per window: the kind of message it shows on a failed load and the text it starts with.
    const struct
    {
        const char* window;
        Kind kind;
        const char* prefix;
    } cases[] = {{"TfrmInOutSum", Kind::Warning, "生成商品进出存汇总表出错,请重试："},
                 {"TfrmInOutDetail", Kind::Error, "生成商品出入库明细报表错误,请重试："}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        messages.clear();
        ReportPage page(*reports::findReport(QString::fromLatin1(c.window)));
        // The page's construction alone shows the message, so the window runs its report while
        // being set up.
        ASSERT_EQ(messages.messages().size(), 1u) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(messages.last().kind, c.kind);
        EXPECT_TRUE(messages.last().text.startsWith(QString::fromUtf8(c.prefix)))
            << messages.last().text.toStdString();
        // The message is longer than the prefix, since the database's own message follows it.
        EXPECT_GT(messages.last().text.size(), QString::fromUtf8(c.prefix).size());
        EXPECT_EQ(page.grid()->model()->rowCount(), 0);
    }
}
