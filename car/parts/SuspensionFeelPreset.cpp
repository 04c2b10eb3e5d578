/*
 * Blends two sets of suspension values and writes a set into a car description, with the same
 * numbers front and rear.
 */
#include "car/parts/SuspensionFeelPreset.h"

#include "platform/engine/SceneObject.h"

#include "platform/math/Scalar.h"
#include "vehicle/CarDesc.h"

SuspensionFeelPreset SuspensionFeelPreset::Lerp(const SuspensionFeelPreset& a, const SuspensionFeelPreset& b, float t)
{
    // Clamped once for all fields: Stiffness 40000 and 60000 give 45000 at t 0.25 and 60000 at t
    // 2.
    t = Platform::Clamp01(t);
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    // The order must match the field declarations, since two swapped floats would still compile.
    return {mix(a.Stabilizer, b.Stabilizer), mix(a.Stiffness, b.Stiffness), mix(a.SlowBump, b.SlowBump),
            mix(a.FastBump, b.FastBump),     mix(a.SlowRebound, b.SlowRebound), mix(a.FastRebound, b.FastRebound)};
}

void SuspensionFeelPreset::ApplyToCarDesc(Ruvex::CarDesc& desc) const
{
    // The list's elements must share one pointer type, hence the cast on the front one.
    for (Ruvex::Suspension* s : {static_cast<Ruvex::Suspension*>(&desc.frontSuspension), &desc.rearSuspension}) {
        s->stabilizer = Stabilizer;
        s->stiffness = Stiffness;
        s->slowBump = SlowBump;
        s->fastBump = FastBump;
        s->slowRebound = SlowRebound;
        s->fastRebound = FastRebound;
    }
}
