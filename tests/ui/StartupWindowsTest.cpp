/*
 * Drives the startup windows through their user-visible flows: account-set selection, creation,
 * deletion and password change, operator login, password recovery, and changing one's own password
 * and hint question. Each fixture test starts from a fresh catalogue and an operator table seeded
 * with one active operator (E00001, with a hashed password, a plain hint question and a hashed
 * answer) and one disabled operator (E00002). The tests read every message back from
 * ScriptedMessenger and script its yes/no answers there. Modal dialogs and input boxes are
 * answered by onModal and ScriptedInput, which must be set up before the call that opens them. The
 * last two tests run outside the fixture and cover the single-instance lock and Qt's own
 * translated texts.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "common/PasswordHash.h"
#include "common/Settings.h"
#include "core/app/OperatorSession.h"
#include "data/Schema.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/app/AddDbDialog.h"
#include "ui/app/GetPasswordWindow.h"
#include "ui/app/InstanceLock.h"
#include "ui/app/LoginWindow.h"
#include "ui/app/ModPwdWindow.h"
#include "ui/app/QtTranslations.h"
#include "ui/app/ModWenTiWindow.h"
#include "ui/app/OperatorCombo.h"
#include "ui/app/SelectDbWindow.h"
#include "ui/app/ServerConfigHook.h"
#include "ui/widgets/InputBox.h"

using hemu::test::ScriptedMessenger;
using Kind = hemu::test::ScriptedMessenger::Kind;

namespace {

/// Runs f on the modal dialog that the next call opens, once the event loop runs.
template <typename Dialog> void onModal(std::function<void(Dialog*)> f)
{
    // A zero timeout only queues the lambda, so it runs inside the modal dialog's own event loop;
    // onModal must therefore be called before the call that opens the dialog.
    QTimer::singleShot(0, [f] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // ASSERT_NE inside a void lambda only returns from the lambda, so a missing dialog is
        // recorded as a failure and f is skipped.
        ASSERT_NE(d, nullptr) << "no modal dialog of the expected kind";
        f(d);
        // If f left the dialog open, rejecting it ends its modal loop so the call that opened it
        // can return.
        if (d->isVisible())
            d->reject();
    });
}

/// Answers the input boxes from a list, in order; records their prompts.
class ScriptedInput
{
public:
    // The responder captures this, so the object must stay alive and in place while any box can
    // open. Each call records "title|prompt" and hands out the next answer front-first. An
    // exhausted or empty list yields nullopt, which the code under test sees as a cancelled box.
    explicit ScriptedInput(QStringList answers) : m_answers(std::move(answers))
    {
        hemu::ui::InputBox::setResponder([this](const QString& title, const QString& prompt) {
            m_prompts << title + QLatin1Char('|') + prompt;
            return m_answers.isEmpty() ? std::nullopt : std::optional<QString>(m_answers.takeFirst());
        });
    }
    // Uninstalling on scope exit keeps later tests from reaching a dangling responder.
    ~ScriptedInput() { hemu::ui::InputBox::setResponder(nullptr); }
    const QStringList& prompts() const { return m_prompts; }

private:
    // Consumed from the front, one entry per box shown.
    QStringList m_answers;
    QStringList m_prompts;
};

// Fixture members are built before SetUp runs, so folder's account set and its dm() exist when the
// catalogue and operators are created.
class StartupWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears any password remembered by an earlier test, such as the one stored through
        // rememberPassword in the own-password test.
        hemu::core::OperatorSession::clear();
        // The catalogue must exist before SelectDbWindow::connectCatalogue can succeed for edition
        // 326.
        hemu::schema::createCatalogue(hemu::AppPaths::dataDir() + QStringLiteral("MUTILDB.FDB"));
        // Both inserts share one transaction and only become visible after the commit below.
        hemu::fb::Transaction tx(dm().connection());
        // USESTATE 1 makes this operator appear in the login list. Password and answer are stored
        // as hashes and the question as plain text, which the recovery window shows back as typed.
        hemu::fb::exec(tx,
                       QStringLiteral("INSERT INTO ZLUSERINFO (USERCODE, USERNAME, USERPASSWORD, USESTATE, "
                                      "USERWENTI, USERDAAN) VALUES ('E00001', '张三', :p, 1, :q, :a)"),
                       {{QStringLiteral("p"), hemu::hashSecret(QStringLiteral("zs123"))},
                        {QStringLiteral("q"), QStringLiteral("我的家乡在那里")},
                        {QStringLiteral("a"), hemu::hashSecret(QStringLiteral("杭州"))}});
        // USESTATE 0 keeps this operator out of the login list, so the list holds only admin and
        // E00001.
        hemu::fb::exec(tx,
                       QStringLiteral("INSERT INTO ZLUSERINFO (USERCODE, USERNAME, USERPASSWORD, USESTATE) "
                                      "VALUES ('E00002', '李四', :p, 0)"),
                       {{QStringLiteral("p"), hemu::hashSecret(QString())}});
        tx.commit();
    }
    void TearDown() override { hemu::core::OperatorSession::clear(); }

    hemu::Dm& dm() { return folder.dm(); }

    hemu::test::TestAccountSet folder;
    ScriptedMessenger messages;
};

// findChild returns nullptr for an unknown object name, and callers dereference the result
// directly.
QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

TEST_F(StartupWindows, WindowsCarryTheirNamesAndCaptions)
{
    // AddDbDialog is built on the selection window's service, so both work against the same
    // catalogue.
    hemu::ui::SelectDbWindow select(326);
    hemu::ui::AddDbDialog add(select.service());
    hemu::ui::LoginWindow login(dm());
    hemu::ui::GetPasswordWindow recover(dm());
    hemu::ui::ModPwdWindow modPwd(dm());
    hemu::ui::ModWenTiWindow modWenTi(dm());
    const std::vector<std::tuple<QWidget*, const char*, const char*>> windows = {
        {&select, "frmSelectDB", "账套文件管理"},
        {&add, "frmAddDB", "新建账套"},
        {&login, "frmLogin", "系统登陆"},
        {&recover, "frmGetPassWord", "找回密码"},
        {&modPwd, "frmModPWD", "修改当前用户密码"},
        {&modWenTi, "frmModWenTi", "修改当前操作员的密码提示问题"},
    };
    // Checks both the object name, which tests and lookups use, and the caption the user sees.
    for (const auto& [w, name, caption] : windows) {
        EXPECT_EQ(w->objectName(), QLatin1String(name));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
    }
}

TEST_F(StartupWindows, AccountSetWindowOpensOnlyAChosenAccountSet)
{
    hemu::ui::SelectDbWindow window(326);
    // Every later action on the list needs the catalogue connection made here.
    ASSERT_TRUE(window.connectCatalogue());
    window.show();
    // With no account sets, opening shows an error, leaves canLogin false and keeps the window
    // shown.
    window.openSelected();
    EXPECT_TRUE(messages.saw(Kind::Error, QStringLiteral("当前没有账套信息，不能进入系统。")));
    EXPECT_FALSE(window.canLogin());
    EXPECT_TRUE(window.isVisible()) << "the window stays open";

    // Create through the dialog: an empty name keeps it open with the focus on the name.
    onModal<hemu::ui::AddDbDialog>([&](hemu::ui::AddDbDialog* d) {
        // Saving with an empty name warns and keeps the dialog open with the focus on the name
        // field.
        d->save();
        EXPECT_TRUE(messages.saw(Kind::Warning, QStringLiteral("请输入账套名称，请使用数字或字母。")));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->nameEdit());
        // The surrounding spaces are trimmed on save, so the row shows "shop".
        d->nameEdit()->setText(QStringLiteral(" shop "));
        d->noteEdit()->setPlainText(QStringLiteral("门店"));
        // The new account set's own password, typed twice alike.
        const std::pair<const char*, const char*> refused[] = {{"", ""}, {"k7", "k8"}};
        for (const auto& [p1, p2] : refused) {
            messages.clear();
            d->passwordEdit()->setText(QString::fromUtf8(p1));
            d->password2Edit()->setText(QString::fromUtf8(p2));
            d->save();
            ASSERT_EQ(messages.last().kind, Kind::Warning) << p1 << "/" << p2;
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->focusWidget(), d->passwordEdit());
        }
        EXPECT_EQ(messages.last().text, QStringLiteral("两次输入的账套密码不一样，请重新输入。"));
        // With both fields equal to "k7" the save succeeds and the dialog closes, so onModal does
        // not need to reject it.
        d->password2Edit()->setText(QStringLiteral("k7"));
        d->save();
        EXPECT_FALSE(d->isVisible());
    });
    window.newAccountSet();
    EXPECT_TRUE(messages.saw(Kind::Tip, QStringLiteral("建立账套成功。")));
    ASSERT_EQ(window.rows().size(), 1u);
    const auto* grid = window.findChild<QTableWidget*>();
    // Column 0 holds the trimmed name and column 2 the note.
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("shop"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("门店"));
    // Recorded with the typed password, not the default one.
    const auto& shop = window.rows().front();
    // The default password is refused as the old one, which proves the typed password was stored.
    // The next call, with k7 as old and new, succeeds and leaves the password unchanged.
    EXPECT_EQ(window.service()
                  .changePassword(shop, hemu::Settings::defaultPassword(), QStringLiteral("n1"),
                                  QStringLiteral("n1"))
                  .text,
              QStringLiteral("输入的账套旧密码不正确，请重试。"));
    EXPECT_EQ(window.service()
                  .changePassword(shop, QStringLiteral("k7"), QStringLiteral("k7"), QStringLiteral("k7"))
                  .level,
              hemu::core::Reply::Level::Tip);

    ASSERT_TRUE(window.selectByName(QStringLiteral("shop")));
    const QPoint cell = grid->visualItemRect(grid->item(0, 0)).center();
    // The single click selects the row and the double click opens it, setting canLogin and the
    // chosen row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(window.canLogin());
    EXPECT_EQ(window.choice().dbName, QStringLiteral("shop"));

    // Enter on the list opens the chosen account set as the default button does.
    hemu::ui::SelectDbWindow again(326);
    ASSERT_TRUE(again.connectCatalogue());
    again.show();
    QTest::keyClick(again.findChild<QTableWidget*>(), Qt::Key_Return);
    EXPECT_TRUE(again.canLogin());
    EXPECT_EQ(again.choice().dbName, QStringLiteral("shop"));
    // This edition records no server directory for the choice.
    EXPECT_TRUE(window.choice().serverDir.isEmpty());
    EXPECT_FALSE(window.service().isConnected()) << "closing lets go of the catalogue";
}

TEST_F(StartupWindows, DeletingAsksThenNeedsThePassword)
{
    hemu::ui::SelectDbWindow window(326);
    ASSERT_TRUE(window.connectCatalogue());
    // An empty password argument makes the default password apply, which the successful delete
    // further down relies on.
    ASSERT_EQ(window.service().create(QStringLiteral("shop"), {}).level, hemu::core::Reply::Level::Tip);
    window.loadList();
    ASSERT_TRUE(window.selectByName(QStringLiteral("shop")));
    const QString file = hemu::AppPaths::dataDir() + QStringLiteral("shop.FDB");

    // Answering no to the confirmation leaves the file in place without asking for a password.
    messages.answer(false);
    window.deleteSelected();
    EXPECT_TRUE(messages.saw(Kind::Question, QStringLiteral("是否真的要删除当前选中的账套文件：[ shop ]")));
    EXPECT_TRUE(QFile::exists(file));

    {
        // No answers means the password box is cancelled. The prompt names the default password,
        // the delete is refused and the file remains.
        ScriptedInput input({}); // the box is cancelled
        messages.answer(true);
        window.deleteSelected();
        EXPECT_EQ(input.prompts(), QStringList{QStringLiteral("账套密码|输入账套密码:(默认为 ") +
                                               hemu::Settings::defaultPassword() + QLatin1Char(')')});
        EXPECT_EQ(messages.last().text, QStringLiteral("您提供的账套密码不正确，不能删除。"));
        EXPECT_TRUE(QFile::exists(file));
    }
    {
        // The default password is accepted, so the file is removed and the list empties.
        ScriptedInput input({hemu::Settings::defaultPassword()});
        messages.answer(true);
        window.deleteSelected();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(window.rows().empty());
    }
    // With no rows left, the delete stops with a notice before any question or password box.
    window.deleteSelected();
    EXPECT_EQ(messages.last().text, QStringLiteral("当前没有账套信息。"));
}

TEST_F(StartupWindows, ChangingTheAccountSetPasswordAsksThreeTimes)
{
    hemu::ui::SelectDbWindow window(326);
    ASSERT_TRUE(window.connectCatalogue());
    ASSERT_EQ(window.service().create(QStringLiteral("shop"), {}).level, hemu::core::Reply::Level::Tip);
    window.loadList();
    // The three answers feed the old-password, new-password and repeat prompts in that order, and
    // the two new entries must match.
    ScriptedInput input({hemu::Settings::defaultPassword(), QStringLiteral("k9"), QStringLiteral("k9")});
    window.changePassword();
    EXPECT_EQ(input.prompts().size(), 3);
    EXPECT_EQ(input.prompts().value(1), QStringLiteral("账套密码|请输入新密码："));
    EXPECT_EQ(input.prompts().value(2), QStringLiteral("账套密码|请再次输入新密码："));
    EXPECT_EQ(messages.last().text, QStringLiteral("该账套的新密码修改成功，请记住新密码。"));
}

TEST_F(StartupWindows, ServerEditionsHideTheEditingButtonsAndShowTheirSettingsOnFailure)
{
    QFile ini(hemu::AppPaths::sysSetIni());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // DBType matches the edition code passed to the window below, and the host uses the reserved
    // .invalid domain, so the connection attempt fails.
    ini.write("[SysSet]\nDBType=929\n[Servercfg]\nServerIP=host.invalid\n");
    ini.close();
    int shown = 0;
    // The hook counts how often the server settings window opens. It is cleared afterwards so
    // later windows for this edition do not call it.
    hemu::ui::setServerConfigWindow(929, [&](QWidget*) { ++shown; });

    hemu::ui::SelectDbWindow window(929);
    // The server edition hides creation, deletion and password change but keeps login.
    for (const char* name : {"btnAdd", "btnDel", "btnModPwd"})
        EXPECT_TRUE(button(window, name)->isHidden()) << name;
    EXPECT_FALSE(button(window, "btnLogin")->isHidden());
    // A failed server connection warns once and then opens the server settings window once.
    EXPECT_FALSE(window.connectCatalogue());
    EXPECT_EQ(messages.last().kind, Kind::Warning);
    EXPECT_EQ(shown, 1);
    hemu::ui::setServerConfigWindow(929, nullptr);

    // An edition code without a connection type fails with its own warning.
    hemu::ui::SelectDbWindow unknown(1);
    EXPECT_FALSE(unknown.connectCatalogue());
    EXPECT_TRUE(messages.saw(Kind::Warning, QStringLiteral("没有该软件连接类型")));
}

TEST_F(StartupWindows, LoginWithEnterInThePassword)
{
    hemu::ui::LoginWindow login(dm());
    login.show();
    // admin is preselected and the focus starts in the password field, so the user can type the
    // password and press Return.
    EXPECT_EQ(login.operatorList()->currentText(), QStringLiteral("admin"));
    EXPECT_EQ(login.focusWidget(), login.passwordEdit());
    EXPECT_EQ(login.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login.passwordEdit()->maxLength(), 20);

    QTest::keyClicks(login.passwordEdit(), QStringLiteral("wrong"));
    QTest::keyClick(login.passwordEdit(), Qt::Key_Return);
    EXPECT_EQ(messages.last().text, QStringLiteral("操作员或密码不正确。"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("友情提示"));
    EXPECT_FALSE(login.canLogin());
    // After a refusal the typed text is left selected, so retyping replaces it.
    EXPECT_EQ(login.passwordEdit()->selectedText(), QStringLiteral("wrong"));

    login.passwordEdit()->clear();
    // The seeded admin account logs in with an empty password. Success hides the window and
    // records the operator code on dm.
    QTest::keyClick(login.passwordEdit(), Qt::Key_Return);
    EXPECT_TRUE(login.canLogin());
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(dm().userCode, QStringLiteral("admin"));
}

TEST_F(StartupWindows, OperatorListOpensOnAnyKeyAndListsActiveOperators)
{
    hemu::ui::LoginWindow login(dm());
    login.show();
    hemu::ui::OperatorCombo* list = login.operatorList();
    // Any key opens the list, which is filled only with operators whose USESTATE is 1. The key
    // itself is not used as a search letter.
    QTest::keyClick(list, Qt::Key_Z);
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("admin"), QStringLiteral("张三")})) << "李四 is disabled";
    EXPECT_EQ(list->currentText(), QStringLiteral("admin")) << "the key is swallowed";
    list->hidePopup();

    // Index 1 is E00001, whose seeded password is zs123.
    list->setCurrentIndex(1);
    login.passwordEdit()->setText(QStringLiteral("zs123"));
    login.login();
    ASSERT_TRUE(login.canLogin());
    EXPECT_EQ(dm().userName, QStringLiteral("张三"));
    EXPECT_EQ(dm().userCode, QStringLiteral("E00001"));
    // A successful login writes the operator's name back to the INI as LastLoginUser.
    const hemu::IniFile ini(hemu::AppPaths::sysSetIni());
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("LastLoginUser")), QStringLiteral("张三"));
}

TEST_F(StartupWindows, LoginWithoutOperatorOpensTheList)
{
    // Without a remembered operator nothing is preselected, so login refuses and fills and opens
    // the list instead.
    dm().settings().LastLoginUser.clear();
    hemu::ui::LoginWindow login(dm());
    login.show();
    login.login();
    EXPECT_EQ(messages.last().text, QStringLiteral("操作员名称不能为空。"));
    EXPECT_EQ(login.operatorList()->count(), 2) << "the list was filled and opened";
    login.operatorList()->hidePopup();
    EXPECT_FALSE(login.canLogin());
}

TEST_F(StartupWindows, RecoveryWindowSetsANewPassword)
{
    hemu::ui::GetPasswordWindow window(dm());
    window.show();
    window.nameEdit()->setText(QStringLiteral("张三"));
    // Return in the name field loads that operator's stored question and moves the focus to the
    // answer field.
    QTest::keyClick(window.nameEdit(), Qt::Key_Return);
    EXPECT_EQ(window.questionEdit()->text(), QStringLiteral("我的家乡在那里"));
    EXPECT_EQ(window.focusWidget(), window.answerEdit());

    // The answer is compared against the stored hash, so a wrong one is refused and answerAccepted
    // stays false.
    window.answerEdit()->setText(QStringLiteral("苏州"));
    QTest::keyClick(window.answerEdit(), Qt::Key_Return);
    EXPECT_EQ(messages.last().text, QStringLiteral("密码找回失败，请正确填入您的信息。"));
    EXPECT_FALSE(window.answerAccepted());

    // The question field is also checked, and an empty one gets its own message and the focus.
    window.questionEdit()->clear();
    window.submit();
    EXPECT_EQ(messages.last().text, QStringLiteral("请输入密码提示问题。"));
    EXPECT_EQ(window.focusWidget(), window.questionEdit());

    window.questionEdit()->setText(QStringLiteral("我的家乡在那里"));
    window.answerEdit()->setText(QStringLiteral("杭州"));
    window.submit();
    ASSERT_TRUE(window.answerAccepted());
    window.newPasswordEdit()->setText(QStringLiteral("new"));
    window.repeatPasswordEdit()->setText(QStringLiteral("new"));
    // Return in the repeat field submits the new password. Success closes the window with a Tip.
    QTest::keyClick(window.repeatPasswordEdit(), Qt::Key_Return);
    EXPECT_EQ(messages.last().kind, Kind::Tip);
    EXPECT_FALSE(window.isVisible());
    // No message may contain the old password in plain text.
    for (const auto& m : messages.messages())
        EXPECT_FALSE(m.text.contains(QStringLiteral("zs123"))) << "an old password was shown";

    hemu::core::LoginService service(dm());
    EXPECT_TRUE(service.checkLogin(QStringLiteral("张三"), QStringLiteral("new")));
}

TEST_F(StartupWindows, OwnPasswordWindowFocusesTheFault)
{
    dm().userName = QStringLiteral("张三");
    // The window compares the old password with the one remembered in the session, not with the
    // database.
    hemu::core::OperatorSession::rememberPassword(QStringLiteral("zs123"));
    hemu::ui::ModPwdWindow window(dm());
    window.show();
    window.oldEdit()->setText(QStringLiteral("bad"));
    window.save();
    EXPECT_EQ(messages.last().text, QStringLiteral("旧密码不正确。"));
    EXPECT_EQ(window.focusWidget(), window.oldEdit());

    window.oldEdit()->setText(QStringLiteral("zs123"));
    window.newEdit()->setText(QStringLiteral("a1"));
    window.repeatEdit()->setText(QStringLiteral("a2"));
    window.save();
    EXPECT_EQ(messages.last().text, QStringLiteral("两次输入的新密码不一致，请重新输入。"));
    // On a mismatch the repeat field gets the focus with its text selected for retyping.
    EXPECT_EQ(window.focusWidget(), window.repeatEdit());
    EXPECT_EQ(window.repeatEdit()->selectedText(), QStringLiteral("a2"));

    window.repeatEdit()->setText(QStringLiteral("a1"));
    window.save();
    EXPECT_EQ(messages.last().text, QStringLiteral("已成功修改当前用户密码，请您记住新密码。"));
    EXPECT_FALSE(window.isVisible());
    // Success updates the session's remembered password, and the comparison is case-sensitive.
    EXPECT_TRUE(hemu::core::OperatorSession::unlockMatches(QStringLiteral("a1")));
    EXPECT_FALSE(hemu::core::OperatorSession::unlockMatches(QStringLiteral("A1"))); // as typed
}

TEST_F(StartupWindows, OwnQuestionWindow)
{
    dm().userName = QStringLiteral("张三");
    hemu::ui::ModWenTiWindow window(dm());
    window.show();
    EXPECT_EQ(window.oldQuestionEdit()->text(), QStringLiteral("我的家乡在那里"));
    EXPECT_EQ(window.focusWidget(), window.passwordEdit());
    // The new-question box offers 10 preset questions and stays editable for custom text.
    EXPECT_EQ(window.newQuestionBox()->count(), 10);

    window.passwordEdit()->setText(QStringLiteral("zs123"));
    // The operator's password is right but the old answer is wrong, so the save is refused and the
    // window stays open.
    window.oldAnswerEdit()->setText(QStringLiteral("北京"));
    window.newQuestionBox()->setEditText(QStringLiteral("我的中学老师是谁"));
    window.newAnswerEdit()->setText(QStringLiteral("王老师"));
    window.save();
    EXPECT_EQ(messages.last().text, QStringLiteral("密码或密码提示问题错误，请重新输入。"));
    EXPECT_TRUE(window.isVisible());

    window.oldAnswerEdit()->setText(QStringLiteral("杭州"));
    window.save();
    // Success is reported as a Notice, not a Tip, with the same caption used by login.
    EXPECT_EQ(messages.last().kind, Kind::Notice);
    EXPECT_EQ(messages.last().text, QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("友情提示"));
    EXPECT_FALSE(window.isVisible());
}

TEST(InstanceLock, ASecondCopyIsRefusedUntilTheFirstLetsGo)
{
    QTemporaryDir dir;
    // Pointing the program directory at a temporary directory keeps the lock file out of the real
    // program folder. It is reset at the end.
    hemu::AppPaths::setProgramDir(dir.path());
    const QString path = hemu::AppPaths::programDir() + QStringLiteral("hmRadOduApp.lock");
    {
        QLockFile other(path); // another running copy
        // A stale-lock time of 0 means this lock is never treated as stale, so it behaves like a
        // live copy.
        other.setStaleLockTime(0);
        ASSERT_TRUE(other.tryLock(0));
        // The instance lock must fail while another holder keeps the file.
        EXPECT_FALSE(hemu::ui::InstanceLock::acquire());
    }
    // Once the other holder's scope ends, its lock is released and acquire succeeds.
    ASSERT_TRUE(hemu::ui::InstanceLock::acquire());
    EXPECT_TRUE(hemu::ui::InstanceLock::isHeld());
    {
        QLockFile next(path);
        EXPECT_FALSE(next.tryLock(0)) << "held by this copy";
    }
    // Releasing lets a new process take the lock, as a restart would need.
    hemu::ui::InstanceLock::release(); // as before a restart
    {
        QLockFile next(path);
        EXPECT_TRUE(next.tryLock(0)) << "the restarted copy gets it";
    }
    hemu::AppPaths::setProgramDir(QString());
}

TEST(QtTexts, QtsOwnDialogsSpeakChinese)
{
    // The caller owns the returned translator. It is removed and deleted before the checks so
    // later tests see Qt's untranslated texts.
    QTranslator* texts = hemu::ui::installQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(texts, nullptr) << "qt6-translations-l10n is not installed";
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCoreApplication::removeTranslator(texts);
    delete texts;
    // A text that differs from its English source shows the translation was found for both
    // contexts.
    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
    EXPECT_NE(cancel, QStringLiteral("Cancel"));
}
