#pragma once

#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Ruvex {
class RUVEXWheelSkidmark;
}

// Sizes the skid-mark ring of its wheel by the quality level and has the ring rebuilt.
class CarSkidmarkQualitySetter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarSkidmarkQualitySetter)
    CarSkidmarkQualitySetter() = default;
    CarSkidmarkQualitySetter(const CarSkidmarkQualitySetter& other);

    int LowQualityMarkCount = 256;
    int MedQualityMarkCount = 512;
    int HighQualityMarkCount = 1024;

    void Apply(VelkorQualityLevel level);
    void OnStart() override;
    void OnDestroy() override;

private:
    Platform::Ref<Ruvex::RUVEXWheelSkidmark> _skidmark;
};
