/*
 * Recycles built cars by chassis name. Cars come in through the static DestroyCar, which destroys
 * them when no pool is in use and otherwise passes them to ReturnCarToPool, to be deactivated and
 * held until GetCar hands one back. The ring's slots and its two indices must change together, so
 * an entry is taken out by emptying its slot and then calling CloseGap. The pool and the
 * scene-surviving singleton each register one instance per engine, and unregister only if they are
 * the registered one.
 */
#include "catalogue/CarPoolManager.h"

#include "catalogue/CarFitting.h"
#include "catalogue/store/CarGamePlayItem.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"

using Platform::Log;

namespace {

Platform::Ref<CarPoolManager>& PoolOfEngine() { return Platform::PerEngineValue<CarPoolManager, Platform::Ref<CarPoolManager>>(); }
Platform::Ref<FactorySingleton>& SingletonOfEngine() {
    return Platform::PerEngineValue<FactorySingleton, Platform::Ref<FactorySingleton>>();
}

std::string ChassisOf(Platform::SceneObject& car) {
    const CarFitting* fitting = car.GetComponentInChildren<CarFitting>(true);
    return fitting ? fitting->ChassisName : std::string();
}

} // namespace

CarPoolManager* CarPoolManager::Instance() { return PoolOfEngine().Get(); }

bool CarPoolManager::IsSetup() { return Instance() && Instance()->_bUseCarPool; }

// Registers the new component at once, so Instance() works before OnStart has run. IsSetup() still
// answers false until _bUseCarPool is turned on, because the flag defaults to off.
void CarPoolManager::SetupCarPool() {
    if (Instance()) {
        Log::Error("[CarPoolManager] Car pool already set up");
        return;
    }
    auto object = Platform::SceneObject::Create("CarPool");
    if (!object) return;
    PoolOfEngine() = object->AddComponent<CarPoolManager>().get();
}

void CarPoolManager::DestroyCar(Platform::SceneObject* car) {
    if (!IsSetup()) {
        if (car) Platform::SceneObject::Destroy(car);
        return;
    }
    if (car)
        if (auto* pooled = car->GetComponentInChildren<IPooledCar>(true)) pooled->UpdateUsageTime();
    Instance()->ReturnCarToPool(car);
}

