#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <string>

namespace Platform {
class Material;
class MeshRenderer;
class Renderer;
class Rigidbody;
class Texture;
class Transform;
} // namespace Platform
namespace Ruvex {
class Car;
}

// A sprung antenna: its tip is a small body pulled back to a rest point, the mesh aims at it.
class AntenaWobble : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AntenaWobble)
    AntenaWobble() = default;
    AntenaWobble(const AntenaWobble& other);

    bool addRigidBody = true;
    bool findAntenna = true;
    bool automaticHelpers = false;
    Platform::Ref<Platform::SceneObject> standByTarget;
    Platform::Ref<Platform::SceneObject> target;
    Platform::Ref<Platform::SceneObject> antenna;
    float Drag = 2.5f;
    float SpringForce = 80.0f;
    Platform::Ref<Platform::Rigidbody> targetRB;
    Platform::Vec3 LocalDistance;
    Platform::Vec3 LocalVelocity;
    Platform::Vec3 lookAtAxis{1.0f, 0.0f, 0.0f};

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A flag that turns into the wind of travel and waves faster with speed.
class FlagRotate : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FlagRotate)
    FlagRotate() = default;
    FlagRotate(const FlagRotate& other);

    Platform::Ref<Ruvex::Car> Car;
    Platform::Vec3 _direction;
    Platform::Quat _targetRotation;
    float CarMinSpeed = 5.0f, CarMaxSpeed = 20.0f;
    Platform::Ref<Platform::MeshRenderer> FlagMeshRenderer;
    float FlagSpeedChangeRate = 10.0f;
    Platform::Vec3 _positionOld;
    Platform::Vec3 _flagVelocity;
    float _flagSpeed = 0.0f;
    float FlagMaxSwingSpeed = 3.0f;
    std::string TimePropertyName;
    float TimePropertyMin = 0.0f, TimePropertyMax = 1.0f;
    float _timePropertyValue = 0.0f;
    std::shared_ptr<Platform::Material> _flagMaterial;
    std::string SpeedPropertyName;
    float SpeedPropertyMin = 0.0f, SpeedPropertyMax = 1.0f;
    float _speedPropertyValue = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    bool m_loggedNoCar = false;
};

// Headlights and their glow, shown in night arenas.
class Headlights : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Headlights)
    Headlights() = default;
    Headlights(const Headlights&) = default;

    Platform::Ref<Platform::SceneObject> HeadlightProjector, BloomandFlares;

    void OnEnable() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Places a body-kit cut-out on its renderer's material copy.
class KitCutoutPlacement : public Platform::Component {
public:
    PLATFORM_CLONEABLE(KitCutoutPlacement)
    KitCutoutPlacement() = default;
    KitCutoutPlacement(const KitCutoutPlacement& other);

    Platform::Vec2 CenterPercentage{50.0f, 50.0f};
    Platform::Vec2 ExtendsPercentage{100.0f, 100.0f};
    Platform::Ref<Platform::Renderer> TargetRenderer;
    std::shared_ptr<Platform::Texture> CutoutTexture;
    std::shared_ptr<Platform::Material> _mat, _original;

    void Place();
    void OnEnable() override { Place(); }
    void OnLateUpdate() override { Place(); }
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// The steering wheel turns with the car's steering.
class Rudder : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Rudder)
    Rudder() = default;
    Rudder(const Rudder& other);

    Platform::Ref<Ruvex::Car> m_car;
    float m_angleMax = 450.0f;
    Platform::Vec3 m_localRotationAxis{0.0f, 0.0f, 1.0f};

    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A cockpit needle: speedometer (km/h over its maximum) or tachometer (rpm over its maximum).
class SpeedoArrow : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SpeedoArrow)
    SpeedoArrow() = default;
    SpeedoArrow(const SpeedoArrow& other);

    Platform::Ref<Ruvex::Car> m_car;
    Platform::Vec3 m_localRotateAxis{0.0f, 0.0f, 1.0f};
    float m_maxAngle = 260.0f;
    float m_maxSpeed = 200.0f;
    Platform::Quat m_oldLocalRotation;

    virtual float Fraction(const Ruvex::Car& car) const;
    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

class TahoArrow : public SpeedoArrow {
public:
    PLATFORM_CLONEABLE(TahoArrow)
    TahoArrow() = default;
    TahoArrow(const TahoArrow&) = default;

    float m_maxRPM = 8000.0f;
    float Fraction(const Ruvex::Car& car) const override;
};
