/*
 * Holds the list of quality profiles and the index of the one in use in a single static State,
 * which the functions here reach through S(). A new list comes in through SetProfiles, directly or
 * from LoadJson, and is refused when empty, so the level always indexes a real profile.
 * SetQualityLevel moves that index and raises the change event.
 */
#include "platform/quality/QualitySettings.h"

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Platform {
namespace {

std::vector<QualityProfile> Builtin()
{
    // vSyncCount is not a parameter, so the built-in profiles keep the struct's default of 0.
    auto p = [](const char* name, ShadowQuality s, float dist, int aa, int tex, int lights, float lod, bool soft, bool probes) {
        QualityProfile q;
        q.name = name;
        q.shadows = s;
        q.shadowDistance = dist;
        q.antiAliasing = aa;
        q.masterTextureLimit = tex;
        q.pixelLightCount = lights;
        q.lodBias = lod;
        q.softParticles = soft;
        q.realtimeReflectionProbes = probes;
        return q;
    };
    return {p("Very Low", ShadowQuality::Disable, 0.0f, 0, 2, 0, 0.3f, false, false),
            p("Low", ShadowQuality::Disable, 15.0f, 0, 1, 0, 0.4f, false, false),
            p("Medium", ShadowQuality::HardOnly, 20.0f, 0, 0, 1, 0.7f, false, false),
            p("High", ShadowQuality::All, 40.0f, 2, 0, 2, 1.0f, true, true),
            p("Very High", ShadowQuality::All, 70.0f, 4, 0, 3, 1.5f, true, true),
            p("Ultra", ShadowQuality::All, 150.0f, 8, 0, 4, 2.0f, true, true)};
}

struct State {
    std::vector<QualityProfile> profiles = Builtin();
    // An index into profiles: 3 is "High" in the built-in list.
    int level = 3;
    bool expensive = true;
    Event<int> changed;
};

State& S()
{
    // Built on the first call, so code that runs during static initialisation still finds the
    // profiles filled in.
    static State s;
    return s;
}

} // namespace

const std::vector<QualityProfile>& QualitySettings::Profiles() { return S().profiles; }

std::vector<std::string> QualitySettings::Names()
{
    std::vector<std::string> names;
    for (const auto& p : S().profiles) names.push_back(p.name);
    return names;
}

bool QualitySettings::SetProfiles(std::vector<QualityProfile> profiles)
{
    if (profiles.empty()) {
        Log::Warning("[Quality] An empty profile list was refused");
        return false;
    }
    State& s = S();
    s.profiles = std::move(profiles);
    // The list is not empty here, so the upper bound is at least 0, as std::clamp needs. With
    // level 3 and a new list of two profiles, the level becomes 1.
    s.level = std::clamp(s.level, 0, static_cast<int>(s.profiles.size()) - 1);
    return true;
}

bool QualitySettings::LoadJson(const nlohmann::json& data)
{
    if (!data.is_object() || !data.contains("profiles") || !data["profiles"].is_array()) {
        Log::Warning("[Quality] Quality data needs a profile list");
        return false;
    }
    std::vector<QualityProfile> list;
    for (const auto& j : data["profiles"]) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            Log::Warning("[Quality] Skipping a profile without a name");
            continue;
        }
        QualityProfile q;
        q.name = j["name"].get<std::string>();
        std::string shadows = "All";
        // Joined with & rather than &&, so a field that fails does not stop the later ones from
        // being read.
        const bool typed = JsonText::Read(j, "shadows", shadows) & JsonText::Read(j, "shadowDistance", q.shadowDistance) &
                           JsonText::Read(j, "antiAliasing", q.antiAliasing) &
                           JsonText::Read(j, "masterTextureLimit", q.masterTextureLimit) &
                           JsonText::Read(j, "pixelLightCount", q.pixelLightCount) &
                           JsonText::Read(j, "vSyncCount", q.vSyncCount) & JsonText::Read(j, "lodBias", q.lodBias) &
                           JsonText::Read(j, "softParticles", q.softParticles) &
                           JsonText::Read(j, "realtimeReflectionProbes", q.realtimeReflectionProbes);
        if (!typed) Log::Warning("[Quality] Profile " + q.name + " has fields of the wrong type; they keep their defaults");
        // The comparison is exact and any other text means All, so "hardonly" gives All as well.
        q.shadows = shadows == "Disable" ? ShadowQuality::Disable : shadows == "HardOnly" ? ShadowQuality::HardOnly : ShadowQuality::All;
        list.push_back(std::move(q));
    }
    // If every entry was skipped the list is empty; SetProfiles then refuses it and the profiles
    // in use stay.
    return SetProfiles(std::move(list));
}

int QualitySettings::GetQualityLevel() { return S().level; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges)
{
    State& s = S();
    // With six profiles, index 9 becomes 5 and index -2 becomes 0.
    int level = std::clamp(index, 0, static_cast<int>(s.profiles.size()) - 1);
    s.expensive = applyExpensiveChanges;
    if (level == s.level) return;
    s.level = level;
    // Raised last, so a listener that calls Current() or LastChangeAppliedExpensive() already sees
    // the new values.
    s.changed.Raise(level);
}

// The reference points into the stored list, so do not keep it across SetProfiles, LoadJson or
// Reset.
const QualityProfile& QualitySettings::Current() { return S().profiles[static_cast<std::size_t>(S().level)]; }
bool QualitySettings::LastChangeAppliedExpensive() { return S().expensive; }
Event<int>& QualitySettings::LevelChanged() { return S().changed; }

void QualitySettings::Reset()
{
    State& s = S();
    s.profiles = Builtin();
    s.level = 3;
    s.expensive = true;
}

} // namespace Platform
