/*
 * Tests the operator rights manager and the add/edit operator dialog against a test account set
 * that SetUp extends with operators E00001 and E00002. open() sets the acting operator on dm,
 * loads that operator's rights into the shared OperatorRights::current() and shows the manager,
 * which applies those rights when it shows. TearDown resets the shared rights and restores the
 * employee picker saved when the fixture was built, so state set in one test does not reach the
 * next. The tests cover refusal rules, saving rights and their effect on a later MainWindow,
 * withheld buttons, deletion, and adding an operator picked from the employees.
 */
#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/admin/OperatorService.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/admin/EditUserDialog.h"
#include "ui/admin/UserManager.h"
#include "ui/main/HomePage.h"
#include "ui/main/MainWindow.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// Adds an active operator with a fixed question and answer and no password.
void addOperator(fb::Connection& c, const QString& code, const QString& name)
{
    core::OperatorForm f;
    f.code = code;
    f.name = name;
    f.state = QStringLiteral("使用");
    f.question = QStringLiteral("我的生日是多少");
    f.answer = QStringLiteral("0101");
    core::operators::add(c, f);
}

// Reads every right the operator has a row for and checks each one whose enName is not withheld.
// The tree is then saved as admin, so an empty list grants everything.
void grantAllBut(fb::Connection& c, const QString& code, const QStringList& withheld)
{
    std::vector<std::pair<int, bool>> tree;
    for (const auto& r : core::operators::rights(c, code))
        tree.emplace_back(r.mainKey, !withheld.contains(r.enName));
    core::operators::saveRights(c, QStringLiteral("admin"), code, tree);
}

QToolButton* button(QWidget* w, const char* name)
{
    return w->findChild<QToolButton*>(QString::fromLatin1(name));
}

// Returns the first exact match at any depth, or nullptr if there is none. Callers usually
// dereference it directly.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

class UserManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addOperator(set.connection(), QStringLiteral("E00001"), QStringLiteral("张三"));
        addOperator(set.connection(), QStringLiteral("E00002"), QStringLiteral("李四"));
    }
    void TearDown() override
    {
        core::OperatorRights::current().reset();
        // Restores the picker captured in m_picker, undoing setEmployeePicker in the add-operator
        // test.
        EditUserDialog::setEmployeePicker(m_picker);
    }
    /// The manager as the logged-in operator sees it (rights applied when it shows).
    std::unique_ptr<UserManager> open(const QString& acting)
    {
        // userCode and the rights must be set before the manager is built and shown, because it
        // applies them then.
        set.dm().userCode = acting;
        core::OperatorRights::current().load(set.connection(), acting);
        auto m = std::make_unique<UserManager>();
        m->show();
        return m;
    }

    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    // Initialised when the fixture is built, before any test body replaces the picker.
    EditUserDialog::EmployeePicker m_picker = EditUserDialog::employeePicker();
};

} // namespace

TEST_F(UserManagerTest, ListsOperatorsAndTheirRightsTree)
{
    auto m = open(QStringLiteral("admin"));
    EXPECT_EQ(m->windowTitle(), QStringLiteral("操作员权限管理"));
    // Three rows: the built-in admin plus the two operators added in SetUp.
    EXPECT_EQ(m->operatorList()->rowCount(), 3);
    m->selectOperator(QStringLiteral("E00001"));
    QTreeWidget* tree = m->rightsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 8);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("系统管理"));
    QTreeWidgetItem* sxch = node(tree, QStringLiteral("销售送货管理"));
    ASSERT_NE(sxch, nullptr);
    EXPECT_EQ(sxch->parent()->text(0), QStringLiteral("销售管理"));
    // Unchecked because E00001 has no granted rights yet.
    EXPECT_EQ(sxch->checkState(0), Qt::Unchecked);
    ASSERT_NE(node(tree, QStringLiteral("保存权限")), nullptr);
    EXPECT_EQ(node(tree, QStringLiteral("保存权限"))->parent()->text(0), QStringLiteral("操作员管理"));
    // Checking a node leaves its parent and children alone.
    QTreeWidgetItem* manager = node(tree, QStringLiteral("操作员管理"));
    // Check states do not cascade to the parent or the children.
    manager->setCheckState(0, Qt::Checked);
    EXPECT_EQ(manager->parent()->checkState(0), Qt::Unchecked);
    EXPECT_EQ(manager->child(0)->checkState(0), Qt::Unchecked);
}

