/*
 * Builds and runs the program's frame. The menu bar is built from the mainMenu() tree, and each
 * leaf is routed to performMenu by its component name. The central PageHost gets the home page,
 * and the status bar and menu rights are taken from the current Dm. performMenu tries, in order,
 * the built-in commands, the registered page factories (one tracked page per menu name in
 * m_opened), the registered actions and the sub-menu groups, and otherwise says the item is not
 * available. Leaving goes through closeEvent and its CloseDialog unless m_forceQuit or m_leaving
 * is already set; endProgram and restart rely on this and then end the event loop.
 */
#include "ui/main/MainWindow.h"

#include <exception>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/admin/OperatorRights.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/backup/BackupActions.h"
#include "ui/main/AboutDialog.h"
#include "ui/main/CloseDialog.h"
#include "ui/main/HomePage.h"
#include "ui/main/HelpWindow.h"
#include "ui/main/LockDialog.h"
#include "ui/main/MainMenu.h"
#include "ui/main/PageHost.h"
#include "ui/main/Publisher.h"
#include "ui/main/Rights.h"
#include "ui/main/StartTipDialog.h"
#include "ui/main/WindowRegistry.h"

namespace hemu::ui {

namespace {

// Backs instance(). The destructor clears it only while it still points at that frame.
MainWindow* g_instance = nullptr;

// A function-local static, so the hook exists on first use whatever the static initialization
// order. It stays empty until setBeforeRestart is called, and restart skips it while empty.
std::function<void()>& beforeRestart()
{
    static std::function<void()> f;
    return f;
}

// Defaults to a detached process start. A replacement from setProcessStarter serves every later
// restart, and restart ignores its bool result.
std::function<bool(const QString&, const QStringList&)>& processStarter()
{
    static std::function<bool(const QString&, const QStringList&)> f = [](const QString& program,
                                                                          const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    return f;
}

// The key for m_actions, m_opened and performMenu's comparisons, so " mmClose" and "mmclose" reach
// the same entry.
QString menuKey(const QString& s)
{
    return s.trimmed().toLower();
}

// Indexed like the texts array in buildStatusBar: entry i is the fixed width of panel i.
const int kPanelWidths[6] = {200, 220, 220, 220, 230, 100};

/// Ends the program's event loop. Outside a running loop (tests) there is nothing to end,
/// and asking Qt to quit then would make every later dialog return at once.
void quitEventLoop()
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

} // namespace

// buildMenu must run before menuPop, because applyMenuRights walks the actions that buildMenu
// creates. The page host must exist before the home page is handed to it.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("frmMain"));
    registerAllWindows();
    buildMenu();

    m_host = new PageHost(this);
    setCentralWidget(m_host);
    m_home = new HomePage(this);
    m_host->setHomePage(m_home);

