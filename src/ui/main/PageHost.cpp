/*
 * Keeps a QTabBar and a QStackedWidget in step. Each page is added to the stack and gets a tab
 * whose data holds the page pointer, so every lookup (pageOfTab, indexOf, findPage) goes through
 * the tabs. The host filters each page's events: title changes rename its tab, and close requests
 * reach the page first, with the tab removed only when the page accepts. Pages delete themselves
 * on close, except the home page, and a destroyed handler drops any tab still pointing at a page
 * that is gone.
 */
#include "ui/main/PageHost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace hemu::ui {

namespace {

// Marks the widgets added as pages, so that eventFilter ignores everything else it watches.
const char* const kPageProperty = "hemuPage";

// An out-of-range index, such as -1 when no tab is current, gives null.
QWidget* pageOfTab(const QTabBar* tabs, int index)
{
    if (index < 0 || index >= tabs->count())
        return nullptr;
    return qobject_cast<QWidget*>(tabs->tabData(index).value<QObject*>());
}

} // namespace

PageHost::PageHost(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("MainPage"));
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->installEventFilter(this);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, &PageHost::onTabChanged);
    m_tabs->hide();
}

PageHost::~PageHost()
{
    // The strip and the pages are descendants and die after this body, when this object is
    // no longer a PageHost: cut every link back to it first, so none of their last signals
    // or events reaches it.
    m_tearingDown = true;
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

void PageHost::setHomePage(QWidget* home)
{
    m_home = home;
    addPage(home);
    // addPage has just turned WA_DeleteOnClose on, so it is switched off again for the home page,
    // which is never deleted by closing.
    home->setAttribute(Qt::WA_DeleteOnClose, false);
    activate(home);
}

QWidget* PageHost::showPage(const QString& className, const std::function<QWidget*()>& factory)
{
    if (QWidget* open = findPage(className)) {
        activate(open);
        return open;
    }
    // A null factory, or a factory that returns null, shows nothing and returns null. A made page
    // whose objectName differs from className is added under its own name.
    QWidget* page = factory ? factory() : nullptr;
    return page ? showPage(page) : nullptr;
}

QWidget* PageHost::showPage(QWidget* page)
{
    if (!page)
        return nullptr;
    // A page that is already hosted is only activated. An empty objectName never matches in
    // findPage, so unnamed pages can be added any number of times.
    if (indexOf(page) < 0) {
        if (QWidget* open = findPage(page->objectName())) {
            // One page per window class: the new copy gives way to the open one.
            page->deleteLater();
            activate(open);
            return open;
        }
        addPage(page);
    }
    activate(page);
    return page;
}

QWidget* PageHost::findPage(const QString& className) const
{
    if (className.isEmpty())
        return nullptr;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (QWidget* p = pageOfTab(m_tabs, i); p && p->objectName() == className)
            return p;
    return nullptr;
}

void PageHost::addPage(QWidget* page)
{
    page->setProperty(kPageProperty, true);
    page->setAttribute(Qt::WA_DeleteOnClose, true);
    m_stack->addWidget(page);
    page->installEventFilter(this);
    // Adding the first tab makes it current and emits currentChanged before setTabData runs.
    // Blocking the signal keeps onTabChanged from seeing a tab with no page.
    const QSignalBlocker block(m_tabs);
    const int index = m_tabs->addTab(page->windowTitle().trimmed());
    m_tabs->setTabData(index, QVariant::fromValue<QObject*>(page));
    // The loop runs backwards so that removing a tab does not shift the indices still to be
    // checked. When closeSheet has already removed the tab, nothing matches and only the current
    // page is refreshed.
    connect(page, &QObject::destroyed, this, [this](QObject* gone) {
        if (m_tearingDown)
            return;
        for (int i = m_tabs->count() - 1; i >= 0; --i)
            if (m_tabs->tabData(i).value<QObject*>() == gone) {
                const QSignalBlocker b(m_tabs);
                m_tabs->removeTab(i);
            }
        onTabChanged(m_tabs->currentIndex());
    });
}

void PageHost::activate(QWidget* page)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    // setCurrentIndex emits nothing when the index is unchanged, so that case calls onTabChanged
    // directly to show and focus the page again.
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index); // onTabChanged follows
    else
        onTabChanged(index);
}

void PageHost::onTabChanged(int index)
{
    if (QWidget* page = pageOfTab(m_tabs, index)) {
        m_stack->setCurrentWidget(page);
        page->show();
        page->raise();
        page->setFocus();
    }
    updateStrip();
}

void PageHost::updateStrip()
{
    m_tabs->setVisible(currentPage() && currentPage() != m_home);
}

void PageHost::closeSheet(QWidget* page)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    {
        // With signals blocked, Qt's automatic switch after removeTab is not acted on. The host
        // then picks the tab before the closed one: closing tab 3 brings tab 2 forward.
        // removeWidget only unparents nothing and takes the page out of the stack;
        // WA_DeleteOnClose deletes it.
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(index);
        m_stack->removeWidget(page);
    }
    if (index > 0)
        m_tabs->setCurrentIndex(index - 1);
    onTabChanged(m_tabs->currentIndex());
}

void PageHost::closeAll()
{
    // The loop runs from last to first, so each tab that closes leaves the lower indices
    // unchanged. A page that refuses keeps its tab.
    for (int i = m_tabs->count() - 1; i >= 0; --i)
        if (QWidget* p = pageOfTab(m_tabs, i))
            p->close();
}

void PageHost::closeCurrent()
{
    if (QWidget* p = currentPage())
        p->close();
}

int PageHost::count() const
{
    return m_tabs->count();
}

QWidget* PageHost::page(int index) const
{
    return pageOfTab(m_tabs, index);
}

QWidget* PageHost::currentPage() const
{
    return pageOfTab(m_tabs, m_tabs->currentIndex());
}

int PageHost::indexOf(const QWidget* page) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (pageOfTab(m_tabs, i) == page)
            return i;
    return -1;
}

bool PageHost::eventFilter(QObject* watched, QEvent* event)
{
    // Every double-click on the strip is consumed, but only a left-button one closes the page in
    // front.
    if (watched == m_tabs && event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            closeCurrent();
        return true;
    }
    auto* page = qobject_cast<QWidget*>(watched);
    if (!page || !page->property(kPageProperty).toBool())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::WindowTitleChange) {
        if (const int i = indexOf(page); i >= 0)
            m_tabs->setTabText(i, page->windowTitle().trimmed());
    } else if (event->type() == QEvent::Close && !m_delivering) {
        // Let the page decide first; only a page that agreed to close loses its tab.
        m_delivering = true;
        // sendEvent runs this filter again for the same page. m_delivering lets that inner pass
        // through to the page, and returning true afterwards keeps the original delivery from
        // reaching the page a second time.
        QCoreApplication::sendEvent(page, event);
        m_delivering = false;
        if (event->isAccepted() && page != m_home)
            closeSheet(page);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hemu::ui
