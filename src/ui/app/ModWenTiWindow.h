/*
 * Declares the question-change dialog. The operator field has no accessor because it only shows
 * the logged-in user. The other inputs are exposed so a caller can fill or read them, and save()
 * can be called directly as the "确定(&Y)" button does.
 */
#pragma once

#include <QDialog>

#include "core/app/LoginService.h"

class QComboBox;
class QLineEdit;

namespace hemu {
class Dm;
}

namespace hemu::ui {

/// The logged-in operator changes his password question and answer
/// (TfrmModWenTi, "修改当前操作员的密码提示问题").
class ModWenTiWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModWenTiWindow)

public:
    explicit ModWenTiWindow(Dm& dm, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* oldQuestionEdit() const { return m_oldQuestion; }
    QLineEdit* oldAnswerEdit() const { return m_oldAnswer; }
    QComboBox* newQuestionBox() const { return m_newQuestion; }
    QLineEdit* newAnswerEdit() const { return m_newAnswer; }
    /// "确定(&Y)".
    void save();

private:
    core::LoginService m_service;
    QLineEdit* m_operator = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_oldQuestion = nullptr;
    QLineEdit* m_oldAnswer = nullptr;
    QComboBox* m_newQuestion = nullptr;
    QLineEdit* m_newAnswer = nullptr;
};

} // namespace hemu::ui
