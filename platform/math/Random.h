#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <span>

namespace Platform {

// Seedable generator (xoshiro128**): the same seed gives the same sequence on every machine.
class Random {
public:
    struct State {
        std::uint32_t s[4];
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Random(int seed = 0) { Seed(seed); }

    // The engine's one shared generator; the driver seeds it for a run.
    static Random& Engine();

    void Seed(int seed);
    State GetState() const { return m_state; }
    void SetState(const State& state);

    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends reachable.
    float Value();
    // Uniform in [min, max): the top is excluded; min when the range is empty.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Vec2 InsideUnitCircle();
    // Uniformly distributed orientation.
    Quat Rotation();

private:
    State m_state{};
};

// Bytes from the system's cryptographic generator; false (and a log line) if it failed.
bool CryptoRandomBytes(std::span<std::uint8_t> out);

} // namespace Platform
