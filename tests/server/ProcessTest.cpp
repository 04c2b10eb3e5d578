// vevozer-server as a process: over HTTP, two processes on one database, and a SIGKILL in the
// middle of a load.
#include "ServerTestSupport.h"

#include <httplib.h>

#include <csignal>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "server/HttpServer.h"

extern char** environ;

using namespace ServerTest;

namespace {

int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    return ntohs(addr.sin_port);
}

// One vevozer-server process on a loopback port; killed (SIGKILL) when it goes out of scope.
class ServerProcess {
public:
    ServerProcess(const std::string& database) : m_port(FreePort())
    {
        const std::string port = std::to_string(m_port);
        const char* argv[] = {VEVOZER_SERVER_EXE, "--database", database.c_str(), "--port", port.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, VEVOZER_SERVER_EXE, &actions, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ServerProcess() { Kill(); }

    // Up and answering within the time.
    bool WaitReady(std::chrono::seconds limit = std::chrono::seconds(20))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        httplib::Client client("127.0.0.1", m_port);
        client.set_connection_timeout(0, 200000);
        while (std::chrono::steady_clock::now() < end) {
            if (auto r = client.Get("/health"); r && r->status == 200) return true;
            int status = 0;
            if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) == m_pid) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Kill()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port;
};

struct HttpAnswer {
    int status = 0; // 0: no answer
    Json body;
};

HttpAnswer PostTo(httplib::Client& client, const std::string& path, const Json& body, const std::string& auth = "")
{
    httplib::Headers headers;
    if (!auth.empty()) headers.emplace("Authorization", auth);
    auto r = client.Post(path.c_str(), headers, body.dump(), "application/json");
    if (!r) return {};
    Json parsed = Json::parse(r->body, nullptr, false);
    return {r->status, parsed.is_discarded() ? Json() : parsed};
}

Player MakePlayerOver(httplib::Client& client, const std::string& name)
{
    Player p;
    HttpAnswer account = PostTo(client, "/social/accounts", Json{{"displayName", name}, {"password", "password-1"}});
    p.socialId = account.body.value("id", "");
    p.socialToken = account.body.value("token", "");
    HttpAnswer login = PostTo(client, "/login", Json{{"socialId", p.socialId}, {"socialToken", p.socialToken}});
    p.session = login.body.value("sessionToken", "");
    p.userId = login.body.value("objectId", "");
    return p;
}

class Process : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        std::string skip;
        address = FreshAddress(GetParam(), skip);
        if (address.empty()) GTEST_SKIP() << skip;
    }
    void TearDown() override { RemoveSqlite(address); }
    std::string address;
};

INSTANTIATE_TEST_SUITE_P(Storage, Process, ::testing::Values(std::string("sqlite"), std::string("postgresql")), StorageName);

TEST_P(Process, TwoServersOnOneDatabaseServeTheSamePlayers)
{
    ServerProcess one(address), two(address);
    ASSERT_TRUE(one.WaitReady());
    ASSERT_TRUE(two.WaitReady());
    httplib::Client a("127.0.0.1", one.Port()), b("127.0.0.1", two.Port());
    Player ann = MakePlayerOver(a, "Ann Lee");
    ASSERT_FALSE(ann.session.empty());
    // Logged in on one, playing on the other.
    HttpAnswer submitted = PostTo(b, "/functions/submitScores",
                                  Json{{"scores", Json::array({Json{{"score", 42.0}, {"track", "A"}, {"trackName", "A"}, {"gameMode", 1}}})}, {"appVersion", 1}},
                                  ann.Auth());
    ASSERT_EQ(submitted.status, 200) << submitted.body.dump();
    HttpAnswer read = PostTo(a, "/functions/getTrackScores", Json{{"track", "A"}, {"gameMode", 1}}, ann.Auth());
    ASSERT_EQ(read.body["result"].size(), 1u);
    EXPECT_EQ(read.body["result"][0]["score"], 42.0);
    EXPECT_EQ(PostTo(b, "/logout", Json::object(), ann.Auth()).status, 200);
    EXPECT_EQ(PostTo(a, "/functions/loadCloudSave", Json::object(), ann.Auth()).status, 401);
}

TEST_P(Process, ASigkillDuringALoadLosesNoAcknowledgedWrite)
{
    std::set<std::string> acknowledged;
    Player ann;
    {
        ServerProcess server(address);
        ASSERT_TRUE(server.WaitReady());
        httplib::Client setup("127.0.0.1", server.Port());
        ann = MakePlayerOver(setup, "Ann Lee");
        ASSERT_FALSE(ann.session.empty());
        std::mutex mutex;
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_read_timeout(5, 0);
                for (int k = 0; k < 3000; ++k) {
                    const std::string track = "T" + std::to_string(t) + "_" + std::to_string(k);
                    HttpAnswer r = PostTo(client, "/functions/submitScores",
                                          Json{{"scores", Json::array({Json{{"score", 1.0 + k}, {"track", track}, {"trackName", track}, {"gameMode", 1}}})},
                                               {"appVersion", 1}},
                                          ann.Auth());
                    if (r.status != 200) return; // the server is gone
                    std::lock_guard lock(mutex);
                    acknowledged.insert(track);
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        server.Kill();
        for (auto& w : writers) w.join();
    }
    ASSERT_GT(acknowledged.size(), 10u);
    ServerProcess again(address);
    ASSERT_TRUE(again.WaitReady()); // no repair by hand
    httplib::Client client("127.0.0.1", again.Port());
    HttpAnswer all = PostTo(client, "/functions/getFriendsScores", Json::object(), ann.Auth());
    ASSERT_EQ(all.status, 200);
    std::set<std::string> stored;
    for (const Json& r : all.body["result"]) stored.insert(r["track"].get<std::string>());
    for (const std::string& track : acknowledged) EXPECT_TRUE(stored.count(track)) << track << " was acknowledged and lost";
}

TEST(Http, TheTransportCapsBodiesAndAnswersWithJsonReasons)
{
    std::string skip;
    const std::string address = FreshAddress("sqlite", skip);
    std::string error;
    Backend backend(Database::Open(address, error), BackendOptions{{}, 30LL * 86400000, 86400000, [](const std::string&) {}});
    HttpServer http(backend);
    ASSERT_TRUE(http.Start("127.0.0.1", 0, error)) << error;
    httplib::Client client("127.0.0.1", http.Port());
    auto big = client.Post("/functions/getServerTime", std::string(kMaxBodyBytes + 10, ' '), "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_NE(big->body.find("1 MB"), std::string::npos);
    auto unknown = client.Post("/functions/nothing", "{}", "application/json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(Json::parse(unknown->body)["error"], "unknown function \"nothing\"");
    http.Stop();
    RemoveSqlite(address);
}

} // namespace
