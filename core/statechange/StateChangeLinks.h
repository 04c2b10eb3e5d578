#pragma once

#include "core/gameplay/GameMode.h"

#include <functional>
#include <string>

// What the state-change components call of the parts built above the core: the back-button
// stack and the screen fade of the UI layer, the level factory of the catalogue and the
// race-selection state of the game flow. Their owners set these when they start; an unset link
// gives the safe default noted beside it.
struct StateChangeLinks {
    using Action = std::function<void()>;

    // The back-button stack: a listener known by its key; registering a key twice keeps one
    // entry (nothing happens when unset, so the back button never triggers).
    static inline std::function<void(const void* key, Action action)> registerBackListener;
    static inline std::function<void(const void* key)> unregisterBackListener;
    // A fade to black that runs the completion at its end (unset: the completion runs at once).
    static inline std::function<void(Action completion, bool appRestarting)> fadeToBlack;
    // The level factory: whether one exists (false), the gameplay level it spawns once the
    // arena is loaded (unset: not written), and its level load by name (unset: nothing).
    static inline std::function<bool()> levelFactoryExists;
    static inline std::function<void(const std::string& level)> setLevelToLoad;
    static inline std::function<void(const std::string& level, bool switchToTargetState, GameMode mode)> loadLevel;
    // A race-selection state exists (false).
    static inline std::function<bool()> raceSelectStateExists;

    static void RegisterBackListener(const void* key, Action action)
    {
        if (registerBackListener)
            registerBackListener(key, std::move(action));
    }
    static void UnregisterBackListener(const void* key)
    {
        if (unregisterBackListener)
            unregisterBackListener(key);
    }
    static void FadeToBlack(Action completion, bool appRestarting)
    {
        if (fadeToBlack)
            fadeToBlack(std::move(completion), appRestarting);
        else if (completion)
            completion();
    }
    static bool LevelFactoryExists() { return levelFactoryExists && levelFactoryExists(); }
    static void SetLevelToLoad(const std::string& level)
    {
        if (setLevelToLoad)
            setLevelToLoad(level);
    }
    static void LoadLevel(const std::string& level, bool switchToTargetState, GameMode mode)
    {
        if (loadLevel)
            loadLevel(level, switchToTargetState, mode);
    }
    static bool RaceSelectStateExists() { return raceSelectStateExists && raceSelectStateExists(); }

    // Unsets every link (tests).
    static void Reset()
    {
        registerBackListener = nullptr;
        unregisterBackListener = nullptr;
        fadeToBlack = nullptr;
        levelFactoryExists = nullptr;
        setLevelToLoad = nullptr;
        loadLevel = nullptr;
        raceSelectStateExists = nullptr;
    }
};
