/*
 * Gives the alert and reward enums readable names; a value outside an enum yields "Unknown"
 * instead of failing. The reward names also become the names of the icon objects in the alert
 * templates.
 */
#include "ui/alerts/UIAlertTypes.h"

#include "ui/alerts/Reward.h"

const char* ToString(UIAlertState state)
{
    switch (state) {
    case UIAlertState::Waiting: return "Waiting";
    case UIAlertState::Entering: return "Entering";
    case UIAlertState::Presenting: return "Presenting";
    case UIAlertState::Holding: return "Holding";
    case UIAlertState::Exiting: return "Exiting";
    case UIAlertState::Destroy: return "Destroy";
    }
    // The switch has no default, so only a number cast from outside the enum gets here.
    return "Unknown";
}

const char* ToString(UIAlertBehaviour behaviour)
{
    switch (behaviour) {
    case UIAlertBehaviour::Flash: return "Flash";
    case UIAlertBehaviour::Hold: return "Hold";
    case UIAlertBehaviour::Instant: return "Instant";
    case UIAlertBehaviour::InstantHold: return "InstantHold";
    }
    return "Unknown";
}

const char* ToString(RewardType type)
{
    // Indexed by the enum's number, so the order must follow RewardType exactly; a type inserted
    // in the middle needs its name at the same place. Too few names would leave null entries at
    // the end.
    static const char* const kNames[kRewardTypeCount] = {
        "Vevozer",        "Drift",           "Crabbing",      "PathFollow",    "Crowd",       "Donut",
        "Eight",          "OneEightyTurn",   "ThreeSixtyTurn", "FiveFortyTurn", "SevenTwentyTurn",
        "HandbrakeTurn",  "JTurn",           "CloseCall",     "Crash",         "TyreBlowout", "EngineBlowout",
        "SlowMo",         "Nitro",           "RideBonus",     "TyreFlames"};
    int i = static_cast<int>(type);
    return i >= 0 && i < kRewardTypeCount ? kNames[i] : "Unknown";
}
