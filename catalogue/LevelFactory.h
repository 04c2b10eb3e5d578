#pragma once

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
#include "platform/engine/SceneObject.h"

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

    static inline std::string s_strLevelToLoad;
    static inline std::string s_strSceneToLoad;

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

private:
    Platform::Ref<Platform::SceneObject> m_origin; // "LevelRoot", found again when destroyed
};
