/*
 * Measures and places cars, and holds small components that act on the road surface, tyres, boost
 * siren and car pool. Settling has two paths: if offsets are stored under the object's name the
 * car is placed at once, otherwise it is left to come to rest, measured, and its offsets are
 * stored for next time. Road friction goes through one shared instance that registers itself on
 * creation and withdraws on destruction. The siren lives on boost events, which it must subscribe
 * to before it switches its own object off.
 */
#include "car/parts/CarPlacement.h"

#include "platform/engine/SceneObject.h"

#include "car/control/CarLinks.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/render/Renderer.h"
#include "vehicle/Car.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelMorph.h"

#include <limits>

// Returns how far the lowest rendered point lies from the object's own position, not a world
// height. A lowest point at 0.2 on an object at 0.5 gives -0.3. A null target or one with no
// usable renderer logs a warning and returns -1.
float GetCarHeight::GetObjectBottom(Platform::SceneObject* target)
{
    if (!target) {
        Platform::Log::Warning("Target is null unable to find bottom");
        return -1.0f;
    }
    float lowest = std::numeric_limits<float>::max();
    for (Platform::MeshRenderer* r : target->GetComponentsInChildren<Platform::MeshRenderer>(false)) {
        // Disabled renderers are passed over, so a mesh that is not drawn cannot pull the bottom
        // down.
        if (!r->IsActiveAndEnabled()) continue;
        lowest = std::min(lowest, r->WorldBounds().Min().y);
    }
    // The starting value is still there only if no renderer was counted.
    if (lowest == std::numeric_limits<float>::max()) {
        Platform::Log::Warning("Car Bottom Was Not Found", target);
        return -1.0f;
    }
    return lowest - target->GetTransform().Position().y;
}

// Takes the radius from the wheel named "Wheel_RR" alone. Each failure logs its own warning and
// returns 0, so callers should test for 0 before using the result as a size.
float GetCarHeight::GetCarWheelRadious(Platform::SceneObject* car)
{
    if (!car) {
        Platform::Log::Warning("Target car was null unable to find wheel");
        return 0.0f;
    }
    Platform::Transform* wheel = car->GetTransform().Find("Wheel_RR");
    if (!wheel) {
        Platform::Log::Warning("Could nor find the rear right wheel on the target car", car);
        return 0.0f;
    }
    auto* morph = wheel->Object().GetComponent<Ruvex::RUVEXWheelMorph>();
    if (!morph) {
        Platform::Log::Warning("could not find the target script", car);
        return 0.0f;
    }
    return morph->_fWheelRadious;
}

// The offsets and the flag are copied but the spawn point is not, so a clone knows how it rests
// without being tied to a place.
CarSettle::CarSettle(const CarSettle& other)
    : Component(other), _vecRotOffset(other._vecRotOffset), _vecPosOffset(other._vecPosOffset),
      _bHasSettelPointBeenCalculated(other._bHasSettelPointBeenCalculated), fSettleTime(other.fSettleTime)
{
}

void CarSettle::RemapReferences(const Platform::CloneMap& map) { trnTargetSpawnTransfor = map.Remap(trnTargetSpawnTransfor); }

namespace {

// Saving, loading and clearing all build their keys here and so always agree. The key ends in the
// object's name: objects of the same name share one set of entries, and a renamed object no longer
// finds its own.
std::string SettleKey(const char* kind, const char* axis, const Platform::SceneObject& object)
{
    return std::string(CarSettle::s_strSavePrefix) + kind + axis + object.Name();
}

void SaveAxes(const char* kind, const Platform::SceneObject& object, const Platform::Vec3& v)
{
    Platform::StoredSettings::SetFloat(SettleKey(kind, CarSettle::s_strXAxis, object), v.x);
    Platform::StoredSettings::SetFloat(SettleKey(kind, CarSettle::s_strYAxis, object), v.y);
    Platform::StoredSettings::SetFloat(SettleKey(kind, CarSettle::s_strZAxis, object), v.z);
}

// Succeeds only when all three axes are present and finite. The output is written last, so after a
// failure the caller's vector is unchanged.
bool LoadAxes(const char* kind, const Platform::SceneObject& object, Platform::Vec3& v)
{
    std::string x = SettleKey(kind, CarSettle::s_strXAxis, object), y = SettleKey(kind, CarSettle::s_strYAxis, object),
                z = SettleKey(kind, CarSettle::s_strZAxis, object);
    using Platform::StoredSettings;
    if (!StoredSettings::HasKey(x) || !StoredSettings::HasKey(y) || !StoredSettings::HasKey(z)) return false;
    Platform::Vec3 read(StoredSettings::GetFloat(x), StoredSettings::GetFloat(y), StoredSettings::GetFloat(z));
    // A damaged entry must not throw the car across the arena.
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z)) return false;
    v = read;
    return true;
}

} // namespace

