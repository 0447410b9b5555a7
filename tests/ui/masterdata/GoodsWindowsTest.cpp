/*
 * Drives the goods windows headlessly against a fresh test account: the edit dialog, the list
 * page, the picker, the Excel export and the import dialog. Each test builds a TestAccountSet for
 * the database and a ScriptedMessenger, which records each warning, tip and question and supplies
 * queued answers. Tests then call widget slots directly and check the recorded messages, widget
 * state, and rows read back with fb::scalar. Input-box, file-dialog and shell-opener hooks are
 * replaced inside a test, and a Responders guard clears them when the test ends. Goods are seeded
 * through addGoods or raw SQL before any window is opened.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "core/framework/ClassTree.h"
#include "core/framework/ExcelExport.h"
#include "core/framework/ExcelWorkbook.h"
#include "core/masterdata/GoodsService.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/GoodsEditDialog.h"
#include "ui/masterdata/GoodsImportDialog.h"
#include "ui/masterdata/GoodsListPage.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/widgets/InputBox.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// Scope guard for tests that install InputBox or FileDialogs hooks. It is declared before the
// hooks are set, so its destructor runs at the end of the test and passes nullptr to each of the
// four setters.
struct Responders
{
    ~Responders()
    {
        InputBox::setResponder(nullptr);
        FileDialogs::setSaveResponder(nullptr);
        FileDialogs::setOpenResponder(nullptr);
        FileDialogs::setShellOpener(nullptr);
    }
};

// Runs one statement in its own transaction and commits it, so seeded rows are in the database
// before a window reads them.
void exec(fb::Connection& c, const QString& sql)
{
    fb::Transaction tx(c);
    fb::exec(tx, sql);
    tx.commit();
}

// Inserts n enabled goods through one prepared query that gets fresh bindings per row. Codes are
// the prefix plus i zero-padded to five digits, so i = 7 with the default prefix gives G00007. The
// padding makes codes sort in insertion order. Every row gets SPOUTPRICE 2.5 and SPINPRICE 1.25.
void addGoods(fb::Connection& c, int n, int classId, const QString& prefix = QStringLiteral("G"))
{
    fb::Transaction tx(c);
    fb::Query q(
        tx, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, CLASSID, SPSTATE, SPOUTPRICE, SPINPRICE) "
                           "VALUES (:c, :n, :k, TRUE, 2.5, 1.25)"));
    for (int i = 0; i < n; ++i) {
        q.bind(QStringLiteral("c"), QStringLiteral("%1%2").arg(prefix).arg(i, 5, 10, QLatin1Char('0')))
            .bind(QStringLiteral("n"), QStringLiteral("商品%1").arg(i))
            .bind(QStringLiteral("k"), classId);
        q.execute();
    }
    // A single commit covers all n rows, so even the 2000-row seed runs as one transaction.
    tx.commit();
}

// Fills the dialog's fields the way a user types them.
void type(GoodsEditDialog& d, const char* name, const QString& text)
{
    d.edit(QString::fromUtf8(name))->setText(text);
}

} // namespace

TEST(GoodsWindows, NewGoodsGetAutomaticCodesQuickCodesAndAreFoundByPinyin)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    const int cls =
        core::classtree::insert(set.connection(), QStringLiteral("ZlSpClass"), 0, QStringLiteral("饮料"));

    GoodsEditDialog dlg;
    // addRecord fills in the next automatic code and disables the code edit; with no goods stored
    // yet that code is S00001.
    dlg.addRecord();
    EXPECT_EQ(dlg.edit(QStringLiteral("edtCode"))->text(), QStringLiteral("S00001"));
    EXPECT_FALSE(dlg.edit(QStringLiteral("edtCode"))->isEnabled());
    // Setting the name regenerates the quick-code edit, here HC500ML from the name 红茶 500ml.
    type(dlg, "edtName", QStringLiteral("红茶 500ml"));
    EXPECT_EQ(dlg.edit(QStringLiteral("edtIMCode"))->text(), QStringLiteral("HC500ML"));

    // The class is required, and the warning names it.
    dlg.save();
    EXPECT_TRUE(msg.saw(Kind::Warning, QStringLiteral("该商品所属类别不能为空。")));
    // The class is entered as the text id)name, the same form the import and partner dialogs use
    // in these tests.
    type(dlg, "cbbCls", QStringLiteral("%1)饮料").arg(cls));
    // Three decimals are entered so that rounding can be seen: the stored SPOUTPRICE of S00001 is
    // checked below as 3.46.
    type(dlg, "edtOutPrice", QStringLiteral("3.456"));
    dlg.save();
    EXPECT_TRUE(msg.saw(Kind::Tip, QStringLiteral("保存成功，可继续录入下笔记录。")));
    // Reset for the next record with the next automatic code.
    EXPECT_EQ(dlg.edit(QStringLiteral("edtCode"))->text(), QStringLiteral("S00002"));
    EXPECT_TRUE(dlg.edit(QStringLiteral("edtName"))->text().isEmpty());
    type(dlg, "edtName", QStringLiteral("绿茶"));
    type(dlg, "cbbCls", QStringLiteral("%1)饮料").arg(cls));
    // Choosing the disabled state makes save ask a question, so the yes is queued before the save
    // that asks it.
    dlg.stateCombo()->setCurrentText(QStringLiteral("停用"));
    msg.answer(true); // 是否真的要停用该商品资料？
    dlg.save();
    // Two rows: S00001 from the first save and S00002, the disabled one.
    EXPECT_EQ(fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")).toInt(), 2);
    EXPECT_EQ(
        fb::scalar(set.connection(), QStringLiteral("SELECT SPOUTPRICE FROM ZLSPINFO WHERE SPCODE='S00001'"))
            .value<Decimal>(),
        Decimal::fromString(QStringLiteral("3.46")));

    // The list page loads its rows on construction. Row 0 is S00001, drawn black, and row 1 is the
    // disabled S00002, drawn grey with its state column showing 停用.
    GoodsListPage page;
    RowsModel* m = page.grid()->model();
    EXPECT_EQ(m->rowCount(), 2);
    // Disabled goods are drawn grey.
    const QModelIndex second = m->index(1, 0);
    EXPECT_EQ(second.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(m->index(1, m->columnOfField(QStringLiteral("SPSTATE"))).data().toString(),
              QStringLiteral("停用"));

    // The popup is shown and hidden before the field is chosen by its caption with
    // setCurrentIndex.
    page.fieldCombo()->showPopup();
    page.fieldCombo()->hidePopup();
    page.fieldCombo()->setCurrentIndex(page.fieldCombo()->findText(QStringLiteral("拼音简码")));
    page.keyEdit()->setText(QStringLiteral("HC"));
    // search matches the key against the chosen quick-code field, so HC leaves only the 红茶 row.
    page.search();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->value(0, QStringLiteral("SPNAME")).toString(), QStringLiteral("红茶 500ml"));

    // Hidden from the picker.
    GoodsPicker picker;
    // The prepare argument decides which price column is visible: XS shows SPOUTPRICE and hides
    // SPINPRICE, and JH does the reverse. The single listed row is S00001.
    picker.prepare(QStringLiteral("XS"));
    EXPECT_EQ(picker.grid()->model()->rowCount(), 1);
    EXPECT_TRUE(picker.grid()->view()->isColumnHidden(picker.grid()->columnOf(QStringLiteral("SPINPRICE"))));
    EXPECT_FALSE(
        picker.grid()->view()->isColumnHidden(picker.grid()->columnOf(QStringLiteral("SPOUTPRICE"))));
    picker.prepare(QStringLiteral("JH"));
    EXPECT_FALSE(picker.grid()->view()->isColumnHidden(picker.grid()->columnOf(QStringLiteral("SPINPRICE"))));
    EXPECT_TRUE(picker.grid()->view()->isColumnHidden(picker.grid()->columnOf(QStringLiteral("SPOUTPRICE"))));
}

TEST(GoodsWindows, ListPagesThroughAllGoodsAndNarrowsByClassAndQuotes)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    // Class tree: A with child A1, and B, both top-level under parent 0.
    const int a = core::classtree::insert(c, QStringLiteral("ZlSpClass"), 0, QStringLiteral("A"));
    const int a1 = core::classtree::insert(c, QStringLiteral("ZlSpClass"), a, QStringLiteral("A1"));
    const int b = core::classtree::insert(c, QStringLiteral("ZlSpClass"), 0, QStringLiteral("B"));
    // 120 G goods go under A1 and 3 H goods under B; Q1 in class 0 is added below, making 124 rows
    // in all.
    addGoods(c, 120, a1);
    addGoods(c, 3, b, QStringLiteral("H"));
    exec(c, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, CLASSID) VALUES ('Q1', 'O''Brien', 0)"));

    GoodsListPage page;
    RowsModel* m = page.grid()->model();
    // At first only one page is loaded, starting at the lowest code G00000. Three fetchMore calls
    // bring in the rest, up to 124 rows, after which canFetchMore is false.
    EXPECT_EQ(m->rowCount(), GoodsListPage::kPageSize);
    EXPECT_EQ(m->value(0, QStringLiteral("SPCODE")).toString(), QStringLiteral("G00000"));
    ASSERT_TRUE(m->canFetchMore({}));
    m->fetchMore({});
    m->fetchMore({});
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 124);
    EXPECT_FALSE(m->canFetchMore({}));

    // A class node shows itself and its descendants.
    page.classTree()->selectClass(a);
    // A holds no goods itself, yet selecting it lists A1's 120 goods, still paged until fetchAll.
    EXPECT_EQ(page.grid()->model()->rowCount(), GoodsListPage::kPageSize);
    page.grid()->model()->fetchAll();
    EXPECT_EQ(page.grid()->model()->rowCount(), 120);
    // B shows just its own 3 H goods.
    page.classTree()->selectClass(b);
    EXPECT_EQ(page.grid()->model()->rowCount(), 3);

    // Search drops the class and finds quotes as typed.
    page.fieldCombo()->showPopup();
    page.fieldCombo()->hidePopup();
    page.fieldCombo()->setCurrentIndex(page.fieldCombo()->findText(QStringLiteral("商品名称")));
    // O'Brien was stored with a doubled quote in SQL. The key is typed with a single quote and
    // still matches only Q1. Q1's class 0 lies outside the selected B, which shows that the class
    // filter was dropped.
    page.keyEdit()->setText(QStringLiteral("O'B"));
    page.search();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->value(0, QStringLiteral("SPCODE")).toString(), QStringLiteral("Q1"));

    // Blank search field: a tip, no search.
    page.fieldCombo()->setCurrentIndex(-1);
    page.search();
    EXPECT_TRUE(msg.saw(Kind::Tip, QStringLiteral("请选择查询字段。")));
    page.fieldCombo()->hidePopup();
}

TEST(GoodsWindows, ColumnLayoutAndCaptionsArePersistedAndRestored)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    Responders guard;
    // Three goods give the grid rows to lay out.
    addGoods(set.connection(), 3, 1);
    {
        GoodsListPage page;
        QHeaderView* h = page.grid()->view()->horizontalHeader();
        const int name = page.grid()->columnOf(QStringLiteral("SPNAME"));
        const int kg = page.grid()->columnOf(QStringLiteral("SPKG"));
        // Three layout changes are made: SPNAME is widened to 240 and moved to the first visual
        // position, and SPKG is hidden.
        h->resizeSection(name, 240);
        h->moveSection(h->visualIndex(name), 0);
        page.grid()->view()->setColumnHidden(kg, true);
        // After close, the layout file frmZlSp.db must exist in the grid database folder, as the
        // assert checks.
        page.close();
    }
    ASSERT_TRUE(QFile::exists(AppPaths::gridDbDir() + QStringLiteral("frmZlSp.db")));
    {
        // A new page reads the layout back, so all three changes reappear.
        GoodsListPage page;
        QHeaderView* h = page.grid()->view()->horizontalHeader();
        const int name = page.grid()->columnOf(QStringLiteral("SPNAME"));
        EXPECT_EQ(h->sectionSize(name), 240);
        EXPECT_EQ(h->visualIndex(name), 0);
        EXPECT_TRUE(page.grid()->view()->isColumnHidden(page.grid()->columnOf(QStringLiteral("SPKG"))));

        // restoreDefaultWidths sets SPNAME back to its default width of 120.
        page.restoreDefaultWidths();
        EXPECT_EQ(h->sectionSize(name), 120);
    }
    // A saved width over 800 comes back 100 wide.
    QFile f(AppPaths::gridDbDir() + QStringLiteral("frmZlSp.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    // Expects the stored SPNAME entry to read n,120,1 after the default-width reset. The capture
    // keeps n, and only the 120 becomes 1200.
    text.replace(QRegularExpression(QStringLiteral("SPNAME=(\\d+),120,1")),
                 QStringLiteral("SPNAME=\\1,1200,1"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    // A page built from the edited file shows SPNAME 100 wide, not 1200.
    GoodsListPage page;
    EXPECT_EQ(page.grid()->view()->columnWidth(page.grid()->columnOf(QStringLiteral("SPNAME"))), 100);
}

TEST(GoodsWindows, ExportRefusesExistingNamesAndReadsBackAndImportIsAllOrNothing)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    Responders guard;
    QTemporaryDir dir;
    const int cls =
        core::classtree::insert(set.connection(), QStringLiteral("ZlSpClass"), 0, QStringLiteral("进口"));
    // 2000 goods, far more than one list page, so the export has to reach rows the grid has not
    // loaded.
    addGoods(set.connection(), 2000, cls);

    GoodsListPage page;
    const QString existing = dir.filePath(QStringLiteral("old.xlsx"));
    // Creates an empty file at the path the save dialog returns; toExcel must refuse it and leave
    // it at zero bytes.
    QFile(existing).open(QIODevice::WriteOnly);
    FileDialogs::setSaveResponder([&](const QString&, const QString&) { return existing; });
    page.toExcel();
    EXPECT_TRUE(msg.saw(Kind::Warning, QStringLiteral("该文件名已经存在了，请输入其它的文件名。")));
    EXPECT_EQ(QFile(existing).size(), 0);

    QStringList opened;
    // The shell opener only records paths, so each exported file can be read back instead of being
    // opened.
    FileDialogs::setShellOpener([&](const QString& p) { opened << p; });
    // Two exports: goods, which has no extension and is saved as goods.xlsx as checked below, and
    // goods97.xls.
    for (const char* name : {"goods", "goods97.xls"}) {
        const QString target = dir.filePath(QString::fromUtf8(name));
        // target is captured by reference; it lives for one loop turn, and toExcel calls the
        // responder within that turn.
        FileDialogs::setSaveResponder([&](const QString&, const QString&) { return target; });
        msg.answer(true); // open it now
        page.toExcel();
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], dir.filePath(QStringLiteral("goods.xlsx")));
    for (const QString& path : opened) {
        // Both files are read back through ExcelWorkbook and checked for all 2000 rows and the
        // code caption first.
        const core::ExcelWorkbook wb = core::ExcelWorkbook::open(path);
        const core::SheetData s = wb.sheet(wb.sheetNames().front());
        EXPECT_EQ(s.rows.size(), 2000u) << path.toStdString(); // every goods, not only the first page
        EXPECT_EQ(s.columns.front(), QStringLiteral("商品编码"));
    }

    // Import: the exported sheet with new codes, once refused for an empty name, then complete.
    core::SheetData sheet = core::ExcelWorkbook::open(opened[0]).sheet(QStringLiteral("SPZLGL"));
    // The import sheet reuses column 1 of the exported SPZLGL sheet as the name. It uses new codes
    // N0 to N1999, so none collides with the stored G codes, and a price of 9.9.
    core::SheetTable table;
    table.headers = {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("送货单价")};
    for (size_t r = 0; r < sheet.rows.size(); ++r)
        table.rows.push_back({QStringLiteral("N%1").arg(r), sheet.cell(int(r), 1), QStringLiteral("9.9")});
    // Blanking the last row's name makes bad.xls fail the empty-name check on its final row, after
    // 1999 valid rows.
    table.rows.back()[1] = QString();
    const QString bad = dir.filePath(QStringLiteral("bad.xls"));
    ASSERT_TRUE(core::excel::write(bad, QStringLiteral("Sheet1"), table));
    table.rows.back()[1] = QStringLiteral("最后");
    const QString good = dir.filePath(QStringLiteral("good.xlsx"));
    ASSERT_TRUE(core::excel::write(good, QStringLiteral("Sheet1"), table));

    // Each file gets a fresh dialog with the same class and state; startImport returns true only
    // for good.xlsx.
    for (const QString& path : {bad, good}) {
        GoodsImportDialog imp;
        ASSERT_TRUE(imp.openFile(path));
        EXPECT_EQ(imp.mappingCombo(QStringLiteral("cbbSpCode"))->currentText(), QStringLiteral("商品编码"));
        imp.classEdit()->setText(QStringLiteral("%1)进口").arg(cls));
        imp.stateCombo()->setCurrentText(QStringLiteral("启用"));
        EXPECT_EQ(imp.startImport(), path == good);
    }
    EXPECT_TRUE(
        msg.saw(Kind::Warning, QStringLiteral("EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。")));
    EXPECT_TRUE(msg.saw(Kind::Notice, QStringLiteral("本次导入操作已完成。")));
    // Exactly 2000 N codes are stored, all from good.xlsx. The refused bad.xls left none behind,
    // although its first 1999 rows were valid.
    EXPECT_EQ(
        fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPCODE LIKE 'N%'"))
            .toInt(),
        2000);
}

TEST(GoodsWindows, CodeRenameFromTheDialogReachesBillLinesAndStock)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    Responders guard;
    auto& c = set.connection();
    addGoods(c, 2, 1);
    // G00000 is referenced by a BUSBILL_2 line and a STOCKINFO row, and both must follow the
    // rename.
    exec(c, QStringLiteral("INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE) VALUES ('XS.1', 1, 'G00000')"));
    exec(c, QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('主仓', 'G00000', 3)"));

    GoodsEditDialog dlg;
    dlg.editRecord(QStringLiteral("G00000"));
    // While editing, the automatic-code box is disabled and the separate code-change button is
    // shown.
    EXPECT_FALSE(dlg.autoCodeBox()->isEnabled());
    EXPECT_FALSE(dlg.editCodeButton()->isHidden());
    // The input box answers G00001, a code that G00001's own row already holds, so editCode warns.
    InputBox::setResponder(
        [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("G00001")); });
    dlg.editCode();
    EXPECT_TRUE(msg.saw(Kind::Warning, QStringLiteral("系统已存在该编码，请输入另一个。")));
    // NEW-1 is free; the rename is carried into BUSBILL_2 and STOCKINFO, as the two queries below
    // check.
    InputBox::setResponder(
        [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("NEW-1")); });
    dlg.editCode();
    EXPECT_TRUE(msg.saw(Kind::Tip, QStringLiteral("编码修改成功，刷新商品资料窗口将会看到已修改的编码。")));
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT SPCODE FROM BUSBILL_2")).toString(),
              QStringLiteral("NEW-1"));
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT SPCODE FROM STOCKINFO")).toString(),
              QStringLiteral("NEW-1"));

    // In use: the single delete refuses with its warning.
    GoodsListPage page;
    // Rows sort by code, G00001 before NEW-1, since 'G' sorts before 'N'. The second call selects
    // whichever row holds NEW-1 and replaces the first selection.
    page.grid()->setCurrentSourceRow(1); // G00001 … ordered by code: G00001, NEW-1
    page.grid()->setCurrentSourceRow(
        page.grid()->model()->value(0, QStringLiteral("SPCODE")).toString() == QStringLiteral("NEW-1") ? 0
                                                                                                       : 1);
    page.delRecord();
    EXPECT_TRUE(
        msg.saw(Kind::Warning, QStringLiteral("该商品已经开始使用，不能删除，如不使用请修改为停用状态。")));
}
