/*
 * Tests operator administration: the pure rules in operators::refusal and isPasswordChar, the
 * database operations run against a TestAccountSet, and OperatorRights reading saved rights back.
 * add writes the operator row, with hashed password and answer, together with one withheld rights
 * row per catalogue entry, in one transaction. Only the built-in admin account, matched in any
 * case, may change other operators or save rights. That account can be neither deleted nor
 * restricted. A withheld or unreadable right hides its governed menu item or control, while items
 * outside the catalogue give no answer or are allowed.
 */
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "common/PasswordHash.h"
#include "core/admin/OperatorRights.h"
#include "core/admin/OperatorService.h"
#include "core/admin/Refusal.h"
#include "data/RightsCatalogue.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;

namespace {

// Builds a form that passes every check: the same text in both password fields, state 使用, and a
// question and an answer. Tests change one field at a time from here.
OperatorForm clerk(const QString& code = QStringLiteral("E00001"),
                   const QString& name = QStringLiteral("张三"))
{
    OperatorForm f;
    f.code = code;
    f.name = name;
    f.password = QStringLiteral("abc.1");
    f.password2 = QStringLiteral("abc.1");
    f.state = QStringLiteral("使用");
    f.question = QStringLiteral("我的家乡在那里");
    f.answer = QStringLiteral("杭州");
    f.note = QStringLiteral("仓库");
    return f;
}

// Runs a one-value query with the operator code bound to :c and returns the result as a number.
qint64 count(fb::Connection& c, const QString& sql, const QString& code)
{
    return fb::scalar(c, sql, {{QStringLiteral("c"), code}}).toLongLong();
}

} // namespace

TEST(OperatorRules, RefusalsFollowTheRulesTable)
{
    struct Case
    {
        OperatorAction action;
        const char* acting;
        const char* selected;
        const char16_t* expected; // nullptr: allowed
    };
    // acting is the logged-in code and selected is the row chosen in the table; an empty selected
    // means nothing was chosen. Admin is recognised in any case, as ADMIN and Admin show.
    const Case cases[] = {
        {OperatorAction::Edit, "admin", "", u"请选中表格中的操作员。"},
        {OperatorAction::Edit, "E1", "E2", u"您不是系统管理员，不能修改其它操作员信息。"},
        {OperatorAction::Edit, "E1", "E1", nullptr},
        {OperatorAction::Edit, "ADMIN", "E2", nullptr},
        {OperatorAction::Delete, "admin", "", u"请选择一个操作员。"},
        {OperatorAction::Delete, "E1", "E2", u"不是系统管理员，不能删除操作员，请用系统管理员登陆再操作。"},
        {OperatorAction::Delete, "admin", "Admin", u"系统内置的管理员帐号不能删除。"},
        {OperatorAction::Delete, "admin", "E2", nullptr},
        {OperatorAction::SaveRights, "admin", "admin", u"当前选中的为系统管理员，不能更改权限。"},
        {OperatorAction::SaveRights, "E1", "E2",
         u"您不是系统管理员，不能修改其它操作员信息，请联系管理员来操作。"},
        {OperatorAction::SaveRights, "E1", "E1",
         u"您不是系统管理员，不能更改自己的权限，请联系管理员来操作。"},
        {OperatorAction::SaveRights, "admin", "E1", nullptr},
        {OperatorAction::SelectAll, "E1", "E2",
         u"您不是系统管理员，不能更改其它操作员信息，请联系管理员来操作。"},
        {OperatorAction::SelectAll, "admin", "admin",
         u"当前选中的为系统管理员，具有最高权限，不需再执行此操作。"},
        {OperatorAction::SelectAll, "E1", "E1", nullptr},
        {OperatorAction::ClearAll, "E1", "E2", u"您不是管理员，不能更改其它操作员信息，请联系管理员来操作。"},
        {OperatorAction::ClearAll, "admin", "ADMIN", u"系统管理员为内置账号，不能修改权限。"},
        {OperatorAction::ClearAll, "admin", "E1", nullptr},
    };
    for (const Case& c : cases) {
        const auto got =
            operators::refusal(c.action, QString::fromLatin1(c.acting), QString::fromLatin1(c.selected));
        SCOPED_TRACE(std::string(c.acting) + " -> " + c.selected);
        // A null expected message means the action must be allowed, so any message returned is
        // printed on failure.
        if (c.expected)
            EXPECT_EQ(got.value_or(QString()), QString::fromUtf16(c.expected));
        else
            EXPECT_FALSE(got.has_value()) << got->toStdString();
    }
}

