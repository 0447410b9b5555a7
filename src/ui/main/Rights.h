#pragma once

#include <QString>

class QAction;
class QMenuBar;
class QWidget;

namespace hemu::ui {

/// Enables or disables the entries of each top menu (the second level of the menu bar) by
/// the logged-in operator's rights; entries without a right stay as they are. Called once
/// when the main window is created.
void applyMenuRights(QMenuBar* menuBar);

/// Disables every control (widget or action) of a window that the logged-in operator's
/// rights withhold under the main-menu item that opens the window (e.g. "mmSXCH"). Never
/// enables anything. Every window calls it when it opens; errors are swallowed.
void applyRights(QWidget* window, const QString& menuName);

/// Whether the action behind a control may run now: the control exists, is enabled and not
/// hidden. Double-clicks, shortcuts and pop-up items call this with the button they stand
/// for, so rights that disable a button also stop its other ways in.
bool mayRun(const QWidget* control);
bool mayRun(const QAction* action);

} // namespace hemu::ui
