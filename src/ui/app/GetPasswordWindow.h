#pragma once

#include <QDialog>

#include "core/app/LoginService.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace hemu {
class Dm;
}

namespace hemu::ui {

/// Password recovery (TfrmGetPassWord, "找回密码"): the operator proves himself with the
/// answer to his password question and then sets a new password. Passwords are kept only
/// as hashes, so the old one cannot be shown.
class GetPasswordWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GetPasswordWindow)

public:
    GetPasswordWindow(Dm& dm, const QString& operatorName = {}, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* questionEdit() const { return m_question; }
    QLineEdit* answerEdit() const { return m_answer; }
    QLineEdit* newPasswordEdit() const { return m_new; }
    QLineEdit* repeatPasswordEdit() const { return m_repeat; }
    /// Whether the answer was accepted and the new password may be typed.
    bool answerAccepted() const { return m_accepted; }

    /// Fills the question of the operator named in the name field.
    void loadQuestion();
    /// "提交(&Y)": checks name, question and answer.
    void submit();
    /// "保存新密码(&S)": stores the new password.
    void saveNewPassword();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusField(int field);

    core::LoginService m_service;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_question = nullptr;
    QLineEdit* m_answer = nullptr;
    QPushButton* m_submit = nullptr;
    QGroupBox* m_newGroup = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_repeat = nullptr;
    bool m_accepted = false;
};

} // namespace hemu::ui
