#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace hemu::ui {

/// A plain one-line input box (title, prompt, edit, OK and Cancel), modal.
class InputBox
{
public:
    /// Answers a box in place of a person: gets title and prompt, returns the typed text or
    /// nullopt for "Cancel". Tests install one; nullptr restores the real dialog.
    using Responder = std::function<std::optional<QString>(const QString& title, const QString& prompt)>;

    /// Shows the box; returns the typed text, or the default text when it is cancelled.
    static QString ask(const QString& title, const QString& prompt, const QString& defaultText = {});
    static void setResponder(Responder responder);
};

} // namespace hemu::ui
