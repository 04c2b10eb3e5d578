#include "server/Database.h"

#include <cmath>

namespace Vevozer::Server {

std::int64_t AsInt(const Value& v, std::int64_t fallback)
{
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return std::isfinite(*d) ? static_cast<std::int64_t>(*d) : fallback;
    if (const auto* s = std::get_if<std::string>(&v)) {
        try {
            std::size_t used = 0;
            const long long n = std::stoll(*s, &used);
            return used == s->size() ? n : fallback;
        } catch (...) {
            return fallback;
        }
    }
    return fallback;
}

double AsReal(const Value& v, double fallback)
{
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&v)) {
        try {
            std::size_t used = 0;
            const double n = std::stod(*s, &used);
            return used == s->size() ? n : fallback;
        } catch (...) {
            return fallback;
        }
    }
    return fallback;
}

std::string AsText(const Value& v)
{
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

std::unique_ptr<Database> Database::Open(const std::string& address, std::string& error)
{
    if (address.starts_with("postgresql://") || address.starts_with("postgres://"))
        return OpenPostgres(address, error);
    if (address.starts_with("sqlite:"))
        return OpenSqlite(address.substr(7), error);
    if (address.find("://") != std::string::npos) {
        error = "unknown database address (use a file path, sqlite:PATH or postgresql://...)";
        return nullptr;
    }
    return OpenSqlite(address, error);
}

} // namespace Vevozer::Server
