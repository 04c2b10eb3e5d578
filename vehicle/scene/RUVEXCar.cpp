/*
 * Reads and sets axle widths through the wheels' sideways offsets. Setting a width puts the left
 * wheel at minus half and the right at plus half; reading doubles one wheel's offset, or that of a
 * matching accessor when there is no wheel.
 */
#include "vehicle/scene/RUVEXCar.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/WheelAccessor.h"

#include <cmath>

namespace Ruvex {

namespace {

bool AxleWidthOk(float value)
{
    if (std::isfinite(value)) return true;
    Platform::Log::Warning("[RUVEXCar] Refused a non-finite axle width; kept the wheels where they were");
    return false;
}

} // namespace

void RUVEXCar::frontAxleWidth(float value)
{
    if (!AxleWidthOk(value)) return;
    // A width of 1.6 puts the wheels at -0.8 and 0.8.
    SetWheelAxelOffset(static_cast<int>(WheelIndex::FrontLeft), -value * 0.5f);
    SetWheelAxelOffset(static_cast<int>(WheelIndex::FrontRight), value * 0.5f);
}

void RUVEXCar::rearAxleWidth(float value)
{
    if (!AxleWidthOk(value)) return;
    SetWheelAxelOffset(static_cast<int>(WheelIndex::RearLeft), -value * 0.5f);
    SetWheelAxelOffset(static_cast<int>(WheelIndex::RearRight), value * 0.5f);
}

float RUVEXCar::GetAxleWidthSafe(int index) const
{
    // The result keeps the sign of the side, so a left wheel at -0.8 reads -1.6.
    if (const IWheel* wheel = GetWheel(index)) return 2.0f * wheel->topPos().x;
    if (RUVEXWheelAccessor* accessor = GetWheelAccessorFromIndex(index))
        return 2.0f * accessor->GetTransform().LocalPosition().x;
    return 0.0f;
}

bool RUVEXCar::SetWheelAxelOffset(int index, float offset)
{
    IWheel* wheel = GetWheel(index);
    if (!wheel) return false;
    if (!AxleWidthOk(offset)) return false;
    // Read, change x and write back, so that height and fore-aft position stay as they are.
    Platform::Vec3 top = wheel->topPos();
    top.x = offset;
    wheel->topPos(top);
    return true;
}

RUVEXWheelAccessor* RUVEXCar::GetWheelAccessorFromIndex(int index) const
{
    const bool right = index == 1 || index == 3;
    const bool front = index == 0 || index == 1;
    for (RUVEXWheelAccessor* accessor : Object().GetComponentsInChildren<RUVEXWheelAccessor>(true)) {
        Platform::Vec3 p = accessor->GetTransform().LocalPosition();
        // Matches by quadrant: index 3 needs x >= 0 and z < 0. Zero counts as right and front, and
        // the first match wins.
        if ((p.x >= 0.0f) == right && (p.z >= 0.0f) == front) return accessor;
    }
    return nullptr;
}

} // namespace Ruvex
