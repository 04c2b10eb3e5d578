#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform::UI {
class Label;
}
namespace Ruvex {
class RUVEXCar;
}

enum class SpeedUnits : int { KPH = 0, MPH = 1 };

// The speed number of the race screen, in km/h or mph by the language, refreshed on a timer.
class UISpeedometer : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISpeedometer)
    UISpeedometer() = default;
    UISpeedometer(const UISpeedometer&) = default;

    static UISpeedometer* Instance();

    Platform::Ref<Ruvex::RUVEXCar> m_car;
    Platform::Ref<Platform::UI::Label> label;
    Platform::Ref<Platform::UI::Label> unitsLabel;
    SpeedUnits m_speedUnits = SpeedUnits::KPH;
    float updateInterval = 0.1f;

    void SetCar(Ruvex::RUVEXCar* car);
    // Units from the language, then the unit text.
    void Initizlize();
    void UpdateSpeedLabel();
    // mph cut toward zero; km/h to the nearest whole number, halves to even.
    static std::string SpeedText(SpeedUnits units, float speedKMH, float speedMPH);
    // The rear-left wheel's rim speed; a diagnostic reading.
    float GetWheelSpeedKPH() const;

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::RoutineHandle m_refresh;
};
