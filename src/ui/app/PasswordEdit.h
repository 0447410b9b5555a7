#pragma once

class QLineEdit;
class QWidget;

namespace hemu::ui {

/// A password input as the program's windows have it: masked with "*", at most 20 characters.
QLineEdit* newPasswordEdit(QWidget* parent, const char* objectName);

} // namespace hemu::ui
