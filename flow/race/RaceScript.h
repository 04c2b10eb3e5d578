#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a scripted driver holds on the controls from a moment of the race on. Steer is -1 full
// left .. 1 full right; throttle, brake and handbrake 0..1. Gear 0 leaves the gearbox to the
// car control; +1 / -1 asks for one shift up / down when the key is reached.
struct RaceInputKey {
    float time = 0.0f;
    float steer = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    int gear = 0;
};

// A driver script: keys in time order, each held until the next. The text form has one key
// per line, "time steer throttle brake handbrake [gear]" separated by spaces, '#' starting a
// comment; times must not go back. Reading stops at the first bad line with a message naming
// it.
class RaceScript {
public:
    std::vector<RaceInputKey> keys;
    // Above 0, the keys start over every so many seconds (a driver for a race of any length).
    float repeatEvery = 0.0f;

    static std::optional<RaceScript> Parse(std::string_view text, std::string& error);
    // A script file is at most this long (tens of thousands of keys).
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    // Reads a script file (none, with the error, when it cannot be read, is too long or
    // cannot be parsed).
    static std::optional<RaceScript> Load(const std::string& path, std::string& error);
    // The built-in demonstration: a standing burnout, a drift, a donut and a spin, over again
    // until the race ends.
    static RaceScript Demonstration();

    // The key in force at `time` (all zero before the first).
    RaceInputKey At(float time) const;
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
};
