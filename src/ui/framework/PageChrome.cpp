/*
 * Builds the standard frame of a page: toolbar buttons that take no focus, a toolbar row of them,
 * a vertical stack of toolbar, top area and body, and menus that drop down from toolbar buttons.
 */
#include "ui/framework/PageChrome.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace hemu::ui {

QPushButton* makeToolButton(QWidget* page, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, page);
    b->setObjectName(name);
    // With no auto-default and no focus, Enter in the page's fields does not press a toolbar
    // button.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QHBoxLayout* makeToolbar(QWidget* page, std::span<const ToolButtonSpec> buttons)
{
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    for (const ToolButtonSpec& b : buttons)
        toolbar->addWidget(makeToolButton(page, QString::fromUtf8(b.name), QString::fromUtf8(b.caption)));
    toolbar->addStretch();
    return toolbar;
}

void stackPageLayout(QWidget* page, QHBoxLayout* toolbar, QVBoxLayout* top, QHBoxLayout* body)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(toolbar);
    layout->addLayout(top);
    // Stretch 1 gives the body all the height the toolbar and top area leave.
    layout->addLayout(body, 1);
}

void popupBelowButton(QWidget* page, const QString& buttonName, QMenu* menu)
{
    QObject::connect(page->findChild<QPushButton*>(buttonName), &QPushButton::clicked, page,
                     [page, buttonName, menu] {
                         // The button is looked up again on each click, and the menu opens at its
                         // bottom-left corner in screen coordinates.
                         QPushButton* b = page->findChild<QPushButton*>(buttonName);
                         menu->popup(b->mapToGlobal(QPoint(0, b->height())));
                     });
}

} // namespace hemu::ui
