#pragma once

#include "platform/engine/Event.h"

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

enum class ShadowQuality { Disable, HardOnly, All };

// One engine quality profile.
struct QualityProfile {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 40.0f;
    int antiAliasing = 0;       // 0, 2, 4 or 8 samples
    int masterTextureLimit = 0; // 0 full size, 1 half, 2 quarter
    int pixelLightCount = 1;
    int vSyncCount = 0;
    float lodBias = 1.0f;
    bool softParticles = false;
    bool realtimeReflectionProbes = false;
};

// The engine's quality profiles and the one in use; records only (nothing renders here).
class QualitySettings {
public:
    static const std::vector<QualityProfile>& Profiles();
    static std::vector<std::string> Names();
    // Replaces the list; an empty list is refused. The level is clamped into the new list.
    static bool SetProfiles(std::vector<QualityProfile> profiles);
    // {"profiles": [{"name", "shadows": "Disable"|"HardOnly"|"All", "shadowDistance",
    //  "antiAliasing", "masterTextureLimit", "pixelLightCount", "vSyncCount", "lodBias",
    //  "softParticles", "realtimeReflectionProbes"}]}
    static bool LoadJson(const nlohmann::json& data);

    static int GetQualityLevel();
    // Clamped to the list; raises LevelChanged when the level changes.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityProfile& Current();
    // Whether the last change asked for the expensive part (anti-aliasing) to apply.
    static bool LastChangeAppliedExpensive();
    static Event<int>& LevelChanged();

    // Back to the built-in six profiles ("Very Low" … "Ultra") at level 3.
    static void Reset();
};

} // namespace Platform
