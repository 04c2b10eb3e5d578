/*
 * Holds the share service in use and implements the local one, which copies the file into the data
 * folder. Current hands out the installed service or, without one, a local instance that lives for
 * the whole program. The local Share reads the source completely before it makes the folder, picks
 * a free name and writes. A step that fails logs the reason, puts it in the result and ends the
 * share.
 */
#include "platform/services/ShareService.h"

#include "platform/engine/Clock.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace Platform {
namespace {

std::shared_ptr<ShareService>& Installed()
{
    // A static inside the function is built on first use, so the order in which source files
    // initialise their globals does not matter.
    static std::shared_ptr<ShareService> service;
    return service;
}

// "Vevozer-20261230-164512" from the UTC clock.
std::string TimeStamp()
{
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // The epoch is subtracted first, then the division drops the fraction: 25'000'000 ticks past
    // the epoch give 2 seconds.
    std::time_t seconds = static_cast<std::time_t>((Clock::UtcNowTicks() - kUnixEpochTicks) / kTicksPerSecond);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    // Writes only the date and time, 15 characters plus the terminator; Share adds the name in
    // front.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace

// The reference is good only while that service stays installed: Install may release the last
// owner of the old one, so ask again rather than keep it.
ShareService& ShareService::Current()
{
    static LocalShareService local;
    if (Installed()) return *Installed();
    return local;
}

void ShareService::Install(std::shared_ptr<ShareService> service)
{
    Installed() = std::move(service);
}

std::string ShareService::TemporaryCachePath()
{
    std::string path = DataDirectory::Path() + "/Cache";
    Files::CreateDirectory(path);
    return path;
}

// Of the request only filePath decides the copy; mimeType goes into the log line and the other
// fields are not used here.
ShareResult LocalShareService::Share(const ShareRequest& request)
{
    ShareResult result;
    auto bytes = Files::ReadAllBytes(request.filePath);
    if (!bytes) {
        result.error = "cannot read " + request.filePath;
        Log::Error("[ShareService] Nothing shared: " + result.error);
        return result;
    }
    std::string folder = DataDirectory::Path() + "/Pictures";
    if (!Files::CreateDirectory(folder)) {
        result.error = "cannot make the folder " + folder;
        Log::Error("[ShareService] Nothing shared: " + result.error);
        return result;
    }
    // The extension includes its dot and is empty when the file has none, so it can be appended
    // directly.
    std::string extension = std::filesystem::path(request.filePath).extension().string();
    std::string stem = folder + "/Vevozer-" + TimeStamp();
    std::string target = stem + extension;
    // The stamp counts whole seconds, so two shares in one second would collide. The second gets
    // "-1" before the extension, the third "-2".
    for (int n = 1; Files::Exists(target); ++n) target = stem + "-" + std::to_string(n) + extension;
    if (!Files::WriteAllBytes(target, *bytes)) {
        result.error = "cannot write " + target;
        Log::Error("[ShareService] Nothing shared: " + result.error);
        return result;
    }
    result.succeeded = true;
    result.savedPath = target;
    Log::Info("[ShareService] Shared " + request.mimeType + " as " + target);
    return result;
}

} // namespace Platform
