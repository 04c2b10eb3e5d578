#pragma once

#include <cstdint>
#include <string>

// The game modes, compared and stored by number. COUNT sits between TUTORIAL and REPLAY; the
// modes after it keep their numbers.
enum class GameMode : std::int32_t {
    DEFAULT = 0,
    ALL = 1,
    TESTDRIVE = 2,
    FREESTYLE = 3,
    CHALLENGE = 4,
    TOURNAMENT = 5,
    TUTORIAL = 6,
    COUNT = 7,
    REPLAY = 8,
    DEMONSTRATIONDRIVE = 9,
    MULTIPLAYER = 10,
};

// "FREESTYLE" and so on; the number as text for other values.
std::string ToString(GameMode mode);
