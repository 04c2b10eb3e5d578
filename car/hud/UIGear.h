#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform::UI {
class Label;
}
namespace Ruvex {
class RUVEXCar;
}

// The race screen's gear number, refreshed on a timer: "R" for reverse and neutral alike.
class UIGear : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIGear)
    UIGear() = default;
    UIGear(const UIGear&) = default;

    static UIGear* Instance();

    Platform::Ref<Ruvex::RUVEXCar> m_car;
    Platform::Ref<Platform::UI::Label> label;
    float updateInterval = 0.1f;

    // Shows the car's gear now and then every updateInterval seconds.
    void SetCar(Ruvex::RUVEXCar* car);
    void UpdateGearLabel();

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::RoutineHandle m_refresh;
};
