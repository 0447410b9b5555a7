/*
 * Composite field: a line edit and a "..." button side by side. Both a button click and Enter in a
 * read-only edit emit pickRequested for the owner to handle. Editable fields keep normal key
 * handling.
 */
#include "ui/bills/PickEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace hemu::ui {

PickEdit::PickEdit(const QString& objectName, bool typingAllowed, QWidget* parent) : QWidget(parent)
{
    // The edit keeps the given object name, and the container and button take the Box and Btn
    // suffixes, so a lookup by the field's name finds the edit.
    setObjectName(objectName + QStringLiteral("Box"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(objectName);
    m_edit->setReadOnly(!typingAllowed);
    m_button = new QToolButton(this);
    m_button->setObjectName(objectName + QStringLiteral("Btn"));
    m_button->setText(QStringLiteral("..."));
    m_button->setCursor(Qt::PointingHandCursor);
    // With no focus on the button, Tab goes from the edit straight to the next field.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setFixedWidth(24);
    lay->addWidget(m_edit, 1);
    lay->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &PickEdit::pickRequested);
    // The filter lets this widget see the edit's key presses before the edit handles them.
    m_edit->installEventFilter(this);
}

QString PickEdit::text() const
{
    return m_edit->text();
}

void PickEdit::setText(const QString& text)
{
    m_edit->setText(text);
    // Moving the cursor to 0 shows the start of a value longer than the edit.
    m_edit->setCursorPosition(0);
}

bool PickEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Enter opens the picker of a picked-only field, unless the picker is switched off (view mode).
    if (watched == m_edit && event->type() == QEvent::KeyPress && m_edit->isReadOnly() &&
        m_button->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit pickRequested();
            // Consuming the key stops Enter from being processed further once the picker is asked
            // for.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hemu::ui
