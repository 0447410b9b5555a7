// The stocktake and transfer windows: opened from their menu items, goods entry with the book
// quantity, scans that count pieces, the counting-device import window, the transfer's
// warehouse checks, and save + audit moving the stock.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/Gbk.h"
#include "core/admin/OperatorRights.h"
#include "core/printing/BillType.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/BillList.h"
#include "ui/bills/CountImportDialog.h"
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

// Fixture with demo master data, two-decimal number formats, and a single stock row of 10 at 18
// for S00001 in 总仓. Every expected stock figure in these tests starts from that row.
struct DemoSet
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    DemoSet()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        Settings& s = set.dm().settings();
        // All three formats are "0.00", which is why the grids show quantities such as "3.00" and
        // "-7.00".
        s.PriceSet = s.CountSet = s.MoneySet = QStringLiteral("0.00");
        // 10 sheets of A4 paper at 18.00 in 总仓, nothing anywhere else.
        set.connection().executeImmediate(
            QStringLiteral("UPDATE OR INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) "
                           "VALUES ('总仓', 'S00001', 10, 18) MATCHING (CKNAME, SPCODE)"));
    }
    // Returns quantity and price of one goods in one warehouse, or a pair of default Decimals when
    // no row exists. The warehouse name is read as UTF-8 because it is Chinese, while goods codes
    // are read as Latin-1.
    std::pair<Decimal, Decimal> stock(const char* ck, const char* sp)
    {
        const fb::ResultSet rs = fb::select(
            set.connection(),
            QStringLiteral("SELECT SPQTY, SPPRICE FROM STOCKINFO WHERE CKNAME=:ck AND SPCODE=:sp"),
            {{QStringLiteral("ck"), QString::fromUtf8(ck)}, {QStringLiteral("sp"), QString::fromLatin1(sp)}});
        if (rs.isEmpty())
            return {};
        return {fb::toDecimal(rs.value(0, 0)), fb::toDecimal(rs.value(0, 1))};
    }
    // Every recorded message text joined with '|', used for substring checks and as failure
    // output.
    QString said() const { return messages.texts().join(QLatin1Char('|')); }
};

// Shorthand turning a literal such as "8" into a Decimal for the expected pairs.
Decimal d(const char* t)
{
    return Decimal::fromString(QString::fromLatin1(t));
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    // Files go under HEMU_TEST_TMP when that variable is set, else under the system temp folder.
    // The name may hold a subfolder such as "count/", which mkpath creates. Truncate replaces any
    // file an earlier run left there.
    const QString path = qEnvironmentVariable("HEMU_TEST_TMP", QDir::tempPath()) + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

} // namespace

