/*
 * Keeps the operator list lazy: setName() shows one name without querying, and the full list loads
 * only when the popup opens.
 */
#include "ui/app/OperatorCombo.h"

#include <QKeyEvent>

namespace hemu::ui {

OperatorCombo::OperatorCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void OperatorCombo::setName(const QString& name)
{
    clear();
    if (!name.isEmpty())
        addItem(name);
}

void OperatorCombo::reload()
{
    if (!m_loader)
        return;
    const QString shown = currentText();
    const QStringList names = m_loader();
    clear();
    addItems(names);
    // indexOf gives -1 when the shown name is no longer listed, which leaves the combo with no
    // current item.
    setCurrentIndex(names.indexOf(shown));
}

void OperatorCombo::showPopup()
{
    reload();
    QComboBox::showPopup();
}

void OperatorCombo::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QComboBox::keyPressEvent(event);
        return;
    default:
        event->accept();
        showPopup();
    }
}

} // namespace hemu::ui
