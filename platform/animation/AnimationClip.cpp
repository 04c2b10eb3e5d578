/*
 * Builds animation clips from JSON and writes their curve values onto an object tree. Load fetches
 * the asset and hands it to FromJson, which passes its events through AddEvent so the list ends up
 * in time order whatever order the data had. SampleAnimation looks up each curve's target by path
 * again on every call and keeps no state between calls.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/CurveTarget.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace Platform {
namespace {

std::string FormatFloat(float v)
{
    // Nine significant digits are enough for a float to survive the trip to text and back, so 0.1f
    // becomes "0.100000001". The longest such text, with sign and exponent, fits well within 32
    // characters.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

WrapMode ParseWrap(const std::string& text)
{
    if (text == "Once") return WrapMode::Once;
    if (text == "Loop") return WrapMode::Loop;
    if (text == "PingPong") return WrapMode::PingPong;
    if (text == "ClampForever") return WrapMode::ClampForever;
    return WrapMode::Default;
}

} // namespace

void AnimationClip::AddEvent(AnimationEvent event)
{
    // The binary search relies on the list being sorted already, which holds because events enter
    // it only here.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const
{
    for (const CurveBinding& b : curves) {
        // A path that finds no child skips just this curve; the rest of the clip still plays.
        Transform* t = b.path.empty() ? &root.GetTransform() : root.GetTransform().Find(b.path);
        if (!t) continue;
        float value = b.curve.Evaluate(time);
        // The object itself gets the first chance at the property; only one it does not take is
        // offered to the components.
        if (!CurveTarget::Of(b.property).ApplyToObject(*t, value))
            CurveTarget::ApplyToComponents(t->Object(), b.property, value);
    }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Log::Warning("[AnimationClip] Clip data is not an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = JsonText::String(data, "name").value_or(std::string());
    // A negative length becomes 0, while a missing or non-numeric one keeps the default of 1.
    if (auto l = data.find("length"); l != data.end() && l->is_number()) clip->length = std::max(0.0f, l->get<float>());
    if (auto f = data.find("frameRate"); f != data.end() && f->is_number()) clip->frameRate = f->get<float>();
    if (auto w = data.find("wrapMode"); w != data.end() && w->is_string()) clip->wrapMode = ParseWrap(w->get<std::string>());
    if (auto events = data.find("events"); events != data.end() && events->is_array()) {
        for (const auto& e : *events) {
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() || !e.contains("time") ||
                !e["time"].is_number()) {
                Log::Warning("[AnimationClip] Skipping an event without time or function in '" + clip->name + "'");
                continue;
            }
            AnimationEvent ev;
            ev.time = e["time"].get<float>();
            ev.functionName = e["function"].get<std::string>();
            // The first usable key wins, in the order int, float, string. A fractional number
            // under "int" does not count as an integer, so the search moves on; with no usable key
            // the argument stays empty.
            if (auto i = e.find("int"); i != e.end() && i->is_number_integer()) ev.argument = std::to_string(i->get<long long>());
            else if (auto f = e.find("float"); f != e.end() && f->is_number()) ev.argument = FormatFloat(f->get<float>());
            else if (auto s = e.find("string"); s != e.end() && s->is_string()) ev.argument = s->get<std::string>();
            clip->AddEvent(std::move(ev));
        }
    }
    if (auto curves = data.find("curves"); curves != data.end() && curves->is_array()) {
        for (const auto& c : *curves) {
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) continue;
            // A curve that cannot be read is dropped without a log line, unlike a bad event.
            std::optional<Curve> curve = Curve::FromJson(c);
            if (!curve) continue;
            clip->curves.push_back({JsonText::String(c, "path").value_or(std::string()), c["property"].get<std::string>(), *curve});
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view path)
{
    std::optional<nlohmann::json> data = Resources::LoadJson(path);
    if (!data) return nullptr;
    auto clip = FromJson(*data);
    // A nameless clip takes the last part of its path: "door/open" gives "open", and a path
    // without a slash is used whole.
    if (clip && clip->name.empty()) {
        std::size_t slash = path.rfind('/');
        clip->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return clip;
}

} // namespace Platform
