#pragma once

#include <span>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace hemu::ui {

/// One standard toolbar button: its object name and caption (UTF-8).
struct ToolButtonSpec
{
    const char* name;
    const char* caption;
};

/// A flat toolbar button of the page: no auto-default, takes no focus.
QPushButton* makeToolButton(QWidget* page, const QString& name, const QString& caption);

/// A toolbar row holding the given buttons in order, followed by a stretch.
QHBoxLayout* makeToolbar(QWidget* page, std::span<const ToolButtonSpec> buttons);

/// Stacks toolbar, top area and body (which takes the spare height) as the page's layout.
void stackPageLayout(QWidget* page, QHBoxLayout* toolbar, QVBoxLayout* top, QHBoxLayout* body);

/// Pops the menu up just below the named button of the page whenever that button is clicked.
void popupBelowButton(QWidget* page, const QString& buttonName, QMenu* menu);

} // namespace hemu::ui