TEST(OperatorRules, PasswordCharacters)
{
    // Digits, ASCII letters and the signs ! . _ ~ are accepted. Space, quotes, hyphen, semicolon,
    // @ and non-ASCII letters are not.
    for (QChar c : QStringLiteral("09azAZ!._~"))
        EXPECT_TRUE(operators::isPasswordChar(c)) << int(c.unicode());
    for (QChar c : QStringLiteral(" '\"-;中@"))
        EXPECT_FALSE(operators::isPasswordChar(c)) << int(c.unicode());
}

TEST(OperatorService, ChecksReportTheFirstFaultInOrder)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    // E00001 is added first so the duplicate-code case has a code to collide with. Each case
    // starts from a valid form for E00002.
    operators::add(c, clerk());

    struct Case
    {
        std::function<void(OperatorForm&)> change;
        bool adding;
        const char16_t* message;
    };
    // Order matters: clearing both code and name must report the code, and a name of only spaces
    // counts as empty. When adding is false, question and answer may be blank, and password2 with
    // trailing spaces still matches. The admin code and the name 管理员 cannot be added, and the
    // admin account cannot be set to 停用 on edit.
    const Case cases[] = {
        {[](OperatorForm& f) { f.code.clear(), f.name.clear(); }, true, u"操作员编码不能为空。"},
        {[](OperatorForm& f) { f.name = QStringLiteral("  "); }, true, u"请选择操作员。"},
        {[](OperatorForm& f) { f.question.clear(); }, true, u"请输入密码提示问题，用于找回密码。"},
        {[](OperatorForm& f) { f.answer.clear(); }, true, u"请输入密码提示问题的回答，用于找回密码。"},
        {[](OperatorForm& f) { f.question.clear(), f.answer.clear(); }, false, nullptr},
        {[](OperatorForm& f) { f.password2 = QStringLiteral("x"); }, true,
         u"两次输入的用户密码不一致，请重新输入。"},
        {[](OperatorForm& f) { f.password2 += QStringLiteral("  "); }, true, nullptr},
        {[](OperatorForm& f) { f.state.clear(); }, true, u"请选择该用户的状态。"},
        {[](OperatorForm& f) { f.code = QStringLiteral("admin"), f.state = QStringLiteral("停用"); }, false,
         u"系统内置帐号，不能停用。"},
        {[](OperatorForm& f) { f.code = QStringLiteral("E00001"); }, true,
         u"该操作员的编号已经存在，请选择其它职员作为操作员。"},
        {[](OperatorForm& f) { f.code = QStringLiteral("ADMIN"); }, true,
         u"该名称为内置管理员账号，不能添加，请重新选择。"},
        {[](OperatorForm& f) { f.name = QStringLiteral("管理员"); }, true,
         u"该名称为内置管理员账号，不能添加，请重新选择。"},
    };
    int i = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(i++);
        OperatorForm f = clerk(QStringLiteral("E00002"), QStringLiteral("李四"));
        k.change(f);
        // check returns the first fault found, with its message, or no value when the form may be
        // saved.
        const auto fault = operators::check(c, f, k.adding);
        if (k.message)
            EXPECT_EQ(fault ? fault->message : QString(), QString::fromUtf16(k.message));
        else
            EXPECT_FALSE(fault.has_value()) << fault->message.toStdString();
    }
}

