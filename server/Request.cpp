#include "server/Request.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace Vevozer::Server {
namespace {

// Deepest nesting of arrays and objects, counted outside strings; stops counting past the cap.
int NestingDepth(std::string_view text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > kMaxDepth) return deepest;
        } else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

bool Fail(Refusal& refusal, std::string reason, int status = 400)
{
    refusal.status = status;
    refusal.reason = std::move(reason);
    return false;
}

bool CheckValue(const ParamSpec& spec, const Json& v, const std::string& where, Refusal& refusal)
{
    if (v.is_null()) return spec.nullable ? true : Fail(refusal, where + " must not be null");
    switch (spec.type) {
    case ParamType::Text:
        if (!v.is_string()) return Fail(refusal, where + " must be a text");
        if (v.get_ref<const std::string&>().size() > spec.maxLength) return Fail(refusal, where + " is too long");
        return true;
    case ParamType::Integer: {
        if (!v.is_number_integer()) return Fail(refusal, where + " must be a whole number");
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return Fail(refusal, where + " is out of range");
        const double d = static_cast<double>(v.get<std::int64_t>());
        if (d < spec.min || d > spec.max) return Fail(refusal, where + " is out of range");
        return true;
    }
    case ParamType::Number: {
        if (!v.is_number()) return Fail(refusal, where + " must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < spec.min || d > spec.max) return Fail(refusal, where + " is out of range");
        return true;
    }
    case ParamType::Bool:
        return v.is_boolean() ? true : Fail(refusal, where + " must be true or false");
    case ParamType::Date:
        if (!v.is_string() || !ParseIsoDate(v.get_ref<const std::string&>())) return Fail(refusal, where + " must be an ISO 8601 UTC date");
        return true;
    case ParamType::Guid:
        if (!v.is_string() || !IsGuid(v.get_ref<const std::string&>())) return Fail(refusal, where + " must be a GUID");
        return true;
    case ParamType::TextList:
        if (!v.is_array()) return Fail(refusal, where + " must be a list");
        if (v.size() > spec.maxItems) return Fail(refusal, where + " has too many entries");
        for (const Json& e : v)
            if (!e.is_string() || e.get_ref<const std::string&>().size() > spec.maxLength)
                return Fail(refusal, where + " must hold texts of at most " + std::to_string(spec.maxLength) + " bytes");
        return true;
    case ParamType::ObjectList:
        if (!v.is_array()) return Fail(refusal, where + " must be a list");
        if (v.size() > spec.maxItems) return Fail(refusal, where + " has too many entries");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_object()) return Fail(refusal, where + "[" + std::to_string(i) + "] must be an object");
            Refusal inner;
            if (!CheckParams(spec.fields, v[i], inner)) return Fail(refusal, where + "[" + std::to_string(i) + "]: " + inner.reason);
        }
        return true;
    }
    return Fail(refusal, where + " has an unknown type");
}

ParamSpec Make(std::string name, ParamType type, bool required)
{
    ParamSpec s;
    s.name = std::move(name);
    s.type = type;
    s.required = required;
    return s;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

} // namespace

std::optional<Json> DecodeBody(std::string_view body, Refusal& refusal)
{
    if (body.size() > kMaxBodyBytes) {
        Fail(refusal, "request body over 1 MB", 413);
        return std::nullopt;
    }
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return Json::object();
    if (NestingDepth(body) > kMaxDepth) {
        Fail(refusal, "request nested deeper than " + std::to_string(kMaxDepth));
        return std::nullopt;
    }
    Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) {
        Fail(refusal, "request body is not valid JSON");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        Fail(refusal, "request body must be a JSON object");
        return std::nullopt;
    }
    return parsed;
}