    // Frame creation: title, status panels, then the menu rights.
    updateTitle();
    buildStatusBar();
    menuPop();
    resize(1180, 760);
}

MainWindow::~MainWindow()
{
    if (g_instance == this)
        g_instance = nullptr;
}

MainWindow* MainWindow::instance()
{
    return g_instance;
}

void MainWindow::setBeforeRestart(std::function<void()> release)
{
    beforeRestart() = std::move(release);
}

void MainWindow::setProcessStarter(std::function<bool(const QString&, const QStringList&)> starter)
{
    processStarter() = std::move(starter);
}

QString MainWindow::notAvailableText(const QString& caption)
{
    return QStringLiteral("“%1”功能在当前版本中尚未提供，暂时不能使用。").arg(caption);
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // fill is a std::function captured by reference so that the lambda can call itself for
    // sub-menus. Every non-separator entry at any depth goes into m_actions, and a later entry
    // with the same name overwrites an earlier one. A sub-menu's QMenu and its menuAction both
    // carry the name, so menuAction and applyMenuRights find it either way.
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill =
        [&](QMenu* menu, const std::vector<MenuEntry>& entries) {
            for (const MenuEntry& e : entries) {
                if (e.isSeparator()) {
                    menu->addSeparator();
                    continue;
                }
                QAction* action = nullptr;
                if (!e.children.empty()) {
                    QMenu* sub = menu->addMenu(e.caption);
                    sub->setObjectName(e.name);
                    action = sub->menuAction();
                    fill(sub, e.children);
                } else {
                    action = menu->addAction(e.caption);
                    // The lambda captures its own copy of the name, so it does not depend on the
                    // menu tree after buildMenu returns.
                    const QString name = e.name;
                    connect(action, &QAction::triggered, this, [this, name] { performMenu(name); });
                }
                action->setObjectName(e.name);
                m_actions[menuKey(e.name)] = action;
            }
        };
    // Top menus are registered so that menuAction can find them, but they are never connected to
    // performMenu.
    for (const MenuEntry& top : mainMenu()) {
        QMenu* menu = bar->addMenu(top.caption);
        menu->setObjectName(top.name);
        menu->menuAction()->setObjectName(top.name);
        m_actions[menuKey(top.name)] = menu->menuAction();
        fill(menu, top.children);
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    bar->setSizeGripEnabled(false);
    // Without a current Dm every panel falls back: the account set is empty, the operator shows as
    // "操作员：[]", and the DBType fallback 326 selects "单机版".
    const bool hasDm = Dm::hasCurrent();
    QString dbName = hasDm ? Dm::current().accountSet().dbName : QString();
    // completeBaseName drops only the last suffix, so "shop.a.fdb" gives "shop.a".
    if (dbName.isEmpty() && hasDm) // opened by file (hemu-admin, tests): the file's name
        dbName = QFileInfo(Dm::current().connection().params().database).completeBaseName();
    const QString texts[6] = {
        QStringLiteral("当前帐套：") + dbName,
        QStringLiteral("操作员：[") + (hasDm ? Dm::current().userCode : QString()) + QStringLiteral("]") +
            (hasDm ? Dm::current().userName : QString()),
        publisher::contactLine1(),
        publisher::contactLine2(),
        QStringLiteral("程序版本：") + hemu::versionText(),
        (hasDm ? Dm::current().settings().DBType : 326) == 326 ? QStringLiteral("单机版")
                                                               : QStringLiteral("网络版"),
    };
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(texts[i], bar);
        panel->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        panel->setFixedWidth(kPanelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // Panels 2 and 3 show the contact lines. Only their cursor changes here, and no click is
        // connected.
        if (i == 2 || i == 3)
            panel->setCursor(Qt::PointingHandCursor);
        bar->addWidget(panel);
        m_panels[i] = panel;
    }
}

void MainWindow::updateTitle()
{
    const QString company = Dm::hasCurrent() ? Dm::current().company().CompanyName : QString();
    // The title is the fixed prefix, the major and minor version, then the company inside 【】. The
    // brackets stay empty when there is no Dm.
    setWindowTitle(QStringLiteral("禾木进销存高级版 ") + versionMajorMinor() + QStringLiteral(" - 【") +
                   company + QStringLiteral("】"));
}

void MainWindow::menuPop()
{
    auto& rights = core::OperatorRights::current();
    // Rights are loaded only over a live connection, otherwise they are reset. applyMenuRights
    // reads OperatorRights::current(), so it must come after this step.
    if (Dm::hasCurrent() && Dm::current().isConnected())
        rights.load(Dm::current().connection(), Dm::current().userCode);
    else
        rights.reset();
    applyMenuRights(menuBar());
}

QAction* MainWindow::menuAction(const QString& name) const
{
    const auto it = m_actions.find(menuKey(name));
    return it == m_actions.end() ? nullptr : it->second;
}

QWidget* MainWindow::showPage(QWidget* page)
{
    return m_host->showPage(page);
}

void MainWindow::performMenu(const QString& name)
{
    // The fixed command names are compared in lower case. A name that is none of them falls
    // through to the page registry, the action registry, a sub-menu group and finally the
    // not-available tip.
    const QString key = menuKey(name);
    try {
        if (key == QLatin1String("mmclose")) {
            closeAllPages();
        } else if (key == QLatin1String("n9")) {
            restart();
        } else if (key == QLatin1String("mmlock")) {
            lockSystem();
        } else if (key == QLatin1String("mmout")) {
            close();
        } else if (key == QLatin1String("mmhelp")) {
            HelpWindow::showGuide(this); // shipped with the program: works offline
        } else if (key == QLatin1String("mmwebsite")) {
            openHelp(publisher::webSite());
        } else if (key == QLatin1String("mmmailus")) {
            openHelp(publisher::mail());
        } else if (key == QLatin1String("mmabout")) {
            AboutDialog about(hemu::versionText(), this);
            about.exec();
        } else if (const auto* factory = WindowRegistry::page(name)) {
            // operator[] inserts an empty QPointer for a new key, and the pointer becomes null
            // once its page is destroyed. The findPage comparison also rejects a page that is
            // still alive but no longer hosted.
            QPointer<QWidget>& open = m_opened[key];
            if (open && m_host->findPage(open->objectName()) == open) {
                m_host->activate(open);
            } else {
                // m_host->showPage may delete this new page in favour of an open one with the same
                // objectName. open then records whichever page was returned.
                QWidget* page = (*factory)();
                open = m_host->showPage(page);
            }
        } else if (const auto* action = WindowRegistry::action(name)) {
            (*action)(this);
        } else if (QAction* item = menuAction(name); item && item->menu()) {
            chooseSaleReport(name);
        } else {
            const QString caption = menuCaption(name);
            // With no caption, the name itself fills the text: an unknown "mmFoo" gives
            // "“mmFoo”功能在当前版本中尚未提供…".
            ShowTip(notAvailableText(caption.isEmpty() ? name : caption), caption::tip());
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("打开窗体失败。") + e.message(), caption::error());
    } catch (const std::exception& e) {
        // For mmsysset only the generic text is shown, as a tip, without the exception's detail.
        if (key == QLatin1String("mmsysset"))
            ShowTip(QStringLiteral("打开窗体失败。"), caption::tip());
        else
            ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()), caption::error());
    }
}

