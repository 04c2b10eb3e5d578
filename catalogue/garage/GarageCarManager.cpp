/*
 * Keeps track of the one car shown in the garage and of the changes previewed on it.
 * UpdateTrackedCars, run at creation and on late updates, builds the primary tracker or points it
 * at the active car, then has the tracker update its spawned car. AddTempCar and RemoveTempCar
 * switch to and from a car under consideration, while the Set and Clear methods write temporary
 * settings into the tracker. Live colour previews are copied from the store's pickers during the
 * late update. _gctTempCarTracker marks the tracker that a new car may take over, and is often the
 * primary itself.
 */
#include "catalogue/garage/GarageCarManager.h"

#include "catalogue/CarFitting.h"
#include "catalogue/store/StorePanels.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/ColorProfile.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"

using Platform::Log;

namespace {
constexpr const char* kTag = "[GarageCarManager] ";
void Error(const std::string& text) { Log::Error(kTag + text); }

// A negative UniqueID marks a car the player does not own, such as one looked at in the store;
// null counts as not valid too.
bool ValidID(const std::shared_ptr<CarProfile>& car) { return car && car->UniqueID >= 0; }
} // namespace

// The trackers are left out, so a copy builds its own and two managers never hold the same spawned
// car.
GarageCarManager::GarageCarManager(const GarageCarManager& other)
    : Platform::Component(other), _realtimeColorPreviewActiveSKIN(other._realtimeColorPreviewActiveSKIN),
      _realtimeColorPreviewActiveTYRES(other._realtimeColorPreviewActiveTYRES),
      _realtimeColorPreviewActiveALLOYS(other._realtimeColorPreviewActiveALLOYS),
      _cstSelectedCarSetup(other._cstSelectedCarSetup), _trnParkingSpots(other._trnParkingSpots) {}

void GarageCarManager::OnCreate() {
    s_gcmGarageCarManager = this;
    UpdateTrackedCars();
    if (_primaryCar) _primaryCar->SetSetup(_cstSelectedCarSetup);
}

void GarageCarManager::OnDestroy() {
    if (_primaryCar) _primaryCar->DestroyCar();
    // Cleared only if it still points here, so that a manager created later keeps its place when
    // an older one goes.
    if (s_gcmGarageCarManager->Get() == this) s_gcmGarageCarManager = nullptr;
}

void GarageCarManager::OnLateUpdate() {
    if (!VelkorSaveSystem::ExistsAndIsInitialized()) return;
    // Takes the static back if another manager's destruction has emptied it.
    if (!s_gcmGarageCarManager) s_gcmGarageCarManager = this;
    UpdateTrackedCars();
    if (!_primaryCar) return;
    // Passed on at each late update, so a change to _cstSelectedCarSetup takes effect without a
    // call to UpdateCarSetup.
    _primaryCar->SetSetup(_cstSelectedCarSetup);
    // The test avoids placing a car again that already stands at spot 0.
    if (_primaryCar->_iParkNumber != 0) _primaryCar->PlaceCar(GetParkingSpot(0), 0);
    const auto& panels = StorePanels::Get();
    // While a preview flag is set, the picker's colour is written to the tracker at each late
    // update, replacing whatever colour a Set method stored.
    if (_realtimeColorPreviewActiveSKIN)
        if (auto* picker = panels.Picker(GarageShop::Paint)) SetActiveSkinModColorPreview(picker->CurrentProfile());
    if (_realtimeColorPreviewActiveTYRES)
        if (auto* picker = panels.Picker(GarageShop::Tires)) SetActiveTyreColorPreview(picker->CurrentProfile());
    if (_realtimeColorPreviewActiveALLOYS)
        if (auto* picker = panels.Picker(GarageShop::Alloys)) {
            const auto toggle = panels.RimToggle();
            // Front and rear are tested separately, so with both toggles on the same colour goes
            // to both axles.
            if (toggle && toggle->front) SetActiveAlloyColorPreview(picker->CurrentProfile());
            if (toggle && toggle->back) SetActiveRearAlloyColorPreview(picker->CurrentProfile());
        }
}

std::shared_ptr<GarageCarTracker> GarageCarManager::GetActivePlayerCar() {
    if (!_primaryCar) UpdateTrackedCars();
    return _primaryCar;
}

