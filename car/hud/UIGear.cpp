/*
 * Keeps the gear label in step with one car by polling it from a routine that SetCar starts.
 */
#include "car/hud/UIGear.h"

#include <string>

#include "car/hud/HudRefresh.h"
#include "car/hud/HudSingleton.h"
#include "platform/engine/CloneMap.h"
#include "platform/ui/Label.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;

namespace {
HudSingleton<UIGear> g_instance;
}

UIGear* UIGear::Instance() { return g_instance.Get(); }

void UIGear::OnCreate() { g_instance.Set(this); }

void UIGear::OnDestroy() { g_instance.Clear(this); }

void UIGear::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    label = map.Remap(label);
}

void UIGear::SetCar(Ruvex::RUVEXCar* car)
{
    m_car = Ref<Ruvex::RUVEXCar>(car);
    // The old routine has to end first, or each change of car would leave one more refreshing the
    // label.
    if (m_refresh) m_refresh.Stop();
    // The lambda captures this and not the car, so each refresh reads the current m_car.
    m_refresh = StartRoutine(RefreshEvery(&updateInterval, [this] { UpdateGearLabel(); }));
}

void UIGear::UpdateGearLabel()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    UI::Label* text = label.Get();
    if (!car || !text) return;
    const int gear = car->gear();
    text->SetText(gear <= 0 ? "R" : std::to_string(gear));
}
