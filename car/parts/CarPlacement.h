#pragma once

#include "catalogue/CarPoolManager.h"
#include "catalogue/CarSpawner.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class AudioSource;
class SceneObject;
class Transform;
} // namespace Platform
class CarProfile;
namespace Ruvex {
class Car;
class RUVEXMaterial;
} // namespace Ruvex

// How far a car's body reaches below its origin.
struct GetCarHeight {
    // The lowest bottom of the bounds of the active mesh renderers below the object, minus the
    // object's own height; −1 (logged) without an object or renderer.
    static float GetObjectBottom(Platform::SceneObject* target);
    // The tyre-shape radius of the child "Wheel_RR"; 0 (logged) when a piece is missing.
    static float GetCarWheelRadious(Platform::SceneObject* car);
};

// Remembers how a car settled at a spawn point, so it is put down in that pose at once the
// next time. The offsets are stored per car object name and read back when a car of that
// name settles again.
class CarSettle : public Platform::Component, public ISettledCar {
public:
    PLATFORM_CLONEABLE(CarSettle)
    CarSettle() = default;
    CarSettle(const CarSettle& other);

    static constexpr const char* s_strSavePrefix = "CarSettelSave|";
    static constexpr const char* s_strRot = "Rot|";
    static constexpr const char* s_strPos = "Pos|";
    static constexpr const char* s_strXAxis = "X|";
    static constexpr const char* s_strYAxis = "Y|";
    static constexpr const char* s_strZAxis = "Z|";

    Platform::Ref<Platform::SceneObject> trnTargetSpawnTransfor;
    Platform::Vec3 _vecRotOffset, _vecPosOffset;
    bool _bHasSettelPointBeenCalculated = false;

    bool HasSettlePoint() const override { return _bHasSettelPointBeenCalculated; }
    Platform::Vec3 SettlePositionOffset() const override { return _vecPosOffset; }
    Platform::Vec3 SettleRotationOffset() const override { return _vecRotOffset; }
    float fSettleTime = 1.0f;

    // Adds a CarSettle to the object and settles it at the spawn point; a car whose offsets
    // are stored under its name takes them at once.
    static CarSettle* CalcSettelPoint(Platform::SceneObject& object, Platform::SceneObject& spawnPoint);
    Platform::Routine GetObjectSettle(Platform::SceneObject* spawnPoint);
    // The pose the car takes at a spawn point once its settle point is known.
    void PlaceAt(Platform::SceneObject& spawnPoint);

    static void SaveCarPosOffset(const Platform::SceneObject& object, const Platform::Vec3& offset);
    static void SaveCarRotOffset(const Platform::SceneObject& object, const Platform::Vec3& offset);
    static void ClearSettleSaveData(const Platform::SceneObject& object);
    // The stored offsets of the object's name; false when none are stored.
    bool LoadSettleSaveData();

    void RemapReferences(const Platform::CloneMap& map) override;
};

// A level's road: the friction the tyres get on it.
class RoadSurfaceControl : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RoadSurfaceControl)
    RoadSurfaceControl() = default;
    RoadSurfaceControl(const RoadSurfaceControl& other);
    ~RoadSurfaceControl() override;

    bool enable = true;
    Platform::Ref<Ruvex::RUVEXMaterial> material;

    static RoadSurfaceControl* Instance();
    // f clamped to 0..2.
    void SetFriction(float f);
    void SetStaticFriciton(float f);

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    static inline PerEngineStatic<struct RoadSurfaceControlInstance, RoadSurfaceControl*> instance;
};

// Sets the rear tyres' pressure once when `set` is switched on (a test switch).
class SetTyrePressure : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SetTyrePressure)
    SetTyrePressure() = default;
    SetTyrePressure(const SetTyrePressure&) = default;

    Platform::Ref<Ruvex::Car> car;
    float pressure = 50000.0f;
    bool set = false;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A siren on a car that runs with the nitro: shown and sounding while a nitro boost runs,
// hidden otherwise; always shown in the garage.
class EnableSirenWithNOS : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EnableSirenWithNOS)
    EnableSirenWithNOS() = default;
    EnableSirenWithNOS(const EnableSirenWithNOS& other);

    // The car whose boosts it follows; the root of its own hierarchy when unset.
    Platform::Ref<Platform::SceneObject> carBoost;
    Platform::Ref<Platform::AudioSource> audioSource;

    void OnBoost(bool started, bool nitro);
    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    bool m_subscribed = false;
};

// The pool record of a reusable car.
class CarPoolCar : public Platform::Component, public IPooledCar {
public:
    PLATFORM_CLONEABLE(CarPoolCar)
    CarPoolCar() = default;
    CarPoolCar(const CarPoolCar& other) : Component(other), cprCarsCurrentProfile(other.cprCarsCurrentProfile) {}

    float _fTimeOfLastUse = 0.0f; // seconds since the level was loaded
    std::shared_ptr<CarProfile> cprCarsCurrentProfile;

    void UpdateUsageTime() override;
    float GetTimeSinceLastUse() const;
    // Back to the engine's car pool (CarPoolManager::DestroyCar), or destroyed when there is none.
    void DestroyCar();

    void OnCreate() override { UpdateUsageTime(); }
};

// A car's description for tools; the game reads none of it.
class RaceCar : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RaceCar)
    RaceCar() = default;
    RaceCar(const RaceCar&) = default;

    std::string m_modelName;
    bool m_isCpuOpponent = false, m_IsCpuOpponent = false;
    float m_spawnHeight = 0.0f;
    Platform::Ref<Ruvex::Car> m_car;

    const std::string& modelName() const { return m_modelName; }
    float spawnHeight() const { return m_spawnHeight; }
    Ruvex::Car* car() const { return m_car.Get(); }

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
