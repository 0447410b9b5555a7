/*
 * Gives a window an event filter that makes a plain Enter in a single-line control move the focus
 * to the next control, and that on the window's first show puts the hand cursor on its buttons and
 * centres it. The filter is installed on both the window and the application, so it sees key
 * presses before the focused child does. The check that the focus lies inside this window keeps
 * other windows' keys out. clearInputs and setViewOnly walk the window's children to reset or
 * disable controls.
 */
#include "ui/framework/FormBehaviour.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace hemu::ui {
namespace {

class FormFilter final : public QObject
{
public:
    // The window is the filter's QObject parent, so the filter is deleted together with the
    // window.
    explicit FormFilter(QWidget* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only an unmodified Enter is taken; Shift+Enter and other combinations pass through
            // untouched.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier) {
                // The application filter sees events for every object, so the focus widget, not
                // the watched object, decides whether this window handles the key.
                QWidget* focus = QApplication::focusWidget();
                if (focus && m_window->isAncestorOf(focus) && movesOnEnter(focus)) {
                    QWidget* next = focus->nextInFocusChain();
                    // Walks the focus chain to the first control that takes Tab focus, is enabled,
                    // is visible and lies in this window. It stops on returning to the focus, so a
                    // window with one such control cannot loop forever.
                    while (next && next != focus &&
                           !(next->focusPolicy() & Qt::TabFocus && next->isEnabled() && next->isVisible() &&
                             m_window->isAncestorOf(next)))
                        next = next->nextInFocusChain();
                    if (next && next != focus)
                        next->setFocus(Qt::TabFocusReason);
                    // The Enter is swallowed even when no next control was found, so it never
                    // reaches the edit or a default button.
                    return true;
                }
            }
        } else if (event->type() == QEvent::Show && watched == m_window && !m_shown) {
            // Done once: a later hide and show keeps the user's position and does not rescan the
            // buttons.
            m_shown = true;
            for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>())
                b->setCursor(Qt::PointingHandCursor);
            // Only top-level windows are centred; an embedded widget keeps its place in the
            // layout.
            if (m_window->isWindow())
                centre();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Edits, combo boxes and check boxes hand Enter on; buttons, grids and multi-line edits keep it.
    static bool movesOnEnter(QWidget* w)
    {
        // A control can opt out of moving on Enter by setting the keepsEnter property.
        if (w->property("keepsEnter").toBool())
            return false;
        // While a combo's popup list is open, Enter must pick the item, so the focus only moves
        // when the list is closed.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return !combo->view()->isVisible();
        return qobject_cast<QLineEdit*>(w) || qobject_cast<QDateTimeEdit*>(w) || w->inherits("QCheckBox");
    }

    void centre()
    {
        QWidget* anchor = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
        // Without a separate parent window, a visible top-level MainWindow is used as the anchor;
        // the last one found wins.
        if (!anchor || anchor == m_window) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != m_window && top->isVisible() && top->inherits("hemu::ui::MainWindow"))
                    anchor = top;
        }
        // Example: anchor frame 0,0 1920x1080 has centre (959,539), and a 400x300 window's rect
        // centre is (199,149), so the window moves to (760,390). An invalid area leaves it where
        // it is.
        const QRect area = anchor && anchor != m_window
                               ? anchor->frameGeometry()
                               : (m_window->screen() ? m_window->screen()->availableGeometry() : QRect());
        if (area.isValid())
            m_window->move(area.center() - m_window->rect().center());
    }

    QWidget* m_window;
    bool m_shown = false;
};

} // namespace

void installFormBehaviour(QWidget* window)
{
    // The property makes a second call a no-op, so two filters can never each move the focus on
    // one Enter.
    if (!window || window->property("formBehaviour").toBool())
        return;
    window->setProperty("formBehaviour", true);
    auto* filter = new FormFilter(window);
    window->installEventFilter(filter);
    // Keys reach the focused child first; watching the application lets the window preview them.
    qApp->installEventFilter(filter);
}

void clearInputs(QWidget* window)
{
    if (!window)
        return;
    // Line edits that are the editor part of a combo box or spin box are left alone; only
    // free-standing ones are emptied.
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(e->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            e->clear();
    }
    for (QTextEdit* e : window->findChildren<QTextEdit*>())
        e->clear();
    for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>())
        e->clear();
    // QDateEdit derives from QDateTimeEdit, so date-only edits are set to the current date here
    // too.
    for (QDateTimeEdit* e : window->findChildren<QDateTimeEdit*>())
        e->setDateTime(QDateTime::currentDateTime());
}

void setViewOnly(QWidget* window)
{
    if (!window)
        return;
    // Only direct children are taken here; nested controls are reached by the recursion below.
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The name is compared upper-cased, so any capitalisation of btnClose or btnPrint is kept
        // enabled.
        const QString name = w->objectName().toUpper();
        if (name == QLatin1String("BTNCLOSE") || name == QLatin1String("BTNPRINT"))
            continue;
        if (qobject_cast<QLabel*>(w)) {
            w->setEnabled(false);
            continue;
        }
        // Containers stay enabled so that the buttons inside them can be judged one by one.
        if (w->findChild<QWidget*>(QStringLiteral("btnClose")) ||
            w->findChild<QWidget*>(QStringLiteral("btnPrint")))
            setViewOnly(w);
        else
            w->setEnabled(false);
    }
}

} // namespace hemu::ui
