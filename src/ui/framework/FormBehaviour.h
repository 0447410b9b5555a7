#pragma once

class QWidget;

namespace hemu::ui {

/// The behaviour every own window shares (TfrmBase): Enter moves the focus to the next
/// control as Tab would (a multi-line edit keeps its Enter), buttons show the hand cursor,
/// and a window opens centred on the main window. Installed once per window.
void installFormBehaviour(QWidget* window);

/// Empties every line edit and text edit of the window and sets every date edit to now (ClearInputs).
void clearInputs(QWidget* window);
/// Disables every control except those named btnClose or btnPrint, and greys the labels (SetViewOnly).
void setViewOnly(QWidget* window);

} // namespace hemu::ui
