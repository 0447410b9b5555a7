#include "ui/framework/FileDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace hemu::ui {
namespace {

FileDialogs::Responder& saveResponder()
{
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

} // namespace

QString FileDialogs::saveFileName(QWidget* parent, const QString& title, const QString& filter)
{
    if (saveResponder())
        return saveResponder()(title, filter);
    // The program refuses existing names itself, with its own message.
    return QFileDialog::getSaveFileName(parent, title, QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString FileDialogs::openFileName(QWidget* parent, const QString& title, const QString& filter)
{
    if (openResponder())
        return openResponder()(title, filter);
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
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
    shellOpener() = std::move(opener);
}

} // namespace hemu::ui
