/*
 * Works out the data folder afresh on each call, so a later Set or a changed environment takes
 * effect at once. Location only computes the path, while Path also creates the folder, and
 * DataPath goes through Path.
 */
#include "platform/engine/DataDirectory.h"

#include "platform/engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

std::optional<std::string>& Explicit() {
    static std::optional<std::string> path;
    return path;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The size check keeps the root folder "/" from being trimmed to an empty string.
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Home() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // With HOME unset or empty, the user database is asked, and the current folder is the last
    // resort.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string Resolve() {
    if (Explicit()) return *Explicit();
    std::string fromEnv = Env("VEVOZER_DATA_DIR");
    if (!fromEnv.empty()) return fromEnv;
    // Relative XDG values are to be ignored.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return WithoutTrailingSeparators(xdg) + "/vevozer";
    return WithoutTrailingSeparators(Home()) + "/.local/share/vevozer";
}

} // namespace

std::string DataDirectory::Path() {
    std::string path = Location();
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::filesystem::create_directories(path, ec);
        // A failed creation is only logged and the path is still returned, so callers meet the
        // failure when they open a file.
        if (ec) Log::Error("[DataDirectory] could not create " + path + ": " + ec.message());
    }
    return path;
}

std::string DataDirectory::Location() { return WithoutTrailingSeparators(Resolve()); }

// There is no separator added: with the folder /data, "/Save.dat" gives /data/Save.dat and
// "save1.qvr" gives /datasave1.qvr.
std::string DataDirectory::DataPath(std::string_view name) { return Path() + std::string(name); }

void DataDirectory::Set(std::string_view path) {
    if (path.empty())
        Explicit().reset();
    else
        Explicit() = WithoutTrailingSeparators(std::string(path));
}

bool DataDirectory::HasExplicit() { return Explicit().has_value(); }

} // namespace Platform
