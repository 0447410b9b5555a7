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

    /// start is the folder the dialog opens in, or a proposed file name in it; without one the
    /// dialog opens in the user's documents folder (never in the process's working folder).
    static QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                const QString& start = {});
    static QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                const QString& start = {});
    /// The start of the last dialog asked for (after the defaults above), for tests.
    static QString lastStart();
    /// The user's documents folder (where exported documents go by default).
    static QString documentsDir();
    /// A proposed file in folder: baseName with the characters no file name may hold
    /// replaced, then "." + suffix.
    static QString proposal(const QString& folder, const QString& baseName, const QString& suffix);
    /// Opens a file with the desktop's program for it ("open" verb).
    static void openWithShell(const QString& path);

    static void setSaveResponder(Responder r);
    static void setOpenResponder(Responder r);
    /// Tests see which files would have been opened instead of starting programs.
    static void setShellOpener(std::function<void(const QString&)> opener);
};

} // namespace hemu::ui
