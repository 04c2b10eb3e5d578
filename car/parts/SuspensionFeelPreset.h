#pragma once

namespace Ruvex {
class CarDesc;
}

// How a suspension feels: anti-roll, spring and the four damper rates, written into both axles.
struct SuspensionFeelPreset {
    float Stabilizer = 10000.0f;
    float Stiffness = 45000.0f;
    float SlowBump = 4000.0f;
    float FastBump = 2000.0f;
    float SlowRebound = 5000.0f;
    float FastRebound = 4000.0f;

    // Field by field, t clamped to 0..1.
    static SuspensionFeelPreset Lerp(const SuspensionFeelPreset& a, const SuspensionFeelPreset& b, float t);
    void ApplyToCarDesc(Ruvex::CarDesc& desc) const;
};
