#include <csignal>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "data/Dm.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/app/TerminationSignals.h"
#include "ui/main/MainWindow.h"

using namespace hemu;

TEST(Termination, SigtermEndsTheProgramWithItsAccountSetDetachedCleanly)
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    ui::watchTerminationSignals(ui::endProgramOnSignal);
    // The embedded engine sets its own handlers once it runs; the program takes them back.
    ui::takeTerminationSignals();

    bool ended = false;
    {
        ui::MainWindow frame;
        frame.show();
        QObject::connect(&frame, &ui::MainWindow::leaving, [&ended] { ended = true; });
        ASSERT_TRUE(set.dm().isConnected());
        ASSERT_EQ(std::raise(SIGTERM), 0); // the process goes on: the handler only writes a byte
        QElapsedTimer t;
        t.start();
        while (!ended && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(frame.isVisible());
        EXPECT_TRUE(messages.messages().empty()) << "no close dialog, no question";
    }
    EXPECT_FALSE(set.dm().isConnected());
    // Detached cleanly: the file opens again at once, as the next start of the program would.
    fb::Connection again;
    fb::ConnectParams params;
    params.database = set.accountSetPath();
    ASSERT_NO_THROW(again.open(params));
    EXPECT_GT(fb::scalar(again, QStringLiteral("SELECT COUNT(*) FROM ZLUSERINFO")).toInt(), 0);
    again.close();

    // SIGINT too (Ctrl+C in a terminal): before the main window it cancels the open step.
    QDialog step;
    step.show();
    ASSERT_EQ(std::raise(SIGINT), 0);
    QElapsedTimer t;
    t.start();
    while (step.isVisible() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(step.isVisible());
    EXPECT_EQ(step.result(), QDialog::Rejected);
}
