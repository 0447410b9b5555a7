#pragma once

#include <memory>

#include "common/Messenger.h"

namespace hemu::ui {

class ProcessWindow;

/// The desktop program's messenger: every message becomes a modal MsgDialog, the progress
/// calls drive one ProcessWindow (nested begin/end pairs share it).
class DialogMessenger final : public Messenger
{
public:
    DialogMessenger();
    ~DialogMessenger() override;
    DialogMessenger(const DialogMessenger&) = delete;
    DialogMessenger& operator=(const DialogMessenger&) = delete;

    void showTip(const QString& message, const QString& title) override;
    void showWarning(const QString& message, const QString& title) override;
    void showError(const QString& message, const QString& title) override;
    bool askYesNo(const QString& message, const QString& title) override;
    void showNotice(const QString& message, const QString& title) override;
    void beginProgress(const QString& text) override;
    void setProgressText(const QString& text) override;
    void endProgress() override;

    /// The progress window while one is shown, else null.
    ProcessWindow* progressWindow() const { return m_progress.get(); }

private:
    /// A message must not sit behind the always-on-top progress window.
    void hideProgressWhileAsking();
    void restoreProgress();

    std::unique_ptr<ProcessWindow> m_progress;
    int m_depth = 0;
};

} // namespace hemu::ui
