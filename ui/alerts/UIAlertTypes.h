#pragma once

#include <cstdint>

// States of an alert; they only move forward in normal use and anchors compare them by number.
enum class UIAlertState : int32_t { Waiting = 0, Entering = 1, Presenting = 2, Holding = 3, Exiting = 4, Destroy = 5 };

// Flash enters, shows and leaves by itself; Hold stays until sent to Exiting; the Instant forms
// skip the enter clip and show at full opacity.
enum class UIAlertBehaviour : int32_t { Flash = 0, Hold = 1, Instant = 2, InstantHold = 3 };

enum class LevelUpType : int32_t { Player = 0, Car = 1 };

enum class UIAnchorListDirection : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
enum class UIAnchorListPivot : int32_t { Start = 0, End = 1, Center = 2 };

const char* ToString(UIAlertState state);
const char* ToString(UIAlertBehaviour behaviour);
