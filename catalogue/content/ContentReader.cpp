/*
 * Reads typed values out of one JSON entry and remembers the first thing wrong with it. Getters do
 * not stop on bad input: they record a problem and return a usable value, so a caller can read all
 * its fields and test for a problem once at the end. Refuse then logs that problem with the file
 * and entry. An absent optional key is no problem and gives the fallback, while a key with the
 * wrong type is one. Nested objects get a reader of their own, whose problem the parent must take
 * over itself.
 */
#include "catalogue/content/ContentReader.h"

#include <cmath>
#include <limits>

#include "platform/engine/Log.h"

ContentReader::ContentReader(const nlohmann::json& json, std::string file, std::string entry)
    : m_json(json.is_object() ? json : nlohmann::json::object()), m_file(std::move(file)), m_entry(std::move(entry)) {
    if (!json.is_object()) Fail("not an object");
}

bool ContentReader::Has(std::string_view key) const { return m_json.contains(key); }

const nlohmann::json* ContentReader::Child(std::string_view key) const {
    auto it = m_json.find(key);
    // Null means the key is absent. A key written as null still gives a pointer, so the getters'
    // type checks report it instead of using the fallback quietly.
    return it == m_json.end() ? nullptr : &*it;
}

ContentReader ContentReader::Sub(std::string_view key) const {
    const auto* child = Child(key);
    ContentReader sub(child ? *child : nlohmann::json::object(), m_file, m_entry);
    // Written directly because Fail keeps the first problem, and the constructor may have recorded
    // a general one already. This text names the key.
    if (child && !child->is_object()) sub.m_problem = std::string(key) + " is not an object";
    return sub;
}

void ContentReader::Fail(const std::string& problem) {
    // Later problems are dropped, as they often follow from the first.
    if (m_problem.empty()) m_problem = problem;
}

bool ContentReader::Refuse() const {
    Platform::Log::Error("[Content] " + m_file + ": entry " + (m_entry.empty() ? "?" : m_entry) + " refused: " +
                         (m_problem.empty() ? std::string("bad entry") : m_problem));
    // False in every case, so a loader can log and give up in one return statement.
    return false;
}

float ContentReader::Float(std::string_view key, float fallback) {
    const auto* v = Child(key);
    if (!v) return fallback;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        Fail(std::string(key) + " is not a finite number");
        return fallback;
    }
    // Narrowed only once it fits: a double beyond the float range has no float value.
    const double d = v->get<double>();
    // 1e39 is a finite double but lies above the float limit of about 3.4e38, so it is refused
    // here.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(std::string(key) + " is out of range");
        return fallback;
    }
    return static_cast<float>(d);
}

