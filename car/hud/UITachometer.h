#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace Platform {
class SceneObject;
}
namespace Ruvex {
class RUVEXCar;
}

// The rev counter: a needle turned by the rpm up to m_maxRPM, refreshed on a timer while
// enabled with a car.
class UITachometer : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITachometer)
    UITachometer() = default;
    UITachometer(const UITachometer&) = default;

    static UITachometer* Instance();

    Platform::Ref<Ruvex::RUVEXCar> m_car;
    Platform::Vec3 m_localRotateAxis{0, 0, -1};
    float m_maxAngle = 270.0f;
    float m_maxRPM = 9000.0f;
    // The needle's object; the component's own when unset.
    Platform::Ref<Platform::SceneObject> m_transform;
    Platform::Quat m_oldLocalRotation;
    float updateInterval = 0.1f;

    void SetCar(Ruvex::RUVEXCar* car);
    void UpdateTachometer();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void StartRefresh();
    Platform::RoutineHandle m_refresh;
};
