#pragma once

// Private to the data layer: the Firebird object API and the status helpers shared by
// Connection, Transaction and Query.

#include <firebird/Interface.h>

#include "data/fb/DbError.h"

namespace hemu::fb::detail {

/// Turns a Firebird status vector into a DbError with the engine's formatted text.
[[noreturn]] void raise(const Firebird::IStatus* status);

/// Runs f(statusWrapper) and converts a Firebird exception into DbError.
template <typename F> auto guarded(F&& f)
{
    Firebird::IStatus* status = Firebird::fb_get_master_interface()->getStatus();
    Firebird::ThrowStatusWrapper wrapper(status);
    try {
        if constexpr (std::is_void_v<decltype(f(wrapper))>) {
            f(wrapper);
            status->dispose();
        } else {
            auto r = f(wrapper);
            status->dispose();
            return r;
        }
    } catch (const Firebird::FbException& e) {
        struct Dispose
        {
            Firebird::IStatus* s;
            ~Dispose() { s->dispose(); }
        } guard{status};
        raise(e.getStatus());
    }
}

} // namespace hemu::fb::detail
