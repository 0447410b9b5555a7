#pragma once

#include <QString>

namespace hemu::core {

/// How an action of the start-up windows ended: the one message to show (if any), the
/// flavour of dialog it is shown in, and the input the window should focus.
struct Reply
{
    enum class Level
    {
        None,
        Tip,
        Warning,
        Error,
        Notice
    };

    Level level = Level::None;
    QString text;
    int field = 0; // service-specific input to focus; 0 = none

    static Reply none() { return {}; }
    static Reply tip(const QString& t) { return {Level::Tip, t, 0}; }
    static Reply warning(const QString& t, int f = 0) { return {Level::Warning, t, f}; }
    static Reply error(const QString& t, int f = 0) { return {Level::Error, t, f}; }
    static Reply notice(const QString& t) { return {Level::Notice, t, 0}; }

    /// A refusal or failure: the action did not happen.
    bool failed() const { return level == Level::Warning || level == Level::Error; }
    /// Shows the message through the messenger under its usual caption; nothing for None.
    void show() const;
};

} // namespace hemu::core
