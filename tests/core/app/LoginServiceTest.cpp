/*
 * Exercises LoginService over a TestAccountSet. It covers listing active operators, checking a
 * login that fills the data module's userCode and userName, and writing the last login user to the
 * settings file. It also covers password recovery by question and answer, and changes to an
 * operator's own password and question. Each test starts from a cleared OperatorSession and two
 * inserted operators besides the built-in admin, one active and one disabled, with hashed
 * passwords and answers. OperatorSession is static shared state, so it is cleared in both SetUp
 * and TearDown to keep a stored unlock password from reaching another test.
 */
#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "common/PasswordHash.h"
#include "core/app/LoginService.h"
#include "core/app/OperatorSession.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using hemu::core::LoginService;
using hemu::core::OperatorSession;
using hemu::core::Reply;
using Level = hemu::core::Reply::Level;

namespace {

class Login : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // checkLogin fills the session and the data module's current operator, and the assertions
        // test whether these are empty, so all three start cleared.
        OperatorSession::clear();
        dm().userCode.clear();
        dm().userName.clear();
        // 张三 is active; 李四 is disabled. Both have a question with a hashed answer.
        hemu::fb::Transaction tx(dm().connection());
        // The same statement is bound once per row. USESTATE 1 marks an active operator and 0 a
        // disabled one, as the listing test shows.
        const QString sql = QStringLiteral(
            "INSERT INTO ZLUSERINFO (USERCODE, USERNAME, USERPASSWORD, USESTATE, USERWENTI, USERDAAN) "
            "VALUES (:c, :n, :p, :s, :q, :a)");
        hemu::fb::exec(tx, sql,
                       {{QStringLiteral("c"), QStringLiteral("E00001")},
                        {QStringLiteral("n"), QStringLiteral("张三")},
                        {QStringLiteral("p"), hemu::hashSecret(QStringLiteral("zs123"))},
                        {QStringLiteral("s"), 1},
                        {QStringLiteral("q"), QStringLiteral("我的家乡在那里")},
                        {QStringLiteral("a"), hemu::hashSecret(QStringLiteral("杭州"))}});
        hemu::fb::exec(tx, sql,
                       {{QStringLiteral("c"), QStringLiteral("E00002")},
                        {QStringLiteral("n"), QStringLiteral("李四")},
                        {QStringLiteral("p"), hemu::hashSecret(QStringLiteral("ls456"))},
                        {QStringLiteral("s"), 0},
                        {QStringLiteral("q"), QStringLiteral("我的生日是多少")},
                        {QStringLiteral("a"), hemu::hashSecret(QStringLiteral("0101"))}});
        tx.commit();
    }
    void TearDown() override { OperatorSession::clear(); }

    // The helper and the service share the folder's data module, so a login changes what dm()
    // shows.
    hemu::Dm& dm() { return folder.dm(); }
    QString storedPassword(const QString& code)
    {
        return hemu::fb::scalar(dm().connection(),
                                QStringLiteral("SELECT USERPASSWORD FROM ZLUSERINFO WHERE USERCODE=:c"),
                                {{QStringLiteral("c"), code}})
            .toString();
    }

    hemu::test::TestAccountSet folder;
    hemu::test::ScriptedMessenger messages;
    // Declared after folder, so folder.dm() already exists when the service is built.
    LoginService login{folder.dm()};
};

} // namespace

TEST_F(Login, OnlyActiveOperatorsAreListed)
{
    // The built-in admin comes first, and the disabled 李四 is left out.
    EXPECT_EQ(login.activeOperatorNames(), (QStringList{QStringLiteral("admin"), QStringLiteral("张三")}));
}

