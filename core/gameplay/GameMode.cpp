/*
 * Turns a game mode into its enumerator's name, for known values by a plain switch.
 */
#include "core/gameplay/GameMode.h"

std::string ToString(GameMode mode)
{
    switch (mode) {
    case GameMode::DEFAULT: return "DEFAULT";
    case GameMode::ALL: return "ALL";
    case GameMode::TESTDRIVE: return "TESTDRIVE";
    case GameMode::FREESTYLE: return "FREESTYLE";
    case GameMode::CHALLENGE: return "CHALLENGE";
    case GameMode::TOURNAMENT: return "TOURNAMENT";
    case GameMode::TUTORIAL: return "TUTORIAL";
    case GameMode::COUNT: return "COUNT";
    case GameMode::REPLAY: return "REPLAY";
    case GameMode::DEMONSTRATIONDRIVE: return "DEMONSTRATIONDRIVE";
    case GameMode::MULTIPLAYER: return "MULTIPLAYER";
    }
    // Reached only by a number that has no enumerator, such as 11, which comes out as "11".
    return std::to_string(static_cast<int>(mode));
}
