#pragma once

#include <functional>
#include <memory>

// Where rewarded videos come from: the advert mediation installs a provider per engine. Callers
// ask whether a video is ready, show it with a closed callback (true: it played) and a
// rewarded callback, and count only the rewarded callback as success. A provider calls closed
// exactly once per show; rewarded at most once, before or after closed. No provider: no video
// is ever ready.
class RewardedVideoProvider {
public:
    virtual ~RewardedVideoProvider() = default;
    virtual bool IsVideoReady() = 0;
    virtual void ShowVideo(std::function<void(bool)> closed, std::function<void()> rewarded) = 0;
};

class RewardedVideos {
public:
    // The current engine's provider (not owned); null removes it.
    static void SetProvider(RewardedVideoProvider* provider);
    static RewardedVideoProvider* Provider();
    static bool IsVideoReady();
};
