/*
 * Tests StartupSequence::run, which leads from choosing an account set through login to an open
 * Dm, by scripting its modal windows. A ModalScript polls for the active modal window and runs the
 * queued step whose window class matches; any other window is recorded and closed. The fixture
 * registers "test" in a catalogue inside the TestAccountSet folder, and a ScriptedMessenger
 * records the progress texts and the messages each path shows.
 */
#include <deque>
#include <functional>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "core/app/AccountSetService.h"
#include "data/Dm.h"
#include "data/Schema.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/app/LoginWindow.h"
#include "ui/app/SelectDbWindow.h"
#include "ui/app/StartupSequence.h"

using hemu::test::ScriptedMessenger;
using Kind = hemu::test::ScriptedMessenger::Kind;

namespace {

/// Plays the person in front of the start-up windows: each step acts on the next modal
/// window of its kind. Any other modal window, or one a step leaves open, is recorded and
/// closed so a wrong sequence ends instead of waiting forever.
class ModalScript : public QObject
{
public:
    // Steps are matched by exact meta-object, so a subclass of W would not match.
    template <typename W> void then(std::function<void(W*)> act)
    {
        m_steps.push_back({&W::staticMetaObject, [act](QWidget* w) { act(static_cast<W*>(w)); }});
    }

    ModalScript()
    {
        // Polls for a modal window every 10 ms while the sequence's dialogs run their own event
        // loops.
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start(10);
    }

    QStringList unexpected;
    int pendingSteps() const { return int(m_steps.size()); }

private:
    void tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        // A window already handled on an earlier tick is ignored. The QPointer becomes null once
        // that window is deleted.
        if (!w || w == m_last)
            return;
        m_last = w;
        // Only the front step is tried, so steps must be queued in the order the windows appear.
        if (!m_steps.empty() && w->metaObject() == m_steps.front().first) {
            auto act = m_steps.front().second;
            m_steps.pop_front();
            act(w);
            // A step that leaves its window open is recorded and the window closed, so run()
            // cannot hang on it.
            if (w->isVisible()) {
                unexpected << QStringLiteral("left open: ") + w->objectName();
                w->close();
            }
            return;
        }
        // An unmatched window is recorded and closed, which makes a wrong sequence end.
        unexpected << w->objectName();
        w->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
    std::deque<std::pair<const QMetaObject*, std::function<void(QWidget*)>>> m_steps;
};

class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalogue is created in the fixture's data folder, and "test" is registered to match
        // TestAccountSet's account set.
        hemu::schema::createCatalogue(hemu::AppPaths::dataDir() + QStringLiteral("MUTILDB.FDB"));
        hemu::fb::Connection c;
        hemu::fb::ConnectParams p;
        p.database = hemu::AppPaths::catalogueDb();
        c.open(p);
        hemu::fb::Transaction tx(c);
        hemu::fb::exec(tx,
                       QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBNOTE) VALUES ('test', '测试')"));
        tx.commit();
    }

    // A failed selection leaves only this helper; the step's window then stays open and is
    // reported as left open.
    static void chooseTest(hemu::ui::SelectDbWindow* w)
    {
        ASSERT_TRUE(w->selectByName(QStringLiteral("test")));
        w->openSelected();
    }

    // Members are built in declaration order, so the program folder exists before the messenger
    // and the Dm, and it is torn down after them.
    hemu::test::TestAccountSet folder;
    ScriptedMessenger messages;
    hemu::Dm dm;
};

} // namespace