bool CheckParams(const std::vector<ParamSpec>& specs, const Json& params, Refusal& refusal)
{
    if (!params.is_object()) return Fail(refusal, "parameters must be an object");
    for (auto it = params.begin(); it != params.end(); ++it) {
        bool known = false;
        for (const ParamSpec& s : specs) known = known || s.name == it.key();
        if (!known) return Fail(refusal, "unknown parameter \"" + it.key().substr(0, 64) + "\"");
    }
    for (const ParamSpec& s : specs) {
        auto it = params.find(s.name);
        if (it == params.end()) {
            if (s.required) return Fail(refusal, "missing parameter \"" + s.name + "\"");
            continue;
        }
        if (!CheckValue(s, *it, "\"" + s.name + "\"", refusal)) return false;
    }
    return true;
}

ParamSpec Text(std::string name, std::size_t maxLength, bool required)
{
    ParamSpec s = Make(std::move(name), ParamType::Text, required);
    s.maxLength = maxLength;
    return s;
}
ParamSpec Integer(std::string name, double min, double max, bool required)
{
    ParamSpec s = Make(std::move(name), ParamType::Integer, required);
    s.min = min;
    s.max = max;
    return s;
}
ParamSpec Number(std::string name, double min, double max, bool required)
{
    ParamSpec s = Make(std::move(name), ParamType::Number, required);
    s.min = min;
    s.max = max;
    return s;
}
ParamSpec Bool(std::string name, bool required) { return Make(std::move(name), ParamType::Bool, required); }
ParamSpec Date(std::string name, bool required) { return Make(std::move(name), ParamType::Date, required); }
ParamSpec Guid(std::string name, bool required) { return Make(std::move(name), ParamType::Guid, required); }
ParamSpec TextList(std::string name, std::size_t maxItems, std::size_t maxLength, bool required)
{
    ParamSpec s = Make(std::move(name), ParamType::TextList, required);
    s.maxItems = maxItems;
    s.maxLength = maxLength;
    return s;
}
ParamSpec ObjectList(std::string name, std::size_t maxItems, std::vector<ParamSpec> fields, bool required)
{
    ParamSpec s = Make(std::move(name), ParamType::ObjectList, required);
    s.maxItems = maxItems;
    s.fields = std::move(fields);
    return s;
}
ParamSpec Nullable(ParamSpec spec)
{
    spec.nullable = true;
    return spec;
}

std::optional<std::int64_t> ParseIsoDate(std::string_view t)
{
    // YYYY-MM-DDTHH:MM:SS, then optional .f{1,9}, then Z.
    auto digits = [&](std::size_t at, std::size_t n, int& out) {
        if (at + n > t.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    if (t.size() < 20 || !digits(0, 4, y) || t[4] != '-' || !digits(5, 2, mo) || t[7] != '-' || !digits(8, 2, d) || t[10] != 'T' ||
        !digits(11, 2, h) || t[13] != ':' || !digits(14, 2, mi) || t[16] != ':' || !digits(17, 2, s))
        return std::nullopt;
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return std::nullopt;
    std::size_t at = 19;
    int millis = 0;
    if (at < t.size() && t[at] == '.') {
        std::size_t n = 0;
        ++at;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
            if (n < 3) millis = millis * 10 + (t[at] - '0');
            ++n;
            ++at;
        }
        if (n == 0 || n > 9) return std::nullopt;
        for (std::size_t k = n; k < 3; ++k) millis *= 10;
    }
    if (at + 1 != t.size() || t[at] != 'Z') return std::nullopt;
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    return ((days * 24 + h) * 60 + mi) * 60000LL + s * 1000LL + millis;
}

std::string FormatIsoDate(std::int64_t ms)
{
    std::int64_t days = ms / 86400000;
    std::int64_t rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    // Civil date from days (inverse of DaysFromCivil).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(y + (m <= 2)), m, d,
                  static_cast<long long>(rest / 3600000), static_cast<long long>(rest / 60000 % 60),
                  static_cast<long long>(rest / 1000 % 60), static_cast<long long>(rest % 1000));
    return buffer;
}

bool IsGuid(std::string_view t)
{
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = t[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

} // namespace Vevozer::Server