TEST(OperatorService, AddGivesEveryRightWithheldAndStoresHashes)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    operators::add(c, clerk());

    // One rights row is written per catalogue entry and none has CanPop set, so a new operator
    // starts with every governed item withheld.
    const qint64 catalogue = qint64(rightsCatalogue().size());
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c"),
                    QStringLiteral("E00001")),
              catalogue);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c AND CanPop<>0"),
                    QStringLiteral("E00001")),
              0);

    const fb::ResultSet row = fb::select(
        c, QStringLiteral(
               "SELECT USERNAME, USERPASSWORD, USERDAAN, USESTATE FROM ZLUSERINFO WHERE USERCODE='E00001'"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, 0).toString().trimmed(), QStringLiteral("张三"));
    const QString pwd = row.value(0, 1).toString();
    // Password and answer are stored as hashes that verify against the entered text. USESTATE
    // holds 1 for the state 使用.
    EXPECT_NE(pwd, QStringLiteral("abc.1"));
    EXPECT_TRUE(verifySecret(pwd, QStringLiteral("abc.1")));
    EXPECT_TRUE(verifySecret(row.value(0, 2).toString(), QStringLiteral("杭州")));
    EXPECT_EQ(row.value(0, 3).toInt(), 1);

    // The account set starts with one operator, so adding E00001 gives two in the list.
    const auto list = operators::list(c);
    ASSERT_EQ(list.size(), 2u);
}

TEST(OperatorService, AddRollsBackWhenTheRightsCannotBeWritten)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    // A stray rights row for the code makes the batch fail on the primary key.
    fb::Transaction tx(c);
    fb::exec(tx,
             QStringLiteral("INSERT INTO ZlUserModule (UserCode, MainKey, CanPop) VALUES ('E00009', 1, 0)"));
    tx.commit();
    // add inserts the operator row and the rights rows in one transaction. When the rights insert
    // hits the stray row, the DbError leaves no ZLUSERINFO row behind.
    EXPECT_THROW(operators::add(c, clerk(QStringLiteral("E00009"))), fb::DbError);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLUSERINFO WHERE USERCODE=:c"),
                    QStringLiteral("E00009")),
              0);
}

TEST(OperatorService, EditKeepsBlankSecretsAndReplacesTheRest)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    operators::add(c, clerk());
    // A blank password, question and answer keep the stored values. Name, state and note are
    // replaced even when blank, and state 停用 is stored as 0.
    OperatorForm f = clerk();
    f.name = QStringLiteral("张三丰");
    f.password.clear();
    f.password2.clear();
    f.question.clear();
    f.answer.clear();
    f.state = QStringLiteral("停用");
    f.note.clear();
    operators::edit(c, f);
    fb::ResultSet row =
        fb::select(c, QStringLiteral("SELECT USERNAME, USERPASSWORD, USERWENTI, USESTATE, USERNOTE "
                                     "FROM ZLUSERINFO WHERE USERCODE='E00001'"));
    EXPECT_EQ(row.value(0, 0).toString().trimmed(), QStringLiteral("张三丰"));
    EXPECT_TRUE(verifySecret(row.value(0, 1).toString(), QStringLiteral("abc.1")));
    EXPECT_EQ(row.value(0, 2).toString().trimmed(), QStringLiteral("我的家乡在那里"));
    EXPECT_EQ(row.value(0, 3).toInt(), 0);
    EXPECT_EQ(row.value(0, 4).toString().trimmed(), QString());

    // A filled password pair replaces the stored hash.
    f.password = f.password2 = QStringLiteral("New~2");
    operators::edit(c, f);
    row = fb::select(c, QStringLiteral("SELECT USERPASSWORD FROM ZLUSERINFO WHERE USERCODE='E00001'"));
    EXPECT_TRUE(verifySecret(row.value(0, 0).toString(), QStringLiteral("New~2")));
}

TEST(OperatorService, DeleteRemovesOperatorAndRightsButNeverTheAdministrator)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    operators::add(c, clerk());
    operators::add(c, clerk(QStringLiteral("E00002"), QStringLiteral("李四")));

    // remove takes the acting operator first and the target second. A non-admin is refused, and so
    // is deleting admin, both with Refusal.
    EXPECT_THROW(operators::remove(c, QStringLiteral("E00002"), QStringLiteral("E00001")), Refusal);
    EXPECT_THROW(operators::remove(c, QStringLiteral("admin"), QStringLiteral("admin")), Refusal);
    operators::remove(c, QStringLiteral("admin"), QStringLiteral("E00001"));

    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLUSERINFO WHERE USERCODE=:c"),
                    QStringLiteral("E00001")),
              0);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c"),
                    QStringLiteral("E00001")),
              0);
    // Only the deleted operator's rights rows go; those of E00002 stay.
    EXPECT_GT(count(c, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c"),
                    QStringLiteral("E00002")),
              0);
}

