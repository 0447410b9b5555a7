#pragma once

namespace hemu::ui {

/// Refuses a second running copy of the program: a lock file in the program folder held for
/// the whole run (or, when that folder cannot be written, one in the temporary folder named
/// after it). A copy that crashed leaves a lock the next start recognises as stale.
class InstanceLock
{
public:
    /// Takes the lock; false when another running copy holds it.
    static bool acquire();
    /// Lets the lock go (before a restart starts the new copy, and at the end of the run).
    static void release();
    static bool isHeld();
};

} // namespace hemu::ui