void CarSettle::SaveCarPosOffset(const Platform::SceneObject& object, const Platform::Vec3& offset) { SaveAxes(s_strPos, object, offset); }
void CarSettle::SaveCarRotOffset(const Platform::SceneObject& object, const Platform::Vec3& offset) { SaveAxes(s_strRot, object, offset); }

// Removes all six entries, three axes for each of the two kinds. The object must bear the name it
// had when they were saved.
void CarSettle::ClearSettleSaveData(const Platform::SceneObject& object)
{
    for (const char* kind : {s_strPos, s_strRot})
        for (const char* axis : {s_strXAxis, s_strYAxis, s_strZAxis}) Platform::StoredSettings::DeleteKey(SettleKey(kind, axis, object));
}

bool CarSettle::LoadSettleSaveData()
{
    Platform::Vec3 pos, rot;
    // Both vectors are read into locals first, so a save holding only one of them leaves the
    // members untouched.
    if (!LoadAxes(s_strPos, Object(), pos) || !LoadAxes(s_strRot, Object(), rot)) return false;
    _vecPosOffset = pos;
    _vecRotOffset = rot;
    _bHasSettelPointBeenCalculated = true;
    return true;
}

// With stored offsets the car is in place on return. Without them the returned component is still
// waiting to measure, and _bHasSettelPointBeenCalculated stays false until it has.
CarSettle* CarSettle::CalcSettelPoint(Platform::SceneObject& object, Platform::SceneObject& spawnPoint)
{
    CarSettle* settle = object.AddComponent<CarSettle>().get();
    if (!settle) return nullptr;
    if (settle->LoadSettleSaveData()) {
        settle->trnTargetSpawnTransfor = &spawnPoint;
        settle->PlaceAt(spawnPoint);
        return settle;
    }
    settle->StartRoutine(settle->GetObjectSettle(&spawnPoint));
    return settle;
}

Platform::Routine CarSettle::GetObjectSettle(Platform::SceneObject* spawnPoint)
{
    trnTargetSpawnTransfor = spawnPoint;
    // The car needs this time to come to rest. Measuring sooner would store a position it was only
    // passing through.
    co_await Platform::Wait::Seconds(fSettleTime);
    // If the target was changed or cleared during the wait, nothing is measured or stored.
    if (!spawnPoint || trnTargetSpawnTransfor.Get() != spawnPoint) co_return;
    Platform::Transform& car = GetTransform();
    Platform::Transform& spawn = spawnPoint->GetTransform();
    // The offset is where the car came to rest, seen from the spawn point. With the spawn at
    // height 1 and the car resting at 0.7, y is -0.3.
    _vecPosOffset = car.Position() - spawn.Position();
    _vecRotOffset = car.LocalEulerAngles() - spawn.LocalEulerAngles();
    SaveCarPosOffset(Object(), _vecPosOffset);
    SaveCarRotOffset(Object(), _vecRotOffset);
    _bHasSettelPointBeenCalculated = true;
    // Parenting comes last because it changes what the car's local angles are relative to, and
    // those were needed for the measurement above.
    car.SetParent(&spawn, true);
}

// Needs offsets that were loaded or measured beforehand. The position offset is added along the
// world axes: a stored y of -0.3 puts the car at 1.7 for a spawn at height 2.
void CarSettle::PlaceAt(Platform::SceneObject& spawnPoint)
{
    Platform::Transform& spawn = spawnPoint.GetTransform();
    GetTransform().SetPositionAndRotation(spawn.Position() + _vecPosOffset, Platform::Quat::Euler(spawn.EulerAngles() + _vecRotOffset));
}

RoadSurfaceControl::RoadSurfaceControl(const RoadSurfaceControl& other)
    : Component(other), enable(other.enable), material(other.material)
{
}

RoadSurfaceControl::~RoadSurfaceControl()
{
    // Only the registered instance clears the pointer, so destroying another copy does not
    // unregister the one in use.
    if (instance == this) instance = nullptr;
}

void RoadSurfaceControl::RemapReferences(const Platform::CloneMap& map) { material = map.Remap(material); }

// Searches the scene only while nothing is registered and keeps what it finds. The result is null
// when there is no such object, so callers must check it.
RoadSurfaceControl* RoadSurfaceControl::Instance()
{
    if (!instance) instance = Platform::SceneObject::FindObjectOfType<RoadSurfaceControl>(false);
    return instance;
}

