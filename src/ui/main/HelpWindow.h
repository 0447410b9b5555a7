#pragma once

#include <QDialog>

class QTextBrowser;

namespace hemu::ui {

/// 操作说明: the user guide that ships inside the program (resources/help), read in a window
/// of its own, so it works without a network or a web browser. Links within the guide stay in
/// the window; links to other places open in the desktop's browser.
class HelpWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// The guide's start page inside the program.
    static QString guideUrl();
    QTextBrowser* browser() const { return m_browser; }
    /// Opens the guide non-modally (one window, raised when already open).
    static void showGuide(QWidget* parent);

private:
    QTextBrowser* m_browser = nullptr;
};

} // namespace hemu::ui