TEST_F(UserManagerTest, RulesRefuseWithTheirMessages)
{
    struct Case
    {
        const char* acting;
        const char* selected;
        const char* button;
        const char16_t* message;
    };
    const Case cases[] = {
        {"E00001", "E00002", "btnEdit", u"您不是系统管理员，不能修改其它操作员信息。"},
        {"E00001", "E00002", "btnDel", u"不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。"},
        {"admin", "admin", "btnDel", u"系统内置的管理员帐号不能删除。"},
        {"admin", "admin", "btnSaveRight", u"当前选中的为系统管理员，不能更改权限。"},
        {"E00001", "E00002", "btnSaveRight",
         u"您不是系统管理员，不能修改其它操作员信息，请联系管理员来操作。"},
        {"E00001", "E00001", "btnSaveRight", u"您不是系统管理员，不能更改自己的权限，请联系管理员来操作。"},
        {"E00001", "E00002", "btnSelectAll",
         u"您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。"},
        {"admin", "admin", "btnSelectAll", u"当前选中的为系统管理员，具有最高权限，不需再执行此操作。"},
        {"E00001", "E00002", "btnClearAll", u"您不是管理员，不能更改其它操作员信息，请联系管理员来操作。"},
        {"admin", "admin", "btnClearAll", u"系统管理员为内置账号，不能修改权限。"},
    };
    // E00001 gets every right, so the buttons are enabled and each refusal below comes from the
    // rule, not from a disabled button.
    grantAllBut(set.connection(), QStringLiteral("E00001"), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.acting) + " " + c.selected + " " + c.button);
        auto m = open(QString::fromLatin1(c.acting));
        m->selectOperator(QString::fromLatin1(c.selected));
        // Stored before the click and compared afterwards to show that a refused action leaves the
        // tree as it was.
        const int checked = node(m->rightsTree(), QStringLiteral("系统管理"))->checkState(0);
        messages.clear();
        button(m.get(), c.button)->click();
        // Each refusal shows exactly one warning with the shared caption.
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.last().kind, Kind::Warning);
        EXPECT_EQ(messages.last().caption, QStringLiteral("系统警告"));
        EXPECT_EQ(messages.last().text, QString::fromUtf16(c.message));
        EXPECT_EQ(node(m->rightsTree(), QStringLiteral("系统管理"))->checkState(0), checked);
    }
}

