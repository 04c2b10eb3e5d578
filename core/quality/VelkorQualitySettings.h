#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/PersistantProjectScriptableAsset.h"
#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Event.h"

// The game's quality level: chosen once per device from its memory class, kept in stored
// settings, then changed by the player or the start-up checks. Every expensive renderer reads
// it when it starts and follows OnQualityLevelChange. The asset holds the device profiles.
class VelkorQualitySettings : public PersistantProjectScriptableAsset<VelkorQualitySettings> {
public:
    struct DevicePerformanceProfile {
        // A device generation name, compared exactly ("MidRangeAndroid").
        std::string Device;
        VelkorQualityLevel Quality = VelkorQualityLevel::Low;
        bool DisableForDevice = false;

        bool MatchesCurrentDeviceGeneration() const;
    };

    static constexpr const char* ActiveQualityLevelKey = "VelkorQualitySettings_ActiveQualityLevel";
    static constexpr const char* ResourcesLoadAddress = "QualitySettings/VelkorQualitySettings";
    static constexpr PersistentAssetLocator kPersistentAssetLocator{"QualitySettings/VelkorQualitySettings"};

    std::vector<DevicePerformanceProfile> iOSDevicePerformanceProfiles;
    std::vector<DevicePerformanceProfile> AndroidDevicePerformanceProfiles;

    // Raised by every SetQualityLevel, also when the level is unchanged.
    static inline Platform::Event<VelkorQualityLevel> OnQualityLevelChange;

    // {"iOSDevicePerformanceProfiles": [...], "AndroidDevicePerformanceProfiles": [...]}, each
    // entry {"Device", "Quality": "Low" | "Medium" | "High" | 0 | 50 | 100, "DisableForDevice"}.
    // Bad entries are skipped with a log line; null when the data is not an object.
    static std::shared_ptr<VelkorQualitySettings> FromJson(const nlohmann::json& data);

    // Loads the stored (or recommended) level first when none is set yet.
    static VelkorQualityLevel GetQualityLevel();
    static float GetSlidingQualityLevel();
    static void Initialize();
    static bool IsActiveQualityLevelSet();
    static void LoadQualityLevelFromPrefs();
    // Sets, stores and announces the level.
    static void SetQualityLevel(VelkorQualityLevel level);
    static void SetDefaultQualityLevelForPlatform();
    static VelkorQualityLevel GetRecommendedQualityLevelForDevice();
    // Whether this device may not run the game.
    static bool IsDeviceLockedOut();
    static float VelkorQualityLevelToSlidingQualityLevel(VelkorQualityLevel level);

    // Back to the state of a fresh run: no level set, the asset not loaded.
    static void ForgetActiveQualityLevel();

private:
    static inline std::optional<VelkorQualityLevel> _activeQualityLevel;
    static inline std::optional<float> _activeQualityLevelSliding;
};