TEST_F(Login, CheckLoginVerifiesActiveOperators)
{
    struct Case
    {
        QString name, password;
        bool ok;
        const char* why;
    };
    // Names and passwords are trimmed, so spaces alone count as empty, while letter case is
    // compared exactly. Each case carries the reason it must pass or fail.
    const std::vector<Case> cases = {
        {QStringLiteral("admin"), QString(), true, "built-in admin with the empty password"},
        {QStringLiteral(" admin "), QStringLiteral("  "), true, "both trimmed"},
        {QStringLiteral("admin"), QStringLiteral("x"), false, "wrong password"},
        {QStringLiteral("张三"), QStringLiteral("zs123"), true, "operator with a password"},
        {QStringLiteral("张三"), QString(), false, "empty password for an operator who has one"},
        {QStringLiteral("张三"), QStringLiteral("ZS123"), false, "letter case counts at login"},
        {QStringLiteral("李四"), QStringLiteral("ls456"), false, "disabled operator"},
        {QStringLiteral("王五"), QString(), false, "unknown operator"},
    };
    for (const Case& c : cases) {
        // Cleared before every case, so a success in one case cannot satisfy the emptiness check
        // of the next.
        dm().userCode.clear();
        dm().userName.clear();
        EXPECT_EQ(login.checkLogin(c.name, c.password), c.ok) << c.why;
        // userName is set only when the login succeeds.
        EXPECT_EQ(dm().userName.isEmpty(), !c.ok) << c.why;
    }
    ASSERT_TRUE(login.checkLogin(QStringLiteral(" 张三 "), QStringLiteral(" zs123 ")));
    EXPECT_EQ(dm().userCode, QStringLiteral("E00001"));
    EXPECT_EQ(dm().userName, QStringLiteral("张三"));
    // A successful login keeps the password in OperatorSession, and the lock screen compares
    // against it exactly, letter case included.
    EXPECT_TRUE(OperatorSession::unlockMatches(QStringLiteral("zs123")));
    EXPECT_FALSE(OperatorSession::unlockMatches(QStringLiteral("ZS123")))
        << "the lock screen compares as login";
    EXPECT_FALSE(OperatorSession::unlockMatches(QStringLiteral("zs12")));
    EXPECT_EQ(messages.progressDepth(), 0);
    // The progress opened during login is closed again, and its text was recorded.
    EXPECT_TRUE(messages.progressTexts().contains(QStringLiteral("正在登入系统...")));
}

TEST_F(Login, ClearTextLeftByAnOlderProgramIsHashedOnItsFirstGoodLogin)
{
    {
        hemu::fb::Transaction tx(dm().connection());
        // A clear-text value is written directly, bypassing hashing.
        hemu::fb::exec(tx,
                       QStringLiteral("UPDATE ZLUSERINFO SET USERPASSWORD='zs123' WHERE USERCODE='E00001'"));
        tx.commit();
    }
    EXPECT_FALSE(login.checkLogin(QStringLiteral("张三"), QStringLiteral("wrong")));
    EXPECT_EQ(storedPassword(QStringLiteral("E00001")),
              QStringLiteral("zs123")); // a wrong one changes nothing
    // The first correct login replaces the clear text with a hash. A later login verifies against
    // that hash and leaves it unchanged, which the equality at the end checks.
    ASSERT_TRUE(login.checkLogin(QStringLiteral("张三"), QStringLiteral("zs123")));
    const QString stored = storedPassword(QStringLiteral("E00001"));
    EXPECT_TRUE(hemu::isSecretHash(stored)) << stored.toStdString();
    EXPECT_TRUE(login.checkLogin(QStringLiteral("张三"), QStringLiteral("zs123")));
    EXPECT_EQ(storedPassword(QStringLiteral("E00001")), stored);
}

TEST_F(Login, LastLoginUserIsWrittenToTheSettingsFile)
{
    // Settings receives the trimmed name, and the same value is written to the system settings
    // file.
    login.rememberLastLogin(QStringLiteral(" 张三 "));
    EXPECT_EQ(dm().settings().LastLoginUser, QStringLiteral("张三"));
    const hemu::IniFile ini(hemu::AppPaths::sysSetIni());
    EXPECT_EQ(ini.value(QStringLiteral("sysset"), QStringLiteral("lastloginuser")), QStringLiteral("张三"));
}

