/*
 * Looks levels up by name, scene, mode or unlock state, records which one to load, and builds
 * arenas and level props out of boxes. The chosen level and its scene are kept in per-engine
 * statics that SetLevelToLoad writes and SpawnLevel reads, so the choice has to be made before
 * spawning. LoadLevel checks that the scene is registered and SpawnLevel that the template is, and
 * either registers everything when its own is absent. Unlock state comes from the active item
 * tracker and statistics from the live profile; when one of these is absent, the methods fall back
 * to a default, null or no action.
 */
#include "catalogue/LevelFactory.h"

#include <limits>

#include "catalogue/CarSpawner.h"
#include "catalogue/LevelComponents.h"
#include "catalogue/UnlockableItemTracker.h"
#include "core/states/LoadlevelBase.h"
#include "core/states/States.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "vehicle/Material.h"

using Platform::Log;

namespace {

// Null both when no tracker is active and when the tracker has no such item, so callers need only
// one test.
std::shared_ptr<UnlockableItemBase> ItemOf(const LevelUnlockMetaData& unlock) {
    auto* tracker = UnlockableItemTracker::Active();
    return tracker ? tracker->GetUnlock(unlock._ullUnlockTracker) : nullptr;
}

void BuildBox(const ArenaBox& box, Platform::SceneObject* parent) {
    auto object = Platform::SceneObject::Create(box.Name.empty() ? std::string("Box") : box.Name, parent);
    // Local to the parent: an arena's boxes are placed relative to its root, a level's props
    // relative to the spawned template.
    object->GetTransform().SetLocalPosition(box.Center);
    object->GetTransform().SetLocalRotation(Platform::Quat::Euler(box.Rotation));
    // Ramps are driven on, like the ground; the other boxes are what a car can crash into.
    if (box.Ramp) object->SetTag("Ramp");
    else object->SetLayer(LevelFactory::kObstacleLayer);
    object->AddComponent<Platform::BoxCollider>()->SetSize(box.Size);
    object->AddComponent<Ruvex::RUVEXMaterial>()->surfaceType(Ruvex::SurfaceType::Asphalt);
    // The component reads these fields once, in OnStart, so they are filled in here. With Enabled
    // true and InverseElsewhere true the box shows in the named level and is hidden in others;
    // with InverseElsewhere false the other levels leave it as built.
    if (box.DuringLevel) {
        auto state = object->AddComponent<SetObjectEnabledStateDuringLevel>();
        state->_strLevelName = box.DuringLevel->Level;
        state->_bEnabledStateToSet = box.DuringLevel->Enabled;
        state->_bApplyInverseWhenNotTargetLevel = box.DuringLevel->InverseElsewhere;
    }
}

} // namespace

bool LevelUnlockMetaData::IsUnlocked() const {
    auto item = ItemOf(*this);
    return !item || item->IsUnlocked();
}

int LevelUnlockMetaData::GetUnlockLevel() const {
    auto item = ItemOf(*this);
    return item ? item->_iUnlockRepLevel : 0;
}

// The result points into the Levels vector, so adding or removing levels can leave it dangling.
// With duplicate names the first entry wins.
LevelMetaData* LevelFactory::GetLevelMetaData(std::string_view levelName) {
    if (levelName.empty() || !Instance()) return nullptr;
    for (auto& level : Instance()->Levels)
        if (level.Name == levelName) return &level;
    return nullptr;
}

LevelMetaData* LevelFactory::GetLastLevelMetaData() { return GetLevelMetaData(s_strLevelToLoad.get()); }

// The name comes from stored settings and may no longer exist in the current content, in which
// case the lookup gives null.
LevelMetaData* LevelFactory::GetLastLevelMetadataForMode(GameMode mode) {
    const std::string name = Platform::StoredSettings::GetString(LastSetLevelKey(mode));
    return name.empty() ? nullptr : GetLevelMetaData(name);
}

std::vector<LevelMetaData*> LevelFactory::GetAllLevels() {
    std::vector<LevelMetaData*> out;
    if (Instance())
        for (auto& level : Instance()->Levels) out.push_back(&level);
    return out;
}

std::vector<LevelMetaData*> LevelFactory::RetrieveLevelMetadata(std::string_view sceneName, GameMode mode) {
    std::vector<LevelMetaData*> out;
    for (auto* level : GetAllLevels())
        if (level->_sclTargetScene == sceneName && level->_gmdGameMode == mode) out.push_back(level);
    return out;
}

