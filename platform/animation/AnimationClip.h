#pragma once

#include "platform/math/Curve.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

class SceneObject;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A named call at a time of a clip: the handler of that name on the components of the
// playing object (OnMessage(functionName, argument)); numbers travel as invariant text.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string argument;
};

// A curve driving one value of the object (path "" ) or of a child found by path ("A/B").
struct CurveBinding {
    std::string path;
    std::string property;
    Curve curve;
};

// An animation clip: length, wrap mode, events (kept in time order) and curves.
class AnimationClip {
public:
    std::string name;
    float length = 1.0f;
    float frameRate = 60.0f;
    WrapMode wrapMode = WrapMode::Default;

    const std::vector<AnimationEvent>& Events() const { return m_events; }
    // Inserted after events at the same time, so equal times keep the order they were added.
    void AddEvent(AnimationEvent event);
    void ClearEvents() { m_events.clear(); }

    std::vector<CurveBinding> curves;
    // Writes every curve's value at `time` to the object tree.
    void SampleAnimation(SceneObject& root, float time) const;

    // {"name", "length", "frameRate", "wrapMode": "Once"|"Loop"|"PingPong"|"ClampForever",
    //  "events": [{"time", "function", "int"|"float"|"string"}],
    //  "curves": [{"path", "property", "keys": [[t, v, in, out], ...]}]}.
    // None, with a log line, when the data has no usable shape; bad entries are skipped.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& data);
    // The data asset at a resource path (data/<path>.json).
    static std::shared_ptr<AnimationClip> Load(std::string_view path);

private:
    std::vector<AnimationEvent> m_events;
};

} // namespace Platform