TEST_F(UserManagerTest, SavedRightsShapeTheOperatorsNextMenu)
{
    auto m = open(QStringLiteral("admin"));
    m->selectOperator(QStringLiteral("E00001"));
    button(m.get(), "btnSelectAll")->click();
    node(m->rightsTree(), QStringLiteral("销售送货管理"))->setCheckState(0, Qt::Unchecked);
    node(m->rightsTree(), QStringLiteral("商品资料管理"))->setCheckState(0, Qt::Unchecked);
    // Answers yes to the confirmation that saving asks first.
    messages.answer(true);
    button(m.get(), "btnSaveRight")->click();
    EXPECT_TRUE(messages.saw(Kind::Question, QStringLiteral("确定要更改操作员：张三 的权限吗？")));
    EXPECT_TRUE(messages.saw(Kind::Notice,
                             QStringLiteral("操作员权限已分配成功，该操作员在下次登陆系统后设置方可生效。")));
    // The manager is destroyed before the main window is built for the operator's next login.
    m.reset();

    // Next login of that operator.
    set.dm().userCode = QStringLiteral("E00001");
    MainWindow w;
    // MainWindow disables the menu actions whose rights were unchecked and keeps the rest enabled.
    EXPECT_FALSE(w.menuAction(QStringLiteral("mmSXCH"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("mmSpInfo"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("mmSXTH"))->isEnabled());
    EXPECT_TRUE(w.menuAction(QStringLiteral("mmOperMan"))->isEnabled());
    messages.clear();
    // The home-page shortcut for a withheld function is not disabled but refuses with a message.
    w.homePage()->findChild<QToolButton*>(QStringLiteral("btnSpInfo"))->click();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("没有该功能的操作权限，请在系统管理-操作员选项分配操作权限。"));

    // "全清" on another operator's row changes only the tree; nothing is stored without 保存权限.
    set.dm().userCode = QStringLiteral("admin");
    core::OperatorRights::current().reset();
    auto again = open(QStringLiteral("admin"));
    again->selectOperator(QStringLiteral("E00001"));
    // Clearing all changes only the tree. The stored mmSXTH right stays granted because no save
    // was made.
    button(again.get(), "btnClearAll")->click();
    EXPECT_EQ(node(again->rightsTree(), QStringLiteral("销售退货管理"))->checkState(0), Qt::Unchecked);
    const auto stored = core::operators::rights(set.connection(), QStringLiteral("E00001"));
    const auto sxth = std::find_if(stored.begin(), stored.end(),
                                   [](const auto& r) { return r.enName == QStringLiteral("mmSXTH"); });
    ASSERT_NE(sxth, stored.end());
    EXPECT_TRUE(sxth->canPop);
}

TEST_F(UserManagerTest, WithheldButtonsStopEveryWayIn)
{
    grantAllBut(set.connection(), QStringLiteral("E00001"),
                {QStringLiteral("btnEdit"), QStringLiteral("btnDel")});
    auto m = open(QStringLiteral("E00001"));
    EXPECT_FALSE(button(m.get(), "btnEdit")->isEnabled());
    EXPECT_FALSE(button(m.get(), "btnDel")->isEnabled());
    EXPECT_TRUE(button(m.get(), "btnAdd")->isEnabled());
    m->selectOperator(QStringLiteral("E00001"));
    bool dialogShown = false;
    // The queued check runs at the processEvents call below and notes whether any action left a
    // modal dialog open.
    QTimer::singleShot(0, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            dialogShown = true;
            d->close();
        }
    });
    // The double click, the edit call and the delete call are the three ways in. With the rights
    // withheld, none of them opens a dialog or shows a message.
    emit m->operatorList()->cellDoubleClicked(m->operatorList()->currentRow(), 0);
    m->editOperator();
    m->deleteOperator();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(UserManagerTest, DeleteAfterTheQuestion)
{
    auto m = open(QStringLiteral("admin"));
    m->selectOperator(QStringLiteral("E00002"));
    // The first delete is answered no and leaves three rows. The second is answered yes and
    // deletes.
    messages.answers({false, true});
    button(m.get(), "btnDel")->click();
    EXPECT_EQ(m->operatorList()->rowCount(), 3);
    button(m.get(), "btnDel")->click();
    EXPECT_TRUE(messages.saw(Kind::Question, QStringLiteral("确定要从系统中删除操作员：李四 吗？")));
    EXPECT_EQ(messages.last().text, QStringLiteral("已成功删除该操作员。"));
    EXPECT_EQ(m->operatorList()->rowCount(), 2);
    // Deleting an operator also removes that operator's rights rows.
    EXPECT_EQ(fb::scalar(set.connection(),
                         QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode='E00002'"))
                  .toInt(),
              0);
}

TEST_F(UserManagerTest, AddingAnOperatorFromAnEmployee)
{
    // The picker is replaced so the select button fills a fixed employee code and name without
    // opening a window.
    EditUserDialog::setEmployeePicker([](QWidget*) {
        return EditUserDialog::EmployeePick(std::make_pair(QStringLiteral("E00007"), QStringLiteral("王五")));
    });
    EditUserDialog d(true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新增操作员"));
    auto* pwd = d.findChild<QLineEdit*>(QStringLiteral("edtPassword"));
    auto* pwd2 = d.findChild<QLineEdit*>(QStringLiteral("edtPassword2"));

    d.save(); // nobody chosen yet
    EXPECT_EQ(messages.last().text, QStringLiteral("操作员编码不能为空。"));

    d.findChild<QToolButton*>(QStringLiteral("btnSelectEmp"))->click();
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("edtName"))->text(), QStringLiteral("王五"));
    // The '-' is dropped as typed and a warning is shown, leaving "abc".
    QTest::keyClicks(pwd, QStringLiteral("ab-c"));
    EXPECT_EQ(pwd->text(), QStringLiteral("abc"));
    EXPECT_EQ(messages.last().text, QStringLiteral("非法的密码字符。"));
    pwd2->setText(QStringLiteral("abd"));
    d.findChild<QComboBox*>(QStringLiteral("cbbWenTi"))->setCurrentIndex(2);
    d.findChild<QLineEdit*>(QStringLiteral("edtDaan"))->setText(QStringLiteral("李梅"));
    d.save();
    EXPECT_EQ(messages.last().text, QStringLiteral("两次输入的用户密码不一致，请重新输入。"));
    pwd2->setText(QStringLiteral("abc"));
    d.save();
    EXPECT_EQ(messages.last().kind, Kind::Notice);
    EXPECT_EQ(messages.last().text, QStringLiteral("添加操作员成功，请返回操作员管理界面分配权限。"));
    // A successful add accepts the dialog.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(fb::scalar(set.connection(),
                         QStringLiteral("SELECT USERNAME FROM ZLUSERINFO WHERE USERCODE='E00007'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("王五"));

    // Editing: a blank password keeps the stored one; the built-in account cannot be stopped.
    EditUserDialog admin(false, QStringLiteral("admin"));
    EXPECT_EQ(admin.windowTitle(), QStringLiteral("修改操作员"));
    // Index 1 of the state combo stops the account, which is refused for the built-in admin.
    admin.findChild<QComboBox*>(QStringLiteral("cbbState"))->setCurrentIndex(1);
    admin.save();
    EXPECT_EQ(messages.last().text, QStringLiteral("系统内置帐号，不能停用。"));
}