TEST(OperatorService, SavedRightsDecideTheNextLoginAndOnlyTheAdministratorMaySave)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    operators::add(c, clerk());

    // Grant everything except two menu items.
    std::vector<std::pair<int, bool>> tree;
    // rights lists one row per catalogue entry with its mainKey. The tree marks each row as
    // granted except items named mmSXCH or btnDel, and that includes every btnDel entry.
    for (const OperatorRight& r : operators::rights(c, QStringLiteral("E00001")))
        tree.emplace_back(r.mainKey,
                          r.enName != QStringLiteral("mmSXCH") && r.enName != QStringLiteral("btnDel"));
    // An operator may not save his own rights. The refusal comes before any row is written, so no
    // CanPop=1 row exists yet.
    EXPECT_THROW(operators::saveRights(c, QStringLiteral("E00001"), QStringLiteral("E00001"), tree), Refusal);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZlUserModule WHERE UserCode=:c AND CanPop=1"),
                    QStringLiteral("E00001")),
              0);
    operators::saveRights(c, QStringLiteral("admin"), QStringLiteral("E00001"), tree);

    // load reads one operator's saved rights. Lookups then match names in any case, as MMSXTH
    // shows.
    OperatorRights rights;
    rights.load(c, QStringLiteral("E00001"));
    EXPECT_TRUE(rights.restricted());
    EXPECT_EQ(rights.menuRight(QStringLiteral("mmSXCH")), std::optional<bool>(false));
    EXPECT_EQ(rights.menuRight(QStringLiteral("MMSXTH")), std::optional<bool>(true));
    // menuRight gives no value for an item outside the catalogue, such as mmLock, and true or
    // false for a governed one.
    EXPECT_EQ(rights.menuRight(QStringLiteral("mmLock")), std::nullopt);
    EXPECT_FALSE(rights.controlAllowed(QStringLiteral("mmOperMan"), QStringLiteral("btnDel")));
    EXPECT_TRUE(rights.controlAllowed(QStringLiteral("mmOperMan"), QStringLiteral("btnEdit")));
    // The bill lists' buttons are governed too: every btnDel was withheld above.
    EXPECT_FALSE(rights.controlAllowed(QStringLiteral("mmSXCH"), QStringLiteral("btnDel")));
    EXPECT_TRUE(rights.controlAllowed(QStringLiteral("mmSXCH"), QStringLiteral("btnSh")));
    EXPECT_TRUE(
        rights.controlAllowed(QStringLiteral("mmSXCH"), QStringLiteral("btnRefresh"))); // not governed

    // The same object is reloaded for admin, who is not restricted and gets no answer for the
    // menu.
    rights.load(c, QStringLiteral("admin"));
    EXPECT_FALSE(rights.restricted());
    EXPECT_EQ(rights.menuRight(QStringLiteral("mmSXCH")), std::nullopt);
}

TEST(OperatorRights, UnreadableRightsWithholdEveryGovernedItem)
{
    // A default-constructed connection makes load fail. The object then withholds governed items
    // and leaves ungoverned ones unanswered.
    fb::Connection closed; // never opened: reading fails
    OperatorRights rights;
    rights.load(closed, QStringLiteral("E00001"));
    EXPECT_EQ(rights.menuRight(QStringLiteral("mmSpInfo")), std::optional<bool>(false));
    EXPECT_FALSE(rights.controlAllowed(QStringLiteral("mmOperMan"), QStringLiteral("btnSaveRight")));
    EXPECT_EQ(rights.menuRight(QStringLiteral("mmAbout")), std::nullopt);
}

TEST(OperatorService, RightsComeParentsFirst)
{
    test::TestAccountSet set;
    const auto rows = operators::rights(set.connection(), QStringLiteral("admin"));
    ASSERT_EQ(rows.size(), rightsCatalogue().size());
    // 0 stands for the root, so a top-level row's upKey is found at once. Every other row's parent
    // must appear before it.
    std::set<int> seen{0};
    for (const OperatorRight& r : rows) {
        EXPECT_TRUE(seen.count(r.upKey)) << r.mainKey;
        seen.insert(r.mainKey);
    }
}
