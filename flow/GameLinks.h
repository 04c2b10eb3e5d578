#pragma once

// Connects the layers that cannot see each other: the screen fade asks the save system for its
// quick saves, the save code fades through the UI, the UI sits behind the state tree's calls,
// the state-change components reach the back button and the fade, the taxi warning reaches its
// UI button and the player's profile, the car's driving actions are bound to the keyboard and
// pads, the scoring's templates (move alert, reward-manager object) are registered, and the
// game's content (data/Content) becomes the catalogue the profile, the car factory and the
// unlock checks use, and the profile reads reputation levels from the progression layer. The
// game's start-up (GameStartup) installs them once; RemoveGameLinks undoes it (tests, shutdown).
//
// Templates and per-engine events live in an engine, and the game's engines are made after
// start-up, so InstallGameLinks runs InstallEngineLinks in the current engine (if any) and in
// every engine built until RemoveGameLinks.
void InstallGameLinks();
void RemoveGameLinks();
// What each engine needs: the content's scenes and templates, the alert kinds, the move alert,
// the reward-manager object, the garage's shown car and the bundle bookkeeping, the work
// manager that finishes due garage work, the race camera rig, the arena templates and each
// arena's life as its scene loads, and the reputation-level managers.
void InstallEngineLinks();

inline constexpr const char* kGarageDisplayTemplate = "Garage/GarageCarDisplay";
inline constexpr const char* kAssetBundlesTemplate = "DisposableManagers/AssetBundles";
