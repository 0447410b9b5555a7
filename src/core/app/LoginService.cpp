/*
 * Runs the operator checks of the start-up windows against ZlUserInfo on the data module's
 * connection. Typed text is compared with stored values through matchesStoredSecret, and a
 * clear-text password that verifies at login is replaced by its hash. The writes that depend on a
 * check (resetting a password, changing the question) repeat that check inside the transaction
 * that writes. In the Reply methods, database failures become Reply errors built from text() of
 * the exception; activeOperatorNames, checkLogin and passwordQuestion let them propagate.
 */
#include "core/app/LoginService.h"

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/PasswordHash.h"
#include "core/app/OperatorSession.h"
#include "core/app/StoredSecret.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {

namespace {

// Prefers DbError::message() for database errors; any other exception's what() is decoded as
// UTF-8.
QString text(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

LoginService::LoginService(Dm& dm) : m_dm(dm) {}

// Names are trimmed; duplicates are kept as the query returns them.
QStringList LoginService::activeOperatorNames()
{
    const fb::ResultSet rs =
        fb::select(m_dm.connection(), QStringLiteral("SELECT UserName FROM ZlUserInfo WHERE UseState=1"));
    QStringList names;
    for (int r = 0; r < rs.size(); ++r)
        names << rs.value(r, 0).toString().trimmed();
    return names;
}

bool LoginService::checkLogin(const QString& name, const QString& password)
{
    // The progress object lives for the rest of this call, covering the query and the rehash
    // below.
    ProgressScope progress(QStringLiteral("正在登入系统..."));
    const QString n = name.trimmed();
    const QString p = password.trimmed();
    const fb::ResultSet rs = fb::select(
        m_dm.connection(),
        QStringLiteral("SELECT UserCode, UserPassWord FROM ZlUserInfo WHERE UserName=:sName AND UseState=1"),
        {{QStringLiteral("sName"), n}});
    // Each active row of the name is tried in turn; the first whose stored value matches the
    // trimmed password logs in, and later rows are not looked at.
    for (int r = 0; r < rs.size(); ++r) {
        const QString stored = rs.value(r, 1).toString();
        if (matchesStoredSecret(stored, p)) {
            m_dm.userName = n;
            m_dm.userCode = rs.value(r, 0).toString().trimmed();
            // The code goes to the UPDATE as read from the row, untrimmed, unlike the trimmed copy
            // kept in the data module.
            rehashClearText(rs.value(r, 0).toString(), stored, p);
            // The password is kept, as a hash, for the lock screen only after a match.
            OperatorSession::rememberPassword(p);
            return true;
        }
    }
    return false;
}

void LoginService::rehashClearText(const QString& userCode, const QString& stored, const QString& typed)
{
    // Clear text left by an older program is replaced by its hash the first time it proves
    // right, so it is compared as text only once. Never stops a login.
    if (stored.trimmed().isEmpty() || isSecretHash(stored.trimmed()))
        return;
    try {
        fb::Transaction tx(m_dm.connection());
        // The sOld condition leaves the row untouched if its password changed after it was read,
        // so a newer value is never overwritten by this hash.
        fb::exec(tx,
                 QStringLiteral("UPDATE ZlUserInfo SET UserPassWord=:sHash WHERE UserCode=:sCode AND "
                                "UserPassWord=:sOld"),
                 {{QStringLiteral("sHash"), hashSecret(typed)},
                  {QStringLiteral("sCode"), userCode},
                  {QStringLiteral("sOld"), stored}});
        tx.commit();
    } catch (const std::exception&) {
        // the next login tries again
    }
}

void LoginService::rememberLastLogin(const QString& name)
{
    // Stores the trimmed name under LastLoginUser in SysSet.ini through the data module's
    // settings.
    m_dm.settings().set(AppPaths::sysSetIni(), QStringLiteral("LastLoginUser"), name.trimmed());
}

QString LoginService::passwordQuestion(const QString& name)
{
    // Matches the name on any row, disabled operators included; a null question reads as an empty
    // string.
    return fb::scalar(m_dm.connection(),
                      QStringLiteral("SELECT UserWenTi FROM ZlUserInfo WHERE UserName=:sCode"),
                      {{QStringLiteral("sCode"), name.trimmed()}})
        .toString()
        .trimmed();
}

QString LoginService::matchRecovery(const QString& name, const QString& question, const QString& answer)
{
    // Unlike checkLogin there is no UseState filter, so disabled operators can recover; only the
    // typed name and question are trimmed, the stored columns are compared as stored.
    const fb::ResultSet rs = fb::select(
        m_dm.connection(),
        QStringLiteral("SELECT UserCode, UserDaan FROM ZlUserInfo WHERE UserName=:sCode AND "
                       "UserWenTi=:sWenTi"),
        {{QStringLiteral("sCode"), name.trimmed()}, {QStringLiteral("sWenTi"), question.trimmed()}});
    // The first row whose stored answer verifies gives its untrimmed USERCODE; an empty result
    // means no match.
    for (int r = 0; r < rs.size(); ++r) {
        if (matchesStoredSecret(rs.value(r, 1).toString(), answer.trimmed()))
            return rs.value(r, 0).toString();
    }
    return {};
}

Reply LoginService::verifyRecovery(const QString& name, const QString& question, const QString& answer)
{
    // Fields are checked in window order so the first blank one gets the focus; e.g. a blank name
    // and a blank question give only the operator warning.
    if (name.trimmed().isEmpty())
        return Reply::warning(QStringLiteral("请输入操作员。"), OperatorField);
    if (question.trimmed().isEmpty())
        return Reply::warning(QStringLiteral("请输入密码提示问题。"), QuestionField);
    if (answer.trimmed().isEmpty())
        return Reply::warning(QStringLiteral("请输入密码提示答案。"), AnswerField);
    // A database failure is reported as an error, a wrong answer only as a warning.
    try {
        if (matchRecovery(name, question, answer).isEmpty())
            return Reply::warning(QStringLiteral("密码找回失败，请正确填入您的信息。"));
    } catch (const std::exception& e) {
        return Reply::error(QStringLiteral("找回失败：") + text(e));
    }
    return Reply::none();
}

Reply LoginService::resetPassword(const QString& name, const QString& question, const QString& answer,
                                  const QString& newPassword, const QString& newPassword2)
{
    // The full recovery check runs first, so blank fields and wrong answers get the same messages
    // and focus as in the recovery window.
    const Reply verified = verifyRecovery(name, question, answer);
    if (verified.failed())
        return verified;
    if (newPassword.trimmed() != newPassword2.trimmed())
        return Reply::warning(QStringLiteral("两次输入的新密码不一致，请重新输入。"), RepeatPasswordField);
    try {
        fb::Transaction tx(m_dm.connection());
        // Checked again inside the transaction that writes, against the row it writes.
        const fb::ResultSet rs = fb::select(
            tx,
            QStringLiteral("SELECT UserCode, UserDaan FROM ZlUserInfo WHERE UserName=:sCode AND "
                           "UserWenTi=:sWenTi"),
            {{QStringLiteral("sCode"), name.trimmed()}, {QStringLiteral("sWenTi"), question.trimmed()}});
        QString code;
        for (int r = 0; r < rs.size() && code.isEmpty(); ++r) {
            if (matchesStoredSecret(rs.value(r, 1).toString(), answer.trimmed()))
                code = rs.value(r, 0).toString();
        }
        // The answers no longer match inside this transaction, so it returns before any write.
        if (code.isEmpty())
            return Reply::warning(QStringLiteral("密码找回失败，请正确填入您的信息。"));
        // Writes the hash of the trimmed new password by the USERCODE found in this same
        // transaction.
        fb::exec(
            tx, QStringLiteral("UPDATE ZlUserInfo SET UserPassWord=:sPWD WHERE UserCode=:sCode"),
            {{QStringLiteral("sPWD"), hashSecret(newPassword.trimmed())}, {QStringLiteral("sCode"), code}});
        tx.commit();
    } catch (const std::exception& e) {
        return Reply::error(QStringLiteral("找回失败：") + text(e));
    }
    return Reply::tip(QStringLiteral("恭喜您！密码已找回成功，请记住新密码。"));
}

Reply LoginService::changeOwnPassword(const QString& name, const QString& oldPassword,
                                      const QString& newPassword, const QString& newPassword2)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return Reply::warning(QStringLiteral("当前操作员不能为空。"));
    try {
        const QVariant stored = fb::scalar(
            m_dm.connection(), QStringLiteral("SELECT UserPassWord FROM ZlUserInfo WHERE UserName=:sName"),
            {{QStringLiteral("sName"), n}});
        // The old password is verified before the two new ones are compared, so a wrong old
        // password is reported first.
        if (!matchesStoredSecret(stored.toString(), oldPassword.trimmed()))
            return Reply::warning(QStringLiteral("旧密码不正确。"), OldPasswordField);
        if (newPassword.trimmed() != newPassword2.trimmed())
            return Reply::warning(QStringLiteral("两次输入的新密码不一致，请重新输入。"),
                                  RepeatPasswordField);
        fb::Transaction tx(m_dm.connection());
        // Updates every row with this name, not just one USERCODE.
        fb::exec(tx, QStringLiteral("UPDATE ZlUserInfo SET UserPassWord=:sPWD WHERE UserName=:sName"),
                 {{QStringLiteral("sPWD"), hashSecret(newPassword.trimmed())}, {QStringLiteral("sName"), n}});
        tx.commit();
    } catch (const std::exception& e) {
        return Reply::error(QStringLiteral("修改失败，错误信息：") + text(e));
    }
    // Reached only after the commit, so the lock screen's hash never changes for a password that
    // was not stored.
    OperatorSession::rememberPassword(newPassword.trimmed());
    return Reply::tip(QStringLiteral("已成功修改当前用户密码，请您记住新密码。"));
}

Reply LoginService::changeOwnQuestion(const QString& name, const QString& password,
                                      const QString& oldQuestion, const QString& oldAnswer,
                                      const QString& newQuestion, const QString& newAnswer)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return Reply::warning(
            QStringLiteral("当前的操作员为空，不能操作，请关闭该窗口或退出软件重新登陆再重试。"));
    try {
        fb::Transaction tx(m_dm.connection());
        // An operator who never had a question (the built-in administrator of a new account
        // set) has none stored; an empty old question and answer stand for it.
        const fb::ResultSet rs = fb::select(
            tx,
            QStringLiteral(
                "SELECT UserCode, UserPassWord, UserDaan FROM ZlUserInfo WHERE UserName=:sName AND "
                "COALESCE(UserWenTi, '')=:sWenTi"),
            {{QStringLiteral("sName"), n}, {QStringLiteral("sWenTi"), oldQuestion.trimmed()}});
        QString code;
        for (int r = 0; r < rs.size() && code.isEmpty(); ++r) {
            // The current password and the old answer must both verify on the same row; the
            // question was already matched by the SELECT.
            if (matchesStoredSecret(rs.value(r, 1).toString(), password.trimmed()) &&
                matchesStoredSecret(rs.value(r, 2).toString(), oldAnswer.trimmed()))
                code = rs.value(r, 0).toString();
        }
        if (code.isEmpty())
            return Reply::warning(QStringLiteral("密码或密码提示问题错误，请重新输入。"));
        // Only the answer is hashed; the question is stored as trimmed text because
        // passwordQuestion and recovery read and compare it as text.
        fb::exec(
            tx,
            QStringLiteral("UPDATE ZlUserInfo SET UserWenTi=:sWenTi, UserDaan=:sDaan WHERE UserCode=:sCode"),
            {{QStringLiteral("sWenTi"), newQuestion.trimmed()},
             {QStringLiteral("sDaan"), hashSecret(newAnswer.trimmed())},
             {QStringLiteral("sCode"), code}});
        tx.commit();
    } catch (const std::exception& e) {
        // Errors here carry the bare database text, with no prefix.
        return Reply::error(text(e));
    }
    return Reply::notice(QStringLiteral("新的密码提示问题修改成功，请您记住新的内容。"));
}

QStringList LoginService::standardQuestions()
{
    // A fixed list in display order; a stored question is plain text, so recovery compares
    // whatever was saved, listed here or not.
    return {QStringLiteral("我最爱的人是谁"),     QStringLiteral("我爸爸的名字是什么"),
            QStringLiteral("我妈妈的名字是什么"), QStringLiteral("我的家乡在那里"),
            QStringLiteral("我的生日是多少"),     QStringLiteral("我小学的名字是什么"),
            QStringLiteral("我大学的名字是什么"), QStringLiteral("我配偶的名字是什么"),
            QStringLiteral("我的小学老师是谁"),   QStringLiteral("我的中学老师是谁")};
}

} // namespace hemu::core
