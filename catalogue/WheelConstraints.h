#pragma once

#include <optional>

#include "platform/math/Curve.h"

// The size range one axle of a chassis allows its tyres: outer diameter in metres, width in
// millimetres, and the widest tyre at each diameter as a curve over the diameter range.
class WheelConstraints {
public:
    float _fWheelMaxSize = 0.8f;
    float _fWheelMinSize = 0.5f;
    float _fWheelMaxThickness = 250.0f;
    float _fWheelMinThickness = 120.0f;
    // None: the full width range at every diameter.
    std::optional<Platform::Curve> _amcMaxRearWheelThicknessAtSizePercent;

    // min + (max - min) x clamp01(curve(s)).
    float MaxThicknesAtSize(float s) const;
};