// 仓库盘点管理 from its menu item; a new stocktake of 总仓: three scans of A4 paper count 3
// against a book of 10; the counting-device file (GBK, comma and TAB lines) replaces the grid,
// listing its unknown barcode; save + audit moves the stock by the differences.
TEST(StocktakeWindows, ScanImportSaveAndAudit)
{
    DemoSet demo;
    MainWindow w;
    w.resize(1280, 800);
    // The menu item puts the stocktake list on the main window's current page. The cast yields
    // null, and the test stops, if that page is not a BillList.
    w.performMenu(QStringLiteral("mmCKPD"));
    auto* list = qobject_cast<BillList*>(w.pages()->currentPage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmKCPD"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("仓库盘点管理"));
    EXPECT_GE(list->master()->columnOf(QStringLiteral("CKNAME")), 0);
    // The stocktake list has a warehouse column but no money column, and its detail carries the
    // book quantity SPSYSQTY.
    EXPECT_LT(list->master()->columnOf(QStringLiteral("BILLMONEY")), 0);
    EXPECT_GE(list->detail()->columnOf(QStringLiteral("SPSYSQTY")), 0);

    // createBillForm hands over a TradeBillForm that the test owns through unique_ptr; for this
    // kind it must be a WarehouseBillForm.
    std::unique_ptr<TradeBillForm> base(list->createBillForm());
    auto* form = qobject_cast<WarehouseBillForm*>(base.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), QStringLiteral("frmKCPDBill"));
    // The zero-delay reject runs from the first event loop that starts on the form, so showing the
    // window from addRecord does not hold the test, while the caption addRecord sets is kept.
    QTimer::singleShot(0, form, &QDialog::reject);
    form->addRecord();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("新建盘点单"));
    // After the rejected window the form is set up for a new bill once more, and the new code
    // carries the PD. prefix.
    ASSERT_TRUE(form->prepareAdd());
    EXPECT_TRUE(form->codeEdit()->text().startsWith(QStringLiteral("PD.")));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lbcbbStock"))->text(), QStringLiteral("盘点仓库"));
    EXPECT_FALSE(form->sumMoneyEdit()->isVisibleTo(form));
    EXPECT_EQ(
        form->grid()->titles().mid(8, 3),
        (QStringList{QStringLiteral("系统库存"), QStringLiteral("实际库存"), QStringLiteral("损溢数量")}));
    form->empEdit()->setText(QStringLiteral("张伟"));
    form->stockCombo()->fill();
    form->stockCombo()->setWarehouse(QStringLiteral("总仓"));

    // Each Return on the barcode field counts the same goods up in its row rather than adding a
    // row. Three scans give counted 3 against book 10, a difference of 3 − 10 = −7, and row 1
    // stays empty.
    for (int i = 0; i < 3; ++i) {
        form->snEdit()->setText(QStringLiteral("6921734900012"));
        QTest::keyClick(form->snEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(form->grid()->text(0, 8), QStringLiteral("10.00"));
    EXPECT_EQ(form->grid()->text(0, 9), QStringLiteral("3.00"));
    EXPECT_EQ(form->grid()->text(0, 10), QStringLiteral("-7.00"));
    EXPECT_TRUE(form->grid()->text(1, 1).isEmpty());

    // The import window: A4 paper counted 8, A3 paper (never stocked in 总仓) 2, and a
    // barcode of no goods on line 3.
    CountImportDialog dlg(form);
    const QString path = writeFile(QStringLiteral("count/gbk.txt"),
                                   gbk::encode(QStringLiteral("6921734900012,8\r\n\"6921734900029\"\t2\r\n"
                                                              "未知条码 5\r\n")));
    // The first import, with no separator chosen, only asks for one. The file is imported again
    // after the choice.
    dlg.importFile(path);
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("请选择条码与数量之间的分隔符")));
    dlg.separatorCombo()->setCurrentIndex(0);
    dlg.importFile(path);
    // All three file lines become grid rows, the unknown barcode included as the third.
    EXPECT_EQ(dlg.counter()->text(), QStringLiteral("3"));
    EXPECT_EQ(dlg.grid()->item(2, 0)->text(), QStringLiteral("未知条码"));
    dlg.generate();
    ASSERT_TRUE(dlg.isAccepted());
    // takeCount takes the dialog's rows and reports the barcode it cannot match. A4 becomes 8 − 10
    // = −2, and A3, with no stock row in 总仓, gets book 0 and difference 2 − 0 = 2.
    form->takeCount(dlg.rows(), dlg.beyondLines());
    EXPECT_TRUE(demo.said().contains(QStringLiteral("第3行条形码【未知条码】找不到对应的商品")))
        << demo.said().toStdString();
    EXPECT_EQ(form->grid()->text(0, 10), QStringLiteral("-2.00"));
    EXPECT_EQ(form->grid()->text(1, 1), QStringLiteral("S00002"));
    EXPECT_EQ(form->grid()->text(1, 8), QStringLiteral("0.00"));
    EXPECT_EQ(form->grid()->text(1, 10), QStringLiteral("2.00"));

    // One yes is queued for the audit question the save asks.
    demo.messages.answer(true); // audit after the save
    form->save();
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("单据信息已审核入账成功。")))
        << demo.said().toStdString();
    // The audit applies the differences: 10 − 2 = 8 of A4 at the unchanged 18, and 2 of A3 arrive.
    EXPECT_EQ(demo.stock("总仓", "S00001"), std::pair(d("8"), d("18")));
    EXPECT_EQ(demo.stock("总仓", "S00002").first, d("2"));
    list->refreshRecord();
    EXPECT_EQ(list->master()->model()->rowCount(), 1);
    // The current operator rights are reset so the next test does not start from the rights this
    // one left.
    core::OperatorRights::current().reset();
}

