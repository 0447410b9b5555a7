#pragma once

namespace hemu {
class Dm;
}

namespace hemu::ui {

/// The three modal steps between the single-instance check and the main window: choose the
/// account set, open it in the data module, log in. Any step that ends without success has
/// already said why; the program then ends.
class StartupSequence
{
public:
    /// Runs the steps with dm as the data module (made current). True when an operator
    /// logged in; false when the program should end (dm is then disconnected).
    static bool run(Dm& dm);
};

} // namespace hemu::ui
