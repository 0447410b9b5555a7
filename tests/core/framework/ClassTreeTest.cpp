/*
 * Exercises the class-tree operations on a test account's database. It adds top-level, child and
 * sibling classes through a scripted answer callback, renames them, deletes them under the
 * children-and-goods rules, and finds or creates classes from typed text for imports. Selections
 * are built by the helpers from loaded rows, and the table is reloaded after each write so later
 * assertions see what was stored. Further tests check that empty and root selections are refused
 * with their notices and caption, that an in-memory forest stops at an orphan and lists
 * descendants depth first, and that only class tables are accepted as table names.
 */
#include <gtest/gtest.h>

#include "core/framework/ClassTree.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;
using Kind = test::ScriptedMessenger::Kind;

namespace {

// Returns a prompt callback that ignores its three text arguments and always yields answer;
// std::nullopt plays the cancelled prompt.
classtree::AskText answering(std::optional<QString> answer)
{
    return [answer](const QString&, const QString&, const QString&) { return answer; };
}

// Builds a non-root selection from a loaded row, carrying its id, parent id and name.
classtree::Selection node(const ClassRow& row)
{
    classtree::Selection s;
    s.hasNode = true;
    s.id = row.id;
    s.parentId = row.parentId;
    s.text = row.name;
    return s;
}

// The root selection sets isRoot and the forest's root text but leaves id and parentId at their
// defaults.
classtree::Selection root()
{
    classtree::Selection s;
    s.hasNode = true;
    s.isRoot = true;
    s.text = ClassForest::rootText();
    return s;
}

// Throws instead of returning a dummy, so a missing class fails the test and EXPECT_NO_THROW can
// check that a name exists.
const ClassRow& byName(const std::vector<ClassRow>& rows, const QString& name)
{
    for (const ClassRow& r : rows)
        if (r.name == name)
            return r;
    throw std::runtime_error("no class " + name.toStdString());
}

} // namespace

