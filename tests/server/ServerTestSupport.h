/*
 * Gives every test a Backend over a database that no other test uses, and helpers that reach it by
 * sending requests to Backend::Handle. SERVER_SUITE runs a suite once for each engine name; SetUp
 * turns that name into an address through FreshAddress and opens a backend on it. For PostgreSQL
 * the address comes from PostgresUrl, which finds or starts one cluster and keeps the result for
 * the life of the process. An empty address means the engine cannot be used here, and the test is
 * skipped with the reason. TearDown lets go of the backend before it deletes the files.
 */
#pragma once

// What the server suite shares: a fresh database of either engine, a controllable clock, and
// players made through the social stand-in and the backend login.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "server/Backend.h"
#include "server/Crypto.h"
#include "server/Database.h"

namespace ServerTest {

using namespace Vevozer::Server;

inline std::string ReadFirstLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The test cluster's address ("" with the reason in skip when there is none). Under CTest the
// fixture started it (VEVOZER_TEST_POSTGRES_DIR); a test program run by hand starts its own and
// stops it at exit.
inline std::string PostgresUrl(std::string& skip)
{
    // The outcome is settled on the first call and kept, failure included, so later tests neither
    // start a second cluster nor wait again. Callers judge by an empty url, not by the reason.
    static std::string url, reason;
    static bool done = false;
    if (!done) {
        done = true;
        std::filesystem::path dir;
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("VEVOZER_TEST_POSTGRES_DIR"); env && *env) {
            dir = env;
        } else {
            dir = std::filesystem::temp_directory_path() / ("vevozer-pg-own-" + RandomHex(4));
            const std::string start = std::string(VEVOZER_PG_SCRIPT) + " start " + dir.string() + " >/dev/null";
            if (std::system(start.c_str()) != 0) reason = "the test cluster did not start";
            // Static because the exit handler must be a lambda without captures and can reach only
            // static storage. It is built before the handler is registered, so it is destroyed
            // after the handler has run.
            static std::string stop = std::string(VEVOZER_PG_SCRIPT) + " stop " + dir.string();
            std::atexit([] { [[maybe_unused]] int rc = std::system(stop.c_str()); });
        }
        // A skip file wins over a url file and replaces the reason from a failed start. The last
        // branch fills in a reason only when none was given.
        if (std::filesystem::exists(dir / "skip")) reason = "PostgreSQL not available: " + ReadFirstLine(dir / "skip");
        else if (std::filesystem::exists(dir / "url")) url = ReadFirstLine(dir / "url");
        else if (reason.empty()) reason = "the test cluster's address is missing in " + dir.string();
    }
    skip = reason;
    return url;
}

// A database of its own for one test: a new SQLite file, or a new database on the cluster.
inline std::string FreshAddress(const std::string& kind, std::string& skip)
{
    if (kind == "sqlite") {
        auto dir = std::filesystem::temp_directory_path() / ("vevozer-server-test-" + RandomHex(6));
        std::filesystem::create_directories(dir);
        return "sqlite:" + (dir / "server.db").string();
    }
    const std::string base = PostgresUrl(skip);
    if (base.empty()) return {};
    std::string error;
    auto admin = OpenPostgres(base, error);
    if (!admin) {
        skip = "cannot reach the test cluster: " + error;
        return {};
    }
    // The letter in front keeps the name a valid unquoted SQL identifier even when the random part
    // starts with a digit.
    const std::string name = "t_" + RandomHex(6);
    admin->Connect()->Execute("CREATE DATABASE " + name);
    // Swaps the last path segment for the new name: a base ending in /postgres gives an address
    // ending in /t_ and the random digits.
    return base.substr(0, base.rfind('/') + 1) + name;
}

inline void RemoveSqlite(const std::string& address)
{
    // Seven characters are the length of "sqlite:". Deleting the parent directory also takes files
    // SQLite left beside the database. A PostgreSQL address, or the empty one of a skipped test,
    // matches nothing here.
    if (address.starts_with("sqlite:")) std::filesystem::remove_all(std::filesystem::path(address.substr(7)).parent_path());
}

