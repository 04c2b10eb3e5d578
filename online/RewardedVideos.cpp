/*
 * Keeps one provider pointer per engine and answers whether a video is ready by asking that
 * provider, or with false when none is installed.
 */
#include "online/RewardedVideos.h"

#include "platform/engine/Engine.h"

namespace {

struct Slot {
    RewardedVideoProvider* provider = nullptr;
};

} // namespace

void RewardedVideos::SetProvider(RewardedVideoProvider* provider) { Platform::PerEngine<Slot>().provider = provider; }
RewardedVideoProvider* RewardedVideos::Provider() { return Platform::PerEngine<Slot>().provider; }
bool RewardedVideos::IsVideoReady() {
    RewardedVideoProvider* provider = Provider();
    return provider && provider->IsVideoReady();
}
