/*
 * Holds the process-wide messenger behind messenger() and installMessenger(). It starts as a
 * console messenger that writes each message to stderr as "title: message" in UTF-8.
 */
#include "common/Messenger.h"

#include <cstdio>

namespace hemu {
namespace {

/// Prints messages on the terminal and answers questions with "否" (nobody to ask).
class ConsoleMessenger final : public Messenger
{
public:
    void showTip(const QString& message, const QString& title) override { print(title, message); }
    void showWarning(const QString& message, const QString& title) override { print(title, message); }
    void showError(const QString& message, const QString& title) override { print(title, message); }
    bool askYesNo(const QString& message, const QString& title) override
    {
        print(title, message);
        // Every question is answered no.
        return false;
    }
    void showNotice(const QString& message, const QString& title) override { print(title, message); }

private:
    static void print(const QString& title, const QString& message)
    {
        std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), message.toUtf8().constData());
    }
};

ConsoleMessenger g_console;
// This is the address of a static object, so it is set before any code runs.
Messenger* g_current = &g_console;

} // namespace

Messenger& messenger()
{
    return *g_current;
}

Messenger* installMessenger(Messenger* m)
{
    Messenger* previous = g_current;
    // Null maps back to the console one, so messenger() never dereferences null.
    g_current = m ? m : &g_console;
    return previous;
}

} // namespace hemu
