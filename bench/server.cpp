// The backend under simulated players on loopback: each player logs in once, then plays rounds
// of the server time, the discount query and a score submission (a write), on a kept-alive
// connection of its own. Requests per second and the p50/p99 latency of single requests, for
// SQLite and PostgreSQL, beside the same HTTP library answering an empty handler in the same run.
// PostgreSQL runs on a throwaway cluster (tests/server/postgres_cluster.sh); without its
// binaries that row is skipped with the reason.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Backend.h"
#include "server/Crypto.h"
#include "server/HttpServer.h"

namespace {

using Vevozer::Server::Json;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 16;
// 16 players by 150 rounds by three requests make 7,200 latencies a load, and 450 requests on each
// player's connection.
constexpr int kRounds = 150; // three requests a round

struct Load {
    std::vector<double> latencies; // ms, every request
    double seconds = 0.0;
    // A failed request is counted here and also leaves its latency above, so failures are part of
    // the rate and the percentiles.
    int failures = 0;
};

// Sorts the latencies in place, so it must come after every player thread has been joined.
void Report(benchmark::State& state, Load& load)
{
    std::sort(load.latencies.begin(), load.latencies.end());
    // Takes the sample at the rounded-down rank: with 7,200 latencies, q = 0.99 gives 0.99 * 7199
    // = 7127.01, so index 7127, with 72 samples above it. An empty load gives 0, which also keeps
    // size() - 1 from wrapping round.
    auto at = [&](double q) { return load.latencies.empty() ? 0.0 : load.latencies[static_cast<std::size_t>(q * (load.latencies.size() - 1))]; };
    state.counters["rps"] = load.seconds > 0 ? load.latencies.size() / load.seconds : 0.0;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = at(1.0);
    state.counters["requests"] = static_cast<double>(load.latencies.size());
    state.counters["failures"] = load.failures;
}

// Runs `round(client, player, latencies)` kRounds times on kPlayers threads.
template <class Setup, class Round>
Load RunPlayers(int port, Setup setup, Round round)
{
    Load load;
    std::mutex mutex;
    std::vector<std::thread> players;
    std::vector<std::string> sessions(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        // Setup runs for one player after another before the clock starts, so logins are not in
        // the rate. This client closes at the end of the turn; the player's thread opens its own,
        // and that connect falls into its first timed request.
        httplib::Client client("127.0.0.1", port);
        sessions[p] = setup(client, p);
    }
    const auto start = Clock::now();
    for (int p = 0; p < kPlayers; ++p) {
        // p is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the threads are joined before this function returns.
        players.emplace_back([&, p] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // Each thread gathers its own samples and takes the mutex once, after its last round,
            // so players do not wait on each other between requests.
            std::vector<double> mine;
            int failed = 0;
            for (int r = 0; r < kRounds; ++r) failed += round(client, sessions[p], r, mine);
            std::lock_guard lock(mutex);
            load.latencies.insert(load.latencies.end(), mine.begin(), mine.end());
            load.failures += failed;
        });
    }
    for (auto& t : players) t.join();
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return load;
}

// One timed POST; 1 when it failed.
int Timed(httplib::Client& client, const char* path, const std::string& body, const std::string& session, std::vector<double>& out)
{
    httplib::Headers headers;
    if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
    const auto t0 = Clock::now();
    auto r = client.Post(path, headers, body, "application/json");
    // The time is stored before the result is looked at, so a refused or broken request counts as
    // a sample too.
    out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (r && r->status == 200) return 0;
    // The flag is static, so only the first failure in the whole process is printed, whichever
    // benchmark it comes from. A null r means no response arrived, and the library's error is
    // printed in place of a status.
    static std::once_flag once;
    std::call_once(once, [&] { std::fprintf(stderr, "bench_server: %s failed: %s\n", path, r ? (std::to_string(r->status) + " " + r->body).c_str() : httplib::to_string(r.error()).c_str()); });
    return 1;
}

void BM_EmptyHandler(benchmark::State& state)
{
    httplib::Server server;
    // Configured as the backend's server is, so only the handler differs.
    server.set_tcp_nodelay(true);
    // Above the 450 requests a player sends, so the limit does not force a reconnect in the middle
    // of a run.
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(1);
    // A kept-alive connection occupies a pool thread for as long as it is open, so the pool has to
    // be larger than the 16 players or some would queue for a thread.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    int listening = -1; // its queue widened as the backend's is
    server.set_socket_options([&](socket_t sock) {
        httplib::default_socket_options(sock);
        // Keeps the descriptor so that listen can be called on it again after the bind, which
        // changes the backlog of the socket already listening.
        listening = sock;
    });
    server.Post("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    ::listen(listening, 128);
    // listen_after_bind blocks until stop() is called, hence the thread; the load starts only once
    // the server reports that it is running.
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto _ : state) {
        Load load = RunPlayers(port, [](httplib::Client&, int) { return std::string(); },
                               [](httplib::Client& c, const std::string&, int, std::vector<double>& out) {
                                   return Timed(c, "/empty", "{}", "", out) + Timed(c, "/empty", "{}", "", out) + Timed(c, "/empty", "{}", "", out);
                               });
        Report(state, load);
    }
    server.stop();
    thread.join();
}

