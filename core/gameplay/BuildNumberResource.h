#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/DateTime.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Label;
}

// The build number shown on screen, written by the build tooling into one data asset.
class BuildNumberResource {
public:
    static constexpr const char* s_strBuildNumberResourceAddress = "UI/BuildNumberResource";
    static constexpr const char* kNotAvailable = "Not Available";

    std::string _strBuildNumber;
    int BundleVersionCode = 0;
    // The build time in ticks. Kept as a 64-bit count: a 32-bit float cannot hold a date to
    // better than about an hour.
    std::int64_t _fDateTimeTicks = 0;

    DateTime TimeOfBuild() const;

    // {"_strBuildNumber", "BundleVersionCode", "_fDateTimeTicks"}; null when not an object.
    static std::shared_ptr<BuildNumberResource> FromJson(const nlohmann::json& data);

    // The loaded asset; loaded when none is recorded; none when the asset is missing.
    static BuildNumberResource* Instance();
    static void SetInstance(std::shared_ptr<BuildNumberResource> asset);
    static std::string GetBuildNumber();
    // The stored time, or the current local time without the asset.
    static DateTime GetBuildTime();
    static void UpdateBuildTime();
    // Filled by the build tooling; nothing to do in the running game.
    static void UpdateBuildNumber(const std::string& text, int bundleVersionCode);
    static void SignUpForEditorChanges() {}
    static void KeepBuildNumberUpToDate() {}

private:
    static inline std::shared_ptr<BuildNumberResource> s_bnrInstance;
};

// Writes the build number and version code on the label of its object at creation.
class BuildNumberDisplay : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BuildNumberDisplay)
    BuildNumberDisplay() = default;
    BuildNumberDisplay(const BuildNumberDisplay& other);

    Platform::Ref<Platform::UI::Label> _lblUILabel;

    // "1.2.3 (45)"; only "Not Available" without the asset.
    static std::string GetDisplayText();

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
