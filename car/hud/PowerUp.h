#pragma once

#include <cstdint>

// The power-ups of a race: the reward manager runs them, the race screen's meter shows them.
enum class PowerUp : int32_t { SlowMotion = 0, FastMotion = 1, Nitro = 2, Null = 3 };
