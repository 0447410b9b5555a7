#pragma once

#include <vector>

#include <QWidget>

class QGridLayout;
class QListWidget;
class QTabWidget;
class QToolButton;

namespace hemu::ui {

class MainWindow;
enum class HomeGlyph;
enum class HomeArea;

/// The home page (TfrmUI, "软件首页"): seven tabs of flat picture buttons and quick-link
/// lists that lead to the main-menu items, subject to the same rights. It is the first tab
/// of the main window for the whole run and refuses to close.
class HomePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(MainWindow* frame);

    /// The rights message of a button (starred buttons use the "操作功能" wording).
    static QString rightsMessage(bool starred);

    /// Performs a main-menu item from a button, a pop-up item or a quick link: when the
    /// item is disabled by the rights, shows the rights message instead.
    void go(const QString& menuName, bool starred = false);

    QTabWidget* tabs() const { return m_tabs; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Button
    {
        const char16_t* caption;
        const char16_t* menu; // null for a pop-up button
        HomeGlyph glyph;
        bool starred;
    };
    struct PopupItem
    {
        const char16_t* caption;
        const char16_t* menu;
        bool starred;
    };
    struct Link
    {
        const char16_t* caption;
        const char16_t* menu;
    };

    QToolButton* makeButton(const Button& b, HomeArea area);
    QToolButton* makePopupButton(const char16_t* caption, HomeGlyph glyph, HomeArea area,
                                 std::initializer_list<PopupItem> items);
    QListWidget* makeLinks(const QString& objectName, std::initializer_list<Link> links);
    QWidget* buttonTab(const QString& objectName, const std::vector<QToolButton*>& buttons,
                       QListWidget* links = nullptr);
    QWidget* quickStartTab();

    MainWindow* m_frame;
    QTabWidget* m_tabs = nullptr;
};

} // namespace hemu::ui
