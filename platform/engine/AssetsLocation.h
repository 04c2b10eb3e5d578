#pragma once

#include <optional>
#include <string>

namespace Platform {

// Where the game's data assets are for an executable at `executablePath`: its installed place
// (<prefix>/bin/vevozer → <prefix>/share/vevozer/data), else a data folder beside it. None when
// neither holds the data (the build's own source folder stays in use then).
std::optional<std::string> FindAssetsNear(const std::string& executablePath);
// The running executable's own path ("" when it cannot be told).
std::string ExecutablePath();

} // namespace Platform
