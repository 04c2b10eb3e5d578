/*
 * Keeps a tree of groups and maps exposed parameter names onto their volume or pitch. FromJson
 * adds the groups first and then the parameters, using the same AddGroup and ExposeParameter that
 * callers use. SetFloat and ClearFloat both write through Apply, which holds the clamping, and the
 * effective values are worked out by walking the parents on each call, so a change to a parent
 * shows at once.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr float kMinDb = -80.0f;
constexpr float kMaxDb = 20.0f;
constexpr float kMaxPitch = 10.0f;
} // namespace

float AudioMixerGroup::EffectiveGain() const
{
    float gain = 1.0f;
    // Multiplying linear gains equals adding decibels: -6 dB under a -6 dB parent gives -12 dB,
    // about 0.25. One group at the floor silences everything below it.
    for (const AudioMixerGroup* g = this; g; g = g->m_parent) gain *= AudioMixer::DbToVolume(g->m_volumeDb);
    return gain;
}

float AudioMixerGroup::EffectivePitch() const
{
    float pitch = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->m_parent) pitch *= g->m_pitch;
    return pitch;
}

AudioMixer::AudioMixer(std::string name) : m_name(std::move(name)) {}

float AudioMixer::VolumeToDb(float linear)
{
    // The logarithm has no finite value at 0, so silence maps to the floor; 0.1 gives -20 dB.
    if (linear <= 0.0f) return kMinDb;
    return std::max(kMinDb, 20.0f * std::log10(linear));
}

float AudioMixer::DbToVolume(float db)
{
    // The floor means true silence, not the 0.0001 that the formula would give for -80 dB.
    if (db <= kMinDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

AudioMixerGroup* AudioMixer::AddGroup(std::string_view path)
{
    if (path.empty()) return nullptr;
    // Returning the known group keeps paths unique, which Group relies on when it stops at the
    // first match.
    if (AudioMixerGroup* existing = Group(path)) return existing;
    AudioMixerGroup* parent = nullptr;
    std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) {
        // The recursion makes "Master" before "Master/UI", so parents come earlier in m_groups. A
        // path such as "/UI" has an empty parent and is refused.
        parent = AddGroup(path.substr(0, slash));
        if (!parent) return nullptr;
    }
    auto group = std::make_unique<AudioMixerGroup>();
    group->m_name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    group->m_path = std::string(path);
    group->m_parent = parent;
    group->m_mixer = this;
    // Each group has its own allocation, so parent links and pointers held by callers or
    // parameters stay valid when the vector grows.
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

AudioMixerGroup* AudioMixer::Group(std::string_view path) const
{
    for (const auto& g : m_groups)
        if (g->m_path == path) return g.get();
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<AudioMixerGroup*> found;
    if (subPath.empty()) return found;
    for (const auto& g : m_groups) {
        const std::string& p = g->m_path;
        bool match = p == subPath;
        // The character before the suffix must be a slash, so "UI" finds "Master/UI" but not
        // "Master/GUI". The size test also keeps that index in range.
        if (!match && p.size() > subPath.size()) {
            match = p.compare(p.size() - subPath.size(), subPath.size(), subPath) == 0 &&
                    p[p.size() - subPath.size() - 1] == '/';
        }
        if (match) found.push_back(g.get());
    }
    return found;
}

bool AudioMixer::ExposeParameter(std::string_view name, std::string_view groupPath, ParameterKind kind,
                                 float defaultValue)
{
    AudioMixerGroup* group = Group(groupPath);
    if (name.empty() || !group) {
        Log::Warning("[AudioMixer] Cannot expose parameter '" + std::string(name) + "' on group '" +
                     std::string(groupPath) + "' of " + m_name);
        return false;
    }
    Parameter p{group, kind, defaultValue};
    // Exposing a name again replaces its earlier target and default.
    m_parameters[std::string(name)] = p;
    // The default takes effect at once, overwriting the group's current value.
    Apply(p, defaultValue);
    return true;
}

// Needs a parameter whose group is set; ExposeParameter stores no other kind.
void AudioMixer::Apply(const Parameter& p, float value)
{
    if (p.kind == ParameterKind::Volume) p.group->m_volumeDb = std::clamp(value, kMinDb, kMaxDb);
    else p.group->m_pitch = std::clamp(value, 0.0f, kMaxPitch);
}

bool AudioMixer::SetFloat(std::string_view name, float value)
{
    auto it = m_parameters.find(name);
    // Infinity and NaN are refused here because clamp would let NaN through into the gains.
    if (it == m_parameters.end() || !std::isfinite(value)) return false;
    Apply(it->second, value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const
{
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) return false;
    const Parameter& p = it->second;
    // Reads the group itself, so the result is the clamped value: setting 30 dB reads back as 20.
    // Two names on the same group and kind share one value.
    value = p.kind == ParameterKind::Volume ? p.group->m_volumeDb : p.group->m_pitch;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name)
{
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) return false;
    Apply(it->second, it->second.defaultValue);
    return true;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Log::Warning("[AudioMixer] Mixer data is not an object");
        return nullptr;
    }
    auto mixer = std::make_shared<AudioMixer>(JsonText::String(data, "name").value_or("Mixer"));
    if (auto groups = data.find("groups"); groups != data.end() && groups->is_array()) {
        for (const auto& g : *groups) {
            if (g.is_string()) mixer->AddGroup(g.get<std::string>());
            else Log::Warning("[AudioMixer] Skipping a group that is not a path in " + mixer->m_name);
        }
    }
    if (auto params = data.find("parameters"); params != data.end() && params->is_array()) {
        for (const auto& p : *params) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("group") ||
                !p["group"].is_string()) {
                Log::Warning("[AudioMixer] Skipping a parameter without name or group in " + mixer->m_name);
                continue;
            }
            std::string kindText = JsonText::String(p, "kind").value_or("volume");
            // Any text other than "pitch" counts as volume.
            ParameterKind kind = kindText == "pitch" ? ParameterKind::Pitch : ParameterKind::Volume;
            // The neutral value for each kind: a factor of 1, or 0 dB.
            float def = kind == ParameterKind::Pitch ? 1.0f : 0.0f;
            if (auto d = p.find("default"); d != p.end() && d->is_number()) def = d->get<float>();
            std::string group = p["group"].get<std::string>();
            // A parameter may name a group that the list left out. If the path is unusable,
            // ExposeParameter logs it and the loop goes on.
            mixer->AddGroup(group);
            mixer->ExposeParameter(p["name"].get<std::string>(), group, kind, def);
        }
    }
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view path)
{
    std::optional<nlohmann::json> data = Resources::LoadJson(path);
    if (!data) return nullptr;
    return FromJson(*data);
}

} // namespace Platform
