#pragma once

#include <QString>

namespace hemu::core {

/// How a message is to be shown: the same words reach the window and hemu-admin.
enum class MessageKind
{
    Tip,
    Warning,
    Error,
    Notice
};

/// Outcome of an Excel import: the message and how it is shown, and the rows written.
struct ImportOutcome
{
    bool ok = false;
    int inserted = 0;
    MessageKind kind = MessageKind::Notice;
    QString message;

    /// A refused import: nothing was written.
    static ImportOutcome refused(MessageKind kind, const QString& message);
    /// A sheet row without a code: no row is written.
    static ImportOutcome blankCode();
    /// Every one of `rows` rows written: "本次导入操作已完成。".
    static ImportOutcome done(int rows);
};

} // namespace hemu::core
