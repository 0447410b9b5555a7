/*
 * Asks for one line of text. An installed responder can answer it; otherwise a modal QInputDialog
 * with Chinese OK and Cancel captions does.
 */
#include "ui/widgets/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace hemu::ui {
namespace {

InputBox::Responder& responder()
{
    static InputBox::Responder r;
    return r;
}

} // namespace

QString InputBox::ask(const QString& title, const QString& prompt, const QString& defaultText)
{
    // An installed responder answers without any dialog, and its nullopt is treated like Cancel,
    // yielding the default text.
    if (responder()) {
        const std::optional<QString> typed = responder()(title, prompt);
        return typed ? *typed : defaultText;
    }
    // An open modal dialog is preferred as parent so the box stacks above it; the active window is
    // the fallback, and either may be null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return defaultText;
    return dialog.textValue();
}

void InputBox::setResponder(Responder r)
{
    responder() = std::move(r);
}

} // namespace hemu::ui
