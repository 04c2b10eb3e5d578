/*
 * Decides whether a race is running and clears the hooks.
 */
#include "car/control/CarLinks.h"

#include "core/states/BaseState.h"
#include "core/states/States.h"

bool CarLinks::IsRacing()
{
    // An installed hook decides alone; the state's class name is compared only without one, and no
    // current state counts as not racing.
    if (isRacing) return isRacing();
    BaseState* current = States::current();
    if (!current) return false;
    const std::string& name = current->StateClassName();
    return name == "InGamePlayState" || name == "MultiPlayerState";
}

void CarLinks::Reset()
{
    nextDrivingCamera = nullptr;
    startPowerUp = nullptr;
    isBoosting = nullptr;
    tournamentRules = nullptr;
    isRacing = nullptr;
    subscribeBoosts = nullptr;
    unsubscribeBoosts = nullptr;
    engineVolumeMultiplier = nullptr;
    garageCarAccelerating = nullptr;
}