TEST_F(Startup, ChoosingAndLoggingInOpensTheAccountSet)
{
    ModalScript person;
    person.then<hemu::ui::SelectDbWindow>(chooseTest);
    person.then<hemu::ui::LoginWindow>([](hemu::ui::LoginWindow* w) { w->login(); });
    EXPECT_TRUE(hemu::ui::StartupSequence::run(dm));
    EXPECT_TRUE(person.unexpected.isEmpty()) << person.unexpected.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(person.pendingSteps(), 0);
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(&hemu::Dm::current(), &dm);
    EXPECT_EQ(dm.accountSet().dbName, QStringLiteral("test"));
    EXPECT_EQ(dm.userCode, QStringLiteral("admin"));
    // Each stage's progress text must have been shown, and every begin matched by an end.
    for (const char* text : {"正在连接到账套...", "正在连接到账套文件...", "正在登入系统..."})
        EXPECT_TRUE(messages.progressTexts().contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(messages.progressDepth(), 0);
}

TEST_F(Startup, EachStepEndsTheProgramWithoutTheNextOne)
{
    struct Case
    {
        const char* what;
        std::function<void(ModalScript&)> script;
    };
    const std::vector<Case> cases = {
        {"account-set window closed",
         [](ModalScript& s) { s.then<hemu::ui::SelectDbWindow>([](auto* w) { w->reject(); }); }},
        {"login cancelled",
         [](ModalScript& s) {
             s.then<hemu::ui::SelectDbWindow>(chooseTest);
             s.then<hemu::ui::LoginWindow>([](auto* w) { w->reject(); });
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own Dm and script, so nothing carries over between cases.
        hemu::Dm fresh;
        ModalScript person;
        c.script(person);
        EXPECT_FALSE(hemu::ui::StartupSequence::run(fresh)) << c.what;
        EXPECT_TRUE(person.unexpected.isEmpty())
            << c.what << ": " << person.unexpected.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(person.pendingSteps(), 0) << c.what;
        EXPECT_FALSE(fresh.isConnected()) << c.what;
        // A cancelled start-up leaves the Dm unconnected and no user logged in.
        EXPECT_TRUE(fresh.userCode.isEmpty()) << c.what;
    }
}

TEST_F(Startup, MissingCatalogueEndsBeforeAnyWindow)
{
    // Without the catalogue, run() must fail with a warning before any window opens.
    QFile::remove(hemu::AppPaths::dataDir() + QStringLiteral("MUTILDB.FDB"));
    ModalScript person;
    EXPECT_FALSE(hemu::ui::StartupSequence::run(dm));
    EXPECT_TRUE(person.unexpected.isEmpty()) << person.unexpected.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(messages.last().kind, Kind::Warning);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("连接到账套管理文件失败。")));
}

TEST_F(Startup, AccountSetFileGoneAfterChoosingEndsWithoutLogin)
{
    ModalScript person;
    person.then<hemu::ui::SelectDbWindow>([](hemu::ui::SelectDbWindow* w) {
        // The file is removed while the selection window is up, before the choice is made, so the
        // failure shows up only after the choice.
        QFile::remove(hemu::AppPaths::dataDir() + QStringLiteral("test.FDB"));
        chooseTest(w);
        EXPECT_TRUE(w->canLogin()) << "the window closes normally";
    });
    EXPECT_FALSE(hemu::ui::StartupSequence::run(dm));
    EXPECT_TRUE(person.unexpected.isEmpty())
        << "no login window: " << person.unexpected.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(messages.last().kind, Kind::Error);
    EXPECT_EQ(messages.last().text, QStringLiteral("账套文件不存在，不能启动应用程序！"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("错误提示"));
}

TEST_F(Startup, AccountSetsWithChineseNamesOpen)
{
    {
        // The block ends the service before the start-up runs. Success here is reported as a Tip
        // reply.
        hemu::core::AccountSetService catalogue(326);
        catalogue.connect();
        ASSERT_EQ(catalogue.create(QStringLiteral("禾木一店"), {}).level, hemu::core::Reply::Level::Tip);
    }
    ModalScript person;
    person.then<hemu::ui::SelectDbWindow>([](hemu::ui::SelectDbWindow* w) {
        ASSERT_TRUE(w->selectByName(QStringLiteral("禾木一店")));
        w->openSelected();
    });
    person.then<hemu::ui::LoginWindow>([](hemu::ui::LoginWindow* w) { w->login(); });
    // On failure, the last message shown explains why.
    EXPECT_TRUE(hemu::ui::StartupSequence::run(dm)) << messages.last().text.toStdString();
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(dm.accountSet().dbName, QStringLiteral("禾木一店"));
}
