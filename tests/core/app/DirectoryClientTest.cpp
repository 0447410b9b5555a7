/*
 * Tests DirectoryClient::dataFolder against a real TCP peer. OneShotService binds an ephemeral
 * loopback port, accepts one connection on a thread, reads until a newline, sends a fixed reply
 * and closes. The client must send "dir\r\n" and return the first reply line without its line end,
 * and connection failures surface as DbError. The last test configures a network edition through
 * the settings file and checks that a failing directory lookup ends the connection attempt before
 * the catalogue step.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <QFile>

#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "core/app/AccountSetService.h"
#include "core/app/DirectoryClient.h"
#include "data/fb/DbError.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using hemu::core::DirectoryClient;

namespace {

/// A one-connection directory service on an ephemeral port of 127.0.0.1: records the line
/// it gets and answers with `reply` (sent as is), then closes.
class OneShotService
{
public:
    explicit OneShotService(std::string reply) : m_reply(std::move(reply))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname reads back below.
        addr.sin_port = 0;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 1);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // The thread reads until a newline arrives or the peer closes, then writes the whole
        // reply. The destructor joins it before closing the listening socket, so received() is
        // safe to read only after destruction begins or the scope ends.
        m_thread = std::thread([this] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            char buf[256];
            // m_received is written only by this thread; callers read it after the join.
            while (m_received.find('\n') == std::string::npos) {
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0)
                    break;
                m_received.append(buf, size_t(n));
            }
            ::write(c, m_reply.data(), m_reply.size());
            ::close(c);
        });
    }
    ~OneShotService()
    {
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }
    const std::string& received() const { return m_received; }

private:
    std::string m_reply;
    std::string m_received;
    int m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace

TEST(DirectoryClient, AsksDirAndReadsOneLine)
{
    struct Case
    {
        std::string reply;
        QString expected;
    };
    // The cases cover a CRLF ending, a second line that must be ignored, and a reply closed with
    // no line end at all.
    const std::vector<Case> cases = {
        {"/srv/firebird/data/\r\n", QStringLiteral("/srv/firebird/data/")},
        {"D:\\禾木\\data\\\nignored second line\n", QStringLiteral("D:\\禾木\\data\\")},
        {"/no/line/end/", QStringLiteral("/no/line/end/")}, // closes without a line end
    };
    for (const Case& c : cases) {
        std::string received;
        QString folder;
        {
            OneShotService service(c.reply);
            folder = DirectoryClient::dataFolder(QStringLiteral("127.0.0.1"), service.port(), 3000);
            // joined here
            received = service.received();
        }
        EXPECT_EQ(folder, c.expected);
        EXPECT_EQ(received, "dir\r\n");
    }
}

TEST(DirectoryClient, UnreachableServiceReportsTheNetworkText)
{
    // Take a port and free it again, so nothing listens there.
    quint16 port = 0;
    {
        // The probe is served once and then closed at the end of the scope, which leaves its port
        // free for the failing call below.
        OneShotService probe("x\n");
        port = probe.port();
        DirectoryClient::dataFolder(QStringLiteral("127.0.0.1"), port, 3000);
    }
    try {
        DirectoryClient::dataFolder(QStringLiteral("127.0.0.1"), port, 3000);
        FAIL() << "no service, yet an answer";
    } catch (const hemu::fb::DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        // The message comes from the network layer, without any connection prefix.
        EXPECT_FALSE(e.message().startsWith(QStringLiteral("连接到")));
    }
}

TEST(NetworkEdition, DirectoryFailureEndsTheCatalogueConnection)
{
    hemu::test::TestAccountSet folder;
    hemu::test::ScriptedMessenger messages;
    QFile ini(hemu::AppPaths::sysSetIni());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // DBType 929 selects the network path, and the .invalid host can never resolve, so the
    // directory step fails.
    ini.write("[SysSet]\nDBType=929\n[Servercfg]\nServerIP=host.invalid\nServerPort=9291\n");
    ini.close();

    hemu::core::AccountSetService service(929);
    // This edition does not allow editing the account-set list.
    EXPECT_FALSE(service.canEdit());
    try {
        service.connect();
        FAIL() << "connected through a host that does not exist";
    } catch (const hemu::fb::DbError& e) {
        EXPECT_FALSE(e.message().startsWith(QStringLiteral("连接到远程服务器失败。")))
            << "the directory step fails first, with the network layer's text";
    }
    // Only the list step's progress text appears, so the failure comes before any catalogue
    // connection is tried, and the progress is closed again.
    EXPECT_EQ(messages.progressTexts(), QStringList{QStringLiteral("正在连接到账套列表...")});
    EXPECT_EQ(messages.progressDepth(), 0);
}
