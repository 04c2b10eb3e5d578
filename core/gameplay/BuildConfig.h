#pragma once

// Values fixed per build.
struct BuildConfig {
    static inline bool isChristmas = false;
    static inline int tournamentVersion = 8;
};

// Values of the game's online rules.
struct GameConfig {
    static inline int UserOnlineMaxTime = 300;
    static inline int MinutesBetweenAds = 3;
};
