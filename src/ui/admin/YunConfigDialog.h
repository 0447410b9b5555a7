#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace hemu {
struct Settings;
}

namespace hemu::ui {

/// The cloud settings window (TfrmYunConfig, "云端服务器配置"): the cloud access key, kept
/// as UKEY in SysSet.ini (owner-only file), one line however it was pasted.
class YunConfigDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YunConfigDialog)

public:
    /// settings: the program-wide settings to update with the file; null reads the file.
    explicit YunConfigDialog(Settings* settings = nullptr, QWidget* parent = nullptr);
    ~YunConfigDialog() override;

    /// "保存配置": true when written (the window then closes).
    bool save();
    QPlainTextEdit* memo() const { return m_key; }

private:
    Settings* m_settings;
    Settings* m_own = nullptr;
    QPlainTextEdit* m_key = nullptr;
};

} // namespace hemu::ui