TEST_F(Login, RecoveryChecksEachFieldThenTheAnswer)
{
    struct Case
    {
        QString name, question, answer;
        QString text;
        int field;
    };
    const QString q = QStringLiteral("我的家乡在那里");
    // An empty field is reported with its own text and field id. A wrong answer, a question that
    // belongs to another operator, or an operator without that question all give the same text
    // with field 0.
    const std::vector<Case> cases = {
        {QStringLiteral(" "), q, QStringLiteral("杭州"), QStringLiteral("请输入操作员。"),
         LoginService::OperatorField},
        {QStringLiteral("张三"), QString(), QStringLiteral("杭州"), QStringLiteral("请输入密码提示问题。"),
         LoginService::QuestionField},
        {QStringLiteral("张三"), q, QStringLiteral("  "), QStringLiteral("请输入密码提示答案。"),
         LoginService::AnswerField},
        {QStringLiteral("张三"), q, QStringLiteral("苏州"),
         QStringLiteral("密码找回失败，请正确填入您的信息。"), 0},
        {QStringLiteral("张三"), QStringLiteral("我的生日是多少"), QStringLiteral("杭州"),
         QStringLiteral("密码找回失败，请正确填入您的信息。"), 0},
        {QStringLiteral("admin"), q, QStringLiteral("杭州"),
         QStringLiteral("密码找回失败，请正确填入您的信息。"), 0},
    };
    for (const Case& c : cases) {
        const Reply r = login.verifyRecovery(c.name, c.question, c.answer);
        EXPECT_EQ(r.level, Level::Warning) << c.text.toStdString();
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.field, c.field) << c.text.toStdString();
    }
    EXPECT_EQ(login.passwordQuestion(QStringLiteral(" 张三")), q);
    // An unknown operator yields an empty question rather than an error.
    EXPECT_EQ(login.passwordQuestion(QStringLiteral("nobody")), QString());
    // Name and answer are trimmed before they are compared.
    EXPECT_EQ(login.verifyRecovery(QStringLiteral(" 张三 "), q, QStringLiteral(" 杭州 ")).level, Level::None);
}

TEST_F(Login, RecoveryLetsEvenADisabledOperatorSetANewPassword)
{
    const QString q = QStringLiteral("我的生日是多少");
    // Recovery succeeds for the disabled operator, so it does not look at USESTATE.
    EXPECT_EQ(login.verifyRecovery(QStringLiteral("李四"), q, QStringLiteral("0101")).level, Level::None);

    Reply r = login.resetPassword(QStringLiteral("李四"), q, QStringLiteral("0101"), QStringLiteral("new1"),
                                  QStringLiteral("new2"));
    EXPECT_EQ(r.text, QStringLiteral("两次输入的新密码不一致，请重新输入。"));
    r = login.resetPassword(QStringLiteral("李四"), q, QStringLiteral("9999"), QStringLiteral("new1"),
                            QStringLiteral("new1"));
    EXPECT_EQ(r.text, QStringLiteral("密码找回失败，请正确填入您的信息。"));
    // After the wrong answer, the stored hash still verifies the old password, so nothing was
    // written.
    EXPECT_TRUE(hemu::verifySecret(storedPassword(QStringLiteral("E00002")), QStringLiteral("ls456")));

    // The repeat entry is trimmed, so " new1 " matches "new1".
    r = login.resetPassword(QStringLiteral("李四"), q, QStringLiteral("0101"), QStringLiteral("new1"),
                            QStringLiteral(" new1 "));
    EXPECT_EQ(r.level, Level::Tip);
    EXPECT_FALSE(r.text.contains(QStringLiteral("new1"))) << "a password is never shown";
    const QString stored = storedPassword(QStringLiteral("E00002"));
    EXPECT_TRUE(hemu::isSecretHash(stored));
    EXPECT_TRUE(hemu::verifySecret(stored, QStringLiteral("new1")));
    // The reset changes the password but not the disabled state, so this login still fails.
    EXPECT_FALSE(login.checkLogin(QStringLiteral("李四"), QStringLiteral("new1"))) << "still disabled";
}