// The import window's own rules: 1 000 rows and the rest reported, the row-number message of
// 生成盘点, an empty grid, and 清空表格.
TEST(StocktakeWindows, ImportWindowRules)
{
    DemoSet demo;
    CountImportDialog dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("盘点机数据导入"));
    // generate with an empty grid only asks for a file, and nothing is accepted.
    dlg.generate();
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("请导入盘点机的TXT文件数据。")));
    QByteArray bytes;
    // 1200 lines with barcodes 690001 to 691200, each counted once.
    for (int i = 1; i <= 1200; ++i)
        bytes += QByteArray::number(690000 + i) + "\t1\n";
    dlg.separatorCombo()->setCurrentIndex(1);
    dlg.importFile(writeFile(QStringLiteral("count/long.txt"), bytes));
    // Only the first 1000 lines enter the grid. The remaining 1200 − 1000 = 200 are reported
    // together with the line they start at.
    EXPECT_EQ(dlg.counter()->text(), QStringLiteral("1000"));
    EXPECT_TRUE(demo.said().contains(QStringLiteral("还有200行数据没有导入（从第1001行起）")))
        << demo.said().toStdString();
    // Grid row index 4 is reported as row 5, so the message counts from one. The non-numeric
    // quantity keeps the dialog from being accepted.
    dlg.grid()->item(4, 1)->setText(QStringLiteral("五"));
    dlg.generate();
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("第5行的数量不是合法的数字")));
    EXPECT_FALSE(dlg.isAccepted());
    // Clearing the grid asks for confirmation. The queued yes lets it empty the grid, after which
    // item returns null and the counter shows 0.
    demo.messages.answer(true);
    dlg.clearGrid();
    EXPECT_EQ(dlg.counter()->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg.grid()->item(0, 0), nullptr);

    // A quantity that is no number names its file line; the rows before stay.
    dlg.importFile(writeFile(QStringLiteral("count/bad.txt"), "690001,2\n\n690002,x\n"));
    EXPECT_TRUE(demo.said().contains(QStringLiteral("第3行的数量“x”不是合法的数字。")))
        << demo.said().toStdString();
    EXPECT_EQ(dlg.counter()->text(), QStringLiteral("1"));
}

