#pragma once

#include <QString>

namespace hemu {

/// The captions the program passes with its messages.
namespace caption {
inline QString tip()
{
    return QStringLiteral("友情提示");
}
inline QString warning()
{
    return QStringLiteral("系统警告");
}
inline QString error()
{
    return QStringLiteral("错误提示");
}
inline QString question()
{
    return QStringLiteral("系统询问");
}
} // namespace caption

/// Every message the program shows goes through one of these five calls. The desktop
/// program installs the dialog implementation; hemu-admin prints; tests script the answers.
class Messenger
{
public:
    virtual ~Messenger() = default;
    virtual void showTip(const QString& message, const QString& title) = 0;
    virtual void showWarning(const QString& message, const QString& title) = 0;
    virtual void showError(const QString& message, const QString& title) = 0;
    virtual bool askYesNo(const QString& message, const QString& title) = 0;
    virtual void showNotice(const QString& message, const QString& title) = 0;

    /// Progress window of long work: begin shows it with a text, setText changes the text and
    /// lets the screen repaint, end closes it. Calls nest; only the outermost end closes it.
    virtual void beginProgress(const QString& text) { (void)text; }
    virtual void setProgressText(const QString& text) { (void)text; }
    virtual void endProgress() {}
};

/// The messenger in use; never null (a console one until something else is installed).
Messenger& messenger();
/// Installs a messenger (not owned) and returns the previous one; nullptr restores the console one.
Messenger* installMessenger(Messenger* m);

// The program's five plain procedures, with the callers' usual captions as defaults.
inline void ShowTip(const QString& msg, const QString& title = caption::tip())
{
    messenger().showTip(msg, title);
}
inline void ShowWarning(const QString& msg, const QString& title = caption::warning())
{
    messenger().showWarning(msg, title);
}
inline void ShowError(const QString& msg, const QString& title = caption::error())
{
    messenger().showError(msg, title);
}
inline bool AskYesNo(const QString& msg, const QString& title = caption::question())
{
    return messenger().askYesNo(msg, title);
}
inline void ShowNotice(const QString& msg, const QString& title = caption::tip())
{
    messenger().showNotice(msg, title);
}

/// Shows the progress window for the lifetime of the scope, closed on every path out.
class ProgressScope
{
public:
    explicit ProgressScope(const QString& text) { messenger().beginProgress(text); }
    ~ProgressScope() { messenger().endProgress(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void setText(const QString& text) { messenger().setProgressText(text); }
};

} // namespace hemu
