/*
 * Keeps the car object on show in step with a source profile and the temporary previews laid over
 * it. UpdateSpawnedCar drives the work: it compares a hash of the inputs with the one stored at
 * the last build, lays the previews over a clone of the source, then tests that clone against the
 * profile recorded for the standing car. A different chassis destroys and respawns the object,
 * while engine, skin and wheel differences go to their factories in place. The record and the hash
 * are renewed after that, so the next call starts from what is shown. The clear methods only
 * change fields, which reach the car at the next update.
 */
#include "catalogue/garage/GarageCarTracker.h"

#include <cstring>

#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/ColorProfile.h"
#include "ui/audio/MusicManager.h"
#include "catalogue/CarSpawner.h"
#include "vehicle/scene/RUVEXCar.h"

using Platform::Log;

namespace {

constexpr const char* kTag = "[GarageCarTracker] ";
void Error(const std::string& text) { Log::Error(kTag + text); }

// FNV-1a over the values the change tests read.
struct KeyHash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so it suits plain numbers, flags and addresses. Strings,
    // optionals and colours have their own overloads, because their bytes hold pointers and
    // bookkeeping rather than the content to compare. A float of -0 hashes differently from +0
    // though they compare equal, which costs one extra round of change tests and nothing more.
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(value));
    }
    void Add(const std::string& text) {
        // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        Add(text.size());
        Add(text.data(), text.size());
    }
    void Add(const std::optional<std::string>& text) {
        Add(text.has_value());
        if (text) Add(*text);
    }
    void Add(const std::shared_ptr<ColorProfile>& colour) {
        // The presence flag separates no colour from a colour whose values are all zero.
        Add(colour != nullptr);
        if (colour) {
            Add(colour->Finish);
            Add(colour->ChannelA.h);
            Add(colour->ChannelA.s);
            Add(colour->ChannelA.b);
            Add(colour->ChannelA.a);
        }
    }
    template <class Map>
    void AddColourOf(const Map& parts, int32_t id) {
        auto it = parts.find(id);
        // A part missing from the map adds just this flag; a part that is there without a colour
        // adds the flag and then the empty colour's own flag, so the two cases hash differently.
        Add(it != parts.end() && it->second);
        if (it != parts.end() && it->second) Add(it->second->Internals ? it->second->Internals->ColorProfile : nullptr);
    }
};

std::shared_ptr<ColorProfile> ColourOf(const std::shared_ptr<AlloyProfile>& rim) {
    return rim ? rim->GetColorProfile() : nullptr;
}

bool SameColour(const std::shared_ptr<ColorProfile>& a, const std::shared_ptr<ColorProfile>& b) {
    // Two missing colours count as equal, and one missing against one set counts as a change.
    if (!a || !b) return a == b;
    return a->SameAsOtherProfile(*b);
}

std::shared_ptr<AlloyProfile> FrontRim(const CarProfile& car) {
    auto name = car._strCarAlloyMesh();
    return name ? car.GetAlloyProfile(*name) : nullptr;
}

// Takes the profile as non-const because it writes to it: a rear id of NULL_ID becomes the front
// id before the name is looked up. Whatever profile is passed keeps that value, including the
// source when ResetCarWheels() runs without an argument.
std::shared_ptr<AlloyProfile> RearRim(CarProfile& car) {
    if (car.EquippedRearAlloyFactoryID == IntIDs::NULL_ID) car.EquippedRearAlloyFactoryID = car.EquippedAlloyFactoryID;
    auto name = car._strCarRearAlloyMesh();
    return name ? car.GetAlloyProfile(*name) : nullptr;
}

// Both profiles of a change test; the skin test's own wording of the missing saved profile.
bool BothProfiles(const std::shared_ptr<CarProfile>& m, const std::shared_ptr<CarProfile>& s,
                  const char* noSaved = "null saved car profile passed unable to detect changes in the car settigs") {
    // A missing profile on either side makes the calling test report no change, so no part is
    // reset from incomplete data.
    if (!s) {
        Error(noSaved);
        return false;
    }
    if (!m) {
        Error("Spawned car profile is null unable to check for settings changes");
        return false;
    }
    return true;
}

} // namespace

