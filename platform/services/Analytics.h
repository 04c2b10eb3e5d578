#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

// The engine's analytics service: named custom events with named values, in the order given.
// There is no transport here; each engine keeps what it was sent (newest kMaxKept) for whoever
// reads it (tests, a debug panel, a later uploader).
class Analytics {
public:
    using Value = std::variant<std::string, std::int32_t, float, bool>;
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, Value>> values;
    };
    static constexpr std::size_t kMaxKept = 256;

    static void CustomEvent(std::string name, std::vector<std::pair<std::string, Value>> values);
    // The current engine's events, oldest first.
    static const std::vector<Event>& Events();
    static void Clear();
};

} // namespace Platform
