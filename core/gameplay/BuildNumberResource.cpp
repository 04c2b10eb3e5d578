/*
 * Keeps one build number asset in a static pointer, loads it from JSON the first time it is asked
 * for, and serves its text, version code and time. The static getters and the on-screen label go
 * through Instance(), and each has its own answer when there is no asset. SetInstance replaces the
 * shared asset for the callers that follow.
 */
#include "core/gameplay/BuildNumberResource.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

namespace {

DateTime LocalNow()
{
    return DateTime::FromTicks(Platform::Clock::LocalNowTicks(), DateTimeKind::Local).value_or(DateTime());
}

} // namespace

DateTime BuildNumberResource::TimeOfBuild() const
{
    // Ticks that FromTicks refuses give no time; the current local time then stands in, with a
    // warning, so callers always get a date.
    if (auto time = DateTime::FromTicks(_fDateTimeTicks))
        return *time;
    Platform::Log::Warning("[BuildNumberResource] The stored build time is out of range");
    return LocalNow();
}

std::shared_ptr<BuildNumberResource> BuildNumberResource::FromJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Platform::Log::Error("[BuildNumberResource] The build number asset is not an object");
        return nullptr;
    }
    auto asset = std::make_shared<BuildNumberResource>();
    // Each field is read on its own: a missing key or a wrong type keeps the member's default. An
    // object with only BundleVersionCode 45 gives an empty number, 45 and 0 ticks.
    if (auto it = data.find("_strBuildNumber"); it != data.end() && it->is_string())
        asset->_strBuildNumber = it->get<std::string>();
    if (auto it = data.find("BundleVersionCode"); it != data.end() && it->is_number_integer())
        asset->BundleVersionCode = it->get<int>();
    if (auto it = data.find("_fDateTimeTicks"); it != data.end()) {
        if (it->is_number_integer()) {
            asset->_fDateTimeTicks = it->get<std::int64_t>();
        } else if (it->is_number_float()) {
            // Older assets wrote the ticks as a float; truncated as they always were.
            const double ticks = it->get<double>();
            // The bound stays under the largest 64-bit integer, about 9.22e18, because converting
            // a larger double would be undefined. NaN, infinite, negative or larger values leave
            // the ticks at 0.
            if (std::isfinite(ticks) && ticks >= 0.0 && ticks < 9.2e18)
                asset->_fDateTimeTicks = static_cast<std::int64_t>(ticks);
        }
    }
    return asset;
}

BuildNumberResource* BuildNumberResource::Instance()
{
    // A failed load records nothing, so the next call tries to load again.
    if (!s_bnrInstance)
        if (auto json = Platform::Resources::LoadJson(s_strBuildNumberResourceAddress))
            s_bnrInstance = FromJson(*json);
    return s_bnrInstance.get();
}

// Passing null drops the recorded asset, and the next Instance() call loads it afresh.
void BuildNumberResource::SetInstance(std::shared_ptr<BuildNumberResource> asset) { s_bnrInstance = std::move(asset); }

std::string BuildNumberResource::GetBuildNumber()
{
    const BuildNumberResource* asset = Instance();
    return asset ? asset->_strBuildNumber : std::string(kNotAvailable);
}

DateTime BuildNumberResource::GetBuildTime()
{
    const BuildNumberResource* asset = Instance();
    return asset ? asset->TimeOfBuild() : LocalNow();
}

void BuildNumberResource::UpdateBuildTime()
{
    // Changes the asset in memory only; nothing is written back here.
    if (BuildNumberResource* asset = Instance())
        asset->_fDateTimeTicks = Platform::Clock::LocalNowTicks();
}

void BuildNumberResource::UpdateBuildNumber(const std::string& text, int bundleVersionCode)
{
    (void)text;
    (void)bundleVersionCode;
}

BuildNumberDisplay::BuildNumberDisplay(const BuildNumberDisplay& other)
    : Platform::Component(other), _lblUILabel(other._lblUILabel)
{
}

std::string BuildNumberDisplay::GetDisplayText()
{
    const BuildNumberResource* asset = BuildNumberResource::Instance();
    if (asset == nullptr)
        return BuildNumberResource::kNotAvailable;
    return asset->_strBuildNumber + " (" + std::to_string(asset->BundleVersionCode) + ")";
}

void BuildNumberDisplay::OnCreate()
{
    // A label that is already set wins; otherwise the one on the same object is used, and without
    // either no text is written.
    if (!_lblUILabel)
        _lblUILabel = Platform::Ref<Platform::UI::Label>(GetComponent<Platform::UI::Label>());
    if (Platform::UI::Label* label = _lblUILabel.Get())
        label->SetText(GetDisplayText());
}

// The copy constructor takes over the reference as it stands, so a clone's label is looked up in
// the map here.
void BuildNumberDisplay::RemapReferences(const Platform::CloneMap& map) { _lblUILabel = map.Remap(_lblUILabel); }
