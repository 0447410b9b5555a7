#pragma once

class QWidget;

namespace hemu::ui {

/// Keeps a window on its screen: a window larger than the screen's available area (task bar
/// excluded) is made smaller, down to its minimum size, and moved so that its frame lies on
/// the screen. Windows with remembered sizes call it after restoring them.
void fitToScreen(QWidget* window);

/// Fits every window and dialog of the program to its screen when it is shown. Installed once
/// on the application.
void installScreenFit();

} // namespace hemu::ui