void MainWindow::chooseSaleReport(const QString& name)
{
    // The day, month and year statistics group two windows: offer them as the menu does.
    QAction* group = menuAction(name);
    if (!group || !group->menu())
        return;
    QMenu choice(this);
    for (QAction* a : group->menu()->actions())
        if (!a->isSeparator())
            choice.addAction(a);
    choice.exec(QCursor::pos());
}

void MainWindow::openHelp(const QString& url)
{
    // When no handler opens the URL, the operator gets a tip that shows the address.
    if (!QDesktopServices::openUrl(QUrl(url)))
        ShowTip(QStringLiteral("无法打开网页：") + url, caption::tip());
}

void MainWindow::closeAllPages()
{
    m_host->closeAll();
}

void MainWindow::lockSystem()
{
    LockDialog lock(this);
    // Any result other than kQuit means the password was accepted and the frame carries on.
    if (lock.exec() == LockDialog::kQuit)
        endProgram();
}

void MainWindow::endProgram()
{
    // m_forceQuit is set first so that the close() below passes closeEvent without the dialog.
    // Listeners of leaving are notified while the pages are still open and the account set is
    // still attached.
    m_forceQuit = true;
    emit leaving();
    closeAllPages();
    if (Dm::hasCurrent())
        Dm::current().disconnect();
    close();
    quitEventLoop();
}

void MainWindow::restart()
{
    // close() runs closeEvent and its dialog. When the choice is Cancel the event is ignored,
    // close() returns false and nothing else happens.
    if (!close())
        return; // the operator stayed
    if (Dm::hasCurrent())
        Dm::current().disconnect();
    // The new copy must not meet this copy's single-instance lock.
    if (beforeRestart())
        beforeRestart()();
    // mid(1) drops argv[0], so the new copy receives the same arguments without the program path.
    if (processStarter())
        processStarter()(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    quitEventLoop();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once leaving has been decided, any further close passes straight through, so the dialog is
    // never shown twice.
    if (m_forceQuit || m_leaving) {
        event->accept();
        return;
    }
    CloseDialog dialog(this);
    dialog.exec();
    switch (dialog.choice()) {
    case CloseDialog::Choice::Cancel:
        event->ignore();
        return;
    case CloseDialog::Choice::BackupAndLeave:
        // The backup shows its own messages; whatever its outcome, the program ends.
        try {
            // Backup failures surface as an error box, and the switch then falls through to the
            // leaving steps like the Leave case.
            runBackupOnLeaving();
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()), caption::error());
        }
        break;
    case CloseDialog::Choice::Leave:
        break;
    }
    // m_leaving is set before the signal and the page closes, so any close reached from here is
    // accepted without the dialog.
    m_leaving = true;
    emit leaving();
    closeAllPages();
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later show events, for example after a minimize and restore, do nothing.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first paint, once.
    QTimer::singleShot(0, this, &MainWindow::afterFirstPaint);
}

void MainWindow::afterFirstPaint()
{
    if (!Dm::hasCurrent())
        return;
    Dm& dm = Dm::current();
    // The flag is cleared before the check, so the warning runs at most once even when the check
    // throws.
    if (dm.settings().iShowWarning) {
        dm.settings().iShowWarning = false;
        try {
            if (dm.ifShowStockWarning())
                if (const auto* warn = WindowRegistry::action(QStringLiteral("StockWarning")))
                    (*warn)(this);
        } catch (...) {
            // The warning is a courtesy; it never keeps the frame from opening.
        }
    }
    // Only the in-memory flag is cleared here. StartTipDialog::done writes the persistent flag,
    // and only when its box is ticked.
    if (dm.settings().HelpTip) {
        dm.settings().HelpTip = false;
        StartTipDialog tip(this);
        // The guide opens while the modal tip is still up.
        connect(&tip, &StartTipDialog::helpRequested, this, [this] { HelpWindow::showGuide(this); });
        tip.exec();
    }
}

} // namespace hemu::ui
