#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The platform's saved games as the import of older saves reads them (on Android the older
// versions kept the whole profile in the saved game "VelkorSaveData"). The platform layer
// installs an implementation where it has saved games; without one the import has no saved game
// to read. Every call answers later, on the main loop.
class LegacySavedGames {
public:
    using Bytes = std::vector<uint8_t>;

    // A conflict between two versions of the saved game, as the platform reports it.
    struct Conflict {
        Bytes theirs; // the platform's "original"
        Bytes mine;   // the platform's "unmerged"
        // Settles it by keeping theirs; the platform then completes the open or reports a
        // further conflict.
        std::function<void()> chooseTheirs;
    };

    virtual ~LegacySavedGames() = default;

    // Opens the saved game from the network only, with manual conflict resolution and the
    // conflict data fetched up front: onOpened(success) or onConflict, once per answer.
    virtual void Open(std::string_view name, std::function<void(bool)> onOpened,
                      std::function<void(Conflict)> onConflict) = 0;
    // The opened saved game's bytes: onRead(success, bytes).
    virtual void Read(std::function<void(bool, Bytes)> onRead) = 0;
    // Replaces the opened saved game's bytes (the import's scrub of a secret).
    virtual void Commit(Bytes bytes, std::function<void(bool)> onCommitted) = 0;
};
