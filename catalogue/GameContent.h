#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/Factories.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/UnlockableItemTracker.h"

// The game's content as read from data/Content: the factories with their parts, the level
// factory with its arenas and levels, and the catalogue of store and level entries. Every entry
// is checked on its own; a bad one is refused with a line naming its file and itself, and the
// rest load.
class GameContent {
public:
    CarFactory Cars;
    EngineFactory Engines;
    SkinFactory Skins;
    TireFactory Tires;
    LevelFactory Levels;
    UnlockableItemTracker Catalogue;

    // Reads the index (a data asset path) and every file it names; none when the index itself
    // cannot be read.
    static std::unique_ptr<GameContent> Load(std::string_view index = "Content/Catalogue");

    // Makes this content current: factory instances, catalogue tracker, the profile's catalogue,
    // scenes and templates of the running engine, and the unlock checks after quick saves and
    // scene loads. One content is current at a time.
    void Install();
    void Uninstall();
    // What one engine needs of the content: arena scenes, chassis and level templates, and the
    // unlock check after its scene loads. Install runs it in the running engine; later engines
    // need it run in them too.
    void RegisterWithEngine();

    static GameContent* Current() { return s_current; }
    int RefusedEntries() const { return m_refused; }

    // A loaded entry as its manager's tree gets it: which manager, its name and id, the group
    // node it sits under (a level's arena scene, rims or rubbers), and its prefetch and metadata.
    struct ResourceNote {
        TemplateResourceManager* manager = nullptr;
        std::string name;
        int32_t id = -1;
        std::string group;
        int priority = 0;
        float cost = 0.0f;
        nlohmann::json metadata;
    };

private:
    // Builds each manager's resource tree from the loaded entries and its maps from the tree.
    void FillManagers(const std::vector<ResourceNote>& notes);
    void LoadCar(std::string_view name);
    void LoadTyres(std::string_view name);
    void LoadRims(std::string_view name);
    void LoadArena(std::string_view name);
    void Finish();

    int m_refused = 0;
    static inline GameContent* s_current = nullptr;

    friend class ContentLoader;
};
