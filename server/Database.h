#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vevozer::Server {

// One SQL value: null, an integer, a real or a text. Booleans are integers 0 and 1.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Value>;

struct Rows {
    std::vector<Row> rows;
    bool Empty() const { return rows.empty(); }
    std::size_t Size() const { return rows.size(); }
    const Row& operator[](std::size_t i) const { return rows[i]; }
};

std::int64_t AsInt(const Value& v, std::int64_t fallback = 0);
double AsReal(const Value& v, double fallback = 0.0);
std::string AsText(const Value& v);
bool IsNull(const Value& v);

// A failed statement or connection. `busy` marks a conflict the caller may retry (a lock or a
// serialisation failure); everything else is a fault.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& what, bool busy = false) : std::runtime_error(what), m_busy(busy) {}
    bool Busy() const { return m_busy; }

private:
    bool m_busy;
};

// One connection, used by one thread at a time. Statements are written once for both engines:
// "?" placeholders (the PostgreSQL connection numbers them), portable types (TEXT, BIGINT,
// DOUBLE PRECISION) and INSERT ... ON CONFLICT. Values are always bound, never spliced in.
class Connection {
public:
    virtual ~Connection() = default;
    virtual Rows Query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    // Rows changed.
    virtual std::int64_t Execute(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    // A write transaction takes the write lock at once (SQLite BEGIN IMMEDIATE), so two calls
    // never deadlock on upgrading a read lock; a read transaction writes nothing (PostgreSQL
    // refuses a write in it) and runs beside the writers.
    virtual void Begin(bool write = true) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Held until the transaction ends: serialises schema migration between server processes.
    virtual void LockSchema() = 0;
    virtual std::string Kind() const = 0;
};

// Where the connections come from: "sqlite:<path>" (or a plain path) or "postgresql://...".
class Database {
public:
    virtual ~Database() = default;
    virtual std::unique_ptr<Connection> Connect() = 0;
    virtual std::string Kind() const = 0;
    // A printable form without a password.
    virtual std::string Describe() const = 0;

    // None, with the reason in error, when the address names no engine we have or cannot open.
    static std::unique_ptr<Database> Open(const std::string& address, std::string& error);
};

std::unique_ptr<Database> OpenSqlite(const std::string& path, std::string& error);
std::unique_ptr<Database> OpenPostgres(const std::string& url, std::string& error);

} // namespace Vevozer::Server
