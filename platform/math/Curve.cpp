#include "platform/math/Curve.h"

#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void Curve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Two keys at one time leave no span between them; keep the first.
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    m_keys = std::move(keys);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Curve({Keyframe{t0, v1, 0.0f, 0.0f}});
    float slope = (v1 - v0) / (t1 - t0);
    return Curve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Curve({Keyframe{t0, v1, 0.0f, 0.0f}});
    return Curve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

Curve Curve::Constant(float t0, float t1, float value) { return Linear(t0, value, t1, value); }

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    if (std::isnan(time)) return m_keys.front().value;

    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    float span = k1.time - k0.time;
    float s = (time - k0.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int Curve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == key.time) return -1;
    at = m_keys.insert(at, key);
    return static_cast<int>(at - m_keys.begin());
}

int Curve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= KeyCount()) return -1;
    std::vector<Keyframe> saved = m_keys;
    m_keys.erase(m_keys.begin() + index);
    int placed = AddKey(key);
    if (placed < 0) m_keys = std::move(saved);
    return placed;
}

void Curve::RemoveKey(int index) {
    if (index < 0 || index >= KeyCount()) return;
    m_keys.erase(m_keys.begin() + index);
}

std::optional<Curve> Curve::FromJson(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array()) {
        Log::Error("[Curve] expected an object with a \"keys\" array");
        return std::nullopt;
    }
    std::vector<Keyframe> keys;
    for (const auto& entry : json["keys"]) {
        if (!entry.is_array() || entry.size() < 2 || entry.size() > 4) {
            Log::Error("[Curve] each key must be [time, value, inTangent, outTangent]");
            return std::nullopt;
        }
        float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (std::size_t i = 0; i < entry.size(); ++i) {
            if (!entry[i].is_number()) {
                Log::Error("[Curve] key entries must be numbers");
                return std::nullopt;
            }
            parts[i] = entry[i].get<float>();
        }
        keys.push_back(Keyframe{parts[0], parts[1], parts[2], parts[3]});
    }
    return Curve(std::move(keys));
}

nlohmann::json Curve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : m_keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return nlohmann::json{{"keys", keys}};
}

} // namespace Platform
