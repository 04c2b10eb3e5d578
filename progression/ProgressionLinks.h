#pragma once

// The progression layer's links, installed by the game's start-up (flow/GameLinks): the
// profile's level hooks (player level of a reputation, a chassis' top car reputation) and the
// opponents' view of the player's level read the engine's level managers, the profile's
// level-up and shop-purchase analytics go to VelkorAnalytics; each engine gets its
// managers with the tables of data/Progression.
namespace ProgressionLinks {

void Install();
void Remove();
// The current engine's reputation-level managers, the achievements service and the advertising
// identifier's request (all kept across loads).
void InstallEngine();

} // namespace ProgressionLinks
