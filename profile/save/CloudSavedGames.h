#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The platform's saved games as a save source reads and writes them. Every call answers later,
// on the main loop. A handle stands for one opened version of a saved game and is usable while
// it reports itself open.
class CloudSavedGames {
public:
    using Bytes = std::vector<uint8_t>;

    class Handle {
    public:
        virtual ~Handle() = default;
        virtual bool IsOpen() const = 0;
    };
    using HandlePtr = std::shared_ptr<Handle>;

    // How an open settles two versions: the caller decides, or the platform keeps one.
    enum class Resolution { Manual, KeepTheirs, KeepMine };

    // Two versions of the saved game; the platform calls them original (theirs) and unmerged
    // (mine). Giving one handle back to choose settles it; the open then completes or reports a
    // further conflict.
    struct Conflict {
        HandlePtr theirs;
        Bytes theirsBytes;
        HandlePtr mine;
        Bytes mineBytes;
        std::function<void(HandlePtr chosen)> choose;
    };

    virtual ~CloudSavedGames() = default;

    // onOpened with the handle, or none when the open failed; onConflict for a manual open
    // that meets two versions.
    virtual void Open(std::string_view name, Resolution resolution, std::function<void(HandlePtr)> onOpened,
                      std::function<void(Conflict)> onConflict) = 0;
    virtual void Read(const HandlePtr& handle, std::function<void(bool, Bytes)> onRead) = 0;
    // Writes the bytes as the saved game's new version; the handle is closed afterwards.
    virtual void Commit(const HandlePtr& handle, Bytes bytes, std::string description,
                        std::function<void(bool)> onCommitted) = 0;
    virtual void Delete(const HandlePtr& handle) = 0;
};
