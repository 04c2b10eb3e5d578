#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/CarSetupType.h"
#include "platform/engine/Ref.h"

namespace Platform {
class SceneObject;
} // namespace Platform
class CarProfile;
class ColorProfile;


// The garage's shown car: the profile shown (an owned car, or a catalogue copy whose UniqueID is
// none), the previews laid over it, and the car object built from the result. Previews live here
// only: the source profile and the save never see them.
class GarageCarTracker {
public:
    static constexpr int32_t kNoPark = 2147483647;
    static constexpr int32_t kKeepPark = -2147483647 - 1;

    CarSetupType _cstCarSetup = CarSetupType::NOT_SETUP;
    Platform::Ref<Platform::SceneObject> _objTrackedCar;
    std::shared_ptr<CarProfile> _crpSpawnedCarProfile;
    std::shared_ptr<CarProfile> _cprSourceCarProfile;
    std::shared_ptr<CarProfile> cprModifiedCarProfileCache;
    bool _bApplyTempEngineSettings = false;
    std::string _strTempEngineName;
    float _fTempEngineUpgradeLevel = 0.0f;
    bool _bApplyTempSkinSettings = false;
    std::optional<std::string> _strTempSkinSettings;
    std::shared_ptr<ColorProfile> _previewProfile;
    bool _bApplyTempTyreSettings = false;
    std::string _strTempTyreSettings;
    std::shared_ptr<ColorProfile> _previewProfileTyres;
    bool _bApplyTempAlloySettings = false;
    std::optional<std::string> _strTempAlloyMeshName;
    std::shared_ptr<ColorProfile> _previewProfileAlloys;
    bool _bApplyTempRearAlloySettings = false;
    std::optional<std::string> _strTempRearAlloyMeshName;
    std::shared_ptr<ColorProfile> _previewProfileRearAlloys;
    int32_t _iParkNumber = kNoPark;
    Platform::Ref<Platform::SceneObject> _trnParkPos; // the spot's object

    // Hands a set-up mode to a built car's CarSetup; false when it has none. The driven car's
    // layer installs it; without it the mode is only kept.
    static inline std::function<bool(Platform::SceneObject&, CarSetupType)> applyCarSetup;

    CarSetupType Setup() const { return _cstCarSetup; }
    void SetSetup(CarSetupType type);
    bool DoesCarHavePark() const { return _iParkNumber != kNoPark; }

    // The source with the previews laid over it, as a new copy (also kept as the cache).
    std::shared_ptr<CarProfile> GetModifiedCarProfile();
    // Rebuilds the car object on a chassis change, else updates what changed in place.
    void UpdateSpawnedCar();
    // Whether the profile to show may differ from the one the car object was built from. A
    // cheap key of what the change tests read stands in for a copy and a diff of the profile.
    bool MayHaveChanged() const;

    bool PlaceCar(Platform::SceneObject* spot, int32_t parkNumber);
    void SpawnCar(std::shared_ptr<CarProfile> profile);
    void RespawnCar(std::shared_ptr<CarProfile> profile);
    void HideCar();
    void DestroyCar();
    void DestroyTracker();
    void SetCarState();

    // Change tests on (modified, spawned). The rear rim id of -1 is set to the front's in both
    // profiles by the wheel test, as the car factory reads it.
    static bool CheckForChangeInCarCarChassis(const std::shared_ptr<CarProfile>& m, const std::shared_ptr<CarProfile>& s);
    static bool CheckForChangeInCarEngeine(const std::shared_ptr<CarProfile>& m, const std::shared_ptr<CarProfile>& s);
    bool CheckForChangeInCarSkin(const std::shared_ptr<CarProfile>& m, const std::shared_ptr<CarProfile>& s) const;
    bool CheckForChangesInCarWheels(const std::shared_ptr<CarProfile>& m, const std::shared_ptr<CarProfile>& s) const;
    bool ResetCarEngine(const std::shared_ptr<CarProfile>& m);
    bool ResetCarSkin(const std::shared_ptr<CarProfile>& m);
    bool ResetCarWheels(const std::shared_ptr<CarProfile>& m);
    // Refreshes the cache from the source and applies the source's wheels.
    bool ResetCarWheels();

    void ClearEngineMods();
    void ClearSkinMods();
    void ClearTyreMods();
    void ClearAlloyMods();
    void ClearAllMods();

private:
    bool CanReset(const std::shared_ptr<CarProfile>& m) const;
    // What the change tests read of the source and the previews, hashed; none when a preview
    // colour is set, since the tests then fire on every update.
    std::optional<uint64_t> Key() const;
    std::optional<uint64_t> m_builtKey;
};
