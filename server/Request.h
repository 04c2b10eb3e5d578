#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vevozer::Server {

using Json = nlohmann::json;

inline constexpr std::size_t kMaxBodyBytes = 1 << 20; // 1 MB
inline constexpr int kMaxDepth = 16;

// A request body refused before any handler sees it: its HTTP status and the reason.
struct Refusal {
    int status = 400;
    std::string reason;
};

// A JSON object from a request body: at most kMaxBodyBytes, nesting at most kMaxDepth, valid
// UTF-8 and JSON, an object at the top. An empty body is an empty object.
std::optional<Json> DecodeBody(std::string_view body, Refusal& refusal);

enum class ParamType {
    Text,     // a string of at most maxLength bytes
    Integer,  // a whole number in [min, max]
    Number,   // a finite number in [min, max]
    Bool,
    Date,     // ISO 8601 UTC text: YYYY-MM-DDTHH:MM:SS[.fff]Z
    Guid,     // 8-4-4-4-12 hexadecimal
    TextList, // a list of at most maxItems texts of at most maxLength bytes
    ObjectList // a list of at most maxItems objects, each checked against `fields`
};

struct ParamSpec {
    std::string name;
    ParamType type = ParamType::Text;
    bool required = true;
    bool nullable = false; // null is accepted (and passed on as null)
    double min = 0.0;
    double max = 0.0;
    std::size_t maxLength = 256;
    std::size_t maxItems = 100;
    std::vector<ParamSpec> fields; // ObjectList elements
};

ParamSpec Text(std::string name, std::size_t maxLength = 256, bool required = true);
ParamSpec Integer(std::string name, double min, double max, bool required = true);
ParamSpec Number(std::string name, double min, double max, bool required = true);
ParamSpec Bool(std::string name, bool required = true);
ParamSpec Date(std::string name, bool required = true);
ParamSpec Guid(std::string name, bool required = true);
ParamSpec TextList(std::string name, std::size_t maxItems, std::size_t maxLength, bool required = true);
ParamSpec ObjectList(std::string name, std::size_t maxItems, std::vector<ParamSpec> fields, bool required = true);
ParamSpec Nullable(ParamSpec spec);

// Checks a parameter object against the specs: every key known, every required one there,
// every value of its type and range. The reason names the first fault.
bool CheckParams(const std::vector<ParamSpec>& specs, const Json& params, Refusal& refusal);

// ISO 8601 UTC text <-> milliseconds since 1970.
std::optional<std::int64_t> ParseIsoDate(std::string_view text);
std::string FormatIsoDate(std::int64_t milliseconds);
bool IsGuid(std::string_view text);

} // namespace Vevozer::Server
