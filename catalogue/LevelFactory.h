#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/CurrentInstance.h"
#include "catalogue/LevelMetaData.h"
#include "catalogue/TemplateResourceManager.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/LevelSaveManager.h"
#include "profile/ProfileSave.h"

namespace Platform {
class SceneObject;
class Transform;
}

// The race levels by name with their metadata, the arenas they are played in, the level set to
// load next and its scene. A level's persistent id keys its statistics in the profile.
class LevelFactory : public TemplateResourceManager, public CurrentInstance<LevelFactory> {
public:
    // The layer of an arena's solid boxes and props, which the cars' crash and close-call
    // monitors watch; the ground stays on the default layer so driving on it is no crash.
    static constexpr int kObstacleLayer = 9;

    std::vector<LevelMetaData> Levels; // in tree order
    std::map<std::string, ArenaAsset, std::less<>> Arenas; // by scene name

    // `s_lvfLevelFactory`: the current content's level factory.
    static LevelFactory* LevelFactoryInstance() { return Instance(); }

    static inline PerEngineStatic<struct LevelFactorySstrLevelToLoad, std::string> s_strLevelToLoad;
    static inline PerEngineStatic<struct LevelFactorySstrSceneToLoad, std::string> s_strSceneToLoad;

    // Records the level and its scene; remembers it for its mode when its item is unlocked.
    static void SetLevelToLoad(const std::string& levelName);
    // Records the level, spawns it when its scene is active, points the loading state at the
    // scene, clears the level's new mark, and changes to the level's loading state (switchState)
    // or to targetState.
    static void LoadLevel(const std::string& levelName, bool switchState = true, const std::string& targetState = {},
                          GameMode targetMode = GameMode::DEFAULT);
    static const std::string& GetLastLevelName() { return s_strLevelToLoad; }

    // Builds the level set to load under LevelOrigin when its scene is the active one.
    void SpawnLevel();
    void ClearGameZone();
    Platform::Transform& LevelOrigin();

    static LevelMetaData* GetLevelMetaData(std::string_view levelName);
    static LevelMetaData* GetLastLevelMetaData();
    static LevelMetaData* GetLastLevelMetadataForMode(GameMode mode);
    static std::vector<LevelMetaData*> GetAllLevels();
    static std::vector<LevelMetaData*> RetrieveLevelMetadata(std::string_view sceneName, GameMode mode);
    // Not hidden, and unlocked unless includeLocked.
    static std::vector<LevelMetaData*> RetrieveLevelMetaDataListByGameMode(GameMode mode, bool includeLocked);
    static LevelMetaData* RetrieveRandomLevelMetaData(GameMode mode, bool includeLocked);
    static std::vector<LevelMetaData*> GetMetadataForAllLevelsInScene(std::string_view sceneName);
    // The level whose node is named so (markers kept), or none.
    static LevelMetaData* RetrieveLevelMetaDataByName(std::string_view levelName);
    // The level's money price; the largest float (unaffordable) for a level without one.
    static float GetLevelCost(std::string_view levelName);

    // Metadata of kind T on a level's node (T a node component or a part of the level's data).
    template <class T>
    static T* GetLevelMetaDataOfType(std::string_view levelName) {
        if (levelName.empty() || !Instance()) {
            Platform::Log::Error("[LevelFactory] Couldn't find level meta data with name " + std::string(levelName));
            return nullptr;
        }
        return Instance()->GetResourceMetaData<T>(levelName);
    }
    template <class T>
    static T* GetLastLevelMetaDataOfType() {
        if (!Instance() || s_strLevelToLoad->empty()) return nullptr;
        return Instance()->GetResourceMetaData<T>(s_strLevelToLoad.get());
    }
    // The level nodes that carry a T, in tree order (inactive ones included).
    template <class T>
    static std::vector<ResourceNode*> GetMetaDataObjectOnObjectsWithMetaDataType() {
        std::vector<ResourceNode*> out;
        if (!Instance()) {
            Platform::Log::Error("[LevelFactory] Level Factory not set up");
            return out;
        }
        Instance()->CollectNodes(Instance()->Root(), [&](ResourceNode& node) {
            if (MetaDataOn<T>(node)) out.push_back(&node);
        });
        return out;
    }
    // For each T below the factory, the U on the same node where there is one.
    template <class T, class U>
    static std::vector<U*> GetMetaDataObjectOnObjectsWithMetaDataType() {
        std::vector<U*> out;
        for (ResourceNode* node : GetMetaDataObjectOnObjectsWithMetaDataType<T>())
            if (U* u = MetaDataOn<U>(*node)) out.push_back(u);
        return out;
    }

