#pragma once

#include <QString>
#include <QStringList>

#include "core/app/Reply.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// Login, password recovery and the operator's own password and question, on the open
/// account set. Passwords and answers are stored as salted hashes, so nothing here can
/// show a password: recovery lets the operator set a new one after a correct answer.
class LoginService
{
public:
    /// Inputs of the windows, for Reply::field.
    enum Field
    {
        NoField = 0,
        OperatorField,
        PasswordField,
        QuestionField,
        AnswerField,
        OldPasswordField,
        NewPasswordField,
        RepeatPasswordField,
    };

    explicit LoginService(Dm& dm);

    /// Names of the operators who may log in (USESTATE 1), in the database's order.
    QStringList activeOperatorNames();

    /// Verifies an active operator's password (both trimmed). On success sets the data
    /// module's operator code and name and remembers the password for the lock screen.
    /// Shows the progress window "正在登入系统..." meanwhile. Throws fb::DbError.
    bool checkLogin(const QString& name, const QString& password);
    /// Writes the operator name as LastLoginUser (setting and SysSet.ini).
    void rememberLastLogin(const QString& name);

    /// The trimmed password question of an operator; empty when there is none.
    QString passwordQuestion(const QString& name);

    /// Checks name, question and answer of the recovery window: the first empty field
    /// ("请输入操作员。" …), "密码找回失败，请正确填入您的信息。" when they do not match,
    /// None when the operator may set a new password. Disabled operators may recover too.
    Reply verifyRecovery(const QString& name, const QString& question, const QString& answer);
    /// Sets a new password after the recovery answers are verified again; the two new
    /// passwords must agree. Tip on success.
    Reply resetPassword(const QString& name, const QString& question, const QString& answer,
                        const QString& newPassword, const QString& newPassword2);

    /// Changes the logged-in operator's own password (the old one is checked against the
    /// stored hash). Tip "已成功修改当前用户密码，请您记住新密码。" on success.
    Reply changeOwnPassword(const QString& name, const QString& oldPassword, const QString& newPassword,
                            const QString& newPassword2);

    /// Changes the operator's password question and answer after password, old question and
    /// old answer are verified. Notice "新的密码提示问题修改成功，请您记住新的内容。" on success.
    Reply changeOwnQuestion(const QString& name, const QString& password, const QString& oldQuestion,
                            const QString& oldAnswer, const QString& newQuestion, const QString& newAnswer);

    /// The questions offered in the question window.
    static QStringList standardQuestions();

private:
    /// Replaces a clear-text password that just proved right by its hash.
    void rehashClearText(const QString& userCode, const QString& stored, const QString& typed);
    /// USERCODE of the operator whose name and question match and whose answer verifies; empty otherwise.
    QString matchRecovery(const QString& name, const QString& question, const QString& answer);

    Dm& m_dm;
};

} // namespace hemu::core
