/*
 * Interpolates, samples and limits values using the two stored ends of a float range.
 */
#include "core/MinMaxRange.h"

#include "platform/math/Random.h"
#include "platform/math/Scalar.h"

// Over 10 to 20, t = 0.25 gives 12.5 and t = 1.5 gives 20.
float MinMaxRange::GetValue(float t) const { return rangeStart + Platform::Clamp01(t) * (rangeEnd - rangeStart); }

float MinMaxRange::GetRandomValue() const { return Platform::Random::Engine().Range(rangeStart, rangeEnd); }

float MinMaxRange::Clamp(float value) const
{
    if (value < rangeStart)
        return rangeStart;
    if (value > rangeEnd)
        return rangeEnd;
    return value;
}
