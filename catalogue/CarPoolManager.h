#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ScaledAnimationCurve.h"
#include "core/states/SceneList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class CarGamePlayItem;
class CarProfile;
namespace Platform {
class SceneObject;
}

// A pooled car's record of when it was last used; the pool stamps it when the car comes back.
class IPooledCar {
public:
    virtual ~IPooledCar() = default;
    virtual void UpdateUsageTime() = 0;
};

// A ring of built cars kept (inactive, under the pool's object) for reuse, newest at
// iStartIndex, oldest just after iFinishIndex; a full ring destroys its oldest car. A car stands
// in the ring once: adding it again moves it to the new end. One pool an engine.
class CarPoolManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarPoolManager)
    CarPoolManager() = default;
    CarPoolManager(const CarPoolManager& other)
        : Platform::Component(other), _bUseCarPool(other._bUseCarPool), _cgiCarUnlockList(other._cgiCarUnlockList),
          _sacPreloadCarCountAtPerf(other._sacPreloadCarCountAtPerf), iMaxNumberOfCarsToPool(other.iMaxNumberOfCarsToPool) {}

    bool _bUseCarPool = false;
    std::vector<std::shared_ptr<CarGamePlayItem>> _cgiCarUnlockList;
    std::vector<std::shared_ptr<CarProfile>> _cprCarProfiles;
    // The ring: each slot a built car's root, by its chassis name; made on first use.
    struct Slot {
        Platform::Ref<Platform::SceneObject> car;
        std::string chassis;
        bool Empty() const { return !car; }
    };
    std::vector<Slot> _cchCarsInPool;
    bool m_ringMade = false;
    int iStartIndex = 0;
    int iFinishIndex = 0;
    ScaledAnimationCurve _sacPreloadCarCountAtPerf{0.0f, 0.0f};
    int iMaxNumberOfCarsToPool = 0;

    static CarPoolManager* Instance();
    static bool IsSetup();
    static void SetupCarPool();
    // Back into the pool in use (its IPooledCar stamped); destroyed without one.
    static void DestroyCar(Platform::SceneObject* car);

    void ReturnCarToPool(Platform::SceneObject* car);
    void AddCarToPoolList(Platform::SceneObject* car);
    // The first pooled car of that chassis in slot order, active again and at the scene root.
    Platform::SceneObject* GetCar(std::string_view chassis);
    void RemoveCar(std::string_view chassis);
    void RemoveLastCarOnList();
    void DestroyCarAtIndex(int index);
    bool HadCarBeenBuilt(std::string_view chassis) const;
    void GetCarProfilesFromUnlockList();
    int GetCarProfileBuildIndex(const std::shared_ptr<CarProfile>& profile) const;
    int GetNumberOfCarsToPreload() const;

    void OnStart() override;
    void OnDestroy() override;

private:
    void MakeRing();
    int Wrap(int index) const;
    // Empties slot at, moving every older entry one slot toward the new end.
    void CloseGap(int at);
};

// Marks an object that survives scene loads once: the first of an engine keeps its object, a
// later one removes its own.
class FactorySingleton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FactorySingleton)
    FactorySingleton() = default;
    FactorySingleton(const FactorySingleton& other) : Platform::Component(other) {}
    static FactorySingleton* Instance();
    void OnCreate() override;
    void OnDestroy() override;
};

// Authoring data on a challenge entry; nothing in the running game reads it.
class ChallengeSettings : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ChallengeSettings)
    ChallengeSettings() = default;
    ChallengeSettings(const ChallengeSettings&) = default;
    std::string strMetadata = "Metadata";
    int _iChallengeOrder = 0;
    int _iStarCount = 0;
    SceneList _sclTargetScene;
    StateList _strTargetState;
};

// One named group of a skin unpacker's target objects.
struct CarSkinUnpackGroupNames {
    std::string _strSkinGroupName;
    std::vector<std::string> _strTargetObjectNames;
};
