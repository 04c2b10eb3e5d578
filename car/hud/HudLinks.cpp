/*
 * Empties the hook slots, after which the header's accessors return their defaults until an owner
 * installs a hook again.
 */
#include "car/hud/HudLinks.h"

void HudLinks::Reset()
{
    focusedCarCondition = nullptr;
    localCarCondition = nullptr;
    inRaceState = nullptr;
    raceTimerExists = nullptr;
    raceTimerTime = nullptr;
    tournament = nullptr;
    isTournamentReplay = nullptr;
    enableCameraTilt = nullptr;
    crowdExcitement = nullptr;
    crowdExcitementThreshold = nullptr;
    timeScaleShiftRunning = nullptr;
    challengeDirection = nullptr;
}
