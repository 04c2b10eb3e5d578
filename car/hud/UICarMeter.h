#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "ui/numbers/UIWarning.h"

namespace Platform {
class AudioSource;
class SceneObject;
} // namespace Platform
namespace Ruvex {
class Car;
}

// Base of the needle gauges (engine heat, tyres): a needle turned by a value, warning sprites
// that blink while a limit is passed and a warning sound repeated meanwhile.
class UICarMeter : public Platform::Component {
public:
    UICarMeter() = default;
    UICarMeter(const UICarMeter&) = default;

    Platform::Ref<Ruvex::Car> m_car;
    std::vector<UIWarning> warnings;
    bool isWarning = false;
    float warningSoundInterval = 0.8f;
    float warningSoundVolume = 1.0f;
    Platform::Ref<Platform::AudioSource> warningSound;
    Platform::RoutineHandle warningSoundRoutine, fadeWarningSoundRoutine;
    bool isPlayingWarningSound = false, isFadingWarningSound = false;
    float maxAngle = 180.0f;
    Platform::Vec3 localRotateAxis{0, 0, -1};
    Platform::Ref<Platform::SceneObject> needleTransform; // the needle's object
    Platform::Quat localRotationOld;
    float angle = 0.0f;
    int needleDirection = 1;

    // Stores the car and stops the gauge's routines.
    void SetCar(Ruvex::Car* car);
    void UpdateNeedle(float value);
    void PlayWarningSound();
    void FadeWarningSound(float targetVolume, float duration);
    void ToggleWarningSprites(std::vector<UIWarning>& list, bool show);

    virtual void UpdateWarning() {}
    virtual void ResetWarnings();

    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void StopWarningSound();

private:
    Platform::Routine WarningSound();
    Platform::Routine FadeSound(float targetVolume, float duration);
};
