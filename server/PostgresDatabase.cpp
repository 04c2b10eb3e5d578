#include "server/Database.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Vevozer::Server {
namespace {

// Column types as PostgreSQL numbers them (pg_type.oid).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// "?" placeholders become "$1", "$2", ...; our statements never hold a "?" inside a literal.
std::string Number(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size() + 8);
    int n = 0;
    bool quoted = false;
    for (char c : sql) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted) out += "$" + std::to_string(++n);
        else out += c;
    }
    return out;
}

class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(PGconn* conn) : m_conn(conn) {}
    ~PostgresConnection() override { PQfinish(m_conn); }

    Rows Query(std::string_view sql, const std::vector<Value>& params) override
    {
        Rows out;
        Run(sql, params, &out);
        return out;
    }
    std::int64_t Execute(std::string_view sql, const std::vector<Value>& params) override { return Run(sql, params, nullptr); }
    void Begin(bool write) override { Run(write ? "BEGIN" : "BEGIN READ ONLY", {}, nullptr); }
    void Commit() override { Run("COMMIT", {}, nullptr); }
    void Rollback() override
    {
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE) PQclear(PQexec(m_conn, "ROLLBACK"));
    }
    void LockSchema() override { Run("SELECT pg_advisory_xact_lock(736455)", {}, nullptr); }
    std::string Kind() const override { return "postgresql"; }

private:
    std::int64_t Run(std::string_view sql, const std::vector<Value>& params, Rows* out)
    {
        if (PQstatus(m_conn) != CONNECTION_OK) PQreset(m_conn);
        const std::string text = Number(sql);
        std::vector<std::string> storage(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const Value& v = params[i];
            if (const auto* n = std::get_if<std::int64_t>(&v)) storage[i] = std::to_string(*n);
            else if (const auto* d = std::get_if<double>(&v)) {
                char buffer[40];
                std::snprintf(buffer, sizeof buffer, "%.17g", *d);
                storage[i] = buffer;
            } else if (const auto* s = std::get_if<std::string>(&v)) storage[i] = *s;
            else continue;
            values[i] = storage[i].c_str();
        }
        PGresult* result = PQexecParams(m_conn, text.c_str(), static_cast<int>(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{result};
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            const bool busy = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 || std::strcmp(state, "55P03") == 0);
            throw DatabaseError(std::string(PQerrorMessage(m_conn)) + " in: " + std::string(sql.substr(0, 80)), busy);
        }
        if (out) {
            const int rows = PQntuples(result), cols = PQnfields(result);
            out->rows.reserve(static_cast<std::size_t>(rows));
            for (int r = 0; r < rows; ++r) {
                Row row;
                row.reserve(static_cast<std::size_t>(cols));
                for (int c = 0; c < cols; ++c) {
                    if (PQgetisnull(result, r, c)) {
                        row.emplace_back(std::monostate{});
                        continue;
                    }
                    const char* cell = PQgetvalue(result, r, c);
                    switch (PQftype(result, c)) {
                    case kInt2:
                    case kInt4:
                    case kInt8: row.emplace_back(static_cast<std::int64_t>(std::strtoll(cell, nullptr, 10))); break;
                    case kFloat4:
                    case kFloat8:
                    case kNumeric: row.emplace_back(std::strtod(cell, nullptr)); break;
                    case kBool: row.emplace_back(static_cast<std::int64_t>(cell[0] == 't' ? 1 : 0)); break;
                    default: row.emplace_back(std::string(cell, static_cast<std::size_t>(PQgetlength(result, r, c))));
                    }
                }
                out->rows.push_back(std::move(row));
            }
        }
        const char* changed = PQcmdTuples(result);
        return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
    }

    PGconn* m_conn;
};

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::string url) : m_url(std::move(url)) {}

    std::unique_ptr<Connection> Connect() override
    {
        PGconn* conn = PQconnectdb(m_url.c_str());
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            std::string message = conn ? PQerrorMessage(conn) : "out of memory";
            PQfinish(conn);
            throw DatabaseError("cannot connect to " + Describe() + ": " + message);
        }
        // Notices (e.g. "relation already exists, skipping") are not errors.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        return std::make_unique<PostgresConnection>(conn);
    }
    std::string Kind() const override { return "postgresql"; }
    std::string Describe() const override
    {
        // postgresql://user:secret@host/... -> postgresql://user@host/...
        const auto scheme = m_url.find("://");
        const auto at = m_url.find('@');
        if (scheme == std::string::npos || at == std::string::npos) return m_url;
        const auto colon = m_url.find(':', scheme + 3);
        if (colon == std::string::npos || colon > at) return m_url;
        return m_url.substr(0, colon) + m_url.substr(at);
    }

private:
    std::string m_url;
};

} // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url, std::string& error)
{
    auto db = std::make_unique<PostgresDatabase>(url);
    try {
        db->Connect();
    } catch (const DatabaseError& e) {
        error = e.what();
        return nullptr;
    }
    return db;
}

} // namespace Vevozer::Server
