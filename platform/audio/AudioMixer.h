#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

class AudioMixer;

// One group of a mixer; its path names it from the root ("Master/UI").
class AudioMixerGroup {
public:
    const std::string& Name() const { return m_name; }
    const std::string& Path() const { return m_path; }
    AudioMixerGroup* Parent() const { return m_parent; }
    AudioMixer* Mixer() const { return m_mixer; }

    // The group's own fader and pitch, before its parents'.
    float VolumeDb() const { return m_volumeDb; }
    float Pitch() const { return m_pitch; }
    // Linear gain and pitch through this group and all its parents.
    float EffectiveGain() const;
    float EffectivePitch() const;

private:
    friend class AudioMixer;
    std::string m_name;
    std::string m_path;
    AudioMixerGroup* m_parent = nullptr;
    AudioMixer* m_mixer = nullptr;
    float m_volumeDb = 0.0f;
    float m_pitch = 1.0f;
};

// A mixer asset: a tree of groups and named parameters exposed on a group's volume (in dB,
// -80..20) or pitch (a factor, 0..10).
class AudioMixer {
public:
    enum class ParameterKind { Volume, Pitch };

    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Reads {"name", "groups": ["Master", "Master/UI"...], "parameters": [{"name", "group",
    // "kind": "volume"|"pitch", "default"}]}. Missing parents are made; bad entries are logged
    // and skipped.
    static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& data);
    // The data asset at a resource path ("Audio/Mixer" reads data/Audio/Mixer.json); none when
    // it is missing.
    static std::shared_ptr<AudioMixer> Load(std::string_view path);

    const std::string& Name() const { return m_name; }

    // Makes the group and any missing parents; returns the existing group for a known path.
    AudioMixerGroup* AddGroup(std::string_view path);
    AudioMixerGroup* Group(std::string_view path) const;
    // Groups whose path is the given path or ends with "/" + it, in creation order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return m_groups; }

    bool ExposeParameter(std::string_view name, std::string_view groupPath, ParameterKind kind,
                         float defaultValue);
    // False for a name that is not exposed. Values are clamped to the parameter's range.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the default value.
    bool ClearFloat(std::string_view name);

    static float VolumeToDb(float linear); // 0 or less gives -80
    static float DbToVolume(float db);

private:
    struct Parameter {
        AudioMixerGroup* group = nullptr;
        ParameterKind kind = ParameterKind::Volume;
        float defaultValue = 0.0f;
    };
    void Apply(const Parameter& p, float value);

    std::string m_name;
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    std::map<std::string, Parameter, std::less<>> m_parameters;
};

} // namespace Platform