// A car object and a profile to reset it from.
bool GarageCarTracker::CanReset(const std::shared_ptr<CarProfile>& m) const {
    if (!_objTrackedCar) {
        Error("no car in garage to reset values of");
        return false;
    }
    if (!m) {
        Error("current car is not set unable to reset car values");
        return false;
    }
    return true;
}

void GarageCarTracker::SetSetup(CarSetupType type) {
    // Without a car the new mode is dropped, not stored, so a later call with the same mode still
    // goes through once a car exists.
    if (type == _cstCarSetup || !_objTrackedCar) return;
    _cstCarSetup = type;
    if (applyCarSetup) applyCarSetup(*_objTrackedCar, type);
}

std::shared_ptr<CarProfile> GarageCarTracker::GetModifiedCarProfile() {
    // Without a source the cache is emptied too, so it cannot keep a profile from an earlier
    // source.
    if (!_cprSourceCarProfile) return cprModifiedCarProfileCache = nullptr;
    auto m = _cprSourceCarProfile->Clone();
    cprModifiedCarProfileCache = m;
    if (_bApplyTempEngineSettings) {
        m->Set_strEngineName(_strTempEngineName);
        // An engine the profile already has only gets the previewed level; one it lacks is added
        // with that level, so the equipped name has an entry behind it.
        if (auto engine = m->GetEngineProfile(_strTempEngineName)) engine->_fUpgradeLevel = _fTempEngineUpgradeLevel;
        else m->AddEngineProfile(_strTempEngineName, _fTempEngineUpgradeLevel, false);
    }
    // Both the flag and the name are needed, since ClearSkinMods turns the flag off but leaves the
    // name in place.
    if (_bApplyTempSkinSettings && _strTempSkinSettings) {
        m->Set_strCarChassisSkin(*_strTempSkinSettings);
        if (!m->HasSkin(*_strTempSkinSettings)) m->AddSkin(*_strTempSkinSettings);
        if (auto skin = m->GetSkinProfile(*_strTempSkinSettings); skin && _previewProfile)
            skin->SetColorProfile(_previewProfile->Clone());
    }
    if (_bApplyTempTyreSettings) {
        m->Set_strActiveTire(_strTempTyreSettings);
        if (!m->GetTyreProfile(_strTempTyreSettings)) {
            // The profile is added only if it accepts the name, so the lookup below can still come
            // back empty and is tested again.
            auto tyre = std::make_shared<TireProfile>();
            if (tyre->Set_strTireName(_strTempTyreSettings)) m->AddTyreProfile(tyre);
        }
        if (auto tyre = m->GetTyreProfile(_strTempTyreSettings); tyre && _previewProfileTyres)
            tyre->SetColorProfile(_previewProfileTyres->Clone());
    }
    // Lays one previewed rim over the copy, for the front or the rear. An absent name leaves that
    // end as the source has it, even when a colour is set.
    const auto previewRim = [&](const std::optional<std::string>& name, bool rear,
                                const std::shared_ptr<ColorProfile>& colour) {
        if (!name) return;
        if (rear) m->Set_strCarRearAlloyMesh(*name);
        else m->Set_strCarAlloyMesh(*name);
        auto rim = m->GetAlloyProfile(*name);
        if (!rim) {
            m->AddAlloy(std::make_shared<AlloyProfile>(*name));
            // Looked up again so that the colour goes to the entry the profile itself holds, and
            // is skipped if there is none.
            rim = m->GetAlloyProfile(*name);
        }
        if (rim && colour) rim->SetColorProfile(colour->Clone());
    };
    // Front comes before rear. Rims are looked up by name, so if both ends preview the same rim,
    // the rear colour, when set, is applied last.
    if (_bApplyTempAlloySettings) previewRim(_strTempAlloyMeshName, false, _previewProfileAlloys);
    if (_bApplyTempRearAlloySettings) previewRim(_strTempRearAlloyMeshName, true, _previewProfileRearAlloys);
    return m;
}

