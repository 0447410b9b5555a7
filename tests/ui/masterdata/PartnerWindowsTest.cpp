/*
 * Exercises the partner, employee, warehouse, bank and customer-price windows, plus the partner
 * and employee Excel import dialogs, against a fresh test account. Each test builds a
 * TestAccountSet and a ScriptedMessenger, and seeds rows with sql or addPartner. It then calls
 * widget slots directly and checks the messenger's last or recorded messages, along with rows read
 * back through count or fb::scalar. Answers to confirmation questions are queued with msg.answer
 * before the call that asks them. InputAnswer scripts the input box for one block. column loads
 * every page of a grid before reading a field, so row lists are compared in full.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QInputMethodEvent>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include "common/AppPaths.h"
#include "common/Settings.h"
#include "core/framework/ClassTree.h"
#include "core/framework/XlsWriter.h"
#include "core/masterdata/BankService.h"
#include "core/masterdata/PartnerService.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/BankListPage.h"
#include "ui/masterdata/CustomPriceModel.h"
#include "ui/masterdata/CustomPricePage.h"
#include "ui/masterdata/EmployeeEditDialog.h"
#include "ui/masterdata/EmployeeImportDialog.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/PartnerEditDialog.h"
#include "ui/masterdata/PartnerImportDialog.h"
#include "ui/masterdata/PartnerListPage.h"
#include "ui/masterdata/PartnerPicker.h"
#include "ui/masterdata/WarehouseEditDialog.h"
#include "ui/masterdata/WarehouseListPage.h"
#include "ui/widgets/InputBox.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// Commits the statement before returning, so the row exists before the window under test is built.
void sql(fb::Connection& c, const QString& text)
{
    fb::Transaction tx(c);
    fb::exec(tx, text);
    tx.commit();
}

// Returns the single value of a COUNT query as qint64 so it compares with plain integer literals.
qint64 count(fb::Connection& c, const QString& text)
{
    return fb::scalar(c, text).toLongLong();
}

/// Types text the way an input method commits Chinese characters.
void typeText(QLineEdit* edit, const QString& text)
{
    // sendEvent delivers synchronously, so the committed text, and any quick-code update it
    // triggers, are in place when typeText returns.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

/// Answers every input box with the given text for the lifetime of the scope.
struct InputAnswer
{
    // text is captured by value, so the lambda keeps its own copy after the constructor's argument
    // is gone.
    explicit InputAnswer(const QString& text)
    {
        InputBox::setResponder(
            [text](const QString&, const QString&) { return std::optional<QString>(text); });
    }
    // An empty function clears the responder. Tests put the object in a block, so each editCode
    // call sees only the answer scripted for it.
    ~InputAnswer() { InputBox::setResponder({}); }
};

QStringList column(DataGrid* grid, const QString& field)
{
    QStringList out;
    RowsModel* m = grid->model();
    // fetchAll runs first, so rows beyond the first page are included; the list follows the
    // model's row order.
    m->fetchAll();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->value(r, field).toString();
    return out;
}

void addPartner(test::TestAccountSet& set, const QString& code, const QString& name, int cls,
                bool state = true)
{
    core::Partner p;
    p.code = code;
    p.name = name;
    p.classId = cls;
    p.state = state;
    // Goes through PartnerService rather than raw SQL, so partners are stored as the service
    // writes them; state defaults to enabled.
    core::PartnerService(set.dm()).insert(p, false, QStringLiteral("admin"));
}

} // namespace

TEST(PartnerWindows, NewPartnerWithAutomaticCodeAndTheChecksInOrder)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    const int cls =
        core::classtree::insert(set.connection(), QStringLiteral("ZlCustomClass"), 0, QStringLiteral("客户"));
    PartnerEditDialog dlg;
    // addRecord titles the dialog for a new record, checks the auto-code box and proposes K00001
    // in a disabled code edit.
    dlg.addRecord();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("新增记录"));
    EXPECT_TRUE(dlg.autoCodeBox()->isChecked());
    EXPECT_EQ(dlg.edit(QStringLiteral("edtCode"))->text(), QStringLiteral("K00001"));
    EXPECT_FALSE(dlg.edit(QStringLiteral("edtCode"))->isEnabled());

    // With both name and class empty, the name warning comes first.
    dlg.save();
    EXPECT_TRUE(msg.saw(Kind::Warning, QStringLiteral("名称不能为空。")));
    // Text typed through the input method regenerates the quick code: HNSM for 华南商贸.
    typeText(dlg.edit(QStringLiteral("edtName")), QStringLiteral("华南商贸"));
    EXPECT_EQ(dlg.edit(QStringLiteral("edtIMCode"))->text(), QStringLiteral("HNSM"));
    dlg.save();
    // With a name present, the next check is the class.
    EXPECT_EQ(msg.last().text, QStringLiteral("所属分类不能为空。"));

    dlg.edit(QStringLiteral("edtClass"))->setText(QStringLiteral("%1)客户").arg(cls));
    // Another client takes K00001 meanwhile: the save takes the next code.
    addPartner(set, QStringLiteral("K00001"), QStringLiteral("别人的"), cls);
    // K00001 is taken by now, so the save stores the record under K00002 and savedCode reports
    // that. The form then proposes K00003.
    dlg.save();
    EXPECT_EQ(msg.last().text, QStringLiteral("保存成功，可继续录入下笔记录。"));
    EXPECT_EQ(dlg.savedCode(), QStringLiteral("K00002"));
    const auto saved = core::PartnerService(set.dm()).find(QStringLiteral("K00002"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("华南商贸"));
    EXPECT_EQ(saved->classId, cls);

    // Ready for the next one; a disabled partner needs a yes.
    EXPECT_EQ(dlg.edit(QStringLiteral("edtCode"))->text(), QStringLiteral("K00003"));
    typeText(dlg.edit(QStringLiteral("edtName")), QStringLiteral("北方公司"));
    dlg.edit(QStringLiteral("edtClass"))->setText(QStringLiteral("%1)客户").arg(cls));
    dlg.stateCombo()->setCurrentText(QStringLiteral("停用"));
    // A no to the disable question stops the save, so K00003 stays absent. The same form saved
    // after a yes is stored with state false.
    msg.answer(false);
    dlg.save();
    EXPECT_TRUE(msg.saw(Kind::Question,
                        QStringLiteral("是否要停用该信息？停用后在业务单据中将不能使用本信息，继续吗？")));
    EXPECT_FALSE(core::PartnerService(set.dm()).find(QStringLiteral("K00003")).has_value());
    msg.answer(true);
    dlg.save();
    EXPECT_EQ(core::PartnerService(set.dm()).find(QStringLiteral("K00003"))->state,
              std::optional<bool>(false));
}

TEST(PartnerWindows, EditAndChangeTheCode)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    addPartner(set, QStringLiteral("K1"), QStringLiteral("甲"), 1);
    addPartner(set, QStringLiteral("K2"), QStringLiteral("乙"), 1);
    // K1 is referenced by a BUSBILL row so the rename can be seen reaching bills.
    sql(set.connection(), QStringLiteral("INSERT INTO BUSBILL (BILLCODE, CUSCODE) VALUES ('XS1', 'K1')"));

    PartnerEditDialog dlg;
    dlg.editRecord(QStringLiteral("K1"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("修改记录"));
    // Editing disables both the code edit and the auto-code box; the code can change only through
    // editCode.
    EXPECT_FALSE(dlg.edit(QStringLiteral("edtCode"))->isEnabled());
    EXPECT_FALSE(dlg.autoCodeBox()->isEnabled());
    EXPECT_FALSE(dlg.editCodeButton()->isHidden());
    EXPECT_EQ(dlg.edit(QStringLiteral("edtName"))->text(), QStringLiteral("甲"));

    {
        // K2 already exists, so the rename is refused with a warning.
        InputAnswer answer(QStringLiteral("K2"));
        dlg.editCode();
    }
    EXPECT_EQ(msg.last().text, QStringLiteral("系统已存在该编码，请输入另一个。"));
    {
        // K9 is free: both the partner code and the bill's CUSCODE change.
        InputAnswer answer(QStringLiteral("K9"));
        dlg.editCode();
    }
    EXPECT_EQ(msg.last().text, QStringLiteral("编码修改成功，刷新客户供应商资料窗口将会看到已修改的编码。"));
    EXPECT_EQ(count(set.connection(), QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE CUSCODE='K9'")), 1);

    // A save after the change writes the partner under its new code.
    dlg.edit(QStringLiteral("edtPhone"))->setText(QStringLiteral("020-1234"));
    // The dialog keeps the new code, so this save updates K9's phone and shows the editing variant
    // of the success message.
    dlg.save();
    EXPECT_EQ(msg.last().text, QStringLiteral("保存成功，即将关闭该窗口。"));
    EXPECT_EQ(core::PartnerService(set.dm()).find(QStringLiteral("K9"))->phone, QStringLiteral("020-1234"));
}

TEST(PartnerWindows, TheListShowsARenamedCodeAtOnce)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    addPartner(set, QStringLiteral("K1"), QStringLiteral("甲"), 1);
    addPartner(set, QStringLiteral("K2"), QStringLiteral("乙"), 1);
    PartnerListPage page;
    page.grid()->setCurrentSourceRow(0);
    // The user renames K1 in the edit dialog and leaves it with 关闭, saving nothing else.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<PartnerEditDialog*>(QApplication::activeModalWidget());
        // ASSERT_TRUE inside the lambda only returns from the lambda, and it fails the test if no
        // PartnerEditDialog is the active modal widget.
        ASSERT_TRUE(dlg);
        InputAnswer answer(QStringLiteral("K7"));
        dlg->editCode();
        // The close button leaves without a further save; the list must still show the new code.
        dlg->closeButton()->click();
    });
    // editRecord opens the dialog for the current row, K1. The single-shot timer queued above
    // fires only once an event loop runs, so it can find and drive the dialog while editRecord is
    // waiting on it.
    page.editRecord();
    // K7 now sorts after K2, and the current row follows the renamed partner.
    EXPECT_EQ(column(page.grid(), QStringLiteral("CUSCODE")),
              (QStringList{QStringLiteral("K2"), QStringLiteral("K7")}));
    // The value is trimmed, so any padding in the fetched CUSCODE does not affect the comparison.
    EXPECT_EQ(page.grid()->currentValue(QStringLiteral("CUSCODE")).toString().trimmed(),
              QStringLiteral("K7"));
}

TEST(PartnerWindows, ListShowsDisabledGreyAndRefusesPartnersInUse)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    const int cls = core::classtree::insert(c, QStringLiteral("ZlCustomClass"), 0, QStringLiteral("客户"));
    const int sub = core::classtree::insert(c, QStringLiteral("ZlCustomClass"), cls, QStringLiteral("学校"));
    // K1 appears in INITMONEY, K2 is disabled and sits in the sub-class, and K3 has class 99 and a
    // CUSTOMPRICE row.
    addPartner(set, QStringLiteral("K1"), QStringLiteral("用过期初"), cls);
    addPartner(set, QStringLiteral("K2"), QStringLiteral("停用的"), sub, false);
    addPartner(set, QStringLiteral("K3"), QStringLiteral("可删的"), 99);
    sql(c, QStringLiteral("INSERT INTO INITMONEY (BILLCODE, CUSCODE) VALUES ('YS1', 'K1')"));
    sql(c, QStringLiteral("INSERT INTO CUSTOMPRICE (CUSCODE, SPCODE, SALEPRICE) VALUES ('K3', 'S1', 5)"));

    PartnerListPage page;
    EXPECT_EQ(page.objectName(), QStringLiteral("frmZlCustom"));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("客户供应商资料管理"));
    EXPECT_EQ(column(page.grid(), QStringLiteral("CUSCODE")),
              (QStringList{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")}));
    const QModelIndex k2 = page.grid()->model()->index(1, 0);
    // Row 1 is K2, the disabled partner, drawn grey as 128,128,128.
    EXPECT_EQ(page.grid()->model()->data(k2, Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));

    // The class tree narrows to a class and its descendants.
    page.classTree()->selectClass(cls);
    // Selecting cls lists K1 and K2, because K2's class is a child of cls; K3 in class 99 drops
    // out.
    EXPECT_EQ(column(page.grid(), QStringLiteral("CUSCODE")),
              (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
    // Selecting 0, the parent id given to top-level classes, brings all three rows back before the
    // deletes.
    page.classTree()->selectClass(0);

    page.grid()->setCurrentSourceRow(0);
    // K1 has an INITMONEY row, so deletion is refused and ZLCUSTOM still holds 3 rows.
    page.delRecord();
    EXPECT_EQ(msg.last().kind, Kind::Warning);
    EXPECT_EQ(msg.last().text, QStringLiteral("该往来位已经开始使用，不能删除，如不使用请修改为停用状态。"));
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLCUSTOM")), 3);

    page.grid()->setCurrentSourceRow(2);
    msg.answer(true);
    // After the yes, K3 and its CUSTOMPRICE row are both removed and the grid drops to 2 rows.
    page.delRecord();
    EXPECT_TRUE(msg.saw(Kind::Question, QStringLiteral("是否真的要删除当前选中的信息。")));
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLCUSTOM WHERE CUSCODE='K3'")), 0);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE")), 0);
    EXPECT_EQ(page.grid()->model()->rowCount(), 2);

    // Search replaces the class choice; the quick codes of every row are written.
    page.searchRecord(QStringLiteral("CusName"), QStringLiteral("停用"), false);
    EXPECT_TRUE(page.keyEdit()->text().isEmpty()); // an empty 查询内容 shows every row
    EXPECT_EQ(page.grid()->model()->rowCount(), 2);
    page.keyEdit()->setText(QStringLiteral("停用"));
    // The same call gave 2 rows while keyEdit was empty and gives only K2 once it holds 停用, so the
    // result follows the key edit's text.
    page.searchRecord(QStringLiteral("CusName"), QStringLiteral("停用"), false);
    EXPECT_EQ(column(page.grid(), QStringLiteral("CUSCODE")), QStringList{QStringLiteral("K2")});
    // generateImCodes writes IMCODE into the table; for K2, named 停用的, the stored code is TYD.
    page.generateImCodes();
    EXPECT_EQ(msg.last().text, QStringLiteral("生成拼音简码成功。刷新后可看到效果"));
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT IMCODE FROM ZLCUSTOM WHERE CUSCODE='K2'")).toString(),
              QStringLiteral("TYD"));
}

TEST(PartnerWindows, PickerListsPartnersInUseAndFindsKeywords)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    addPartner(set, QStringLiteral("K1"), QStringLiteral("华南商贸"), 1);
    addPartner(set, QStringLiteral("K2"), QStringLiteral("停用商行"), 1, false);
    addPartner(set, QStringLiteral("K3"), QStringLiteral("北方公司"), 1);

    PartnerPicker picker;
    // prepare lists only enabled partners, so the disabled K2 is left out.
    picker.prepare();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("往来单位选择"));
    EXPECT_EQ(picker.keyEdit()->placeholderText(), PartnerPicker::hintText());
    EXPECT_EQ(column(picker.grid(), QStringLiteral("CUSCODE")),
              (QStringList{QStringLiteral("K1"), QStringLiteral("K3")}));
    picker.keyEdit()->setText(QStringLiteral("北方"));
    // search narrows the list by the key edit's text, here down to K3.
    picker.search();
    EXPECT_EQ(column(picker.grid(), QStringLiteral("CUSCODE")), QStringList{QStringLiteral("K3")});
    picker.grid()->setCurrentSourceRow(0);
    // choose takes the current row and marks the picker as selected; current() renders it as
    // code)name.
    picker.choose();
    EXPECT_TRUE(picker.isSelect());
    EXPECT_EQ(picker.current().text(), QStringLiteral("K3)北方公司"));

    // A picker searched for a key that matches nothing has no row to choose. It reports that there
    // are no customers and stays unselected.
    PartnerPicker empty;
    empty.keyEdit()->setText(QStringLiteral("没有这个"));
    empty.search();
    empty.choose();
    EXPECT_EQ(msg.last().text, QStringLiteral("没有客户信息。"));
    EXPECT_FALSE(empty.isSelect());
}

TEST(PartnerWindows, CustomerPricesPerCustomer)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    sql(c, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPOUTPRICE) VALUES ('S1', '红茶', 10)"));
    sql(c, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPOUTPRICE) VALUES ('S2', '绿茶', 20)"));
    addPartner(set, QStringLiteral("K1"), QStringLiteral("甲"), 1);
    addPartner(set, QStringLiteral("K2"), QStringLiteral("乙"), 1);

    CustomPricePage page;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("销售价格设置"));
    CustomPriceModel* goods = page.goodsModel();
    // goodsModel holds both goods for the current customer, which starts as the first row, K1.
    ASSERT_EQ(goods->rowCount(), 2);
    EXPECT_EQ(page.currentCode(), QStringLiteral("K1"));
    // With no custom price yet, CusPrice shows the goods' own SPOUTPRICE, 20 for S2, to two
    // decimals.
    EXPECT_EQ(goods->data(goods->index(1, CustomPriceModel::CusPrice), Qt::DisplayRole).toString(),
              QStringLiteral("20.00"));
    // SpOutPrice is read-only; CusPrice accepts 18.5 but rejects text that is not a number.
    EXPECT_FALSE(goods->flags(goods->index(1, CustomPriceModel::SpOutPrice)) & Qt::ItemIsEditable);
    EXPECT_TRUE(
        goods->setData(goods->index(1, CustomPriceModel::CusPrice), QStringLiteral("18.5"), Qt::EditRole));
    EXPECT_FALSE(
        goods->setData(goods->index(0, CustomPriceModel::CusPrice), QStringLiteral("abc"), Qt::EditRole));

    // Saving asks first, naming the customer, and then writes one CUSTOMPRICE row per goods. That
    // gives 2 rows for K1, S1 included, although its price was never edited.
    msg.answer(true);
    page.savePrices();
    EXPECT_TRUE(msg.saw(Kind::Question, QStringLiteral("是否要保存客户【甲】的销售价格？")));
    EXPECT_EQ(msg.last().text, QStringLiteral("客户销售价格设置成功。"));
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE WHERE CUSCODE='K1'")), 2);

    // Another customer shows the plain sales prices; back to the first shows its own.
    page.customerGrid()->setCurrentSourceRow(1);
    // customerChanged reloads prices for the current row. K2 has none, so S2 shows 20.00 again;
    // back on K1 it shows the saved 18.50.
    page.customerChanged();
    EXPECT_EQ(goods->data(goods->index(1, CustomPriceModel::CusPrice), Qt::DisplayRole).toString(),
              QStringLiteral("20.00"));
    page.customerGrid()->setCurrentSourceRow(0);
    page.customerChanged();
    EXPECT_EQ(goods->data(goods->index(1, CustomPriceModel::CusPrice), Qt::DisplayRole).toString(),
              QStringLiteral("18.50"));

    // Deleting removes K1's rows, and K1 held every row in the table, so the count falls to 0.
    msg.answer(true);
    page.deletePrices();
    EXPECT_TRUE(msg.saw(Kind::Question, QStringLiteral("是否要删除当前客户 甲 的销售价格？")));
    EXPECT_EQ(msg.last().text, QStringLiteral("已成功删除该客户的销售价格。请刷新数据"));
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE")), 0);
}

TEST(EmployeeWindows, DefaultHandlerIsKeptAcrossARestart)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    const int dept = core::classtree::insert(set.connection(), QStringLiteral("ZlEmployeeClass"), 0,
                                             QStringLiteral("销售部"));
    EmployeeEditDialog dlg;
    // Employee codes are proposed from E00001.
    dlg.addRecord();
    EXPECT_EQ(dlg.edit(QStringLiteral("edtCode"))->text(), QStringLiteral("E00001"));
    typeText(dlg.edit(QStringLiteral("edtName")), QStringLiteral("张三"));
    // With the name set, save checks sex before class.
    dlg.save();
    EXPECT_EQ(msg.last().text, QStringLiteral("请选择性别。"));
    dlg.sexCombo()->setCurrentText(QStringLiteral("男性"));
    dlg.save();
    EXPECT_EQ(msg.last().text, QStringLiteral("请选择所属分类。"));
    dlg.edit(QStringLiteral("edtClass"))->setText(QStringLiteral("%1)销售部").arg(dept));
    dlg.dateEdit()->setDate(QDate(2022, 2, 3));
    // Checking the default box stores the employee's name, not the code, in DefaultEmp.
    dlg.defaultBox()->setChecked(true);
    dlg.save();
    EXPECT_EQ(msg.last().text, QStringLiteral("保存成功，可继续录入下笔记录。"));
    EXPECT_EQ(set.dm().settings().DefaultEmp, QStringLiteral("张三"));

    // "A restart": the settings are read again from SysSet.ini.
    EXPECT_EQ(Settings::load(AppPaths::sysSetIni(), AppPaths::programDir()).DefaultEmp,
              QStringLiteral("张三"));
    // Reopening the record shows the default box checked and the code edit enabled, unlike the
    // partner dialog. The date and the id)name class text are also restored.
    EmployeeEditDialog again;
    again.editRecord(QStringLiteral("E00001"));
    EXPECT_TRUE(again.defaultBox()->isChecked());
    EXPECT_TRUE(again.edit(QStringLiteral("edtCode"))->isEnabled());
    EXPECT_EQ(again.dateEdit()->date(), QDate(2022, 2, 3));
    EXPECT_EQ(again.edit(QStringLiteral("edtClass"))->text(), QStringLiteral("%1)销售部").arg(dept));
}

TEST(EmployeeWindows, PickerHidesEmployeesWhoLeft)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    sql(set.connection(),
        QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME, EMPSTATE) VALUES ('E1', '张三', TRUE)"));
    sql(set.connection(),
        QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME, EMPSTATE) VALUES ('E2', '李四', FALSE)"));
    EmployeePicker picker;
    // prepare leaves out E2, whose EMPSTATE is FALSE. choose with no row set takes the only row.
    picker.prepare();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("员工选择"));
    EXPECT_EQ(column(picker.grid(), QStringLiteral("EMPNAME")), QStringList{QStringLiteral("张三")});
    picker.choose();
    EXPECT_EQ(picker.current().name, QStringLiteral("张三"));
}

TEST(WarehouseWindows, DefaultWarehouseAndRenameReachStockAndBills)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    WarehouseEditDialog dlg;
    dlg.addRecord();
    // The code edit holds the warehouse name; save still requires edtMan.
    dlg.edit(QStringLiteral("edtCode"))->setText(QStringLiteral("主仓"));
    dlg.save();
    EXPECT_EQ(msg.last().text, QStringLiteral("仓管员不能为空。"));
    dlg.edit(QStringLiteral("edtMan"))->setText(QStringLiteral("张三"));
    // The default box stores the warehouse name in DefaultCK.
    dlg.defaultBox()->setChecked(true);
    dlg.save();
    EXPECT_EQ(msg.last().text, QStringLiteral("保存成功，可继续录入下笔记录。"));
    EXPECT_EQ(set.dm().settings().DefaultCK, QStringLiteral("主仓"));

    // 主仓 is then used in stock, in a BUSBILL row and as INCK of a DBBILL row; OUTCK 二仓 is a
    // different name.
    sql(c, QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('主仓', 'S1', 3)"));
    sql(c, QStringLiteral("INSERT INTO BUSBILL (BILLCODE, CKNAME) VALUES ('XS1', '主仓')"));
    sql(c, QStringLiteral("INSERT INTO DBBILL (BILLCODE, OUTCK, INCK) VALUES ('DB1', '二仓', '主仓')"));

    WarehouseListPage page;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("仓库设置"));
    ASSERT_EQ(page.grid()->model()->rowCount(), 1);
    page.grid()->setCurrentSourceRow(0);
    // 主仓's uses in STOCKINFO, BUSBILL and DBBILL are in place, and deletion is refused.
    page.delRecord();
    EXPECT_EQ(msg.last().text, QStringLiteral("该仓库已使用，不有删除"));

    WarehouseEditDialog edit;
    edit.editRecord(QStringLiteral("主仓"));
    EXPECT_TRUE(edit.defaultBox()->isChecked());
    // Editing disables the code edit; the name changes only through editName.
    EXPECT_FALSE(edit.edit(QStringLiteral("edtCode"))->isEnabled());
    {
        InputAnswer answer(QStringLiteral("总仓"));
        // editName rewrites the name in STOCKINFO, BUSBILL and DBBILL's INCK, and in DefaultCK as
        // read back from SysSet.ini.
        edit.editName();
    }
    EXPECT_EQ(msg.last().text, QStringLiteral("名称修改成功，刷新仓库资料窗口将会看到已修改的名称。"));
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM STOCKINFO WHERE CKNAME='总仓'")), 1);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE CKNAME='总仓'")), 1);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM DBBILL WHERE INCK='总仓'")), 1);
    EXPECT_EQ(Settings::load(AppPaths::sysSetIni(), AppPaths::programDir()).DefaultCK,
              QStringLiteral("总仓"));
}

TEST(BankWindows, BalanceIsOpeningPlusAuditedMovements)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    core::Bank b;
    b.code = QStringLiteral("001");
    b.name = QStringLiteral("现金");
    b.initMoney = Decimal::fromInt(100);
    core::BankService(set.dm()).insert(b, QStringLiteral("admin"));
    // Z1 has ISSH TRUE for 50; Z2 below has ISSH FALSE for 70.
    sql(c, QStringLiteral("INSERT INTO SZBILL (BILLCODE, SZTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Z1', "
                          "'日常收入', '001', 50, TRUE)"));
    sql(c, QStringLiteral("INSERT INTO SZBILL (BILLCODE, SZTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Z2', "
                          "'日常收入', '001', 70, FALSE)"));

    BankListPage page;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("结算帐户管理"));
    RowsModel* m = page.grid()->model();
    const int balance = m->columnOfField(QStringLiteral("BankMoney"));
    // Before recalculation the balance column shows the opening 100.00.
    EXPECT_EQ(m->data(m->index(0, balance), Qt::DisplayRole).toString(), QStringLiteral("100.00"));
    // recalculate shows a progress text through the messenger and reports success. After
    // refreshRecord the balance is 100 + 50 = 150.00, with Z2's 70 left out.
    page.recalculate();
    EXPECT_EQ(msg.last().text, QStringLiteral("更新余额成功，请点击本窗口的刷新按钮查看最新帐户状态。"));
    EXPECT_TRUE(msg.progressTexts().contains(
        QStringLiteral("正在更新余额，请稍后...因计算机环境因素影响，需少许时间。")));
    page.refreshRecord();
    EXPECT_EQ(m->data(m->index(0, balance), Qt::DisplayRole).toString(), QStringLiteral("150.00"));

    page.grid()->setCurrentSourceRow(0);
    // SZBILL rows reference account 001, so deletion is refused.
    page.delRecord();
    EXPECT_EQ(msg.last().text, QStringLiteral("本帐户已经在日常收支单据中使用，不能删除。"));
}

TEST(ImportWindows, PartnersAndEmployeesFromAWorkbook)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    const int cls = core::classtree::insert(c, QStringLiteral("ZlCustomClass"), 0, QStringLiteral("客户"));
    core::SheetTable t;
    t.headers = {QStringLiteral("客户编码"), QStringLiteral("客户名称"), QStringLiteral("联系电话")};
    t.rows = {{QStringLiteral("K1"), QStringLiteral("华南商贸"), QStringLiteral("123")},
              {QStringLiteral("K2"), QString(), QStringLiteral("456")}};
    // The workbook goes into the program folder; K2's blank name is the row that must stop the
    // import.
    const QString path = set.programDir() + QStringLiteral("partners.xls");
    QString error;
    ASSERT_TRUE(core::XlsWriter::write(path, QStringLiteral("Sheet1"), t, &error)) << error.toStdString();

    {
        PartnerImportDialog dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("往来单位EXCEL文件导入"));
        // Opening the file sets each mapping combo from the matching header caption.
        ASSERT_TRUE(dlg.openFile(path));
        EXPECT_EQ(dlg.mappingCombo(QStringLiteral("cbbCode"))->currentText(), QStringLiteral("客户编码"));
        EXPECT_EQ(dlg.mappingCombo(QStringLiteral("cbbPhone"))->currentText(), QStringLiteral("联系电话"));
        // startImport checks the class first, then the state, then the name column. The blank name
        // in K2 blocks K1 as well, so ZLCUSTOM stays empty.
        dlg.startImport();
        EXPECT_EQ(msg.last().text,
                  QStringLiteral("请选择本次导入的分类，如没有选择，请新建好对应的分类再导。"));
        dlg.classEdit()->setText(QStringLiteral("%1)客户").arg(cls));
        dlg.startImport();
        EXPECT_EQ(msg.last().text, QStringLiteral("请选择使用状态。"));
        dlg.stateCombo()->setCurrentText(QStringLiteral("启用"));
        EXPECT_FALSE(dlg.startImport());
        EXPECT_EQ(msg.last().text,
                  QStringLiteral("EXCEL文件中的客户名称列为空，不能导入。请填好EXCEL的客户名称列。"));
        EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLCUSTOM")), 0);
    }

    // The same path is overwritten with a one-row employee sheet.
    t.headers = {QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("性别")};
    t.rows = {{QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("男性")}};
    ASSERT_TRUE(core::XlsWriter::write(path, QStringLiteral("Sheet1"), t, &error));
    EmployeeImportDialog dlg;
    ASSERT_TRUE(dlg.openFile(path));
    EXPECT_EQ(dlg.mappingCombo(QStringLiteral("cbbSex"))->currentText(), QStringLiteral("性别"));
    // The class text 1)销售部 is typed directly; no employee class is created in this test.
    dlg.classEdit()->setText(QStringLiteral("1)销售部"));
    dlg.startImport();
    EXPECT_EQ(msg.last().text, QStringLiteral("请选择职员的在职状态。"));
    dlg.stateCombo()->setCurrentText(QStringLiteral("在职"));
    // Once the state is set, the single row imports and is stored with sex 男性 and EMPSTATE true.
    EXPECT_TRUE(dlg.startImport());
    EXPECT_EQ(msg.last().kind, Kind::Notice);
    EXPECT_EQ(msg.last().text, QStringLiteral("本次导入操作已完成。"));
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLEMPLOYEE WHERE EMPSEX='男性' AND EMPSTATE")),
              1);
}

TEST(ImportWindows, TemplateIsWrittenWhenTheFolderLacksItAndMapsItself)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    QString opened;
    // Records the path instead of opening it, and is cleared right after openTemplate.
    FileDialogs::setShellOpener([&opened](const QString& path) { opened = path; });
    PartnerImportDialog dlg;
    // openTemplate writes 往来单位模板.xls into the Excel folder and hands its path to the shell opener;
    // the assert confirms the file exists.
    dlg.openTemplate();
    FileDialogs::setShellOpener({});
    EXPECT_EQ(opened, AppPaths::excelDir() + QStringLiteral("往来单位模板.xls"));
    ASSERT_TRUE(QFile::exists(opened));
    // The template's own headers map every combo.
    ASSERT_TRUE(dlg.openFile(opened));
    // Each of the twelve combos must sit above index 0, on a column rather than its first entry,
    // so every template header maps.
    for (const char* name : {"cbbCode", "cbbName", "cbbMan", "cbbPhone", "cbbAddr", "cbbEmail", "cbbFax",
                             "cbbURL", "cbbBank", "cbbTax", "cbbBankNo", "cbbNote"})
        EXPECT_GT(dlg.mappingCombo(QString::fromLatin1(name))->currentIndex(), 0) << name;
}
