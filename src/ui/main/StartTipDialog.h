#pragma once

#include <QDialog>

class QCheckBox;

namespace hemu::ui {

/// The start tip (TfrmStartTip, "提示"): the four first steps, a link to the tutorial and
/// "以后不再提示这个窗口", which writes HelpTip = 0 when the window closes with it checked.
class StartTipDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartTipDialog)

public:
    explicit StartTipDialog(QWidget* parent = nullptr);

signals:
    /// "点击查看使用教程" was clicked.
    void helpRequested();

protected:
    void done(int result) override;

private:
    QCheckBox* m_noMore = nullptr;
};

} // namespace hemu::ui
