#pragma once

#include "platform/math/Curve.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A curve on 0..1 whose output 0..1 is stretched between a minimum and a maximum.
class ScaledAnimationCurve {
public:
    float _MinValue = 0.0f;
    float _MaxValue = 0.0f;
    // None reads as "no curve": Evaluate then gives _MinValue.
    std::optional<Platform::Curve> _AniamtionCurve = Platform::Curve::Linear(0, 0, 1, 1);

    ScaledAnimationCurve() = default;
    ScaledAnimationCurve(float minValue, float maxValue) : _MinValue(minValue), _MaxValue(maxValue) {}

    // _MinValue + clamp01(curve(clamp01(t))) x (_MaxValue - _MinValue).
    float Evaluate(float t) const;

    // {"min": 10, "max": 20, "curve": {"keys": [[t, v, in, out], ...]}}; "curve" null or absent
    // means no curve. None (with a log line) when the shape is wrong.
    static std::optional<ScaledAnimationCurve> FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;

    void InitalizeAsLinear() { _AniamtionCurve = Platform::Curve::Linear(0, 0, 1, 1); }
    void InitalizeAsInverseLinear() { _AniamtionCurve = Platform::Curve::Linear(0, 1, 1, 0); }
    void InializeEaseInAndOut() { _AniamtionCurve = Platform::Curve::EaseInOut(0, 0, 1, 1); }
    void InializeInverseEaseInAndOut() { _AniamtionCurve = Platform::Curve::EaseInOut(0, 1, 1, 0); }
};