// After this call a primary tracker exists, though its source profile is null when no active car
// could be found.
void GarageCarManager::UpdateTrackedCars() {
    const auto& profile = ProfileSave::Live();
    auto active = profile ? profile->ActiveCarProfile() : nullptr;
    if (!_primaryCar) {
        _cstSelectedCarSetup = CarSetupType::ENGINE_MENU;
        _primaryCar = std::make_shared<GarageCarTracker>();
        // Both pointers share the first tracker. AddTempCar later drops the temporary one if its
        // source turns out to be an owned car.
        _gctTempCarTracker = _primaryCar;
        _primaryCar->ClearAllMods();
        _primaryCar->_cprSourceCarProfile = active;
    } else {
        const auto& inStore = StorePanels::Get().inCarStoreOrBuyConfirmation;
        // In the car store or its purchase confirmation the shown car may differ from the active
        // one; without this test the next late update would switch it back.
        const bool keep = inStore && inStore();
        // No source counts as -1. If car 3 is shown and car 5 is active, the ids differ and
        // AddTempCar(5's profile) follows; if both are 3, nothing changes.
        const int32_t shown = _primaryCar->_cprSourceCarProfile ? _primaryCar->_cprSourceCarProfile->UniqueID : -1;
        if (!keep && active && shown != active->UniqueID) AddTempCar(active);
    }
    // Comes last so that the spawned car follows a source changed just above.
    if (_primaryCar) _primaryCar->UpdateSpawnedCar();
}

void GarageCarManager::UpdateCarSetup() {
    if (_primaryCar) _primaryCar->SetSetup(_cstSelectedCarSetup);
}

// Shows the given car, reusing the temporary tracker where it may. From owned car 3 to a store car
// with id -1, the temporary pointer is dropped and a new tracker replaces the primary. A second
// store car then reuses that tracker, and so does the return to car 3.
void GarageCarManager::AddTempCar(const std::shared_ptr<CarProfile>& profile) {
    m_tempCarsTouched = true;
    // Ends early only for a valid id. Two cars that are not owned may both have -1 and still be
    // different, so they go on to the tests below.
    if (_primaryCar && ValidID(profile) && _primaryCar->_cprSourceCarProfile &&
        profile->UniqueID == _primaryCar->_cprSourceCarProfile->UniqueID)
        return;
    if (_gctTempCarTracker) {
        const auto& source = _gctTempCarTracker->_cprSourceCarProfile;
        if (source && !ValidID(source) && profile && source->_strCarChassisName() == profile->_strCarChassisName()) {
            _gctTempCarTracker->ClearAllMods();
            _gctTempCarTracker->_cprSourceCarProfile = profile;
            return;
        }
        // An owned car stays the primary for now but is no longer the one a new car may take.
        if (ValidID(source)) _gctTempCarTracker = nullptr;
    }
    // Reached with a tracker whose source is missing or not owned. Its temporary settings go
    // first, so the last car's preview does not carry over to the new one.
    if (_gctTempCarTracker) {
        _gctTempCarTracker->ClearAllMods();
        _gctTempCarTracker->_cprSourceCarProfile = profile;
        return;
    }
    auto tracker = std::make_shared<GarageCarTracker>();
    _gctTempCarTracker = tracker;
    // The old primary is destroyed before the pointer is replaced, while it can still be reached
    // from here.
    if (_primaryCar) _primaryCar->DestroyTracker();
    _primaryCar = tracker;
    _primaryCar->ClearAllMods();
    _primaryCar->_cprSourceCarProfile = profile;
}

// Drops a car under consideration but keeps a primary that already shows the active car, clearing
// just its temporary settings. Otherwise the primary becomes null and the next UpdateTrackedCars
// builds one from the active profile.
void GarageCarManager::RemoveTempCar() {
    m_tempCarsTouched = true;
    const auto& profile = ProfileSave::Live();
    if (_primaryCar) {
        const auto& source = _primaryCar->_cprSourceCarProfile;
        if (profile && source && source->UniqueID == profile->GetActiveCarID()) {
            _primaryCar->ClearAllMods();
        } else {
            _primaryCar->DestroyTracker();
            // When both pointers share a tracker, this keeps the test further down from destroying
            // it a second time.
            if (_gctTempCarTracker == _primaryCar) _gctTempCarTracker = nullptr;
            _primaryCar = nullptr;
        }
    }
    if (_gctTempCarTracker && !ValidID(_gctTempCarTracker->_cprSourceCarProfile)) _gctTempCarTracker->DestroyTracker();
    _gctTempCarTracker = nullptr;
}

