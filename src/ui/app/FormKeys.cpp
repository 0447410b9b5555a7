/*
 * Gives a window's inputs Tab-like Enter through one event filter shared by all its focusable
 * children. install() makes the filter a child of the window, so it lives as long as the window,
 * and hooks it only into children that exist at that moment. release() unhooks one input so that
 * input's own Enter handling runs.
 */
#include "ui/app/FormKeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace hemu::ui {

FormKeys::FormKeys(QWidget* window) : QObject(window) {}

FormKeys* FormKeys::install(QWidget* window)
{
    auto* keys = new FormKeys(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            button->setCursor(Qt::PointingHandCursor);
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(keys);
    }
    return keys;
}

void FormKeys::release(QWidget* input)
{
    input->removeEventFilter(this);
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Only plain Enter or keypad Enter is handled; with Shift, Ctrl or Alt held, the key passes on
    // to the widget.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        button->click();
        return true;
    }
    // Behave exactly as Tab does in this input, which moves the focus within the window.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}

} // namespace hemu::ui
