#pragma once

#include <cstdint>
#include <functional>

enum class RewardType : int32_t;

// What the challenges use of parts built beside or above them: the camera manager (unset, the
// direction helper never changes its visibility) and the local player's move detection (unset,
// a move is seen only once it is a reward). Their owners install the hooks at start-up.
struct ChallengeLinks {
    // Camera changes: handler(isCarCamera, useAltDirectionHelper), subscribed under a key.
    using CameraChange = std::function<void(bool isCarCamera, bool useAltDirectionHelper)>;
    static inline std::function<void(const void* key, CameraChange handler)> subscribeCameraChange;
    static inline std::function<void(const void* key)> unsubscribeCameraChange;

    // Whether the local player's move detection sees the move (vevozer, drift, crabbing) now.
    static inline std::function<bool(RewardType move)> localMoveUnderway;
    // Writes the move detection's ignore-thresholds flag of that move.
    static inline std::function<void(RewardType move, bool ignore)> setLocalIgnoreThresholds;

    static void Reset()
    {
        localMoveUnderway = nullptr;
        setLocalIgnoreThresholds = nullptr;
        subscribeCameraChange = nullptr;
        unsubscribeCameraChange = nullptr;
    }
};
