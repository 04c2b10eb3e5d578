/*
 * Turns a needle in proportion to the car's rpm on a repeating timer. OnCreate stores the resting
 * rotation that later updates build on, SetCar and OnEnable start the timer, and OnDisable stops
 * it.
 */
#include "car/hud/UITachometer.h"

#include <algorithm>

#include "car/hud/HudRefresh.h"
#include "car/hud/HudSingleton.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;

namespace {
HudSingleton<UITachometer> g_instance;
}

UITachometer* UITachometer::Instance() { return g_instance.Get(); }

void UITachometer::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    m_transform = map.Remap(m_transform);
}

void UITachometer::OnCreate()
{
    g_instance.Set(this);
    if (!m_transform) m_transform = Ref<SceneObject>(&Object());
    // Updates turn from this stored rotation, not from the current one, so angles do not add up.
    // The needle must therefore stand at zero rpm when created.
    m_oldLocalRotation = m_transform.Get()->GetTransform().LocalRotation();
}

void UITachometer::OnDestroy() { g_instance.Clear(this); }

void UITachometer::OnEnable()
{
    if (m_car) StartRefresh();
}

void UITachometer::OnDisable()
{
    if (m_refresh) m_refresh.Stop();
}

void UITachometer::SetCar(Ruvex::RUVEXCar* car)
{
    m_car = Ref<Ruvex::RUVEXCar>(car);
    StartRefresh();
}

void UITachometer::StartRefresh()
{
    // Keeps a single timer running when SetCar is called again.
    if (m_refresh) m_refresh.Stop();
    m_refresh = StartRoutine(RefreshEvery(&updateInterval, [this] { UpdateTachometer(); }));
}

void UITachometer::UpdateTachometer()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    SceneObject* needle = m_transform.Get();
    if (!car || !needle) return;
    // 4500 of 9000 rpm gives 0.5, or 135 of 270 degrees. Higher rpm stops at the full angle, and a
    // maximum of zero or less holds the needle at rest.
    const float share = m_maxRPM > 0.0f ? std::clamp(car->rpm() / m_maxRPM, 0.0f, 1.0f) : 0.0f;
    needle->GetTransform().SetLocalRotation(m_oldLocalRotation * Quat::AngleAxis(m_maxAngle * share, m_localRotateAxis));
}