std::optional<uint64_t> GarageCarTracker::Key() const {
    // The skin and wheel tests fire on every update while these colours are set.
    if (_previewProfileAlloys || _previewProfileTyres || !_cprSourceCarProfile) return std::nullopt;
    const CarProfile& p = *_cprSourceCarProfile;
    KeyHash k;
    // The address is part of the key, so switching to another source object triggers the change
    // tests even if all its values match. Any further value that a change test comes to read must
    // be added to this list as well; otherwise a change in it alone leaves the key equal and
    // UpdateSpawnedCar returns before testing.
    k.Add(_cprSourceCarProfile.get());
    k.Add(p.TargetCarFactoryID);
    k.Add(p.EquippedEngineFactoryID);
    auto engine = p.EngineProfiles.find(p.EquippedEngineFactoryID);
    k.Add(engine != p.EngineProfiles.end() && engine->second);
    if (engine != p.EngineProfiles.end() && engine->second) {
        k.Add(engine->second->_fUpgradeLevel);
        k.Add(engine->second->_bIsEngineBlown);
    }
    k.Add(p.EquippedSkinFactoryID);
    k.AddColourOf(p.SkinProfiles, p.EquippedSkinFactoryID);
    k.Add(p.EquippedTireFactoryID);
    k.Add(p.EquippedAlloyFactoryID);
    k.Add(p.EquippedRearAlloyFactoryID);
    k.AddColourOf(p.AlloyProfiles, p.EquippedAlloyFactoryID);
    k.AddColourOf(p.AlloyProfiles, p.EquippedRearAlloyFactoryID);
    k.Add(_bApplyTempEngineSettings);
    k.Add(_strTempEngineName);
    k.Add(_fTempEngineUpgradeLevel);
    k.Add(_bApplyTempSkinSettings);
    k.Add(_strTempSkinSettings);
    k.Add(_previewProfile);
    k.Add(_bApplyTempTyreSettings);
    k.Add(_strTempTyreSettings);
    k.Add(_bApplyTempAlloySettings);
    k.Add(_strTempAlloyMeshName);
    k.Add(_bApplyTempRearAlloySettings);
    k.Add(_strTempRearAlloyMeshName);
    k.Add(_previewProfileRearAlloys);
    // Losing or gaining the car object changes the key as well.
    k.Add(static_cast<bool>(_objTrackedCar));
    return k.h;
}

bool GarageCarTracker::MayHaveChanged() const {
    // No recorded profile or no stored key means there is nothing to compare with, so the full
    // path runs. The key is also absent after an update made with a rim or tyre preview colour,
    // which is why the first update after those colours are cleared still runs the tests.
    if (!_crpSpawnedCarProfile || !m_builtKey) return true;
    auto key = Key();
    return !key || *key != *m_builtKey;
}

// Without a source the key is empty, so the early exit does not apply, but the null copy below
// ends the call with the car left as it is.
void GarageCarTracker::UpdateSpawnedCar() {
    if (!MayHaveChanged()) return;
    auto m = GetModifiedCarProfile();
    if (!m) return;
    auto& s = _crpSpawnedCarProfile;
    if (!s) {
        RespawnCar(m);
    } else if (CheckForChangeInCarCarChassis(m, s)) {
        RespawnCar(m);
        // The new object has not been given the set-up mode yet, so the stored one is handed over
        // again; SetSetup would return early because the mode itself did not change.
        if (_objTrackedCar && applyCarSetup) applyCarSetup(*_objTrackedCar, _cstCarSetup);
    } else {
        // All three tests run before any reset, because ResetCarSkin writes a burn value into m
        // and the record s must stay as it was until every comparison is done.
        const bool engine = CheckForChangeInCarEngeine(m, s);
        const bool skin = CheckForChangeInCarSkin(m, s);
        const bool wheels = CheckForChangesInCarWheels(m, s);
        if (engine) ResetCarEngine(m);
        if (skin) ResetCarSkin(m);
        if (wheels) ResetCarWheels(m);
        if (!engine && !skin && !wheels) {
            // The key can differ while nothing shown does, for instance when the source is
            // replaced by an equal copy. Storing the new key lets the next update stop at the
            // first line.
            m_builtKey = Key();
            return;
        }
    }
    // s refers to the member, so this replaces the record. It is a clone because m is also held as
    // cprModifiedCarProfileCache, and a later change to the cache must not alter what the car is
    // compared with.
    s = m->Clone();
    // Taken last because the key includes whether a car exists. Taken before a first build it
    // would say no car, and the next update would find a difference that is not there.
    m_builtKey = Key();
    // RespawnCar activates the car whenever a spot is still stored, and HideCar clears the park
    // number but not the spot, so a car without a park has to be hidden again here.
    if (!DoesCarHavePark()) HideCar();
}

