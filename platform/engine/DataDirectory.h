#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The one data folder (saves, stored settings, replays). Chosen in this order: an explicit
// folder (--data-dir), VEVOZER_DATA_DIR, $XDG_DATA_HOME/vevozer, ~/.local/share/vevozer.
class DataDirectory {
public:
    // The folder without a trailing separator; created if it is missing.
    static std::string Path();
    // The same path without touching the disk.
    static std::string Location();
    // Path() + name exactly as given: "/Save.dat" lands inside, "save1.qvr" is glued on.
    static std::string DataPath(std::string_view name);

    // An empty path goes back to the environment's choice.
    static void Set(std::string_view path);
    static bool HasExplicit();
};

} // namespace Platform
