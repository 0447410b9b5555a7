#pragma once

#include <QDialog>

namespace hemu::ui {

/// The close dialog (TfrmClose): a borderless window with "X" and the two large buttons
/// "直接退出" and "备份退出". "X" cancels leaving; closing it any other way counts as leaving.
class CloseDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloseDialog)

public:
    enum class Choice
    {
        Cancel,
        Leave,
        BackupAndLeave
    };

    explicit CloseDialog(QWidget* parent = nullptr);
    Choice choice() const { return m_choice; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Choice m_choice = Choice::Leave;
};

} // namespace hemu::ui
