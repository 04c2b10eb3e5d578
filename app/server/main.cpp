// vevozer-server: the game's backend as a process of its own.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "server/Backend.h"
#include "server/HttpServer.h"

namespace {

// Set by the signal handlers and polled by main's loop. It is global because a signal handler is a
// plain function that can capture nothing.
std::atomic<bool> g_stop{false};

void PrintUsage()
{
    std::puts("usage: vevozer-server [--database ADDRESS] [--host HOST] [--port PORT] [--seed FILE]\n"
              "  --database  a SQLite file (sqlite:PATH or a path; default vevozer-server.db) or\n"
              "              postgresql://user@host:port/dbname (the password from PGPASSWORD or ~/.pgpass)\n"
              "  --host      address to listen on (127.0.0.1)\n"
              "  --port      port (8086; 0 picks a free one, printed at start)\n"
              "  --seed      JSON deployment data loaded at start: {\"records\": {\"Discount\": [...]}, \"links\": [...]}");
}

} // namespace

int main(int argc, char** argv)
{
    std::string database = "vevozer-server.db", host = "127.0.0.1", seedPath;
    const char* env = std::getenv("VEVOZER_SERVER_DATABASE");
    // Read before the arguments so that --database wins; an empty variable leaves the default file
    // name.
    if (env && *env) database = env;
    int port = 8086;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Returns the argument after the current option and moves i onto it, so the loop does not
        // read it as an option. An option at the end of the line ends the process with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vevozer-server: %s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--database") database = value();
        else if (a == "--host") host = value();
        else if (a == "--port") port = std::atoi(value().c_str());
        else if (a == "--seed") seedPath = value();
        else if (a == "-h" || a == "--help") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "vevozer-server: unknown option %s\n", argv[i]);
            PrintUsage();
            return 2;
        }
    }
    // 0 stays allowed: it asks for a free port.
    if (port < 0 || port > 65535) {
        std::fputs("vevozer-server: the port must be 0..65535\n", stderr);
        return 2;
    }
    std::string error;
    auto db = Vevozer::Server::Database::Open(database, error);
    if (!db) {
        std::fprintf(stderr, "vevozer-server: %s\n", error.c_str());
        return 1;
    }
    // Taken now because the database is moved into the backend below, which leaves db empty, while
    // the error message and the start line still need the text.
    const std::string described = db->Describe();
    // Declared outside the try block because the server below works on the backend until main
    // ends.
    std::unique_ptr<Vevozer::Server::Backend> backend;
    try {
        backend = std::make_unique<Vevozer::Server::Backend>(std::move(db));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vevozer-server: cannot prepare %s: %s\n", described.c_str(), e.what());
        return 1;
    }
    if (!seedPath.empty()) {
        std::ifstream in(seedPath, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With exceptions turned off, text that is not JSON gives a discarded value, which must be
        // tested before it is passed to Seed.
        auto seed = nlohmann::json::parse(text, nullptr, false);
        // Reading through istreambuf_iterator leaves the stream's state alone, so !in here tells
        // of a file that did not open. The order matters: Seed runs only on a document that
        // parsed.
        if (!in || seed.is_discarded() || !backend->Seed(seed, error)) {
            std::fprintf(stderr, "vevozer-server: seed %s: %s\n", seedPath.c_str(), seed.is_discarded() ? "not JSON" : error.c_str());
            return 1;
        }
    }
    // Created after the backend and so destroyed before it, which keeps the reference it was given
    // valid.
    Vevozer::Server::HttpServer http(*backend);
    if (!http.Start(host, port, error)) {
        std::fprintf(stderr, "vevozer-server: %s\n", error.c_str());
        return 1;
    }
    // Installed once the server has started; until then both signals keep their default effect and
    // end the process. The handlers only set the flag, and the loop below notices it within about
    // 100 ms.
    std::signal(SIGINT, [](int) { g_stop = true; });
    std::signal(SIGTERM, [](int) { g_stop = true; });
    std::printf("[Server] listening on %s, storage %s (schema %d)\n", http.Url().c_str(), described.c_str(),
                Vevozer::Server::Backend::SchemaVersion());
    // Output to a pipe or file is buffered, so without the flush a program that waits for this
    // line to learn the port would not see it while the server runs.
    std::fflush(stdout);
    while (!g_stop && http.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached after a signal and also when the server has stopped running by itself.
    http.Stop();
    std::puts("[Server] stopped");
    return 0;
}