// The pointer is owned by _primaryCar and must not be kept past a call that can replace the
// primary, such as AddTempCar or RemoveTempCar.
GarageCarTracker* GarageCarManager::PrimaryOrBuild(const char* missingMessage) {
    if (!_primaryCar) UpdateTrackedCars();
    if (!_primaryCar) Error(missingMessage);
    return _primaryCar.get();
}

void GarageCarManager::SetEngineMods(const std::string& engineName, float upgradeLevel, int32_t) {
    auto* car = PrimaryOrBuild("Could not find target car");
    if (!car) return;
    // An empty name keeps the earlier temporary engine, while the upgrade level below is still
    // taken, so a level can be previewed on its own.
    if (!engineName.empty()) car->_strTempEngineName = engineName;
    car->_fTempEngineUpgradeLevel = upgradeLevel;
    car->_bApplyTempEngineSettings = true;
}

void GarageCarManager::SetSkinMods(const std::string& skinName, int32_t, const std::shared_ptr<ColorProfile>& colour,
                                   bool applyCustomColours, bool livePreview) {
    auto* car = PrimaryOrBuild("Could not find target car");
    if (!car) return;
    // With an empty name the colour and the live-preview flag are ignored as well; the apply flag
    // is set either way.
    if (!skinName.empty()) {
        car->_strTempSkinSettings = skinName;
        _realtimeColorPreviewActiveSKIN = livePreview;
        if (applyCustomColours) SetActiveSkinModColorPreview(colour);
    }
    car->_bApplyTempSkinSettings = true;
}

void GarageCarManager::SetTireMods(const std::string& tyreName, int32_t, bool livePreview,
                                   const std::shared_ptr<ColorProfile>& colour) {
    auto* car = PrimaryOrBuild("Could not find target car");
    if (!car) return;
    // Here an empty name holds back the name only: the live-preview flag and the colour, even a
    // null one, are still taken over.
    if (!tyreName.empty()) car->_strTempTyreSettings = tyreName;
    _realtimeColorPreviewActiveTYRES = livePreview;
    car->_previewProfileTyres = colour;
    car->_bApplyTempTyreSettings = true;
}

void GarageCarManager::SetAlloyMods(const std::string& alloyName, int32_t carID,
                                    const std::shared_ptr<ColorProfile>& colour, bool applyCustomColours,
                                    bool livePreview, bool front, bool back) {
    if (!_primaryCar) UpdateTrackedCars();
    auto* car = _primaryCar.get();
    if (!car) {
        Error("Could not find target car :" + std::to_string(carID) + ".");
        return;
    }
    if (!alloyName.empty()) {
        const auto& source = car->_cprSourceCarProfile;
        // A side that is not chosen gets the car's own mesh name. With front set, back unset and a
        // name of "A", the front preview is "A", the rear name is the profile's, and only the
        // front apply flag is raised.
        car->_strTempAlloyMeshName = front ? std::optional<std::string>(alloyName)
                                           : (source ? source->_strCarAlloyMesh() : std::nullopt);
        car->_strTempRearAlloyMeshName = back ? std::optional<std::string>(alloyName)
                                              : (source ? source->_strCarRearAlloyMesh() : std::nullopt);
    }
    _realtimeColorPreviewActiveALLOYS = livePreview;
    if (applyCustomColours) {
        if (front) SetActiveAlloyColorPreview(colour);
        if (back) SetActiveRearAlloyColorPreview(colour);
    }
    if (front) car->_bApplyTempAlloySettings = true;
    if (back) car->_bApplyTempRearAlloySettings = true;
}

// Besides being called by SetSkinMods, this runs from the late update during a live preview. It
// also raises the apply flag, so a colour alone is enough to preview.
void GarageCarManager::SetActiveSkinModColorPreview(const std::shared_ptr<ColorProfile>& colour) {
    if (!_primaryCar) UpdateTrackedCars();
    if (!_primaryCar) return;
    _primaryCar->_previewProfile = colour;
    _primaryCar->_bApplyTempSkinSettings = true;
}