TEST(ClassTree, AddRenameDeleteFollowTheRules)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    const QString t = QStringLiteral("ZlSpClass");

    // A child of the root and a sibling of a top-level class both sit at the top.
    ASSERT_TRUE(classtree::addChild(c, t, root(), answering(QStringLiteral("饮料"))));
    // Rows are reloaded after every write so each selection uses the id and parent as stored.
    auto rows = classtree::load(c, t);
    ASSERT_TRUE(classtree::addSibling(c, t, node(byName(rows, QStringLiteral("饮料"))),
                                      answering(QStringLiteral("办公用品"))));
    rows = classtree::load(c, t);
    EXPECT_EQ(byName(rows, QStringLiteral("饮料")).parentId, 0);
    EXPECT_EQ(byName(rows, QStringLiteral("办公用品")).parentId, 0);

    const ClassRow drinks = byName(rows, QStringLiteral("饮料"));
    // The name holds an apostrophe and double quotes, which must survive the insert and match
    // exactly on reload.
    ASSERT_TRUE(classtree::addChild(c, t, node(drinks), answering(QStringLiteral("茶's \"饮品\""))));
    rows = classtree::load(c, t);
    const ClassRow tea = byName(rows, QStringLiteral("茶's \"饮品\""));
    EXPECT_EQ(tea.parentId, drinks.id);

    // Sibling of a nested class gets the same parent.
    ASSERT_TRUE(classtree::addSibling(c, t, node(tea), answering(QStringLiteral("果汁"))));
    rows = classtree::load(c, t);
    EXPECT_EQ(byName(rows, QStringLiteral("果汁")).parentId, drinks.id);

    // Blank answers and cancel write nothing.
    EXPECT_FALSE(classtree::addChild(c, t, root(), answering(QStringLiteral("   "))));
    EXPECT_FALSE(classtree::addChild(c, t, root(), answering(std::nullopt)));
    // Four classes so far: the two top-level ones plus the child and its sibling; the blank and
    // cancelled adds added none.
    EXPECT_EQ(classtree::load(c, t).size(), 4u);

    // Renaming to the same name with blanks: no statement and no message.
    msg.clear();
    // Surrounding blanks are trimmed before comparing with the current name, so this counts as
    // unchanged and returns false without any notice.
    EXPECT_FALSE(classtree::renameSelected(c, t, node(tea), answering(QStringLiteral("  茶's \"饮品\"  "))));
    EXPECT_TRUE(msg.messages().empty());
    ASSERT_TRUE(classtree::renameSelected(c, t, node(tea), answering(QStringLiteral("茶叶"))));
    EXPECT_TRUE(msg.saw(Kind::Notice, QStringLiteral("修改成功")));
    EXPECT_EQ(classtree::load(c, t).size(), 4u);
    EXPECT_NO_THROW(byName(classtree::load(c, t), QStringLiteral("茶叶")));

    // A class with children or with goods stays.
    msg.clear();
    // Drinks still has the tea and juice classes under it, so the children rule refuses it;
    // ZlSpInfo is the goods table checked for uses.
    EXPECT_FALSE(classtree::deleteSelected(c, t, QStringLiteral("ZlSpInfo"), node(drinks)));
    EXPECT_TRUE(msg.saw(Kind::Notice,
                        QStringLiteral("删除失败：该分类下已含有子类，请删除该分类下的子类后再删除该类。")));
    // A goods row pointing at tea gives tea goods but no children, so the second rule is the one
    // reached.
    fb::Transaction tx(c);
    fb::exec(tx, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, CLASSID) VALUES ('S1', 'x', :c)"),
             {{QStringLiteral("c"), tea.id}});
    tx.commit();
    EXPECT_FALSE(classtree::deleteSelected(c, t, QStringLiteral("ZlSpInfo"), node(tea)));
    EXPECT_TRUE(msg.saw(Kind::Notice, QStringLiteral("该分类下已有基础资料不能删除。")));

    const ClassRow juice = byName(classtree::load(c, t), QStringLiteral("果汁"));
    // Juice has neither children nor goods, so it is deleted and the count drops from four to
    // three.
    EXPECT_TRUE(classtree::deleteSelected(c, t, QStringLiteral("ZlSpInfo"), node(juice)));
    EXPECT_EQ(classtree::load(c, t).size(), 3u);

    // The import of hemu-admin finds a class by name or makes it at the top level.
    EXPECT_EQ(classtree::findOrAddTopLevel(c, t, QStringLiteral(" 饮料 ")), drinks.id);
    const int made = classtree::findOrAddTopLevel(c, t, QStringLiteral("新分类"));
    EXPECT_EQ(byName(classtree::load(c, t), QStringLiteral("新分类")).parentId, 0);
    EXPECT_EQ(byName(classtree::load(c, t), QStringLiteral("新分类")).id, made);

    // All three imports of hemu-admin: by name, by "ID)name", by ID, else a new top-level class.
    const struct
    {
        QString typed;
        int id;
        bool created;
    } cases[] = {{QStringLiteral("饮料"), drinks.id, false},
                 {QStringLiteral("%1)饮料").arg(drinks.id), drinks.id, false},
                 {QString::number(drinks.id), drinks.id, false},
                 {QStringLiteral("新分类"), made, false}};
    // Each form resolves to an existing class, including the one made just above, so none reports
    // created.
    for (const auto& k : cases) {
        const classtree::ClassFound f = classtree::findOrCreateForImport(c, t, k.typed);
        EXPECT_EQ(f.id, k.id) << k.typed.toStdString();
        EXPECT_EQ(f.created, k.created) << k.typed.toStdString();
    }
    // A fresh name is trimmed, created at the top level and reported with created set.
    const classtree::ClassFound fresh = classtree::findOrCreateForImport(c, t, QStringLiteral(" 零食 "));
    EXPECT_TRUE(fresh.created);
    EXPECT_EQ(byName(classtree::load(c, t), QStringLiteral("零食")).id, fresh.id);
    EXPECT_EQ(byName(classtree::load(c, t), QStringLiteral("零食")).parentId, 0);
}

