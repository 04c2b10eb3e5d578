/*
 * Holds the meeting points between the state tree and the subsystems above it. Each setter
 * overwrites one plain pointer and its getter returns it, null until something is installed;
 * nothing here owns or deletes the target, so an owner clears its link with null before it dies.
 * The pointers are shared by the whole process, while the deactivation event is looked up per
 * engine.
 */
#include "core/states/StateTreeLinks.h"

#include "platform/engine/Engine.h"

namespace StateTreeLinks {

namespace {
ICameraFreezer* s_cameraFreezer = nullptr;
IScreenFade* s_screenFade = nullptr;
IAtlasPreparer* s_atlasPreparer = nullptr;
IBackgroundRefresher* s_scoreRefresher = nullptr;
IBackgroundRefresher* s_tournamentRefresher = nullptr;
} // namespace

void SetCameraFreezer(ICameraFreezer* freezer) { s_cameraFreezer = freezer; }
ICameraFreezer* CameraFreezer() { return s_cameraFreezer; }
void SetScreenFade(IScreenFade* fade) { s_screenFade = fade; }
IScreenFade* ScreenFade() { return s_screenFade; }
void SetAtlasPreparer(IAtlasPreparer* preparer) { s_atlasPreparer = preparer; }
IAtlasPreparer* AtlasPreparer() { return s_atlasPreparer; }
void SetScoreRefresher(IBackgroundRefresher* refresher) { s_scoreRefresher = refresher; }
IBackgroundRefresher* ScoreRefresher() { return s_scoreRefresher; }
void SetTournamentRefresher(IBackgroundRefresher* refresher) { s_tournamentRefresher = refresher; }
IBackgroundRefresher* TournamentRefresher() { return s_tournamentRefresher; }

// Each engine's trees announce to that engine's listeners.
Platform::Event<RootState&>& BeforeTreeDeactivation()
{
    return Platform::PerEngineValue<struct BeforeTreeDeactivationTag, Platform::Event<RootState&>>();
}

} // namespace StateTreeLinks