// A transfer of 5 sheets from 总仓 to 城东仓: the source comes first, equal warehouses are
// refused, the audit moves both; 城东仓 takes the line's price, 总仓 keeps its cost.
TEST(TransferWindows, WarehousesFirstThenSaveAndAudit)
{
    DemoSet demo;
    // With iInPriceInCos on, the destination is expected to take the line's price. Here that price
    // is the source's cost of 18, so both warehouses end at 18.
    demo.set.dm().settings().iInPriceInCos = true;
    MainWindow w;
    w.resize(1280, 800);
    w.performMenu(QStringLiteral("mmCKDB"));
    auto* list = qobject_cast<BillList*>(w.pages()->currentPage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("仓库调货管理"));
    EXPECT_GE(list->master()->columnOf(QStringLiteral("INCK")), 0);

    std::unique_ptr<TradeBillForm> base(list->createBillForm());
    auto* form = qobject_cast<WarehouseBillForm*>(base.get());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->prepareAdd());
    EXPECT_TRUE(form->codeEdit()->text().startsWith(QStringLiteral("DB.")));
    ASSERT_NE(form->inStockCombo(), nullptr);
    // The source warehouse starts empty here, and scans are refused until both warehouses are
    // chosen.
    EXPECT_TRUE(form->stockCombo()->warehouse().isEmpty());
    form->empEdit()->setText(QStringLiteral("张伟"));

    form->grid()->setCurrentCell(0, 1);
    form->snEdit()->setText(QStringLiteral("6921734900012"));
    QTest::keyClick(form->snEdit(), Qt::Key_Return);
    // A scan checks the source first and the destination second, so two refused scans come before
    // the one that adds the line.
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("请选择调出仓库。")));
    form->stockCombo()->fill();
    form->stockCombo()->setWarehouse(QStringLiteral("总仓"));
    QTest::keyClick(form->snEdit(), Qt::Key_Return);
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("请选择调入仓库。")));
    form->inStockCombo()->fill();
    // The same warehouse on both sides is still accepted when scanning, and the line takes the
    // source's cost. The clash is refused only at save.
    form->inStockCombo()->setWarehouse(QStringLiteral("总仓"));
    QTest::keyClick(form->snEdit(), Qt::Key_Return);
    EXPECT_EQ(form->grid()->text(0, 8), QStringLiteral("18.00")); // the source's cost
    // 5 pieces at the source's cost of 18 make 5 × 18 = 90.00.
    form->grid()->setText(0, 9, QStringLiteral("5"));
    form->grid()->setCurrentCell(0, 9);
    form->recalc();
    EXPECT_EQ(form->sumMoneyEdit()->text(), QStringLiteral("90.00"));

    // The first save stops with a warning and takes no answer. After the destination is changed,
    // one yes answers the audit question of the second save.
    form->save();
    EXPECT_TRUE(demo.messages.saw(Kind::Warning, QStringLiteral("调出与调入仓库不能相同")));
    form->inStockCombo()->setWarehouse(QStringLiteral("城东仓"));
    demo.messages.answer(true);
    form->save();
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("单据信息已审核入账成功。")))
        << demo.said().toStdString();
    // 10 − 5 = 5 stay in 总仓 and 5 arrive in 城东仓, both at 18.
    EXPECT_EQ(demo.stock("总仓", "S00001"), std::pair(d("5"), d("18")));
    EXPECT_EQ(demo.stock("城东仓", "S00001"), std::pair(d("5"), d("18")));

    // Reopening the saved transfer for viewing restores both warehouses from the stored bill.
    WarehouseBillForm view(bills::billKind(bills::KindId::Transfer));
    ASSERT_TRUE(view.prepareViewBill(form->codeEdit()->text()));
    EXPECT_EQ(view.inStockCombo()->warehouse(), QStringLiteral("城东仓"));
    EXPECT_EQ(view.stockCombo()->warehouse(), QStringLiteral("总仓"));
    core::OperatorRights::current().reset();
}

// 打印 of both kinds goes through their own templates (btKCPD, btCKDB) with the bill's header,
// lines and warehouses, and marks the bill printed.
TEST(StocktakeTransferPrint, BothKindsPrintWithTheirTemplates)
{
    DemoSet demo;
    // Demo bills dated to a fixed day provide audited stocktake and transfer bills; the assert
    // below stops if a table has none.
    setup::fillDemoBills(demo.set.dm(), QDate(2026, 6, 29));
    // The texts checked below are those gathered in capture.texts while ShowReport runs; the loop
    // clears them before each kind.
    test::PreviewCapture capture;
    QStringList& texts = capture.texts;
    // Each entry pairs a print kind with its bill table and a warehouse expected on the page. The
    // first audited bill of that table is the one printed.
    for (const auto& [kind, table, warehouse] :
         {std::tuple{btKCPD, "PDBILL", "总仓"}, std::tuple{btCKDB, "DBBILL", "城东仓"}}) {
        texts.clear();
        const QString code =
            fb::scalar(
                demo.set.connection(),
                QStringLiteral("SELECT FIRST 1 BILLCODE FROM %1 WHERE ISSH=TRUE").arg(QLatin1String(table)))
                .toString()
                .trimmed();
        ASSERT_FALSE(code.isEmpty()) << table;
        EXPECT_TRUE(ShowReport(kind, code)) << table;
        const QString all = texts.join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(code)) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(warehouse))) << all.toStdString();
        // The template must produce no expression-error text anywhere on the page.
        EXPECT_FALSE(all.contains(QStringLiteral("表达式错误"))) << all.toStdString();
        // Printing must set ISPRINT on the printed bill.
        EXPECT_TRUE(
            fb::scalar(demo.set.connection(),
                       QStringLiteral("SELECT ISPRINT FROM %1 WHERE BILLCODE=:c").arg(QLatin1String(table)),
                       {{QStringLiteral("c"), code}})
                .toBool())
            << table;
    }
}