bool GarageCarTracker::PlaceCar(Platform::SceneObject* spot, int32_t parkNumber) {
    // kKeepPark places the car without touching the stored park. Any other number is stored even
    // when there is no car yet, so a later RespawnCar knows where to put it.
    if (parkNumber != kKeepPark) {
        _trnParkPos = spot;
        _iParkNumber = parkNumber;
    }
    if (!_objTrackedCar) {
        Error("Target Car is null");
        return false;
    }
    if (!spot) return false;
    _objTrackedCar->SetActive(true);
    // The car's lowest point rests on the spot; the kit car settles it from there.
    auto& t = _objTrackedCar->transform();
    const auto& at = spot->transform();
    const float bottom = CarSpawner::GetObjectBottom(*_objTrackedCar);
    // Subtracting the bottom lifts or lowers the car: with a spot at height 2 and a bottom of
    // -0.5, the car goes to height 2.5.
    t.SetPosition(at.Position() - Platform::Vec3(0, bottom, 0));
    t.SetRotation(at.Rotation());
    return true;
}

// Builds from a default profile when given none. It overwrites the reference to the tracked object
// without destroying that object, so RespawnCar calls DestroyCar first. If the factory or its car
// is missing, the tracker ends up with no car.
void GarageCarTracker::SpawnCar(std::shared_ptr<CarProfile> profile) {
    if (!profile) {
        Error("Passed car profile is null unable to spawn car");
        profile = CarProfile::CreateDefault();
    }
    _crpSpawnedCarProfile = profile;
    if (auto* music = MusicManager::Instance()) music->StopCarMusic();
    auto* factory = CarFactory::Instance();
    auto player = factory && profile ? factory->GetCar(profile) : nullptr;
    _objTrackedCar = player && player->car ? &player->car->Object() : nullptr;
}

void GarageCarTracker::RespawnCar(std::shared_ptr<CarProfile> profile) {
    DestroyCar();
    SpawnCar(profile);
    // Uses the stored spot again; without one the car stays where the factory left it.
    PlaceCar(_trnParkPos.Get(), kKeepPark);
    _crpSpawnedCarProfile = profile;
}

void GarageCarTracker::HideCar() {
    if (!_objTrackedCar) {
        Error("Target car is null unable to hide something that does not exist");
        return;
    }
    _iParkNumber = kNoPark;
    _objTrackedCar->SetActive(false);
}

void GarageCarTracker::DestroyCar() {
    if (_objTrackedCar) Platform::SceneObject::DestroyImmediate(_objTrackedCar.Get());
    _objTrackedCar = nullptr;
}

void GarageCarTracker::DestroyTracker() {
    DestroyCar();
    // Empty profiles rather than null ones, so code that reads them still finds an object.
    // Dropping the key makes the next update run in full.
    _cprSourceCarProfile = std::make_shared<CarProfile>();
    _crpSpawnedCarProfile = std::make_shared<CarProfile>();
    m_builtKey.reset();
}

// Sends the stored mode to the car even if it was sent before, unlike SetSetup, which ignores an
// unchanged mode. A missing hook and a hook that returns false are reported alike.
void GarageCarTracker::SetCarState() {
    if (!_objTrackedCar) {
        Error("Cartracker is not currently tracking a car unable to set car state");
        return;
    }
    if (!applyCarSetup || !applyCarSetup(*_objTrackedCar, _cstCarSetup)) Error("Car setup script not sound on the tracked car");
}

