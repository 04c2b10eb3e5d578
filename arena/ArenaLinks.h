#pragma once

// How the arena's life joins the game. The process-wide part lets the scoring reach the crowd
// of whatever arena is loaded; the per-engine part registers the arena templates and builds
// each arena's life when its scene has loaded.
namespace ArenaLinks {
void InstallGameHooks();
void RemoveGameHooks();
void InstallEngine();
// Whether the current engine builds arena life on scene loads.
bool EngineInstalled();
} // namespace ArenaLinks