void CarPoolManager::OnStart() {
    if (!_bUseCarPool) return;
    // A second pool removes its whole object, not just this component. A pool with the flag off
    // has already returned above, so it neither registers nor removes itself here.
    if (Instance() && Instance() != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    PoolOfEngine() = this;
}

void CarPoolManager::OnDestroy() {
    if (Instance() == this) PoolOfEngine() = nullptr;
}

void CarPoolManager::MakeRing() {
    if (m_ringMade) return;
    // A flag is needed because a ring of zero slots is a valid result and looks the same as one
    // not yet made. The size is fixed here: iMaxNumberOfCarsToPool must be set before the first
    // car arrives, and a negative value counts as zero.
    m_ringMade = true;
    _cchCarsInPool.assign(static_cast<size_t>(std::max(0, iMaxNumberOfCarsToPool)), Slot{});
    iStartIndex = iFinishIndex = 0;
}

int CarPoolManager::Wrap(int index) const {
    const int n = static_cast<int>(_cchCarsInPool.size());
    // The remainder of a negative number is negative in C++, hence the second step: with n = 4,
    // index -1 gives -1, then 3, the last slot.
    return n == 0 ? 0 : ((index % n) + n) % n;
}

void CarPoolManager::ReturnCarToPool(Platform::SceneObject* car) {
    MakeRing();
    if (_cchCarsInPool.empty()) {
        if (car) Platform::SceneObject::Destroy(car);
        return;
    }
    if (!car) {
        Log::Error("[CarPoolManager] Tried to carpool a null car object ");
        return;
    }
    // Only a built car (one with its fitting) can be found again by chassis.
    if (car->GetComponentInChildren<CarFitting>(true)) AddCarToPoolList(car);
    car->SetActive(false);
    car->GetTransform().SetParent(&Object());
}

void CarPoolManager::AddCarToPoolList(Platform::SceneObject* car) {
    if (!car) return;
    MakeRing();
    const int n = static_cast<int>(_cchCarsInPool.size());
    if (n == 0) return;
    const int slot = Wrap(iStartIndex + 1);
    iStartIndex = slot;
    // Eviction must come before the write below, or it would destroy the car just stored. With 4
    // slots, the first three cars take 1, 2 and 3; the fourth meets iFinishIndex at 0, which is
    // still empty, and pushes it to 1. The fifth then lands on 1 and destroys the first car.
    if (slot == iFinishIndex) RemoveLastCarOnList();
    _cchCarsInPool[static_cast<size_t>(slot)] = Slot{car, ChassisOf(*car)};
    // The same car further back leaves its older place.
    for (int k = 1; k < n; ++k) {
        const int older = Wrap(slot - k);
        if (_cchCarsInPool[static_cast<size_t>(older)].car.Get() == car) {
            CloseGap(older);
            break;
        }
    }
}

void CarPoolManager::CloseGap(int at) {
    const int n = static_cast<int>(_cchCarsInPool.size());
    // Walks from the gap back to the oldest end, copying each older entry forward. With A, B, C in
    // slots 1 to 3, iFinishIndex 0 and B's slot 2 closing, A moves to 2, slot 1 becomes empty and
    // iFinishIndex becomes 1. iStartIndex stays put, even when the newest entry is the one
    // removed.
    for (int j = at, steps = 0; j != iFinishIndex && steps < n; j = Wrap(j - 1), ++steps)
        _cchCarsInPool[static_cast<size_t>(j)] = _cchCarsInPool[static_cast<size_t>(Wrap(j - 1))];
    _cchCarsInPool[static_cast<size_t>(iFinishIndex)] = Slot{};
    iFinishIndex = Wrap(iFinishIndex + 1);
}

Platform::SceneObject* CarPoolManager::GetCar(std::string_view chassis) {
    for (size_t i = 0; i < _cchCarsInPool.size(); ++i) {
        Platform::SceneObject* car = _cchCarsInPool[i].car.Get();
        if (!car || _cchCarsInPool[i].chassis != chassis) continue;
        car->SetActive(true);
        car->GetTransform().SetParent(nullptr);
        // The entry handed out leaves the ring. Taking out the newest of that chassis instead
        // would keep this car listed (a later reuse would hand it out twice) and strand the
        // other one under the pool, never reused nor destroyed.
        _cchCarsInPool[i] = Slot{};
        CloseGap(static_cast<int>(i));
        return car;
    }
    return nullptr;
}

// Searches from the newest entry backwards, unlike GetCar, and drops only the first match. The car
// object itself is neither destroyed nor reactivated.
void CarPoolManager::RemoveCar(std::string_view chassis) {
    const int n = static_cast<int>(_cchCarsInPool.size());
    for (int k = 0; k < n; ++k) {
        const int at = Wrap(iStartIndex - k);
        const Slot& slot = _cchCarsInPool[static_cast<size_t>(at)];
        if (slot.Empty() || slot.chassis != chassis) continue;
        _cchCarsInPool[static_cast<size_t>(at)] = Slot{};
        CloseGap(at);
        return;
    }
}

void CarPoolManager::RemoveLastCarOnList() {
    if (_cchCarsInPool.empty()) return;
    Slot& slot = _cchCarsInPool[static_cast<size_t>(iFinishIndex)];
    if (Platform::SceneObject* car = slot.car.Get()) Platform::SceneObject::Destroy(car);
    slot = Slot{};
    iFinishIndex = Wrap(iFinishIndex + 1);
}

void CarPoolManager::DestroyCarAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_cchCarsInPool.size())) return;
    if (Platform::SceneObject* car = _cchCarsInPool[static_cast<size_t>(index)].car.Get())
        Platform::SceneObject::Destroy(car);
}

bool CarPoolManager::HadCarBeenBuilt(std::string_view chassis) const {
    for (const auto& slot : _cchCarsInPool)
        if (!slot.Empty() && slot.chassis == chassis) return true;
    return false;
}

void CarPoolManager::GetCarProfilesFromUnlockList() {
    // Entries without an item stay null so that both lists share the same indices.
    _cprCarProfiles.assign(_cgiCarUnlockList.size(), nullptr);
    for (size_t i = 0; i < _cgiCarUnlockList.size(); ++i)
        if (_cgiCarUnlockList[i]) _cprCarProfiles[i] = _cgiCarUnlockList[i]->_cprCarProfile;
}

// Compares chassis names, not pointers, so another profile of the same chassis matches too. A null
// profile gives -1, while a chassis not in the list gives 0, the same as a match on the first
// entry.
int CarPoolManager::GetCarProfileBuildIndex(const std::shared_ptr<CarProfile>& profile) const {
    if (!profile) return -1;
    const auto chassis = profile->_strCarChassisName();
    for (size_t i = 0; i < _cprCarProfiles.size(); ++i)
        if (_cprCarProfiles[i] && _cprCarProfiles[i]->_strCarChassisName() == chassis) return static_cast<int>(i);
    return 0;
}

int CarPoolManager::GetNumberOfCarsToPreload() const {
    // The cast drops the fraction, so a curve value of 2.9 preloads 2 cars.
    return static_cast<int>(_sacPreloadCarCountAtPerf.Evaluate(VelkorQualitySettings::GetSlidingQualityLevel()));
}

FactorySingleton* FactorySingleton::Instance() { return SingletonOfEngine().Get(); }

void FactorySingleton::OnCreate() {
    auto& instance = SingletonOfEngine();
    // The first instance stays registered; a later one destroys its own object and returns before
    // it can be kept across loads.
    if (instance && instance.Get() != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    instance = this;
    Platform::SceneObject::KeepAcrossLoads(&Object());
}

void FactorySingleton::OnDestroy() {
    if (SingletonOfEngine().Get() == this) SingletonOfEngine() = nullptr;
}