// Runs the load against one database address. The backend takes over the database and the HTTP
// server refers to the backend, so they are declared in that order and destroyed in reverse.
void RunBackend(benchmark::State& state, const std::string& address)
{
    std::string error;
    auto db = Vevozer::Server::Database::Open(address, error);
    if (!db) {
        state.SkipWithError(error.c_str());
        return;
    }
    Vevozer::Server::Backend backend(std::move(db), Vevozer::Server::BackendOptions{{}, 86400000LL, 86400000LL, [](const std::string&) {}});
    // The query below asks for discounts above 0, so it matches Car_A with 20 and has Car_B with 0
    // to filter out.
    backend.PutRecord("Discount", Json{{"itemId", "Car_A"}, {"discountPercentage", 20}});
    backend.PutRecord("Discount", Json{{"itemId", "Car_B"}, {"discountPercentage", 0}});
    Vevozer::Server::HttpServer http(backend);
    if (!http.Start("127.0.0.1", 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Creates an account, then logs in with the id and token it returned. A failure in either step
    // gives an empty session, and that player's rounds then go out without an Authorization
    // header.
    auto setup = [](httplib::Client& c, int p) {
        auto account = c.Post("/social/accounts", Json{{"displayName", "Player " + std::to_string(p)}, {"password", "bench-password"}}.dump(), "application/json");
        if (!account || account->status != 200) return std::string();
        Json a = Json::parse(account->body);
        auto login = c.Post("/login", Json{{"socialId", a["id"]}, {"socialToken", a["token"]}}.dump(), "application/json");
        return login && login->status == 200 ? Json::parse(login->body).value("sessionToken", "") : std::string();
    };
    const std::string discounts = Json{{"className", "Discount"}, {"where", Json{{"discountPercentage", Json{{"$gt", 0}}}}}}.dump();
    for (auto _ : state) {
        Load load = RunPlayers(http.Port(), setup, [&](httplib::Client& c, const std::string& session, int r, std::vector<double>& out) {
            // Round 7 sends score 107 for Arena2. A player meets each of the five tracks 30 times,
            // each time with a score 5 higher than before.
            const std::string score = Json{{"scores", Json::array({Json{{"score", 100.0 + r}, {"track", "Arena" + std::to_string(r % 5)}, {"trackName", "Arena"}, {"gameMode", 1}}})},
                                           {"appVersion", 17}}.dump();
            return Timed(c, "/functions/getServerTime", "{}", session, out) + Timed(c, "/query", discounts, session, out) +
                   Timed(c, "/functions/submitScores", score, session, out);
        });
        Report(state, load);
    }
    http.Stop();
}

void BM_Sqlite(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / ("vevozer-bench-" + Vevozer::Server::RandomHex(4));
    std::filesystem::create_directories(dir);
    // The backend that owns the database is local to RunBackend, so it is gone before the
    // directory is removed.
    RunBackend(state, "sqlite:" + (dir / "server.db").string());
    std::filesystem::remove_all(dir);
}

void BM_Postgres(benchmark::State& state)
{
    const std::string script = std::string(VEVOZER_SOURCE_DIR) + "/tests/server/postgres_cluster.sh";
    const auto dir = std::filesystem::temp_directory_path() / ("vevozer-bench-pg-" + Vevozer::Server::RandomHex(4));
    if (std::system((script + " start " + dir.string() + " >/dev/null").c_str()) != 0) {
        state.SkipWithError("the PostgreSQL cluster did not start");
        return;
    }
    std::string url;
    // The script leaves its connection address in "url". If that file is missing or empty the
    // string stays empty, and the reason is read from "skip".
    std::ifstream(dir / "url") >> url;
    if (url.empty()) {
        std::string reason;
        std::getline(std::ifstream(dir / "skip"), reason);
        state.SkipWithError(("PostgreSQL not available: " + reason).c_str());
    } else {
        RunBackend(state, url);
    }
    [[maybe_unused]] int rc = std::system((script + " stop " + dir.string()).c_str());
}

// One iteration is already a full load. Its reported time also holds the logins, which RunPlayers
// leaves out of its own clock, so compare the counters rather than the time column.
BENCHMARK(BM_EmptyHandler)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Postgres)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
