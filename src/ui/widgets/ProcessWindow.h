#pragma once

#include <QWidget>

class QLabel;

namespace hemu::ui {

/// The small yellow progress window of long work: one centred line of text, no frame.
/// It is shown without waiting; setText repaints at once so the text appears even while
/// the caller keeps the event loop busy.
class ProcessWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessWindow)

public:
    static constexpr int kWidth = 629;
    static constexpr int kHeight = 44;

    explicit ProcessWindow(QWidget* parent = nullptr);

    QString text() const;
    /// Changes the text and lets the screen repaint.
    void setText(const QString& text);
    /// Centres the window on the desktop, shows it and paints it.
    void showCentred();

private:
    QLabel* m_label = nullptr;
};

} // namespace hemu::ui
