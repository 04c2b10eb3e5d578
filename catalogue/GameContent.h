#pragma once

#include <memory>
#include <string>
#include <string_view>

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

private:
    void LoadCar(std::string_view name);
    void LoadTyres(std::string_view name);
    void LoadRims(std::string_view name);
    void LoadArena(std::string_view name);
    void Finish();

    int m_refused = 0;
    static inline GameContent* s_current = nullptr;

    friend class ContentLoader;
};
