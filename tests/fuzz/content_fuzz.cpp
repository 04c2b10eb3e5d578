// Sources: catalogue/content/ContentReader.cpp core/ScaledAnimationCurve.cpp platform/math/Curve.cpp profile/ColorProfile.cpp vehicle/CarDescJson.cpp vehicle/CarDesc.cpp platform/engine/JsonText.cpp platform/engine/Log.cpp
//
// A content file as the catalogue reads it: the bounded JSON parse, then every field reader of
// ContentReader on each member of the entry and of its objects, and the car description reader.
// A reader refuses with a reason or gives a value within its bounds; nothing throws, crashes or
// reports to a sanitizer.
#include "catalogue/content/ContentReader.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "vehicle/CarDescJson.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ContentFuzz {

inline void Check(bool ok)
{
    if (!ok) std::abort();
}

inline void ReadEntry(const ContentReader& entry, int depth)
{
    std::vector<std::string> keys = {"name", "id", "weight", "colour", "curve", "item"};
    for (auto it = entry.Json().begin(); it != entry.Json().end() && keys.size() < 40; ++it) keys.push_back(it.key());
    for (const std::string& key : keys) {
        ContentReader r = entry;
        const float f = r.Float(key, 0.5f, 0.0f, 1.0f);
        Check(f >= 0.0f && f <= 1.0f);
        ContentReader n = entry;
        const int32_t required = n.RequiredInt(key, 3);
        Check(!n.Ok() || required >= 3);
        ContentReader name = entry;
        const std::string plain = name.RequiredName(key);
        Check(!name.Ok() || (!plain.empty() && IsContentName(plain)));
        ContentReader any = entry;
        const float loose = any.Float(key, 2.0f);
        Check(std::isfinite(loose));
        (void)any.Int(key, 0);
        (void)any.Bool(key, false);
        (void)any.String(key, "x");
        const Platform::Vec3 v = any.Vec(key, {1, 2, 3});
        Check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        const ScaledAnimationCurve scaled = any.Scaled(key, ScaledAnimationCurve(1.0f, 2.0f));
        (void)scaled.Evaluate(0.5f);
        if (auto curve = any.CurveAt(key)) (void)curve->Evaluate(0.25f);
        const ColorProfile colour = any.Colour(key);
        Check(colour.ChannelA.h >= 0.0f && colour.ChannelA.h <= 1.0f);
        // Every fault named, none without one.
        Check(any.Ok() == any.Problem().empty());
        const nlohmann::json* child = entry.Child(key);
        if (depth < 3 && child && child->is_object()) ReadEntry(entry.Sub(key), depth + 1);
    }
}

inline int FuzzOne(const uint8_t* data, size_t size)
{
    static const bool quiet = (Platform::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json json = Platform::JsonText::Parse(text);
    if (json.is_discarded()) {
        Check(!Platform::JsonText::NestedWithin(text) || !nlohmann::json::accept(text.begin(), text.end()));
        return 0;
    }
    ContentReader root(json, "Content/Fuzz", "fuzz");
    Check(root.Ok() == json.is_object());
    ReadEntry(root, 0);
    if (json.is_object() || json.is_array()) {
        for (const nlohmann::json& value : json) {
            ContentReader entry(value, "Content/Fuzz", "entry");
            Check(entry.Ok() == value.is_object());
            if (value.is_object()) ReadEntry(entry, 1);
        }
    }
    Ruvex::CarDesc desc;
    (void)Ruvex::ReadCarDesc(json, desc);
    return 0;
}

} // namespace ContentFuzz

#ifndef VEVOZER_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return ContentFuzz::FuzzOne(data, size);
}
#endif
