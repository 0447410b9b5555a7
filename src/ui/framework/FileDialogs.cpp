/*
 * Wraps the file-open and file-save dialogs and shell opening, so that each can be replaced by a
 * function installed through the set methods; once installed, that function answers instead of the
 * real dialog or desktop service. The replacements and the last start path are function-local
 * statics shared by every caller for the program's lifetime. Both dialogs first resolve the start
 * path through startIn, which creates the start folder when needed and records it, even when a
 * responder answers.
 */
#include "ui/framework/FileDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFileDialog>
#include <QUrl>

namespace hemu::ui {
namespace {

FileDialogs::Responder& saveResponder()
{
    // Empty until setSaveResponder installs one; an empty std::function tests false, so the real
    // dialog is used.
    static FileDialogs::Responder r;
    return r;
}

FileDialogs::Responder& openResponder()
{
    static FileDialogs::Responder r;
    return r;
}

std::function<void(const QString&)>& shellOpener()
{
    static std::function<void(const QString&)> f;
    return f;
}

QString& lastStartPath()
{
    static QString s;
    return s;
}

// The dialog's start: the folder of start is made when missing (the program's own folders
// such as Excel/ appear on first use); when it cannot be, the documents folder.
QString startIn(const QString& start)
{
    QString s = start.isEmpty() ? FileDialogs::documentsDir() : start;
    const QFileInfo info(s);
    // A path that is a folder or ends with '/' is taken as the folder itself; otherwise, as with a
    // proposed file name, its parent folder is used.
    const QString folder = info.isDir() || s.endsWith(QLatin1Char('/')) ? s : info.absolutePath();
    // mkpath is tried only for a missing folder; if it fails, the documents folder replaces the
    // whole start, and any proposed file name is dropped.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        s = FileDialogs::documentsDir();
    lastStartPath() = s;
    return s;
}

} // namespace

QString FileDialogs::documentsDir()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents location.
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString FileDialogs::proposal(const QString& folder, const QString& baseName, const QString& suffix)
{
    // Each run of forbidden characters or whitespace becomes one underscore; for example, "Sales /
    // Jan:2" becomes "Sales_Jan_2".
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    QString base = baseName.trimmed();
    base.replace(forbidden, QStringLiteral("_"));
    // A name that was empty or all whitespace gets a fixed default base name.
    if (base.isEmpty())
        base = QStringLiteral("导出");
    QString dir = folder;
    // A separator is added only when missing, so the folders "out" and "out/" give the same
    // result.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + base + QLatin1Char('.') + suffix;
}

QString FileDialogs::lastStart()
{
    return lastStartPath();
}

QString FileDialogs::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& start)
{
    const QString dir = startIn(start);
    // The responder gets only the title and filter; the start path has still been resolved and
    // recorded by startIn above.
    if (saveResponder())
        return saveResponder()(title, filter);
    // The program refuses existing names itself, with its own message.
    return QFileDialog::getSaveFileName(parent, title, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString FileDialogs::openFileName(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& start)
{
    const QString dir = startIn(start);
    if (openResponder())
        return openResponder()(title, filter);
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

void FileDialogs::openWithShell(const QString& path)
{
    if (shellOpener()) {
        shellOpener()(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FileDialogs::setSaveResponder(Responder r)
{
    saveResponder() = std::move(r);
}

void FileDialogs::setOpenResponder(Responder r)
{
    openResponder() = std::move(r);
}

void FileDialogs::setShellOpener(std::function<void(const QString&)> opener)
{
    // Installing an empty function restores the real desktop service.
    shellOpener() = std::move(opener);
}

} // namespace hemu::ui