TEST_F(Login, OwnPasswordChangeNeedsTheCurrentPassword)
{
    // A logged-in session comes first, because unlockMatches below reads the password the change
    // stores there.
    ASSERT_TRUE(login.checkLogin(QStringLiteral("张三"), QStringLiteral("zs123")));
    struct Case
    {
        QString name, old, n1, n2;
        QString text;
        int field;
    };
    // An empty operator gives field 0, while a wrong old password and a differing repeat each name
    // their own field.
    const std::vector<Case> faults = {
        {QStringLiteral(" "), QStringLiteral("zs123"), QStringLiteral("a"), QStringLiteral("a"),
         QStringLiteral("当前操作员不能为空。"), 0},
        {QStringLiteral("张三"), QStringLiteral("zs12"), QStringLiteral("a"), QStringLiteral("a"),
         QStringLiteral("旧密码不正确。"), LoginService::OldPasswordField},
        {QStringLiteral("张三"), QStringLiteral("zs123"), QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("两次输入的新密码不一致，请重新输入。"), LoginService::RepeatPasswordField},
    };
    for (const Case& c : faults) {
        const Reply r = login.changeOwnPassword(c.name, c.old, c.n1, c.n2);
        EXPECT_EQ(r.level, Level::Warning);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.field, c.field) << c.text.toStdString();
    }

    Reply r = login.changeOwnPassword(QStringLiteral("张三"), QStringLiteral("zs123"), QStringLiteral("Abc"),
                                      QStringLiteral("Abc"));
    EXPECT_EQ(r.level, Level::Tip);
    EXPECT_EQ(r.text, QStringLiteral("已成功修改当前用户密码，请您记住新密码。"));
    // After the change, the session holds the new password for unlocking.
    EXPECT_TRUE(OperatorSession::unlockMatches(QStringLiteral("Abc")));

    // The second change in the same run needs the password set by the first.
    EXPECT_EQ(
        login.changeOwnPassword(QStringLiteral("张三"), QStringLiteral("zs123"), QString(), QString()).text,
        QStringLiteral("旧密码不正确。"));
    // Two empty new entries are accepted. Afterwards an empty password logs in, and the stored
    // value is still a hash.
    r = login.changeOwnPassword(QStringLiteral("张三"), QStringLiteral("Abc"), QString(), QString());
    EXPECT_EQ(r.level, Level::Tip) << "an empty new password is accepted";
    EXPECT_TRUE(login.checkLogin(QStringLiteral("张三"), QString()));
    EXPECT_TRUE(hemu::isSecretHash(storedPassword(QStringLiteral("E00001"))));
}

TEST_F(Login, OwnQuestionChange)
{
    const QString oldQ = QStringLiteral("我的家乡在那里");
    const QString newQ = QStringLiteral("我小学的名字是什么");
    // An empty operator gets its own message.
    EXPECT_EQ(login.changeOwnQuestion(QString(), {}, {}, {}, newQ, QStringLiteral("实验小学")).text,
              QStringLiteral("当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。"));
    // A wrong password and a wrong old answer both get this single text.
    const QString refused = QStringLiteral("密码或密码提示问题错误，请重新输入。");
    EXPECT_EQ(login
                  .changeOwnQuestion(QStringLiteral("张三"), QStringLiteral("bad"), oldQ,
                                     QStringLiteral("杭州"), newQ, QStringLiteral("实验小学"))
                  .text,
              refused);
    EXPECT_EQ(login
                  .changeOwnQuestion(QStringLiteral("张三"), QStringLiteral("zs123"), oldQ,
                                     QStringLiteral("苏州"), newQ, QStringLiteral("实验小学"))
                  .text,
              refused);

    const Reply ok = login.changeOwnQuestion(QStringLiteral("张三"), QStringLiteral("zs123"), oldQ,
                                             QStringLiteral("杭州"), newQ, QStringLiteral(" 实验小学 "));
    // A successful question change replies with Level::Notice, not Tip.
    EXPECT_EQ(ok.level, Level::Notice);
    EXPECT_EQ(ok.text, QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"));
    EXPECT_EQ(login.passwordQuestion(QStringLiteral("张三")), newQ);
    EXPECT_EQ(login.verifyRecovery(QStringLiteral("张三"), newQ, QStringLiteral("实验小学")).level,
              Level::None);
    const QString answer =
        hemu::fb::scalar(dm().connection(),
                         QStringLiteral("SELECT USERDAAN FROM ZLUSERINFO WHERE USERCODE='E00001'"))
            .toString();
    EXPECT_TRUE(hemu::isSecretHash(answer)) << "answer kept in the clear";

    // The administrator of a new account set has no question yet: empty old ones stand for it.
    EXPECT_EQ(login
                  .changeOwnQuestion(QStringLiteral("admin"), QString(), QString(), QString(), newQ,
                                     QStringLiteral("一小"))
                  .level,
              Level::Notice);
    EXPECT_EQ(login.verifyRecovery(QStringLiteral("admin"), newQ, QStringLiteral("一小")).level, Level::None);
}