void RoadSurfaceControl::OnCreate()
{
    // The newest one created takes over as the shared instance.
    instance = this;
    if (!material) material = GetComponent<Ruvex::RUVEXMaterial>();
    // Without a material the component turns itself off, and both friction setters then only log a
    // warning.
    if (!material) enable = false;
}

void RoadSurfaceControl::SetFriction(float f)
{
    if (!enable || !material) {
        Platform::Log::Warning("No RUVEXMaterial set on RoadSurfaceControl.", &Object());
        return;
    }
    // Values outside 0 to 2 are pulled to the nearer limit, so 2.5 becomes 2 and -1 becomes 0.
    material->friction(Platform::Clamp(f, 0.0f, 2.0f));
}

void RoadSurfaceControl::SetStaticFriciton(float f)
{
    if (!enable || !material) {
        Platform::Log::Warning("No RUVEXMaterial set on RoadSurfaceControl.", &Object());
        return;
    }
    material->staticFriction(Platform::Clamp(f, 0.0f, 2.0f));
}

void SetTyrePressure::RemapReferences(const Platform::CloneMap& map) { car = map.Remap(car); }

void SetTyrePressure::OnUpdate()
{
    if (!set) return;
    // The flag works as a one-time trigger. It is lowered before the car is checked, so a request
    // made without a car is dropped instead of waiting for one.
    set = false;
    if (!car) return;
    // Only wheels 2 and 3 get the pressure, and one that does not exist is skipped.
    for (int i : {2, 3})
        if (Ruvex::IWheel* wheel = car->GetWheel(i)) wheel->tyrePressure(pressure);
}

void RaceCar::OnCreate() { m_car = GetComponent<Ruvex::Car>(); }
void RaceCar::RemapReferences(const Platform::CloneMap& map) { m_car = map.Remap(m_car); }

EnableSirenWithNOS::EnableSirenWithNOS(const EnableSirenWithNOS& other)
    : Component(other), carBoost(other.carBoost), audioSource(other.audioSource)
{
}

void EnableSirenWithNOS::RemapReferences(const Platform::CloneMap& map)
{
    carBoost = map.Remap(carBoost);
    audioSource = map.Remap(audioSource);
}

void EnableSirenWithNOS::OnCreate()
{
    // In the garage nothing is subscribed and the object keeps its active state.
    if (Platform::Scenes::ActiveSceneName() == "Garage") return;
    // With no boost source set, the topmost object of the hierarchy is used, so the siren may sit
    // at any depth in the car.
    if (!carBoost) {
        Platform::Transform* root = &GetTransform();
        while (root->Parent()) root = root->Parent();
        carBoost = &root->Object();
    }
    // The callback holds a plain pointer to this component, so the subscription must not outlive
    // it. OnDestroy ends it using the same source and owner.
    if (CarLinks::subscribeBoosts)
        m_subscribed = CarLinks::subscribeBoosts(*carBoost, this, [this](bool started, bool nitro) { OnBoost(started, nitro); });
    // The siren stays off until a nitro boost starts. The callback is what switches it back on, so
    // the subscription has to be made first.
    Object().SetActive(false);
}

void EnableSirenWithNOS::OnBoost(bool started, bool nitro)
{
    if (!nitro) return;
    if (started) {
        // The object is switched on before playing and, below, off after stopping, so a source on
        // this same object is active for both calls.
        Object().SetActive(true);
        if (audioSource) audioSource->Play();
    } else {
        if (audioSource) audioSource->Stop();
        Object().SetActive(false);
    }
}

void EnableSirenWithNOS::OnDestroy()
{
    // Only a subscription that was really made is withdrawn, which leaves out a siren created in
    // the garage.
    if (m_subscribed && carBoost && CarLinks::unsubscribeBoosts) CarLinks::unsubscribeBoosts(*carBoost, this);
    m_subscribed = false;
    if (audioSource) audioSource->Stop();
}

void CarPoolCar::UpdateUsageTime() { _fTimeOfLastUse = static_cast<float>(Platform::Time::TimeSinceLevelLoad()); }

// Both times count from the level's load, so they can be subtracted: a car last used at 12 seconds
// and asked about at 20 gives 8.
float CarPoolCar::GetTimeSinceLastUse() const { return static_cast<float>(Platform::Time::TimeSinceLevelLoad()) - _fTimeOfLastUse; }

// Removal goes through the pool manager, not straight to the object.
void CarPoolCar::DestroyCar() { CarPoolManager::DestroyCar(&Object()); }
