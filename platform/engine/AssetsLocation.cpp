/*
 * Looks for the data folder in two places derived from the executable's path and takes the first
 * that contains the marker file. ExecutablePath reads Linux's /proc link; its empty failure result
 * makes the search return none.
 */
#include "platform/engine/AssetsLocation.h"

#include <filesystem>
#include <system_error>

namespace Platform {
namespace {
// A file every data folder has; its presence tells a data folder from any other.
constexpr const char* kMarker = "Fonts/DejaVuSans.ttf";
} // namespace

std::optional<std::string> FindAssetsNear(const std::string& executablePath)
{
    namespace fs = std::filesystem;
    if (executablePath.empty()) return std::nullopt;
    std::error_code error;
    // For /opt/bin/vevozer, bin becomes /opt/bin, so /opt/share/vevozer/data is tried before
    // /opt/bin/data.
    fs::path bin = fs::weakly_canonical(fs::path(executablePath), error).parent_path();
    if (error) return std::nullopt;
    for (const fs::path& candidate : {bin.parent_path() / "share" / "vevozer" / "data", bin / "data"})
        if (fs::exists(candidate / kMarker, error)) return candidate.string();
    return std::nullopt;
}

std::string ExecutablePath()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

} // namespace Platform
