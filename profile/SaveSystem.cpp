/*
 * Writes the given bytes to a file named by the current UTC ticks, so copies kept at different
 * ticks stand side by side; a failed write gives an empty path.
 */
#include "profile/SaveSystem.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Files.h"

namespace Nembi::SaveSystems::Full {

std::string KeepUnreadableSave(std::span<const uint8_t> bytes) {
    const std::string path =
        Platform::Files::DataDirectory() + "/UnreadableSave_" + std::to_string(Platform::Clock::UtcNowTicks()) + ".dat";
    return Platform::Files::WriteAllBytes(path, bytes) ? path : std::string();
}

} // namespace Nembi::SaveSystems::Full
