/*
 * Maps each reply level to its messenger call; None shows nothing, and field plays no part in
 * showing.
 */
#include "core/app/Reply.h"

#include "common/Messenger.h"

namespace hemu::core {

void Reply::show() const
{
    switch (level) {
    case Level::None:
        return;
    case Level::Tip:
        ShowTip(text);
        return;
    case Level::Warning:
        ShowWarning(text);
        return;
    case Level::Error:
        ShowError(text);
        return;
    case Level::Notice:
        ShowNotice(text);
        return;
    }
}

} // namespace hemu::core
