/*
 * Copies the mark count for the current quality level to the skid mark component on the same
 * object, then switches that component off and on. This happens once at start and again at each
 * quality change, until the component is destroyed.
 */
#include "core/quality/CarSkidmarkQualitySetter.h"

#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/scene/WheelSkidmark.h"

CarSkidmarkQualitySetter::CarSkidmarkQualitySetter(const CarSkidmarkQualitySetter& other)
    : Platform::Component(other), LowQualityMarkCount(other.LowQualityMarkCount),
      MedQualityMarkCount(other.MedQualityMarkCount), HighQualityMarkCount(other.HighQualityMarkCount)
{
}

void CarSkidmarkQualitySetter::Apply(VelkorQualityLevel level)
{
    Ruvex::RUVEXWheelSkidmark* skidmark = _skidmark.Get();
    if (skidmark == nullptr)
        return;
    switch (level) {
    case VelkorQualityLevel::High: skidmark->m_maxMarkCount = HighQualityMarkCount; break;
    case VelkorQualityLevel::Medium: skidmark->m_maxMarkCount = MedQualityMarkCount; break;
    case VelkorQualityLevel::Low: skidmark->m_maxMarkCount = LowQualityMarkCount; break;
    // Another level keeps the count as it was, though the component is still restarted below.
    default: break;
    }
    // The ring is built when the component is enabled.
    skidmark->SetEnabled(false);
    skidmark->SetEnabled(true);
}

void CarSkidmarkQualitySetter::OnStart()
{
    // The reference must be filled before Apply, which does nothing without it.
    _skidmark = Platform::Ref<Ruvex::RUVEXWheelSkidmark>(GetComponent<Ruvex::RUVEXWheelSkidmark>());
    // Applied by hand because the subscription below only covers later changes.
    Apply(VelkorQualitySettings::GetQualityLevel());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &CarSkidmarkQualitySetter::Apply);
}

void CarSkidmarkQualitySetter::OnDestroy()
{
    // Ends the subscription so that the event does not call a destroyed component.
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &CarSkidmarkQualitySetter::Apply);
}
