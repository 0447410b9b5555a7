#pragma once

#include <functional>
#include <map>

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;

namespace hemu::ui {

class HomePage;
class PageHost;

/// The program's frame (TfrmMain): the main menu, the page host with the home page as its
/// first tab, and the status bar. Created after a successful login; its constructor sets
/// the title, fills the status bar and applies the operator's menu rights (MenuPop).
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The frame of this process, null before it exists.
    static MainWindow* instance();

    /// The action of a main-menu item by its component name (any depth), null when unknown.
    QAction* menuAction(const QString& name) const;
    /// Performs a main-menu item as its click does, whatever its enabled state (callers check
    /// the rights first). Items with nothing behind them yet say so.
    void performMenu(const QString& name);
    /// Opens a page (one per window class) or brings the open one forward.
    QWidget* showPage(QWidget* page);

    PageHost* pages() const { return m_host; }
    HomePage* homePage() const { return m_home; }

    /// "关闭所有页面": a close request to every page; the home page stays.
    void closeAllPages();
    /// Shows the lock dialog until the operator's password is typed (or the program ends).
    void lockSystem();
    /// Leaves through the close dialog, then starts the program again.
    void restart();
    /// Ends the program without asking, as 退出系统 of the lock dialog does: every page
    /// closes, the account set is detached and the event loops end (SIGTERM, SIGINT).
    void endWithoutAsking() { endProgram(); }
    /// Sets the title from the version and the company name (after the company data changed).
    void updateTitle();

    /// Called before a restart starts the new copy: releases the single-instance lock.
    static void setBeforeRestart(std::function<void()> release);
    /// Starts the new copy (QProcess::startDetached by default; tests replace it).
    static void setProcessStarter(std::function<bool(const QString&, const QStringList&)> starter);

    /// The text shown for a menu item whose window is not in this version yet.
    static QString notAvailableText(const QString& caption);

signals:
    /// The program is ending (leave, restart or the lock dialog's "退出系统").
    void leaving();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void menuPop();
    void afterFirstPaint();
    void endProgram();
    void openHelp(const QString& url);
    void chooseSaleReport(const QString& name);

    PageHost* m_host = nullptr;
    HomePage* m_home = nullptr;
    std::map<QString, QAction*> m_actions;         // lower-case name → action
    std::map<QString, QPointer<QWidget>> m_opened; // lower-case menu name → its page
    QLabel* m_panels[6] = {};
    bool m_firstShown = false;
    bool m_forceQuit = false;
    bool m_leaving = false;
};

} // namespace hemu::ui
