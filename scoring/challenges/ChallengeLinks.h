#pragma once

#include <functional>

// What the challenges use of the arena presentation above them. The camera manager's owner
// installs the hooks at start-up; unset, the direction helper never changes its visibility.
struct ChallengeLinks {
    // Camera changes: handler(isCarCamera, useAltDirectionHelper), subscribed under a key.
    using CameraChange = std::function<void(bool isCarCamera, bool useAltDirectionHelper)>;
    static inline std::function<void(const void* key, CameraChange handler)> subscribeCameraChange;
    static inline std::function<void(const void* key)> unsubscribeCameraChange;

    static void Reset()
    {
        subscribeCameraChange = nullptr;
        unsubscribeCameraChange = nullptr;
    }
};
