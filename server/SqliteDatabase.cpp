#include "server/Database.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace Vevozer::Server {
namespace {

class SqliteConnection final : public Connection {
public:
    SqliteConnection(sqlite3* db, std::shared_ptr<std::mutex> writer) : m_db(db), m_writer(std::move(writer)) {}
    ~SqliteConnection() override
    {
        Rollback();
        sqlite3_close_v2(m_db);
    }

    Rows Query(std::string_view sql, const std::vector<Value>& params) override
    {
        Rows out;
        Run(sql, params, &out);
        return out;
    }
    std::int64_t Execute(std::string_view sql, const std::vector<Value>& params) override
    {
        Run(sql, params, nullptr);
        return sqlite3_changes64(m_db);
    }
    // Writers of this process queue on a mutex before they ask for the database's write lock:
    // SQLite's own wait for that lock polls with sleeps of up to 100 ms, which made the slowest
    // writes under load wait tens of milliseconds for a lock freed long before. The busy
    // time-out stays for writers of other processes.
    void Begin(bool write) override
    {
        if (write) {
            m_holding = std::unique_lock(*m_writer);
            try {
                Run("BEGIN IMMEDIATE", {}, nullptr);
            } catch (...) {
                m_holding = {};
                throw;
            }
        } else {
            Run("BEGIN", {}, nullptr);
        }
    }
    void Commit() override
    {
        Run("COMMIT", {}, nullptr);
        if (m_holding) m_holding.unlock();
    }
    void Rollback() override
    {
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (m_holding) m_holding.unlock();
    }
    // BEGIN IMMEDIATE already holds the database's one write lock.
    void LockSchema() override {}
    std::string Kind() const override { return "sqlite"; }

private:
    [[noreturn]] void Fail(int rc, std::string_view sql)
    {
        const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        throw DatabaseError(std::string(sqlite3_errmsg(m_db)) + " in: " + std::string(sql.substr(0, 80)), busy);
    }

    void Run(std::string_view sql, const std::vector<Value>& params, Rows* out)
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) Fail(rc, sql);
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{stmt};
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            const Value& v = params[i];
            if (const auto* n = std::get_if<std::int64_t>(&v)) rc = sqlite3_bind_int64(stmt, at, *n);
            else if (const auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, at, *d);
            else if (const auto* s = std::get_if<std::string>(&v))
                rc = sqlite3_bind_text64(stmt, at, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            else rc = sqlite3_bind_null(stmt, at);
            if (rc != SQLITE_OK) Fail(rc, sql);
        }
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!out) continue;
            Row row;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
                case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
                }
            }
            out->rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) Fail(rc, sql);
    }

    sqlite3* m_db;
    std::shared_ptr<std::mutex> m_writer;
    std::unique_lock<std::mutex> m_holding;
};

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(std::string path) : m_path(std::move(path)) {}

    std::unique_ptr<Connection> Connect() override
    {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close_v2(db);
            throw DatabaseError("cannot open " + m_path + ": " + message);
        }
        // Writers wait for each other instead of failing; WAL lets readers run beside a writer.
        // synchronous=NORMAL in WAL mode keeps every committed transaction through a crash of the
        // process (the write-ahead log is in the system's cache by then); only a power loss can
        // take the last commits.
        sqlite3_busy_timeout(db, 10000);
        std::unique_ptr<Connection> connection = std::make_unique<SqliteConnection>(db, m_writer);
        // Switching a new file to WAL does not wait on the busy handler: a second server opening
        // the same new file at that moment is told "locked" at once, so it tries again a while.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            try {
                connection->Query("PRAGMA journal_mode=WAL");
                break;
            } catch (const DatabaseError&) {
                if ((sqlite3_errcode(db) & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > giveUp) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        connection->Execute("PRAGMA synchronous=NORMAL");
        return connection;
    }
    std::string Kind() const override { return "sqlite"; }
    std::string Describe() const override { return "sqlite:" + m_path; }

private:
    std::string m_path;
    // Shared with the connections, which may outlive the database object.
    std::shared_ptr<std::mutex> m_writer = std::make_shared<std::mutex>();
};

} // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path, std::string& error)
{
    if (path.empty()) {
        error = "empty database path";
        return nullptr;
    }
    auto db = std::make_unique<SqliteDatabase>(path);
    try {
        db->Connect();
    } catch (const DatabaseError& e) {
        error = e.what();
        return nullptr;
    }
    return db;
}

} // namespace Vevozer::Server