float ContentReader::Float(std::string_view key, float fallback, float min, float max) {
    const float f = Float(key, fallback);
    // Both ends are allowed. The fallback passes through this test too, so a fallback outside the
    // range makes an absent key a problem.
    if (f < min || f > max) {
        Fail(std::string(key) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return fallback;
    }
    return f;
}

int32_t ContentReader::Int(std::string_view key, int32_t fallback) {
    const auto* v = Child(key);
    if (!v) return fallback;
    // The type test comes first and looks at how the number was written: 3.0 is held as floating
    // point and refused, as is 2147483648, one above the largest int32_t.
    if (!v->is_number_integer() || v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX) {
        Fail(std::string(key) + " is not a whole number");
        return fallback;
    }
    return static_cast<int32_t>(v->get<int64_t>());
}

int32_t ContentReader::RequiredInt(std::string_view key, int32_t min) {
    // Asked first, because Int treats an absent key as fine and would return min without a
    // problem.
    if (!Has(key)) {
        Fail(std::string(key) + " is missing");
        return min;
    }
    // With min as the fallback, a value of the wrong type passes the test below and is reported
    // for its type only.
    const int32_t i = Int(key, min);
    if (i < min) Fail(std::string(key) + " is below " + std::to_string(min));
    // A value below the minimum is returned unchanged, so the caller must rely on the recorded
    // problem and not on the number.
    return i;
}

bool ContentReader::Bool(std::string_view key, bool fallback) {
    const auto* v = Child(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Fail(std::string(key) + " is not true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string ContentReader::String(std::string_view key, std::string fallback) {
    const auto* v = Child(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        Fail(std::string(key) + " is not text");
        return fallback;
    }
    return v->get<std::string>();
}

std::string ContentReader::RequiredString(std::string_view key) {
    if (!Has(key)) {
        Fail(std::string(key) + " is missing");
        return {};
    }
    std::string s = String(key);
    if (s.empty()) Fail(std::string(key) + " is empty");
    return s;
}

std::string ContentReader::RequiredName(std::string_view key) {
    std::string s = RequiredString(key);
    // An empty string has already been reported by RequiredString, so only real text is tested
    // against the name rule.
    if (!s.empty() && !IsContentName(s)) Fail(std::string(key) + " \"" + s + "\" is not a plain name");
    return s;
}

Platform::Vec3 ContentReader::Vec(std::string_view key, Platform::Vec3 fallback) {
    const auto* v = Child(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 3) {
        Fail(std::string(key) + " is not three numbers");
        return fallback;
    }
    // Filled completely before anything is returned: a bad third number gives the whole fallback,
    // not a mix of the two.
    float out[3];
    for (size_t i = 0; i < 3; ++i) {
        const auto& n = (*v)[i];
        if (!n.is_number() || !std::isfinite(n.get<double>()) || !std::isfinite(n.get<float>())) {
            Fail(std::string(key) + " is not three finite numbers");
            return fallback;
        }
        out[i] = n.get<float>();
    }
    return {out[0], out[1], out[2]};
}

ScaledAnimationCurve ContentReader::Scaled(std::string_view key, ScaledAnimationCurve fallback) {
    const auto* v = Child(key);
    if (!v) return fallback;
    // A bare number is short for a range with equal ends: 2.5 gives a minimum and maximum of 2.5.
    if (v->is_number()) {
        const float f = Float(key, 0.0f);
        return ScaledAnimationCurve(f, f);
    }
    auto curve = v->is_object() ? ScaledAnimationCurve::FromJson(*v) : std::nullopt;
    if (!curve || !std::isfinite(curve->_MinValue) || !std::isfinite(curve->_MaxValue)) {
        Fail(std::string(key) + " is not a scaled curve");
        return fallback;
    }
    // Without a curve named, the value runs straight from min to max; "curve": null keeps min.
    if (!v->contains("curve")) curve->InitalizeAsLinear();
    return *curve;
}

// Accepts either a curve object or a list of [time, value] pairs. An absent key gives none without
// a problem, so a caller that needs the curve must check for that itself.
std::optional<Platform::Curve> ContentReader::CurveAt(std::string_view key) {
    const auto* v = Child(key);
    if (!v) return std::nullopt;
    if (v->is_object()) {
        auto curve = Platform::Curve::FromJson(*v);
        if (!curve) Fail(std::string(key) + " is not a curve");
        return curve;
    }
    if (!v->is_array() || v->empty()) {
        Fail(std::string(key) + " is not a list of points");
        return std::nullopt;
    }
    std::vector<Platform::Keyframe> keys;
    for (const auto& p : *v) {
        // The order matters: the shape and types are settled before the values are read as
        // numbers.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>())) {
            Fail(std::string(key) + " has a point that is not two numbers");
            return std::nullopt;
        }
        const float t = p[0].get<float>();
        // Times must rise strictly, or the slope below would divide by zero. They are compared as
        // floats, so two times that differ only in double precision count as equal and are
        // refused.
        if (!keys.empty() && t <= keys.back().time) {
            Fail(std::string(key) + " points are not in increasing order");
            return std::nullopt;
        }
        // The tangents start at zero and are filled in below. The first key's in tangent and the
        // last key's out tangent stay zero, having no segment beside them.
        keys.push_back({t, p[1].get<float>(), 0.0f, 0.0f});
    }
    // Straight segments: each key's tangents are the slopes of the segments beside it.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        // Points [0,0], [2,4], [3,1] give slopes 4/2 = 2 and -3/1 = -3, so the middle key enters
        // at 2 and leaves at -3. A single point has no segment and skips the loop.
        const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    return Platform::Curve(std::move(keys));
}

ColorProfile ContentReader::Colour(std::string_view key) {
    ColorProfile colour;
    // An absent key gives an empty reader, so each channel takes its default: h 0, s 0, b 1, a 1,
    // with a Gloss finish.
    ContentReader c = Sub(key);
    colour.ChannelA.h = c.Float("h", 0.0f, 0.0f, 1.0f);
    colour.ChannelA.s = c.Float("s", 0.0f, 0.0f, 1.0f);
    colour.ChannelA.b = c.Float("b", 1.0f, 0.0f, 1.0f);
    colour.ChannelA.a = c.Float("a", 1.0f, 0.0f, 1.0f);
    // The match is exact, capitals included. Another name records a problem and leaves the finish
    // as the profile was built with.
    const std::string finish = c.String("finish", "Gloss");
    if (finish == "Gloss") colour.Finish = FinishType::Gloss;
    else if (finish == "Matte") colour.Finish = FinishType::Matte;
    else if (finish == "Chrome") colour.Finish = FinishType::Chrome;
    else c.Fail("finish \"" + finish + "\" is not Gloss, Matte or Chrome");
    // The nested reader's problem would be lost with it, so it is copied up with the key in front,
    // as in "body: h is not a finite number".
    if (!c.Ok()) Fail(std::string(key) + ": " + c.Problem());
    return colour;
}

bool IsContentName(std::string_view name) {
    // 64 characters are still allowed, 65 are not.
    if (name.empty() || name.size() > 64) return false;
    // Only ASCII letters, digits and underscores pass, whatever the locale: "Wheel_01" is
    // accepted, while "a b" and "../a" are not, so a name cannot hold a path separator or a dot.
    for (char ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
    return true;
}