bool GarageCarTracker::CheckForChangeInCarCarChassis(const std::shared_ptr<CarProfile>& m,
                                                     const std::shared_ptr<CarProfile>& s) {
    if (!BothProfiles(m, s)) return false;
    return m->_strCarChassisName() != s->_strCarChassisName();
}

bool GarageCarTracker::CheckForChangeInCarEngeine(const std::shared_ptr<CarProfile>& m,
                                                  const std::shared_ptr<CarProfile>& s) {
    if (!BothProfiles(m, s)) return false;
    return m->_strEngineName() != s->_strEngineName() || m->GetEngineUpgradeLevel() != s->GetEngineUpgradeLevel() ||
           m->IsEngineBlown() != s->IsEngineBlown();
}

bool GarageCarTracker::CheckForChangeInCarSkin(const std::shared_ptr<CarProfile>& m,
                                               const std::shared_ptr<CarProfile>& s) const {
    if (!BothProfiles(m, s, "null saved car profile passed unable to detect changes in the car settings")) return false;
    const auto mName = m->_strCarChassisSkin(), sName = s->_strCarChassisSkin();
    // Keyed on the rim preview colour, not the skin's: the skin is re-applied on every update
    // while a rim colour is previewed.
    if (mName != sName || _previewProfileAlloys) return true;
    auto a = mName ? m->GetSkinProfile(*mName) : nullptr;
    auto b = sName ? s->GetSkinProfile(*sName) : nullptr;
    // Colours are compared only if both skins have a profile; a skin without one counts as
    // unchanged as long as the names match.
    return a && b && !SameColour(a->GetColorProfile(), b->GetColorProfile());
}

bool GarageCarTracker::CheckForChangesInCarWheels(const std::shared_ptr<CarProfile>& m,
                                                  const std::shared_ptr<CarProfile>& s) const {
    if (!m || !s) return false;
    if (m->_strActiveTire() != s->_strActiveTire() || m->_strCarAlloyMesh() != s->_strCarAlloyMesh()) return true;
    // Both sides are filled in before the ids are compared. With front 7 on both, rear -1 in one
    // and rear 7 in the other, the cars look the same, and without this step -1 against 7 would
    // count as a change.
    if (m->EquippedRearAlloyFactoryID == IntIDs::NULL_ID) m->EquippedRearAlloyFactoryID = m->EquippedAlloyFactoryID;
    if (s->EquippedRearAlloyFactoryID == IntIDs::NULL_ID) s->EquippedRearAlloyFactoryID = s->EquippedAlloyFactoryID;
    if (m->EquippedRearAlloyFactoryID != s->EquippedRearAlloyFactoryID) return true;
    // The rear preview colour is not tested here: GetModifiedCarProfile has already put it on the
    // rear rim of m, so the colour comparison below finds it.
    if (_previewProfileAlloys || _previewProfileTyres) return true;
    auto mf = FrontRim(*m), sf = FrontRim(*s), mr = RearRim(*m), sr = RearRim(*s);
    // If one of the four rims has no profile, the colours cannot be compared and the wheels count
    // as unchanged.
    if (!mf || !sf || !mr || !sr) return false;
    return !SameColour(ColourOf(mf), ColourOf(sf)) || !SameColour(ColourOf(mr), ColourOf(sr));
}

bool GarageCarTracker::ResetCarEngine(const std::shared_ptr<CarProfile>& m) {
    if (!CanReset(m)) return false;
    const auto name = m->_strEngineName().value_or("");
    if (name.empty()) {
        Error("not all car save data was retrived");
        return false;
    }
    if (!_objTrackedCar->GetComponent<CarFitting>()) {
        Error("CarChassis component was not found unable to rest car values");
        return false;
    }
    EngineFactory::ChangeCarEngine(_objTrackedCar.Get(), name, m->GetEngineUpgradeLevel(), m->IsEngineBlown());
    return true;
}

