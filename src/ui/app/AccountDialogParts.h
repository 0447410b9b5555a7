#pragma once

#include <QList>
#include <QPair>

class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace hemu::ui {

// The parts the operator-account windows (password change, password question, password
// recovery) are made of, so that they look and close alike.

/// A field that only shows a value (the current operator, the stored question): read-only and
/// skipped by Tab.
QLineEdit* newShownField(QWidget* parent, const char* objectName, const QString& text);

/// The "关闭(&C)" button, which rejects `dialog`.
QPushButton* newCloseButton(QDialog* dialog);

/// Lays `dialog` out: the labelled fields, then `below` when given, free space, and `buttons`
/// at the bottom right; the dialog is at least `minWidth` wide.
void layOutAccountDialog(QDialog* dialog, QFormLayout* form, QWidget* below,
                         const QList<QPushButton*>& buttons, int minWidth);

/// Puts the caret on the field a refused reply names (`field` against the LoginService field
/// numbers in `edits`); a mistyped repeated password is selected whole to be typed again.
void focusRefusedField(int field, const QList<QPair<int, QLineEdit*>>& edits);

} // namespace hemu::ui
