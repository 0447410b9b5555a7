/*
 * Builds the widgets and layout shared by the account windows: read-only display fields, a close
 * button that rejects its dialog, and a column of form, optional widget, free space and
 * right-aligned buttons. focusRefusedField moves the caret to the edit paired with a refused field
 * number.
 */
#include "ui/app/AccountDialogParts.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/LoginService.h"

namespace hemu::ui {

QLineEdit* newShownField(QWidget* parent, const char* objectName, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(objectName));
    // Read-only plus NoFocus keeps the value visible while keeping it out of typing and the Tab
    // order.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QPushButton* newCloseButton(QDialog* dialog)
{
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), dialog);
    close->setObjectName(QStringLiteral("btnClose"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    return close;
}

void layOutAccountDialog(QDialog* dialog, QFormLayout* form, QWidget* below,
                         const QList<QPushButton*>& buttons, int minWidth)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton* b : buttons)
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    if (below)
        layout->addWidget(below);
    // The stretch sits between the content and the buttons, so extra height goes there and the
    // buttons stay at the bottom.
    layout->addStretch();
    layout->addLayout(bar);
    dialog->setMinimumWidth(minWidth);
    dialog->adjustSize();
}

void focusRefusedField(int field, const QList<QPair<int, QLineEdit*>>& edits)
{
    // Only the first pair whose number matches gets the focus; a number with no pair changes
    // nothing.
    for (const auto& [which, edit] : edits) {
        if (which != field)
            continue;
        edit->setFocus();
        // Only the repeated-password field has its text selected; other fields just take the
        // caret.
        if (field == core::LoginService::RepeatPasswordField)
            edit->selectAll();
        return;
    }
}

} // namespace hemu::ui