struct Player {
    std::string socialId, socialToken, session, userId;
    std::string Auth() const { return "Bearer " + session; }
    std::string SocialAuth() const { return "Bearer " + socialToken; }
};

// The body is null when the reply was not valid JSON.
struct Answer {
    int status = 0;
    Json body;
};

// A backend on a fresh database of the parameter's engine, with a clock the test moves.
class Fixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        std::string skip;
        address = FreshAddress(GetParam(), skip);
        if (address.empty()) GTEST_SKIP() << skip;
        backend = MakeBackend();
        ASSERT_TRUE(backend);
    }
    void TearDown() override
    {
        // The backend owns the open database, so it goes first. It is null here if SetUp skipped,
        // as TearDown still runs then.
        backend.reset();
        RemoveSqlite(address);
    }

    // Opens the fixture's address anew, so a test can call it again for a second backend on the
    // same data and clock, and pass that as the "on" argument below.
    std::unique_ptr<Backend> MakeBackend()
    {
        std::string error;
        auto db = Database::Open(address, error);
        EXPECT_TRUE(db) << error;
        if (!db) return nullptr;
        BackendOptions options;
        // The clock reads through the fixture, so a backend made here must not outlive it.
        options.clock = [this] { return now.load(); };
        options.log = [](const std::string&) {};
        return std::make_unique<Backend>(std::move(db), options);
    }

    Answer Send(const std::string& method, const std::string& path, const std::string& auth, const std::string& body, Backend* on = nullptr)
    {
        Backend::Reply r = (on ? on : backend.get())->Handle(method, path, auth, body);
        // Parsing with exceptions off marks bad input as discarded instead of throwing.
        Json parsed = Json::parse(r.body, nullptr, false);
        return {r.status, parsed.is_discarded() ? Json() : parsed};
    }
    Answer Post(const std::string& path, const Json& body, const std::string& auth = "") { return Send("POST", path, auth, body.dump()); }
    Answer Call(const Player& p, const std::string& function, const Json& params = Json::object())
    {
        return Post("/functions/" + function, params, p.Auth());
    }

    // The account comes first because the login needs its id and token. Both requests go to the
    // same backend.
    Player MakePlayer(const std::string& name, Backend* on = nullptr)
    {
        Player p;
        Answer account = Send("POST", "/social/accounts", "", Json{{"displayName", name}, {"password", "password-" + name}}.dump(), on);
        EXPECT_EQ(account.status, 200) << account.body.dump();
        p.socialId = account.body.value("id", "");
        p.socialToken = account.body.value("token", "");
        Answer login = Send("POST", "/login", "", Json{{"socialId", p.socialId}, {"socialToken", p.socialToken}}.dump(), on);
        EXPECT_EQ(login.status, 200) << login.body.dump();
        p.session = login.body.value("sessionToken", "");
        p.userId = login.body.value("objectId", "");
        return p;
    }
    // Friendship takes a request from both sides, each naming the other's social id.
    void MakeFriends(const Player& a, const Player& b)
    {
        EXPECT_EQ(Send("GET", "/social/me", a.SocialAuth(), "").status, 200);
        EXPECT_EQ(Send("POST", "/social/friends", a.SocialAuth(), Json{{"id", b.socialId}}.dump()).status, 200);
        EXPECT_EQ(Send("POST", "/social/friends", b.SocialAuth(), Json{{"id", a.socialId}}.dump()).status, 200);
    }

    std::string address;
    std::unique_ptr<Backend> backend;
    // In milliseconds, so adding 60000 moves the clock one minute. Atomic, so a read from another
    // thread is well defined while the test changes it.
    std::atomic<std::int64_t> now{1798718400000}; // 2026-12-31T12:00:00Z
};

// Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
inline std::string StorageName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace ServerTest

// Tests of the suite are written with TEST_P. Without a cluster the postgresql half is skipped and
// the sqlite half still runs.
#define SERVER_SUITE(Suite)                                                                                             \
    class Suite : public ServerTest::Fixture {};                                                                        \
    INSTANTIATE_TEST_SUITE_P(Storage, Suite, ::testing::Values(std::string("sqlite"), std::string("postgresql")),       \
                             ServerTest::StorageName)
