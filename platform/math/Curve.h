#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace Platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit time) arriving at and leaving the key. An infinite slope
    // holds the previous key's value up to the next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Keyframed curve: cubic Hermite between neighbouring keys, flat at the end values outside
// the key range, 0 with no keys.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // Straight line through (t0, v0) and (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // S-shaped from (t0, v0) to (t1, v1) with flat ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    int KeyCount() const { return static_cast<int>(m_keys.size()); }
    const Keyframe& Key(int index) const { return m_keys[static_cast<std::size_t>(index)]; }
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    // Inserts in time order and returns the index; -1 (nothing added) when a key already
    // sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // Replaces the key at index (re-sorting by time); returns its new index, or -1.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);

    // {"keys": [[time, value, inTangent, outTangent], ...]}; none (with a log line) when the
    // shape is wrong.
    static std::optional<Curve> FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;

private:
    std::vector<Keyframe> m_keys;
};

} // namespace Platform
