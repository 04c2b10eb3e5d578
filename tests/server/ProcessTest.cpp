// vevozer-server as a process: over HTTP, two processes on one database, and a SIGKILL in the
// middle of a load.
#include "ServerTestSupport.h"

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "server/HttpServer.h"

// Starts real server processes on a shared database, talks to them over HTTP and then compares
// what they acknowledged with the rows that are there. ServerProcess owns one child: it must be
// constructed, then pass WaitReady, before Port is of use, and it dies with its scope. Load tests
// give each thread its own record of answered writes, join the threads, and only then check the
// records against the database. The last two tests need no storage parameter: one runs the HTTP
// layer inside the test process, the other races two starting servers on a new SQLite file.
extern char** environ;

using namespace ServerTest;

namespace {

// One vevozer-server process on a loopback port it picks itself (port 0) and reports on its
// output, so two servers or other tests can never be handed the same port; killed (SIGKILL)
// when it goes out of scope.
class ServerProcess {
public:
    // Nothing is thrown on failure. A failed pipe or spawn leaves m_output or m_pid at -1, and
    // WaitReady then returns false.
    ServerProcess(const std::string& database)
    {
        int out[2];
        if (pipe(out) != 0) return;
        const char* argv[] = {VEVOZER_SERVER_EXE, "--database", database.c_str(), "--port", "0", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in the child in this order, so the pipe must become standard output
        // before its original descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        // posix_spawn returns an error number and leaves the pid unspecified on failure, so m_pid
        // is put back to -1. The child gets this process's environment through environ.
        if (posix_spawn(&m_pid, VEVOZER_SERVER_EXE, &actions, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its copy of the write end. While it stayed open, a child that
        // exits early would never produce end of file, and WaitReady would wait out its whole
        // limit.
        close(out[1]);
        m_output = out[0];
    }
    ~ServerProcess()
    {
        // The child is gone before the read end closes, so it never writes to a pipe without a
        // reader.
        Kill();
        if (m_output >= 0) close(m_output);
    }

    // Listening (its port read from its output) and answering within the time.
    bool WaitReady(std::chrono::seconds limit = std::chrono::seconds(20))
    {
        // One deadline covers both phases, reading the port and then asking for /health.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (m_port == 0 && std::chrono::steady_clock::now() < end) {
            pollfd p{m_output, POLLIN, 0};
            if (m_pid <= 0 || m_output < 0 || poll(&p, 1, 100) < 0) return false;
            // Neither flag means that the 100 ms passed without output. A hangup counts as
            // readable because a child that exited without a word raises only that; the read then
            // returns 0 and ends the wait.
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            char chunk[512];
            const ssize_t n = read(m_output, chunk, sizeof chunk);
            if (n <= 0) return false; // exited before it listened
            m_text.append(chunk, static_cast<std::size_t>(n));
            const std::string mark = "listening on http://127.0.0.1:";
            // Output can arrive in pieces, so the port counts only once the comma after it is
            // there. With "43210," atoi stops at the comma and gives 43210; a chunk that ended at
            // "432" would otherwise be taken for port 432.
            if (auto at = m_text.find(mark); at != std::string::npos && m_text.find(',', at) != std::string::npos)
                m_port = std::atoi(m_text.c_str() + at + mark.size());
        }
        if (m_port == 0) return false;
        httplib::Client client("127.0.0.1", m_port);
        // Zero seconds plus 200000 microseconds: an attempt to connect gives up after 0.2 s, so
        // one stuck attempt cannot use up the limit.
        client.set_connection_timeout(0, 200000);
        while (std::chrono::steady_clock::now() < end) {
            if (auto r = client.Get("/health"); r && r->status == 200) return true;
            int status = 0;
            // WNOHANG returns 0 at once while the child runs and its pid once it has ended. That
            // call also reaps it, so the pid is forgotten: the system may give the number to
            // another process, which Kill must not hit.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Kill()
    {
        // Makes a second call harmless. The guard also matters for the value itself, since kill
        // with -1 would signal every process the user may reach.
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        int status = 0;
        // Waiting here means the process has really ended when Kill returns, so a test can restart
        // on the same database or remove its file at once.
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    int m_port = 0;
    // All output so far, kept between reads because the line with the port may be split across
    // them.
    std::string m_text;
};

struct HttpAnswer {
    int status = 0; // 0: no answer
    Json body;
};

// Failures come back as values: status 0 when the connection gave no reply, and a null body when
// the reply was not JSON. The load tests rely on this, because a killed server must not throw
// inside a writer thread.
HttpAnswer PostTo(httplib::Client& client, const std::string& path, const Json& body, const std::string& auth = "")
{
    httplib::Headers headers;
    if (!auth.empty()) headers.emplace("Authorization", auth);
    auto r = client.Post(path.c_str(), headers, body.dump(), "application/json");
    if (!r) return {};
    // The false turns parse exceptions off, so bad text gives a discarded value, which is replaced
    // by null below.
    Json parsed = Json::parse(r->body, nullptr, false);
    return {r->status, parsed.is_discarded() ? Json() : parsed};
}

// The same two steps as any sign-in: the account's token is handed to /login, which returns the
// session and the user id. Only the server behind the client is used, so the player exists in
// whatever database that server has open.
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
        // An empty address means this storage cannot be had here, and skip says why; the test is
        // then skipped instead of failed.
        if (address.empty()) GTEST_SKIP() << skip;
    }
    // Runs after the test body, whose local ServerProcess objects have already killed their
    // servers by then, so no server still has the file open.
    void TearDown() override { RemoveSqlite(address); }
    std::string address;
};

// Every TEST_P of this fixture runs once for each storage.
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
    // The session was made by the first server, so the second can only know it from the shared
    // database.
    ASSERT_EQ(submitted.status, 200) << submitted.body.dump();
    HttpAnswer read = PostTo(a, "/functions/getTrackScores", Json{{"track", "A"}, {"gameMode", 1}}, ann.Auth());
    ASSERT_EQ(read.body["result"].size(), 1u);
    EXPECT_EQ(read.body["result"][0]["score"], 42.0);
    // The logout on the second server must count on the first at once; a session remembered in a
    // process's own memory would still answer 200 below.
    EXPECT_EQ(PostTo(b, "/logout", Json::object(), ann.Auth()).status, 200);
    EXPECT_EQ(PostTo(a, "/functions/loadCloudSave", Json::object(), ann.Auth()).status, 401);
}

// Scores are kept per track, so a caller that passes a new track each time gets a new row for each
// call.
Json OneScore(const std::string& track, double score = 1.0)
{
    return Json{{"scores", Json::array({Json{{"score", score}, {"track", track}, {"trackName", track}, {"gameMode", 1}}})}, {"appVersion", 1}};
}

Json OneCount(const std::string& id)
{
    // The date is fixed, so records differ only in the id, which the tests later look for.
    return Json{{"countryCode", nullptr}, {"analytics", Json::array({Json{{"analyticID", id}, {"date", "2026-12-31T00:00:00.000Z"}, {"type", "t"}, {"count", 1}}})}};
}

// Rows of the database itself, read beside the servers.
Rows Read(const std::string& address, const std::string& sql, const std::vector<Value>& params)
{
    std::string error;
    // A handle of its own for each read, separate from the servers, so only what they have
    // committed can be seen.
    auto db = Database::Open(address, error);
    if (!db) {
        // ASSERT and FAIL return without a value and cannot be used here; this records the failure
        // and the empty result follows.
        ADD_FAILURE() << error;
        return {};
    }
    return db->Connect()->Query(sql, params);
}

std::multiset<std::string> AnalyticIds(const std::string& address, const std::string& userId)
{
    // A multiset, so a record that was written twice shows as a count of 2 instead of vanishing.
    std::multiset<std::string> out;
    for (const Row& r : Read(address, "SELECT data FROM records WHERE class_name = 'AnalyticsEntry' AND owner_id = ?", {userId}).rows)
        out.insert(Json::parse(AsText(r[0])).value("analyticID", ""));
    return out;
}

// Each player plays on both servers at once: logins, the first streak, scores, counted records and
// the cloud save's read-modify-write all race between the two processes. Afterwards every
// acknowledged write is there once, and nothing is there twice.
TEST_P(Process, TwoServersTakeOnePlayersConcurrentWritesWithoutLosingOrDoublingAny)
{
    ServerProcess one(address), two(address);
    ASSERT_TRUE(one.WaitReady());
    ASSERT_TRUE(two.WaitReady());
    // 4 players on 2 servers make 8 threads. With 20 rounds each, a player ends up with 40 tracks,
    // 40 counted records and 40 save entries when all goes well.
    constexpr int kPlayers = 4, kRounds = 20;
    const int ports[2] = {one.Port(), two.Port()};
    std::vector<Player> players;
    {
        httplib::Client setup("127.0.0.1", one.Port());
        for (int p = 0; p < kPlayers; ++p) players.push_back(MakePlayerOver(setup, "Player " + std::to_string(p)));
    }
    struct Side {
        std::string streakId, session;
        std::vector<std::string> tracks, counts, saves;
        int failures = 0;
    };
    // Sized before any thread starts and never resized, so the references the threads take stay
    // valid. Each thread writes only its own element (player 3 on side 1 has index 7), so no lock
    // is needed.
    std::vector<Side> sides(kPlayers * 2);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        for (int side = 0; side < 2; ++side) {
            // The loop variables are copied, because they change while the thread runs; everything
            // else is shared by reference.
            threads.emplace_back([&, p, side] {
                Side& mine = sides[static_cast<std::size_t>(p * 2 + side)];
                httplib::Client client("127.0.0.1", ports[side]);
                client.set_read_timeout(10, 0);
                const Player& player = players[static_cast<std::size_t>(p)];
                // Makes names unique per thread and round, such as P1S0_7, so a lost or doubled
                // write can be traced to one request.
                const std::string tag = "P" + std::to_string(p) + "S" + std::to_string(side) + "_";
                // Both sides start together: a login each, then the player's first streak.
                ++ready;
                while (ready.load() < kPlayers * 2) std::this_thread::yield();
                HttpAnswer login = PostTo(client, "/login", Json{{"socialId", player.socialId}, {"socialToken", player.socialToken}});
                mine.session = login.body.value("sessionToken", "");
                if (login.status != 200) ++mine.failures;
                const std::string auth = "Bearer " + mine.session;
                // No streak exists yet and both sides ask at the same time, so both may try to
                // create it. Both must still get the same one.
                HttpAnswer streak = PostTo(client, "/functions/getDailyRewardStreak", Json{{"userId", player.userId}, {"azureId", nullptr}}, auth);
                if (streak.status == 200) mine.streakId = streak.body["result"].value("objectId", "");
                else ++mine.failures;
                for (int k = 0; k < kRounds; ++k) {
                    const std::string name = tag + std::to_string(k);
                    // A name is noted only after a 200, so the lists hold exactly what a server
                    // acknowledged.
                    if (PostTo(client, "/functions/submitScores", OneScore(name), auth).status == 200) mine.tracks.push_back(name);
                    else ++mine.failures;
                    if (PostTo(client, "/functions/addAnalytics", OneCount(name), auth).status == 200) mine.counts.push_back(name);
                    else ++mine.failures;
                    // Read, add one entry, write on top of the revision read; a conflict reads again.
                    bool stored = false;
                    // A conflict is a 200 with an outcome other than "stored" and goes round
                    // again; any other status gives up. If both sides read revision 5 and one
                    // stores 6, the other conflicts, reads 6 and adds its entry there. The bound
                    // keeps a conflict that never clears from hanging the test.
                    for (int attempt = 0; attempt < 200 && !stored; ++attempt) {
                        HttpAnswer load = PostTo(client, "/functions/loadCloudSave", Json::object(), auth);
                        if (load.status != 200) break;
                        const Json& have = load.body["result"];
                        // Before the first store saveData is not a string and the entry stands
                        // alone; later ones follow a semicolon, as in "P0S0_0;P0S1_0".
                        const std::string data = (have["saveData"].is_string() ? have["saveData"].get<std::string>() + ";" : "") + name;
                        HttpAnswer store = PostTo(client, "/functions/storeCloudSave", Json{{"saveData", data}, {"baseRevision", have["revision"]}}, auth);
                        if (store.status != 200) break;
                        stored = store.body["result"]["outcome"] == "stored";
                    }
                    if (stored) mine.saves.push_back(name);
                    else ++mine.failures;
                }
            });
        }
    }
    // The sides may be read only after this; until then the threads still write to them.
    for (auto& t : threads) t.join();

    for (int p = 0; p < kPlayers; ++p) {
        const Player& player = players[static_cast<std::size_t>(p)];
        const Side& a = sides[static_cast<std::size_t>(p * 2)];
        const Side& b = sides[static_cast<std::size_t>(p * 2 + 1)];
        SCOPED_TRACE("player " + std::to_string(p));
        EXPECT_EQ(a.failures + b.failures, 0);
        EXPECT_EQ(Read(address, "SELECT 1 FROM users WHERE social_id = ?", {player.socialId}).Size(), 1u);
        EXPECT_EQ(Read(address, "SELECT 1 FROM records WHERE class_name = 'FacebookUser' AND owner_id = ?", {player.userId}).Size(), 1u);
        // One streak, the same on both sides.
        EXPECT_EQ(Read(address, "SELECT 1 FROM records WHERE class_name = 'DailyRewardStreak' AND owner_id = ?", {player.userId}).Size(), 1u);
        // Two empty ids would also be equal, so this check has to accompany the comparison.
        EXPECT_FALSE(a.streakId.empty());
        EXPECT_EQ(a.streakId, b.streakId);
        std::set<std::string> tracks;
        for (const Row& r : Read(address, "SELECT track FROM scores WHERE user_id = ?", {player.userId}).rows) tracks.insert(AsText(r[0]));
        std::set<std::string> acknowledged(a.tracks.begin(), a.tracks.end());
        acknowledged.insert(b.tracks.begin(), b.tracks.end());
        // Equality works both ways: a missing acknowledged track fails, and so does one that
        // nobody was told about.
        EXPECT_EQ(tracks, acknowledged);
        std::multiset<std::string> counted(a.counts.begin(), a.counts.end());
        counted.insert(b.counts.begin(), b.counts.end());
        EXPECT_EQ(AnalyticIds(address, player.userId), counted);
        // Every stored entry once in the save, one revision per store.
        Rows save = Read(address, "SELECT revision, data FROM saves WHERE user_id = ?", {player.userId});
        ASSERT_EQ(save.Size(), 1u);
        // Each successful store raises the revision by one from 0, so 20 entries from each side
        // must give 40.
        EXPECT_EQ(AsInt(save[0][0]), static_cast<std::int64_t>(a.saves.size() + b.saves.size()));
        std::multiset<std::string> entries, stored(a.saves.begin(), a.saves.end());
        stored.insert(b.saves.begin(), b.saves.end());
        const std::string data = AsText(save[0][1]);
        // The last piece has no semicolon after it, so its end is the end of the text. For "a;b"
        // the pieces start at 0 and 2, and the next start, 4, is past the size of 3 and ends the
        // loop. An entry overwritten by the other side would be missing here.
        for (std::size_t at = 0; at <= data.size();) {
            const std::size_t end = std::min(data.find(';', at), data.size());
            entries.insert(data.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_EQ(entries, stored);
    }
}

// Writers of three kinds (an upsert, a new record, a revision on top of the last) on four players;
// the server is killed once enough of them were answered. Started again on the same database, it
// has every answered write, whole, and takes new ones.
TEST_P(Process, ASigkillDuringALoadLosesNoAcknowledgedWrite)
{
    constexpr int kWriters = 4, kMaxRounds = 3000;
    struct Writer {
        Player player;
        std::vector<std::string> tracks, counts;
        // Also the base for the writer's next store; 0 means that nothing has been saved yet.
        std::int64_t revision = 0; // the last store answered
    };
    std::vector<Writer> writers(kWriters);
    {
        // This scope ends the first server before another is started on the same database.
        ServerProcess server(address);
        ASSERT_TRUE(server.WaitReady());
        httplib::Client setup("127.0.0.1", server.Port());
        for (int w = 0; w < kWriters; ++w) {
            writers[static_cast<std::size_t>(w)].player = MakePlayerOver(setup, "Writer " + std::to_string(w));
            ASSERT_FALSE(writers[static_cast<std::size_t>(w)].player.session.empty());
        }
        std::atomic<int> answered{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w) {
            threads.emplace_back([&, w] {
                Writer& mine = writers[static_cast<std::size_t>(w)];
                httplib::Client client("127.0.0.1", server.Port());
                client.set_read_timeout(5, 0);
                const std::string auth = mine.player.Auth();
                for (int k = 0; k < kMaxRounds; ++k) {
                    const std::string name = "W" + std::to_string(w) + "_" + std::to_string(k);
                    // The kill cuts the connection and gives status 0. Leaving at the first
                    // failure keeps the write that was in flight out of the lists, since its fate
                    // is unknown.
                    if (PostTo(client, "/functions/submitScores", OneScore(name, 1.0 + k), auth).status != 200) return; // the server is gone
                    mine.tracks.push_back(name);
                    if (PostTo(client, "/functions/addAnalytics", OneCount(name), auth).status != 200) return;
                    mine.counts.push_back(name);
                    // The text carries the revision it is meant to become, so text and number can
                    // be compared after the restart.
                    HttpAnswer store = PostTo(client, "/functions/storeCloudSave",
                                              Json{{"saveData", "revision " + std::to_string(mine.revision + 1)}, {"baseRevision", mine.revision}}, auth);
                    if (store.status != 200 || store.body["result"]["outcome"] != "stored") return;
                    mine.revision = store.body["result"]["revision"].get<std::int64_t>();
                    // Added once per full round of three writes, so the 300 waited for below means
                    // 100 rounds over all writers.
                    answered += 3;
                }
            });
        }
        // Killed in the middle: once a few hundred writes were answered, or after 20 s at most.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (answered.load() < 300 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The kill comes before the join on purpose: the writers are still sending, and their
        // failing requests are what ends them.
        server.Kill();
        for (auto& t : threads) t.join();
        // Checked only after the join, because a failed ASSERT returns, and destroying threads
        // that are still joinable would end the whole test program.
        ASSERT_GE(answered.load(), 30) << "too few writes were answered before the kill";
    }
    ServerProcess again(address);
    ASSERT_TRUE(again.WaitReady()); // no repair by hand
    httplib::Client client("127.0.0.1", again.Port());
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.player.socialId);
        HttpAnswer all = PostTo(client, "/functions/getFriendsScores", Json::object(), w.player.Auth());
        ASSERT_EQ(all.status, 200);
        std::set<std::string> stored;
        for (const Json& r : all.body["result"]) stored.insert(r["track"].get<std::string>());
        // Checked in one direction only: a track beyond the list is allowed, since the server may
        // have stored it and been killed before its answer got out.
        for (const std::string& track : w.tracks) EXPECT_TRUE(stored.count(track)) << track << " was acknowledged and lost";
        const std::multiset<std::string> counted = AnalyticIds(address, w.player.userId);
        // Exactly one: an answered record may be neither lost nor written twice.
        for (const std::string& id : w.counts) EXPECT_EQ(counted.count(id), 1u) << id;
        // The last answered revision, or the one in flight at the kill; either whole.
        HttpAnswer save = PostTo(client, "/functions/loadCloudSave", Json::object(), w.player.Auth());
        ASSERT_EQ(save.status, 200);
        const std::int64_t revision = save.body["result"]["revision"].get<std::int64_t>();
        // If 57 was the last answer, 58 is possible as well, because the store may have been
        // committed before its reply was cut off.
        EXPECT_TRUE(revision == w.revision || revision == w.revision + 1) << revision << " after " << w.revision;
        // At revision 0 there is no saved text to compare. Otherwise the text must name the same
        // revision as the number, which a half-written save would not.
        if (revision > 0) {
            EXPECT_EQ(save.body["result"]["saveData"], "revision " + std::to_string(revision));
        }
        // Builds on the revision just read, so it shows that the restarted server also takes new
        // writes on the recovered state.
        HttpAnswer next = PostTo(client, "/functions/storeCloudSave", Json{{"saveData", "after"}, {"baseRevision", revision}}, w.player.Auth());
        EXPECT_EQ(next.body["result"]["outcome"], "stored");
    }
}

TEST(Http, TheTransportCapsBodiesAndAnswersWithJsonReasons)
{
    std::string skip;
    const std::string address = FreshAddress("sqlite", skip);
    std::string error;
    // The LL is needed: 30 * 86400000 is 2592000000, too large for a 32-bit int. The backend is
    // declared before the HttpServer that refers to it, so it is destroyed after it.
    Backend backend(Database::Open(address, error), BackendOptions{{}, 30LL * 86400000, 86400000, [](const std::string&) {}});
    HttpServer http(backend);
    // Port 0 lets the system choose a free port, which is known only after Start and is read back
    // through Port.
    ASSERT_TRUE(http.Start("127.0.0.1", 0, error)) << error;
    httplib::Client client("127.0.0.1", http.Port());
    // The spaces are not a JSON object either, so 413 instead of 400 shows that the size is judged
    // before the content.
    auto big = client.Post("/functions/getServerTime", std::string(kMaxBodyBytes + 10, ' '), "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_NE(big->body.find("1 MB"), std::string::npos);
    auto unknown = client.Post("/functions/nothing", "{}", "application/json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(Json::parse(unknown->body)["error"], "unknown function \"nothing\"");
    // Serving ends before the database file is removed.
    http.Stop();
    RemoveSqlite(address);
}


// Servers started together on one new SQLite file: the one that does not switch the file to
// its journal mode first waits for the other instead of refusing to start.
TEST(Sqlite, ServersStartedTogetherOnOneNewFileBothStart)
{
    // Whether the two starts collide depends on timing, so the race is repeated, each round on a
    // new file that neither server has set up yet.
    for (int round = 0; round < 12; ++round) {
        std::string skip;
        const std::string address = FreshAddress("sqlite", skip);
        {
            ServerProcess one(address), two(address);
            // EXPECT instead of ASSERT: a failure here still lets the second server be checked and
            // the file be removed.
            EXPECT_TRUE(one.WaitReady()) << "round " << round;
            EXPECT_TRUE(two.WaitReady()) << "round " << round;
        }
        RemoveSqlite(address);
        // One failed round settles it; further ones could each wait up to 20 s per server.
        if (HasFailure()) break;
    }
}

} // namespace