bool GarageCarTracker::ResetCarSkin(const std::shared_ptr<CarProfile>& m) {
    if (!CanReset(m)) return false;
    if (!_objTrackedCar->GetComponent<CarFitting>()) {
        Error("CarChassis component was not found unable to rest car values");
        return false;
    }
    const auto name = m->_strCarChassisSkin().value_or("");
    auto skin = m->GetSkinProfile(name);
    // The burn value comes from the skin profile the factory retrieves, not from the copy, and is
    // set before ChangeSkin so that the skin is applied with it. Without a factory or a retrieved
    // skin, the copy's own value stays.
    if (auto* factory = CarFactory::Instance(); factory && skin)
        if (auto saved = factory->RetrieveUserSkinProfile(*m, name)) skin->burnValue = saved->burnValue;
    SkinFactory::ChangeSkin(*_objTrackedCar, name, skin, true);
    return true;
}

bool GarageCarTracker::ResetCarWheels(const std::shared_ptr<CarProfile>& m) {
    if (!CanReset(m)) return false;
    auto front = FrontRim(*m);
    auto rear = RearRim(*m);
    auto tyre = m->GetActiveTireProfile();
    const std::string frontName = front ? front->_strAlloyName() : std::string();
    // A rear rim that is missing or unnamed takes the front's name. The front colour is used only
    // if the rear rim is missing altogether; an unnamed one keeps its own colour.
    const std::string rearName = rear && !rear->_strAlloyName().empty() ? rear->_strAlloyName() : frontName;
    const auto frontColour = ColourOf(front);
    const auto rearColour = rear ? ColourOf(rear) : frontColour;
    const std::string tyreName = tyre ? tyre->_strTireName().value_or("") : std::string();
    // The rear name needs no test, since it falls back to a front name known to be filled here. A
    // filled tyre name also proves that tyre is not null, which the SetTyre call below relies on.
    if (frontName.empty() || tyreName.empty()) {
        Error("not all car save data was retrived");
        return false;
    }
    if (!_objTrackedCar->GetComponent<CarFitting>()) {
        Error("Car Wheel Manager component was not found unable to rest car values");
        return false;
    }
    // Each end gets its own call, so front and rear can carry different rims and colours.
    TireFactory::SetAlloy(*_objTrackedCar, frontName, frontColour, false, true);
    TireFactory::SetAlloy(*_objTrackedCar, rearName, rearColour, true, false);
    TireFactory::SetTyre(*_objTrackedCar, tyreName, tyre->GetColorProfile());
    return true;
}

bool GarageCarTracker::ResetCarWheels() {
    // The cache becomes a plain copy of the source, so previews laid over the earlier one are gone
    // from it. Without a source, CanReset logs the reason and the call returns false.
    cprModifiedCarProfileCache = _cprSourceCarProfile ? _cprSourceCarProfile->Clone() : nullptr;
    return ResetCarWheels(_cprSourceCarProfile);
}

// Clearing changes the key, so the next update restores the source's engine: with level 1 in the
// source and level 2 previewed, the new copy has 1, the record has 2, and ResetCarEngine runs.
void GarageCarTracker::ClearEngineMods() {
    _bApplyTempEngineSettings = false;
    _strTempEngineName.clear();
    _fTempEngineUpgradeLevel = 0.0f;
}

// The name stays behind, but with the flag off GetModifiedCarProfile ignores it.
void GarageCarTracker::ClearSkinMods() {
    _bApplyTempSkinSettings = false;
    _previewProfile = nullptr;
}

void GarageCarTracker::ClearTyreMods() {
    _bApplyTempTyreSettings = false;
    _strTempTyreSettings.clear();
    _previewProfileTyres = nullptr;
}

// Ends the front and rear previews together. The rim names stay and have no effect while the flags
// are off.
void GarageCarTracker::ClearAlloyMods() {
    _bApplyTempAlloySettings = false;
    _bApplyTempRearAlloySettings = false;
    _previewProfileAlloys = nullptr;
    _previewProfileRearAlloys = nullptr;
}

void GarageCarTracker::ClearAllMods() {
    ClearEngineMods();
    ClearSkinMods();
    ClearTyreMods();
    ClearAlloyMods();
}
