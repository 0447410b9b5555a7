/*
 * Turns every Messenger call into a modal MsgDialog and keeps one shared ProcessWindow for
 * progress. Each message hides the progress window first and shows it again afterwards, so the
 * dialog is never covered by it. Progress calls nest through a depth counter: only the outermost
 * beginProgress creates the window, and only the matching last endProgress destroys it.
 */
#include "ui/widgets/DialogMessenger.h"

#include "ui/widgets/MsgDialog.h"
#include "ui/widgets/ProcessWindow.h"

namespace hemu::ui {

DialogMessenger::DialogMessenger() = default;
DialogMessenger::~DialogMessenger() = default;

void DialogMessenger::showTip(const QString& message, const QString& title)
{
    hideProgressWhileAsking();
    MsgDialog::run(MsgDialog::Kind::Tip, message, title);
    restoreProgress();
}

void DialogMessenger::showWarning(const QString& message, const QString& title)
{
    hideProgressWhileAsking();
    MsgDialog::run(MsgDialog::Kind::Warning, message, title);
    restoreProgress();
}

void DialogMessenger::showError(const QString& message, const QString& title)
{
    hideProgressWhileAsking();
    MsgDialog::run(MsgDialog::Kind::Error, message, title);
    restoreProgress();
}

bool DialogMessenger::askYesNo(const QString& message, const QString& title)
{
    hideProgressWhileAsking();
    const bool yes = MsgDialog::run(MsgDialog::Kind::Question, message, title);
    restoreProgress();
    return yes;
}

void DialogMessenger::showNotice(const QString& message, const QString& title)
{
    hideProgressWhileAsking();
    MsgDialog::run(MsgDialog::Kind::Notice, message, title);
    restoreProgress();
}

void DialogMessenger::beginProgress(const QString& text)
{
    // Only the outermost begin creates and shows the window; nested begins just change its text.
    // Example: begin, begin, end leaves the window up at depth 1, and the second end drops the
    // depth to 0 and destroys it.
    if (m_depth++ == 0) {
        m_progress = std::make_unique<ProcessWindow>();
        m_progress->setText(text);
        m_progress->showCentred();
    } else if (m_progress) {
        m_progress->setText(text);
    }
}

void DialogMessenger::setProgressText(const QString& text)
{
    if (m_progress)
        m_progress->setText(text);
}

void DialogMessenger::endProgress()
{
    // An unmatched end at depth zero is ignored, so the counter never goes negative.
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        m_progress.reset();
}

void DialogMessenger::hideProgressWhileAsking()
{
    if (m_progress)
        m_progress->hide();
}

void DialogMessenger::restoreProgress()
{
    if (m_progress)
        m_progress->showCentred();
}

} // namespace hemu::ui
