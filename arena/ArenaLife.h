#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform {
class SceneObject;
}
class CrowdManager;

// What brings an arena to life beyond its solid boxes: its level box, the surfaces of its
// pieces, its crowd, force fields, swings, loose props that come back, race obstacles,
// position triggers and screens. Each arena's is a data asset "Content/ArenaLife/<scene>",
// built into the scene when the arena loads.
class ArenaLife {
public:
    static std::string AssetPath(std::string_view scene) { return "Content/ArenaLife/" + std::string(scene); }

    // Builds the asset of the scene under a new root "ArenaLife"; none (no log line) when the
    // scene has no asset, none with a log line when the asset is not an object.
    static Platform::SceneObject* BuildForScene(std::string_view scene);
    static Platform::SceneObject* Build(const nlohmann::json& life, std::string_view scene);

    // Gives a car its collision surface, contact events, impact and scrape sounds and sparks
    // (once; a car already fitted is left as it is).
    static void FitCarCollisionEffects(Platform::SceneObject& car);
    // The templates each engine needs ("FX/ScrapeParticles" and the crowd's).
    static void RegisterTemplates();
};
