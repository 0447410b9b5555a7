#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace hemu {
struct Settings;
}

namespace hemu::ui {

/// The network settings window (TfrmNetConfig, "服务器配置程序"): the server's address, port,
/// user and password of the network edition, written into SysSet.ini (owner-only file).
/// They take effect after a restart.
class NetConfigDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetConfigDialog)

public:
    static constexpr int kShortHeight = 285;
    static constexpr int kTallHeight = 446;

    /// settings: the program-wide settings to update with the file; null reads the file.
    explicit NetConfigDialog(Settings* settings = nullptr, QWidget* parent = nullptr);
    ~NetConfigDialog() override;

    /// "保存(&Y)": checks and writes; true when written (the window then closes).
    bool save();
    /// "更多(&M)...": shows or hides the lower fields.
    void toggleMore();

private:
    Settings* m_settings;
    Settings* m_own = nullptr;
    QRadioButton* m_lan = nullptr;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace hemu::ui
