#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace hemu::ui {

/// The program's open and save dialogs, answerable by tests without a person.
class FileDialogs
{
public:
    /// Gets the title and the filter; returns the chosen path, empty for cancel.
    using Responder = std::function<QString(const QString& title, const QString& filter)>;

    static QString saveFileName(QWidget* parent, const QString& title, const QString& filter);
    static QString openFileName(QWidget* parent, const QString& title, const QString& filter);
    /// Opens a file with the desktop's program for it ("open" verb).
    static void openWithShell(const QString& path);

    static void setSaveResponder(Responder r);
    static void setOpenResponder(Responder r);
    /// Tests see which files would have been opened instead of starting programs.
    static void setShellOpener(std::function<void(const QString&)> opener);
};

} // namespace hemu::ui
