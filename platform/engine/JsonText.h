#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every JSON text the game reads (its own files, stored settings, saves, downloads, server
// replies) is parsed here. The parser itself keeps its own stack, but copying, comparing,
// writing or destroying a parsed tree recurses once per level, so a small file of a hundred
// thousand nested arrays would overflow the stack; such texts are refused before parsing.
namespace Platform::JsonText {

// Far deeper than any file of the game; shallow enough for every recursive walk of a tree.
inline constexpr int kMaxDepth = 64;

// Whether the arrays and objects of a text nest no deeper than maxDepth (brackets in strings
// do not count). Linear, and stops at the first level too deep.
bool NestedWithin(std::string_view text, int maxDepth = kMaxDepth);

// The parsed text; discarded (is_discarded()) when it is not JSON or nests too deep.
nlohmann::json Parse(std::string_view text, int maxDepth = kMaxDepth);
nlohmann::ordered_json ParseOrdered(std::string_view text, int maxDepth = kMaxDepth);

// Typed fields of an object: nullopt when the object lacks the key or the value has another
// type, so a wrong-typed field never throws. Numbers must be finite; integers must fit.
std::optional<std::string> String(const nlohmann::json& object, std::string_view key);
std::optional<bool> Bool(const nlohmann::json& object, std::string_view key);
std::optional<double> Number(const nlohmann::json& object, std::string_view key);
// An integer, or a number with no fraction, within [min, max].
std::optional<std::int64_t> Integer(const nlohmann::json& object, std::string_view key, std::int64_t min,
                                    std::int64_t max);
std::optional<int> Int(const nlohmann::json& object, std::string_view key);
// The same for a value itself (a list element).
std::optional<std::int64_t> IntegerValue(const nlohmann::json& value, std::int64_t min, std::int64_t max);
std::optional<int> IntValue(const nlohmann::json& value);

// Sets out from the field when it is there with the right type (a float finite and within the
// float range); out keeps its value otherwise. False only when the field is there with a wrong
// type, for the caller to log.
bool Read(const nlohmann::json& object, std::string_view key, std::string& out);
bool Read(const nlohmann::json& object, std::string_view key, bool& out);
bool Read(const nlohmann::json& object, std::string_view key, int& out);
bool Read(const nlohmann::json& object, std::string_view key, float& out);

} // namespace Platform::JsonText
