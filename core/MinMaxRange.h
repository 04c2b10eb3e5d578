#pragma once

// A float range; start and end in either order.
class MinMaxRange {
public:
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;

    MinMaxRange() = default;
    MinMaxRange(float start, float end) : rangeStart(start), rangeEnd(end) {}

    // start + clamp01(t) x (end - start).
    float GetValue(float t) const;
    // The engine's random generator, both ends included.
    float GetRandomValue() const;
    float Clamp(float value) const;
};

// Limits a range field may take when edited.
struct MinMaxRangeAttribute {
    float minLimit = 0.0f;
    float maxLimit = 1.0f;
};
