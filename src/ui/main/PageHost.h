#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace hemu::ui {

/// The tab strip and the page area of the main window. Each page is one window class
/// (identified by its objectName) shown at most once; its tab carries the page's trimmed
/// window title. The first page is the home page, which refuses to close. The strip is
/// hidden while the home page is in front.
class PageHost final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageHost)

public:
    explicit PageHost(QWidget* parent = nullptr);
    ~PageHost() override;

    /// Adds the home page as the first tab.
    void setHomePage(QWidget* home);
    QWidget* homePage() const { return m_home; }

    /// Opens the page of a window class, or brings the open one forward (ShowMPIForm).
    /// The factory is called only when no page with the class's objectName is open; it may
    /// return null (nothing is shown then). Returns the page in front.
    QWidget* showPage(const QString& className, const std::function<QWidget*()>& factory);
    /// Adds a page made elsewhere (or brings forward the open one of its class, deleting
    /// the new one). Returns the page in front.
    QWidget* showPage(QWidget* page);

    /// The open page of a window class, or null.
    QWidget* findPage(const QString& className) const;
    /// Brings a page forward and focuses it.
    void activate(QWidget* page);
    /// Sends a close request to every page from the last to the first ("关闭所有页面").
    void closeAll();
    /// Sends a close request to the page in front (double-click on the strip).
    void closeCurrent();

    int count() const;
    QWidget* page(int index) const;
    QWidget* currentPage() const;
    QTabBar* tabBar() const { return m_tabs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPage(QWidget* page);
    /// Removes a closed page's tab (CloseMPISheet) and brings the tab before it forward.
    void closeSheet(QWidget* page);
    int indexOf(const QWidget* page) const;
    void updateStrip();
    void onTabChanged(int index);

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPointer<QWidget> m_home;
    bool m_delivering = false;
    bool m_tearingDown = false;
};

} // namespace hemu::ui