TEST(ClassTree, RootAndEmptySelectionsAreRefusedWithTheirNotices)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    auto& c = set.connection();
    const QString t = QStringLiteral("ZlCustomClass");
    const classtree::Selection none;
    auto ask = answering(QStringLiteral("x"));

    struct Case
    {
        std::function<bool()> run;
        const char* notice;
    };
    // Each operation has its own wording for the empty and root cases, so every pair is listed
    // separately.
    const Case cases[] = {
        {[&] { return classtree::addSibling(c, t, none, ask); }, "请选中一个类别再执行操作。"},
        {[&] { return classtree::addSibling(c, t, root(), ask); },
         "当前选中的是根类别。。。请新增该类别的下级分类"},
        {[&] { return classtree::addChild(c, t, none, ask); }, "请选中一个分类再执行操作。"},
        {[&] { return classtree::renameSelected(c, t, none, ask); }, "请选择一个要修改的分类"},
        {[&] { return classtree::renameSelected(c, t, root(), ask); }, "顶级分类，不能再修改。。。"},
        {[&] { return classtree::deleteSelected(c, t, QStringLiteral("ZlCustom"), none); },
         "请选中一个待删除的分类。"},
        {[&] { return classtree::deleteSelected(c, t, QStringLiteral("ZlCustom"), root()); },
         "根类别不能再删除。"},
    };
    // Clearing before each case makes last() the notice of that case; the caption check applies to
    // all seven.
    for (const Case& k : cases) {
        msg.clear();
        EXPECT_FALSE(k.run());
        EXPECT_TRUE(msg.saw(Kind::Notice, QString::fromUtf8(k.notice))) << k.notice;
        EXPECT_EQ(msg.last().caption, QStringLiteral("友情提示"));
    }
    // None of the refused calls wrote a row.
    EXPECT_TRUE(classtree::load(c, t).empty());
}

TEST(ClassTree, ForestStopsAtAnOrphanAndCollectsDescendantsInTreeOrder)
{
    // Row 6 names parent 9, which no row has; row 7 comes after it with a valid parent.
    const std::vector<ClassRow> rows = {{1, 0, QStringLiteral("a")},    {2, 1, QStringLiteral("b")},
                                        {3, 0, QStringLiteral("c")},    {4, 2, QStringLiteral("d")},
                                        {5, 1, QStringLiteral("e")},    {6, 9, QStringLiteral("orphan")},
                                        {7, 3, QStringLiteral("after")}};
    std::optional<ClassRow> broken;
    // Building stops at the first orphan and reports it through the out parameter, so only rows 1
    // to 5 are kept and row 7 is dropped along with it.
    const ClassForest f = ClassForest::build(rows, &broken);
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(broken->id, 6);
    EXPECT_EQ(f.rows().size(), 5u);
    // Descendants come depth first: 2 and its child 4 before 5, giving 1, 2, 4, 5 rather than
    // level order 1, 2, 5, 4; class 3 has only itself because row 7 was dropped.
    EXPECT_EQ(f.selfAndDescendants(1), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(f.selfAndDescendants(3), (std::vector<int>{3}));
}

TEST(ClassTree, ForeignTableNamesNeverReachTheDatabase)
{
    test::TestAccountSet set;
    // The name is checked against the class tables before any SQL runs, so both a real but foreign
    // table and an injected statement throw std::invalid_argument.
    EXPECT_THROW(classtree::load(set.connection(), QStringLiteral("ZLUSERINFO")), std::invalid_argument);
    EXPECT_THROW(classtree::load(set.connection(), QStringLiteral("ZlSpClass; DROP TABLE ZLSPINFO")),
                 std::invalid_argument);
    // The class-to-data table mapping ignores case, and a name with no mapping yields an empty
    // string.
    EXPECT_EQ(classtree::dataTableFor(QStringLiteral("zlemployeeclass")), QStringLiteral("ZlEmployee"));
    EXPECT_TRUE(classtree::dataTableFor(QStringLiteral("ZLTYPE")).isEmpty());
}
