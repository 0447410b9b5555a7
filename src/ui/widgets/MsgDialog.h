#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;
class QToolButton;

namespace hemu::ui {

/// The program's own message box: borderless, a grey (red for errors) title bar that drags
/// the window, the message at a fixed place and up to two flat buttons at the bottom right.
/// Enter answers "是", Esc and "X" answer "否". Sized to the message, never below 399×187.
class MsgDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MsgDialog)

public:
    enum class Kind
    {
        Tip,
        Warning,
        Error,
        Question,
        Notice
    };

    static constexpr int kMinWidth = 399;
    static constexpr int kMinHeight = 187;
    static constexpr int kTitleHeight = 29;
    static constexpr int kMessageLeft = 36;
    static constexpr int kMessageTop = 56;
    static constexpr int kButtonWidth = 85;
    static constexpr int kButtonHeight = 31;

    MsgDialog(Kind kind, const QString& message, const QString& caption, QWidget* parent = nullptr);

    /// The answer: true after "是" or Enter, false otherwise (also before the dialog closes).
    bool flag() const { return m_flag; }
    Kind kind() const { return m_kind; }

    /// Creates the dialog over the active window, beeps, shows it modally and returns flag().
    static bool run(Kind kind, const QString& message, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(bool yes);
    void placeButtons();
    void sizeToMessage();

    Kind m_kind;
    bool m_flag = false;
    QWidget* m_titleBar = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace hemu::ui
