/*
 * Exercises two master-data pickers on a fresh account set, with a scripted messenger that records
 * every message and supplies answers to questions. The first test adds names through the edit
 * dialog and checks the stored count. It then checks the list's choose and delete, and that
 * another list number stays empty. The second test inserts one class under the root, checks that
 * the root cannot be chosen while a child yields "id)name", and adds a grandchild through a
 * scripted input box.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

#include "core/framework/ClassTree.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/TypeListDialog.h"
#include "ui/widgets/InputBox.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

TEST(TypeList, NamesAreAddedOneAfterAnotherChosenAndDeleted)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    // The list is opened before any record exists, so it only sees the two saved names after the
    // reload() below.
    TypeListDialog list(6);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("计量单位管理"));

    EditTypeDialog add(6);
    // Saving with an empty name must warn and write nothing, so after two named saves the count
    // below is still 2.
    add.addRecord();
    add.save();
    EXPECT_TRUE(msg.saw(Kind::Warning, QStringLiteral("名称不能为空。")));
    // The padded " 个 " is expected back as "个" from chosenName, so surrounding spaces are dropped
    // somewhere between save and read.
    for (const char* name : {" 个 ", "箱"}) {
        add.nameEdit()->setText(QString::fromUtf8(name));
        add.save(); // the dialog stays open for the next name
    }
    EXPECT_EQ(add.savedCount(), 2);
    EXPECT_EQ(
        fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM ZLTYPE WHERE TYPE=6")).toInt(), 2);

    list.reload();
    ASSERT_EQ(list.grid()->rowCount(), 2);
    list.grid()->setCurrentCell(0, 0);
    list.choose();
    EXPECT_EQ(list.chosenName(), QStringLiteral("个"));

    TypeListDialog again(6);
    again.grid()->setCurrentCell(1, 0);
    // The queued yes answers the confirmation that deleteRecord asks, so it has to be set before
    // the call.
    msg.answer(true);
    again.deleteRecord();
    EXPECT_EQ(again.grid()->rowCount(), 1);
    // Other lists are not touched.
    EXPECT_EQ(TypeListDialog(1).grid()->rowCount(), 0);
}

TEST(ClassPicker, RootCannotBeChosenAndANodeGivesIdAndName)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    const int id =
        core::classtree::insert(set.connection(), QStringLiteral("ZlSpClass"), 0, QStringLiteral("饮料"));
    // The table name is given in lower case here and in mixed case below, and both resolve to the
    // same tree.
    ClassSelectDialog dlg(QStringLiteral("zlspclass"));
    dlg.choose(); // the root is selected after loading
    EXPECT_TRUE(msg.saw(Kind::Notice, QStringLiteral("最顶级类别为系统默认，不能选择。")));
    dlg.tree()->selectClass(id);
    dlg.choose();
    // getClass joins the id, a closing parenthesis and the name: an id of 7 gives "7)饮料".
    EXPECT_EQ(dlg.getClass(), QStringLiteral("%1)饮料").arg(id));

    // Adding a child under the selected class through the input box reloads the tree with it.
    ClassSelectDialog edit(QStringLiteral("ZlSpClass"));
    edit.tree()->selectClass(id);
    // The responder answers the input box with "茶" instead of prompting; it is reset to nullptr
    // right after, so it does not carry into later code.
    InputBox::setResponder(
        [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("茶")); });
    edit.addChild();
    InputBox::setResponder(nullptr);
    const auto rows = core::classtree::load(set.connection(), QStringLiteral("ZlSpClass"));
    // Two rows are the inserted 饮料 and the new 茶, so the root shown in the tree is not a stored
    // row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].parentId, id);
    // The view puts everything under one top-level root item, so 茶 sits two levels down: root,
    // then 饮料, then 茶.
    EXPECT_EQ(edit.tree()->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("茶"));
}
