/*
 * Evaluates a curve stretched between two values and converts it to and from JSON, rejecting the
 * whole object if one part is malformed.
 */
#include "core/ScaledAnimationCurve.h"

#include "platform/engine/Log.h"
#include "platform/math/Scalar.h"

#include <nlohmann/json.hpp>

float ScaledAnimationCurve::Evaluate(float t) const
{
    if (!_AniamtionCurve)
        return _MinValue;
    // Limiting the output as well keeps a curve that overshoots 1 within the two values. With 10
    // and 20, a shape of 0.25 gives 12.5.
    const float shape = Platform::Clamp01(_AniamtionCurve->Evaluate(Platform::Clamp01(t)));
    return _MinValue + shape * (_MaxValue - _MinValue);
}

std::optional<ScaledAnimationCurve> ScaledAnimationCurve::FromJson(const nlohmann::json& json)
{
    auto number = [&](const char* key, float& out) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_number())
            return false;
        out = it->get<float>();
        return true;
    };
    ScaledAnimationCurve curve;
    if (!json.is_object() || !number("min", curve._MinValue) || !number("max", curve._MaxValue)) {
        Platform::Log::Error("[ScaledAnimationCurve] needs numbers \"min\" and \"max\"");
        return std::nullopt;
    }
    auto it = json.find("curve");
    if (it == json.end() || it->is_null()) {
        // A new object starts with a linear curve, so "no curve" has to be set explicitly.
        curve._AniamtionCurve.reset();
        return curve;
    }
    curve._AniamtionCurve = Platform::Curve::FromJson(*it);
    if (!curve._AniamtionCurve)
        return std::nullopt;
    return curve;
}

nlohmann::json ScaledAnimationCurve::ToJson() const
{
    // A missing curve is written as null, which FromJson reads back as none.
    return {{"min", _MinValue}, {"max", _MaxValue}, {"curve", _AniamtionCurve ? _AniamtionCurve->ToJson() : nlohmann::json()}};
}