    // Statistics items of type T in the live profile's entry of a level.
    template <class T>
    static std::shared_ptr<T> AddDataItemsToLevelSave(std::string_view levelName, bool overwrite, bool duplicate) {
        if (levelName.empty()) {
            Platform::Log::Error("[LevelFactory] No level was loaded unable to save level save data");
            return nullptr;
        }
        const auto& live = ProfileSave::Live();
        if (!live) {
            Platform::Log::Error("[LevelFactory] level save manager was not fetched from the profile save");
            return nullptr;
        }
        auto entry = live->LevelManager().AddLevelSave(levelName, false);
        if (!entry) {
            Platform::Log::Error("[LevelFactory] level save entry was not fetched from the level manager");
            return nullptr;
        }
        return entry->AddSaveDataItem<T>(overwrite, duplicate);
    }
    template <class T>
    static std::shared_ptr<T> AddDataItemsToLastLevelSave(bool overwrite, bool duplicate) {
        return AddDataItemsToLevelSave<T>(s_strLevelToLoad.get(), overwrite, duplicate);
    }
    template <class T>
    static std::shared_ptr<T> GetLeveSaveDataItem(std::string_view levelName, bool createEntry) {
        if (levelName.empty()) {
            Platform::Log::Error("[LevelFactory] null level name was passed");
            return nullptr;
        }
        const auto& live = ProfileSave::Live();
        if (!live) {
            Platform::Log::Error("[LevelFactory] Save data not set up");
            return nullptr;
        }
        auto entry = live->LevelManager().GetLevelSave(levelName, createEntry);
        if (!entry) {
            Platform::Log::Error(std::string("[LevelFactory] ") +
                                 (createEntry ? "unable to get/add level save entry for level " : "unable to get level save entry for level ") +
                                 std::string(levelName));
            return nullptr;
        }
        return entry->GetSaveDataItem<T>(true);
    }
    template <class T>
    static std::shared_ptr<T> GetLastLevelSaveDataItem(bool createEntry) {
        return GetLeveSaveDataItem<T>(s_strLevelToLoad.get(), createEntry);
    }

    // Each challenge level's neighbours: the challenge levels before and after it among its
    // siblings.
    void FindPrevNextChallenges();
    const ArenaAsset* GetArena(std::string_view sceneName) const;

    // The stored-settings key of the last level chosen for a mode.
    static std::string LastSetLevelKey(GameMode mode) { return "LastSetLevelFor" + ToString(mode); }

    // Builds what upper layers add to a level's template (its challenge), after its props.
    static inline std::function<void(const LevelMetaData&, Platform::SceneObject& root)> buildLevelContent;

    // Resource path of a level's template and the builders of arena scenes and level templates.
    static std::string LevelTemplatePath(std::string_view levelName) { return "Levels/" + std::string(levelName); }
    void RegisterScenesAndTemplates() const;
    // Builds an arena's ground, solid boxes and spawner into the active scene.
    static void BuildArena(const ArenaAsset& arena);

protected:
    const char* LogTag() const override { return "[LevelFactory] "; }
    template <class F>
    static void CollectNodes(ResourceNode& node, F&& visit) {
        for (const auto& child : node.Children()) {
            visit(*child);
            CollectNodes(*child, visit);
        }
    }

private:
    Platform::Ref<Platform::SceneObject> _trnLevelOrigin; // "LevelRoot", found again when destroyed
};
