/*
 * Writes the car's speed to a label on a repeating timer, in the unit that the localization
 * settings call for. Creation sets the unit and subscribes to language changes; the timer starts
 * there if car and label are already assigned, and otherwise with SetCar. A tick passes both
 * speeds to SpeedText, which picks and rounds one.
 */
#include "car/hud/UISpeedometer.h"

#include <cmath>
#include <numbers>
#include <string>

#include "car/hud/HudRefresh.h"
#include "car/hud/HudSingleton.h"
#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "ui/language/LocalizationControl.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;

namespace {
HudSingleton<UISpeedometer> g_instance;
}

UISpeedometer* UISpeedometer::Instance() { return g_instance.Get(); }

void UISpeedometer::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    label = map.Remap(label);
    unitsLabel = map.Remap(unitsLabel);
}

void UISpeedometer::OnCreate()
{
    g_instance.Set(this);
    Initizlize();
    UI::Localization::OnLocalize().Subscribe(this, [this] { Initizlize(); });
    if (m_car && label) m_refresh = StartRoutine(RefreshEvery(&updateInterval, [this] { UpdateSpeedLabel(); }));
}

void UISpeedometer::OnDestroy()
{
    // The subscribed callback captures this component, so it must be removed before the component
    // goes away.
    UI::Localization::OnLocalize().Unsubscribe(this);
    g_instance.Clear(this);
}

// Runs at creation and again on a language change. The unit text changes at once, the number at
// the next refresh.
void UISpeedometer::Initizlize()
{
    m_speedUnits = LocalizationControl::IsMetric() ? SpeedUnits::KPH : SpeedUnits::MPH;
    if (UI::Label* units = unitsLabel.Get()) units->SetText(m_speedUnits == SpeedUnits::KPH ? "KPH" : "MPH");
}

void UISpeedometer::SetCar(Ruvex::RUVEXCar* car)
{
    m_car = Ref<Ruvex::RUVEXCar>(car);
    // Stops the previous timer first, or two would write to the same label after a change of car.
    if (m_refresh) m_refresh.Stop();
    m_refresh = StartRoutine(RefreshEvery(&updateInterval, [this] { UpdateSpeedLabel(); }));
}

void UISpeedometer::UpdateSpeedLabel()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    UI::Label* text = label.Get();
    if (!car || !text) return;
    text->SetText(SpeedText(m_speedUnits, car->speedKMH(), car->speedMPH()));
}

std::string UISpeedometer::SpeedText(SpeedUnits units, float speedKMH, float speedMPH)
{
    // 62.9 mph shows as 62; 62.5 km/h shows as 62 and 63.5 as 64. The integer cast below keeps
    // decimals out of the text.
    const float shown = units == SpeedUnits::MPH ? std::trunc(speedMPH) : Platform::RoundHalfEven(speedKMH);
    return std::to_string(static_cast<long long>(shown));
}

float UISpeedometer::GetWheelSpeedKPH() const
{
    Ruvex::RUVEXCar* car = m_car.Get();
    // A missing car or wheel reads as 0, the same as a wheel at rest.
    if (!car) return 0.0f;
    const Ruvex::IWheel* wheel = car->GetWheel(static_cast<int>(Ruvex::WheelIndex::RearLeft));
    if (!wheel) return 0.0f;
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    return kTwoPi * wheel->radius() * kTwoPi * std::abs(wheel->w()) / 10.0f;
}