std::vector<LevelMetaData*> LevelFactory::RetrieveLevelMetaDataListByGameMode(GameMode mode, bool includeLocked) {
    std::vector<LevelMetaData*> out;
    auto* tracker = UnlockableItemTracker::Active();
    for (auto* level : GetAllLevels()) {
        if (level->_gmdGameMode != mode) continue;
        // A level without icon data is not listed by mode; nor is a hidden one.
        if (!level->Icon || level->Icon->isHidden) continue;
        if (!includeLocked) {
            // A level without a catalogue item counts as locked here, whereas
            // LevelUnlockMetaData::IsUnlocked treats a missing item as unlocked. The item is
            // looked up by the level's name, not by _ullUnlockTracker.
            auto item = tracker ? tracker->GetUnlock(level->Name) : nullptr;
            if (!item || !item->IsUnlocked()) continue;
        }
        out.push_back(level);
    }
    return out;
}

LevelMetaData* LevelFactory::RetrieveRandomLevelMetaData(GameMode mode, bool includeLocked) {
    auto list = RetrieveLevelMetaDataListByGameMode(mode, includeLocked);
    if (list.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three levels give Range(0, 3), which must yield
    // 0, 1 or 2. The empty list has already returned above.
    return list[static_cast<size_t>(Platform::Random::Engine().Range(0, static_cast<int>(list.size())))];
}

std::vector<LevelMetaData*> LevelFactory::GetMetadataForAllLevelsInScene(std::string_view sceneName) {
    if (!Instance()) {
        Log::Error("[LevelFactory] Level factory is not set up");
        return {};
    }
    std::vector<LevelMetaData*> out;
    for (auto* level : GetAllLevels())
        if (level->_sclTargetScene == sceneName) out.push_back(level);
    return out;
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer stays valid until that arena is removed.
const ArenaAsset* LevelFactory::GetArena(std::string_view sceneName) const {
    auto it = Arenas.find(sceneName);
    return it == Arenas.end() ? nullptr : &it->second;
}

// An unknown level or one without a scene returns before anything is written, so the previous
// choice stays in force.
void LevelFactory::SetLevelToLoad(const std::string& levelName) {
    auto* meta = GetLevelMetaData(levelName);
    if (!meta) {
        Log::Error("[LevelFactory] Level " + levelName + " was not found in level factory");
        return;
    }
    if (meta->_sclTargetScene.empty()) {
        Log::Error("[LevelFactory] Level " + levelName + " meta data was not set up correctly");
        return;
    }
    // Recorded ahead of the unlock checks: a level that is locked or has no unlock data is still
    // set to load, but is not remembered as the last one for its mode.
    s_strSceneToLoad = meta->_sclTargetScene;
    s_strLevelToLoad = levelName;
    if (!meta->Unlock) {
        Log::Error("[LevelFactory] No LevelUnlockMetaData found on LevelMetaData - " + meta->Name);
        return;
    }
    auto item = ItemOf(*meta->Unlock);
    if (!item) {
        Log::Error("[LevelFactory] UnlockableItemBase is null - ");
        return;
    }
    if (item->IsUnlocked()) Platform::StoredSettings::SetString(LastSetLevelKey(meta->_gmdGameMode), levelName);
}

void LevelFactory::LoadLevel(const std::string& levelName, bool switchState, const std::string& targetState,
                             GameMode targetMode) {
    if (!Instance()) return;
    SetLevelToLoad(levelName);
    auto* meta = GetLevelMetaData(levelName);
    // SetLevelToLoad returns nothing, so a refused level is recognised by the recorded name still
    // being a different one.
    if (!meta || s_strLevelToLoad != levelName) return;
    // An engine started after the content was installed has not seen its scenes yet.
    if (!Platform::Scenes::IsRegistered(s_strSceneToLoad.get())) Instance()->RegisterScenesAndTemplates();
    if (s_strSceneToLoad.get() == Platform::Scenes::ActiveSceneName()) Instance()->SpawnLevel();
    DynamicLoadLevelState::s_strTargetLevel = s_strSceneToLoad.get();
    if (meta->Unlock)
        if (auto item = ItemOf(*meta->Unlock)) item->SetNewUnlock(false);
    // Written into the factory's own entry, so the new mode outlasts this load and later lookups
    // by mode see it. The last-level setting was already stored under the earlier mode.
    if (targetMode != GameMode::DEFAULT) meta->_gmdGameMode = targetMode;
    const std::string state = switchState ? meta->_stlStateList : targetState;
    // Comes last so that the target scene and the mode are in place when the state changes. With
    // switchState false and no targetState, no change takes place.
    if (!state.empty()) States::ChangeState(state);
}

// Reuses the cached object, then an existing "LevelRoot" in the scene, and creates one only when
// both are lacking, so callers always get a transform.
Platform::Transform& LevelFactory::LevelOrigin() {
    if (_trnLevelOrigin == nullptr) {
        if (auto* found = Platform::SceneObject::Find("LevelRoot")) _trnLevelOrigin = found;
        else _trnLevelOrigin = Platform::SceneObject::Create("LevelRoot");
    }
    return _trnLevelOrigin.Get()->GetTransform();
}

void LevelFactory::ClearGameZone() {
    Platform::Transform& origin = LevelOrigin();
    // Counting down keeps the remaining indexes valid even if destroying a child takes it out of
    // the list at once.
    for (int i = origin.ChildCount() - 1; i >= 0; --i) Platform::SceneObject::Destroy(&origin.Child(i)->Object());
}

void LevelFactory::SpawnLevel() {
    // An empty choice means no level, so the zone is emptied. An unknown level or one from another
    // scene returns further down with the present content untouched.
    if (s_strLevelToLoad->empty()) {
        ClearGameZone();
        return;
    }
    auto* meta = GetLevelMetaData(s_strLevelToLoad.get());
    if (!meta) return;
    if (meta->_sclTargetScene != Platform::Scenes::ActiveSceneName()) {
        Log::Warning("[LevelFactory] tried to spawn level in incorrect scene");
        return;
    }
    ClearGameZone();
    if (!Platform::Resources::HasTemplate(LevelTemplatePath(meta->Name))) RegisterScenesAndTemplates();
    auto prototype = Platform::Resources::LoadTemplate(LevelTemplatePath(meta->Name));
    // The old level is already cleared by now, so a template that fails to load leaves the zone
    // empty.
    if (!prototype) return;
    auto copy = Platform::SceneObject::Instantiate(*prototype, &LevelOrigin().Object());
    copy->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
    copy->GetTransform().SetLocalRotation(Platform::Quat::Identity());
    copy->GetTransform().SetLocalScale(Platform::Vec3::One());
    Platform::Resources::UnloadUnusedAssets();
}

void LevelFactory::BuildArena(const ArenaAsset& arena) {
    auto root = Platform::SceneObject::Create(arena.Scene);
    auto ground = Platform::SceneObject::Create("Ground", root.get());
    // The ground is centred on the origin: a GroundSize of 100 gives h = 50 and corners at plus
    // and minus 50. The index order makes both triangles wind the same way, with normals towards
    // +y.
    const float h = arena.GroundSize * 0.5f;
    ground->AddComponent<Platform::MeshCollider>()->SetMesh({{-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}},
                                                            {0, 2, 1, 0, 3, 2});
    ground->AddComponent<Ruvex::RUVEXMaterial>()->surfaceType(Ruvex::SurfaceType::Asphalt);
    for (const auto& box : arena.Boxes) BuildBox(box, root.get());
    auto spawn = Platform::SceneObject::Create("CarSpawner", root.get());
    spawn->GetTransform().SetPosition(arena.SpawnPosition);
    spawn->GetTransform().SetRotation(Platform::Quat::Euler(arena.SpawnRotation));
    spawn->AddComponent<CarSpawner>();
}

void LevelFactory::RegisterScenesAndTemplates() const {
    for (const auto& [scene, arena] : Arenas) {
        // The builders run later, so each captures its own copy of the arena or level instead of a
        // reference into this factory. Changes to Arenas or Levels reach them only by registering
        // again.
        ArenaAsset copy = arena;
        Platform::Scenes::Register(scene, [copy] { BuildArena(copy); });
    }
    for (const auto& level : Levels) {
        Platform::Resources::RegisterTemplate(LevelTemplatePath(level.Name), [level](Platform::SceneObject& root) {
            for (const auto& box : level.Props) BuildBox(box, &root);
            // Tested when the template is built, not when it is registered, so the hook may be set
            // in between.
            if (buildLevelContent) buildLevelContent(level, root);
        });
    }
}

// Matches the names of tree nodes, not LevelMetaData::Name. A matching node without level metadata
// is passed over, and the first one that has it is kept.
LevelMetaData* LevelFactory::RetrieveLevelMetaDataByName(std::string_view levelName) {
    if (!Instance()) return nullptr;
    LevelMetaData* found = nullptr;
    CollectNodes(Instance()->Root(), [&](ResourceNode& node) {
        if (!found && node.Name() == levelName) found = MetaDataOn<LevelMetaData>(node);
    });
    return found;
}

float LevelFactory::GetLevelCost(std::string_view levelName) {
    LevelMetaData* level = GetLevelMetaData(levelName);
    // Tests whether a price is present, not its value, so a price of 0 is returned as 0.
    return level && level->_fLevelCost ? *level->_fLevelCost : std::numeric_limits<float>::max();
}

// For siblings A (challenge), B (freestyle) and C (challenge), A gets C as next, C gets A as
// previous, and the outer ends stay empty.
void LevelFactory::FindPrevNextChallenges() {
    CollectNodes(Root(), [](ResourceNode& node) {
        LevelMetaData* level = MetaDataOn<LevelMetaData>(node);
        if (!level || !level->Challenge || !node.Parent()) return;
        const auto& siblings = node.Parent()->Children();
        auto challengeAt = [&](size_t i) -> LevelMetaData* {
            LevelMetaData* other = MetaDataOn<LevelMetaData>(*siblings[i]);
            return other && other->Challenge ? other : nullptr;
        };
        size_t at = 0;
        while (siblings[at].get() != &node) ++at;
        // Cleared first so that a repeated run leaves no old neighbour on a level that is now
        // first or last.
        level->Challenge->PrevChallenge.clear();
        level->Challenge->NextChallenge.clear();
        // The index is unsigned, so it is tested before it is decremented; at = 0 skips the loop.
        for (size_t i = at; i-- > 0;)
            if (LevelMetaData* prev = challengeAt(i)) {
                level->Challenge->PrevChallenge = prev->Name;
                break;
            }
        for (size_t i = at + 1; i < siblings.size(); ++i)
            if (LevelMetaData* next = challengeAt(i)) {
                level->Challenge->NextChallenge = next->Name;
                break;
            }
    });
}

std::shared_ptr<LevelSaveEntry> LevelMetaData::GetLevelSave(bool create) const {
    const auto& live = ProfileSave::Live();
    return live ? live->LevelManager().GetLevelSave(Name, create) : nullptr;
}

std::shared_ptr<LevelSaveEntry> LevelMetaData::CreateLevelSaveEntry(bool overwrite) const {
    const auto& live = ProfileSave::Live();
    return live ? live->LevelManager().AddLevelSave(Name, overwrite) : nullptr;
}

void LevelMetaData::DeleteLevelSaveEntry() const {
    if (const auto& live = ProfileSave::Live()) live->LevelManager().RemoveLevelSave(Name);
}

void LevelUnlockMetaData::CreateNewUnlock(const std::string& levelName) {
    UnlockableItemTracker::SetupUnlockTracker();
    UnlockableItemTracker* tracker = UnlockableItemTracker::Active();
    if (!tracker) {
        Log::Error("[LevelUnlockMetaData] no catalogue to add the unlock of " + levelName + " to");
        return;
    }
    // An existing item is only linked, not altered: its requirement stays as it was even if
    // _iUnlockAmount differs.
    if (tracker->GetUnlock(levelName)) {
        Log::Info("[LevelUnlockMetaData] Unlock already exists");
        _ullUnlockTracker = levelName;
        return;
    }
    auto item = std::make_shared<LevelUnlockBase>();
    item->UnlockName = levelName;
    item->_ultUnlockType = UnlockableItemBase::UnlockType::STAR_COUNT;
    item->SetTargetGameMode(GameMode::CHALLENGE);
    // GetUnlockLevel reads this field back, so an amount of 12 becomes a star requirement of 12.
    item->_iUnlockRepLevel = _iUnlockAmount;
    item->_lvlLevelList = levelName;
    item->_bIsCarSpecific = false;
    tracker->AddItem(item);
    tracker->GetUnlockableItems();
    _ullUnlockTracker = item->GetUnlockName();
}
