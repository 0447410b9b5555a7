/*
 * Builds a masked password input. Character 42 in the style sheet is "*", which replaces the
 * platform's default mask.
 */
#include "ui/app/PasswordEdit.h"

#include <QLineEdit>

namespace hemu::ui {

QLineEdit* newPasswordEdit(QWidget* parent, const char* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit{lineedit-password-character:42;}"));
    edit->setMaxLength(20);
    return edit;
}

} // namespace hemu::ui
