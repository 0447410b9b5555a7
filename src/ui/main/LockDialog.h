#pragma once

#include <functional>

#include <QDialog>

class QLineEdit;

namespace hemu::ui {

/// The lock dialog (TfrmLockSys, "系统锁定"): stays until the logged-in operator's password
/// is typed (letter case ignored) or the operator chooses to leave the program.
class LockDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LockDialog)

public:
    /// exec() result when the operator chose "退出系统" and confirmed it.
    static constexpr int kQuit = 2;

    /// check tells whether a typed text unlocks; by default the remembered login password.
    explicit LockDialog(QWidget* parent = nullptr, std::function<bool(const QString&)> check = {});

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void unlock();
    void quitProgram();

    std::function<bool(const QString&)> m_check;
    QLineEdit* m_password = nullptr;
    bool m_done = false;
};

} // namespace hemu::ui