void GarageCarManager::SetActiveTyreColorPreview(const std::shared_ptr<ColorProfile>& colour) {
    if (!_primaryCar) UpdateTrackedCars();
    if (!_primaryCar) return;
    _primaryCar->_previewProfileTyres = colour;
    _primaryCar->_bApplyTempTyreSettings = true;
}

void GarageCarManager::SetActiveAlloyColorPreview(const std::shared_ptr<ColorProfile>& colour) {
    if (!_primaryCar) UpdateTrackedCars();
    if (!_primaryCar) return;
    _primaryCar->_previewProfileAlloys = colour;
    _primaryCar->_bApplyTempAlloySettings = true;
}

void GarageCarManager::SetActiveRearAlloyColorPreview(const std::shared_ptr<ColorProfile>& colour) {
    if (!_primaryCar) UpdateTrackedCars();
    if (!_primaryCar) return;
    _primaryCar->_previewProfileRearAlloys = colour;
    _primaryCar->_bApplyTempRearAlloySettings = true;
}

void GarageCarManager::ClearEngineMods(int32_t carID) {
    auto* car = carID < 0 ? PrimaryOrBuild("Could not find target car") : nullptr;
    // Only a negative id, meaning the primary car, is accepted. An id of 0 or more logs an error
    // and clears nothing, whereas the other Clear methods ignore their id.
    if (carID >= 0) Error("Could not find target car");
    if (car) car->ClearEngineMods();
}

void GarageCarManager::ClearSkinMods(int32_t) {
    if (auto* car = PrimaryOrBuild("Could not find target car")) car->ClearSkinMods();
}

void GarageCarManager::ClearTyreMods(int32_t) {
    if (auto* car = PrimaryOrBuild("Could not find target car")) car->ClearTyreMods();
}

void GarageCarManager::ClearAlloyMods(int32_t) {
    if (auto* car = PrimaryOrBuild("Could not find target car")) car->ClearAlloyMods();
}

// Leaves the live-preview flags as they are, so an active picker writes its colour again at the
// next late update. ClearAllModsOnAllCars switches them off first.
void GarageCarManager::ClearAllMods(int32_t) {
    if (auto* car = PrimaryOrBuild("Could not find target car")) car->ClearAllMods();
}

void GarageCarManager::ClearAllModsOnAllCars() {
    if (_primaryCar) {
        _realtimeColorPreviewActiveSKIN = _realtimeColorPreviewActiveTYRES = _realtimeColorPreviewActiveALLOYS = false;
        _primaryCar->ClearAllMods();
        return;
    }
    // Without a primary car, this separates a manager that never handled a temporary car, which is
    // an error, from one whose primary RemoveTempCar has removed, for which a new tracker is
    // built.
    if (!m_tempCarsTouched) {
        Error("no car currently tracked");
        return;
    }
    UpdateTrackedCars();
}

void GarageCarManager::ResetSkinBurnValue() {
    if (!_primaryCar || !_primaryCar->_objTrackedCar) return;
    auto* fitting = _primaryCar->_objTrackedCar->GetComponent<CarFitting>();
    if (!fitting || !fitting->SkinProfileRef) return;
    fitting->SkinProfileRef->burnValue = 0.0f;
    // Raised after burnValue is set, so that listeners to the "Skin" fitting read 0 and not the
    // old value.
    fitting->Fitted.Raise("Skin");
}

Platform::SceneObject* GarageCarManager::GetParkingSpot(int index) const {
    if (_trnParkingSpots.empty()) {
        Error("Parking spots not setup");
        return nullptr;
    }
    // Valid indices run from 0 to size - 1: with three spots, 2 is the last and 3 gives an error
    // and null. Callers must be ready for null, also from a spot whose reference is unset.
    if (index < 0 || index >= static_cast<int>(_trnParkingSpots.size())) {
        Error("Requested Parking spot out of range");
        return nullptr;
    }
    return _trnParkingSpots[index].Get();
}

int GarageCarManager::GetParkingSpotCount() const {
    if (_trnParkingSpots.empty()) {
        Error("Parking spots not setup");
        return 0;
    }
    // The cast gives callers a signed count that compares directly with the int index
    // GetParkingSpot takes.
    return static_cast<int>(_trnParkingSpots.size());
}
