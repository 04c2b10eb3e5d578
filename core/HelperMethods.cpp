/*
 * Stateless helpers for range mapping, curves, damped springs, matrix decomposition, shuffling and
 * text labels for times and numbers. The angle springs reduce to the plain spring by first moving
 * the target next to the current value, and the caller keeps the velocity between steps. The
 * matrix helpers each read their own columns, and the decompose and transform setters combine
 * them.
 */
#include "core/HelperMethods.h"

#include "core/TextFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"

#include <cmath>
#include <cstdint>
#include <utility>

using Platform::Vec3;

namespace {

bool Finite(float v) { return std::isfinite(v); }

// Wraps the unit in bracket markup: color "ff0000" and unit "h" give "[ff0000]h[-]".
std::string Coloured(std::string_view color, std::string_view unit)
{
    return "[" + std::string(color) + "]" + std::string(unit) + "[-]";
}

std::string Trim(const std::string& s)
{
    const char* ws = " \t\r\n\f\v";
    size_t first = s.find_first_not_of(ws);
    if (first == std::string::npos)
        return {};
    size_t last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// Toward the nearest equivalent of target on a circle of the given period.
float NearestEquivalent(float current, float target, float period)
{
    // The difference is folded into 0..period, then its upper half is shifted down, so d ends
    // within half a period of zero. From 350 to 10 with period 360, delta -340 becomes 20 and the
    // result is 370, a short step forward instead of a long way back.
    float delta = target - current;
    float d = Platform::Clamp(delta - std::floor(delta / period) * period, 0.0f, period);
    if (d > period * 0.5f)
        d -= period;
    return current + d;
}

} // namespace

float HelperMethods::Remap(float value, float fromLow, float fromHigh, float toLow, float toHigh, bool clamp,
                           bool smoothStep)
{
    if (!Finite(value)) {
        Platform::Log::Error("NAN Value!");
        return 0.0f;
    }
    float a = (value - fromLow) * (toHigh - toLow) / (fromHigh - fromLow) + toLow;
    // Smoothing needs an ascending output range and a result strictly inside it. Mapping 2.5 from
    // 0..10 to 0..100 gives 25, so b is 0.25, eases to 0.15625 and the result becomes 15.625.
    if (smoothStep && toLow < a && a < toHigh) {
        float b = Platform::Clamp01((a - toLow) / (toHigh - toLow));
        b = 3.0f * b * b - 2.0f * b * b * b;
        a = b * toHigh + (1.0f - b) * toLow;
    }
    if (clamp) {
        if (a < toLow)
            a = toLow;
        else if (a > toHigh)
            a = toHigh;
    }
    // With fromLow equal to fromHigh the division gives infinity or NaN. Clamping has already
    // replaced an infinity with a bound, but NaN fails both comparisons there and is caught here.
    if (!Finite(a)) {
        Platform::Log::Error("HelperMethods.Remap is not returning a valid number!  value:" + TextFormat::FloatText(value) +
                             "  fromLow: " + TextFormat::FloatText(fromLow) + "  fromHigh: " +
                             TextFormat::FloatText(fromHigh) + "  toHigh: " + TextFormat::FloatText(toHigh) +
                             "  clamp: " + TextFormat::BoolText(clamp) + "  smoothStep: " +
                             TextFormat::BoolText(smoothStep));
        return 0.0f;
    }
    return a;
}

float HelperMethods::RoundToNearest(float value, float roundTo)
{
    // Counts in steps of roundTo, which must not be zero: 37 with step 25 is 1.48 steps, rounded
    // to 1, giving 25.
    return Platform::RoundHalfEven(value / roundTo) * roundTo;
}

Vec3 HelperMethods::Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t)
{
    // The four weights sum to 1. The curve starts at p0 for t = 0 and ends at p3 for t = 1, while
    // p1 and p2 only pull it towards them.
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

float HelperMethods::Catmullrom(float a, float b, float c, float d, float i)
{
    // Runs from b at i = 0 to c at i = 1. The outer points only set the slopes, (c - a) / 2 at b
    // and (d - b) / 2 at c, so segments that share points join without a kink.
    return 0.5f * (2.0f * b + (c - a) * i + (2.0f * a - 5.0f * b + 4.0f * c - d) * i * i +
                   (3.0f * b - a - 3.0f * c + d) * i * i * i);
}

Vec3 HelperMethods::Catmullrom(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float i)
{
    return {Catmullrom(a.x, b.x, c.x, d.x, i), Catmullrom(a.y, b.y, c.y, d.y, i), Catmullrom(a.z, b.z, c.z, d.z, i)};
}

float HelperMethods::ClampSoft(float value, float min, float max, float softRegion)
{
    if (min < value && value < max)
        return value;
    // Overshoot passes through atan, so it leaves the bound with slope 1 and levels off about 1.57
    // * softRegion beyond it. With max 10 and softRegion 2, a value of 12 gives about 11.57.
    // softRegion must be positive.
    if (value <= min)
        return min - std::atan((min - value) / softRegion) * softRegion;
    return max + std::atan((value - max) / softRegion) * softRegion;
}

int HelperMethods::WrapNumber(int value, int min, int max)
{
    // Both ends are inclusive, hence the + 1. In 64 bits even the full int range does not
    // overflow.
    const int64_t range = int64_t(max) - int64_t(min) + 1;
    if (range <= 0) {
        Platform::Log::Error("[HelperMethods] WrapNumber with an empty range " + std::to_string(min) + ".." +
                             std::to_string(max));
        return min;
    }
    int64_t r = (int64_t(value) - int64_t(min)) % range;
    // The remainder takes the sign of the dividend: wrapping -1 into 0..4 gives -1 here, and
    // adding 5 makes it 4.
    if (r < 0)
        r += range;
    return static_cast<int>(int64_t(min) + r);
}

std::vector<int> HelperMethods::randomIntArray(int n)
{
    std::vector<int> values;
    if (n <= 0)
        return values;
    values.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<size_t>(i)] = i;
    Platform::Random& random = Platform::Random::Engine();
    // Shuffles from the back: slot k - 1 swaps with a slot in 0..k - 1 and is then final, so the
    // result is a permutation of 0..n - 1. This relies on Range excluding its upper bound, as r =
    // n would index past the end.
    for (int k = n; k >= 1; --k) {
        int r = random.Range(0, k);
        std::swap(values[static_cast<size_t>(k - 1)], values[static_cast<size_t>(r)]);
    }
    return values;
}

float HelperMethods::CalculateTimeToTravelDistance(float speed, float acceleration, float distance)
{
    // Solves distance = speed * t + acceleration * t * t / 2 for t: speed 2, acceleration 2 and
    // distance 3 give (4 - 2) / 2 = 1. Zero or negative acceleration is ignored and the speed
    // taken as constant. A NaN result is logged but still returned.
    float t = acceleration > 0.0f
                  ? (std::sqrt(speed * speed + 2.0f * acceleration * distance) - speed) / acceleration
                  : distance / speed;
    if (std::isnan(t))
        Platform::Log::Error("CalculateTimeToTravelDistance is NaN!");
    return t;
}

float HelperMethods::Spring(float current, float target, float& velocity, float strength, float dampening, float dt)
{
    // One implicit Euler step: the force is taken at the new position and velocity, which keeps
    // large dt values from making the spring blow up. A dampening of 1 is critical damping. From 0
    // to 1 at rest, with strength, dampening and dt all 1, s is 0.25 and both velocity and
    // position become 0.25.
    const float k2 = strength * strength;
    const float b = k2 * dt * dt;
    const float c = 1.0f + 2.0f * dt * dampening * strength;
    const float s = 1.0f / (b + c);
    // The position formula needs the old velocity, which the next line overwrites.
    const float v = velocity;
    velocity = s * (k2 * dt * (target - current) + v);
    return s * (b * target + c * current + v * dt);
}

float HelperMethods::SpringAngle(float current, float target, float& velocity, float strength, float dampening,
                                 float dt)
{
    // The result is not wrapped back, so an angle can run past 360 or below 0 as it follows the
    // short way round.
    return Spring(current, NearestEquivalent(current, target, 360.0f), velocity, strength, dampening, dt);
}

float HelperMethods::SpringAngle01(float current, float target, float& velocity, float strength, float dampening,
                                   float dt)
{
    // Here a full turn is 1: from 0.9 to 0.1 the spring heads for 1.1.
    return Spring(current, NearestEquivalent(current, target, 1.0f), velocity, strength, dampening, dt);
}

Vec3 HelperMethods::PositionFromMatrix(const Platform::Mat4& m) { return {m(0, 3), m(1, 3), m(2, 3)}; }

Platform::Quat HelperMethods::RotationFromMatrix(const Platform::Mat4& m)
{
    // Column 2 serves as the forward axis and column 1 as the up axis; column 0 is not read.
    return Platform::Quat::LookRotation({m(0, 2), m(1, 2), m(2, 2)}, {m(0, 1), m(1, 1), m(2, 1)});
}

Vec3 HelperMethods::ScaleFromMatrix(const Platform::Mat4& m)
{
    // Scale is the length of each axis column, so a mirrored axis also comes out positive.
    auto length = [&](int c) { return std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c) + m(3, c) * m(3, c)); };
    return {length(0), length(1), length(2)};
}

void HelperMethods::DecomposeMatrix(const Platform::Mat4& m, Vec3& position, Platform::Quat& rotation, Vec3& scale)
{
    position = PositionFromMatrix(m);
    rotation = RotationFromMatrix(m);
    scale = ScaleFromMatrix(m);
}

void HelperMethods::SetTransformFromMatrix(Platform::Transform& transform, const Platform::Mat4& m)
{
    // These are local values, so m has to be relative to the transform's parent.
    transform.SetLocalPosition(PositionFromMatrix(m));
    transform.SetLocalRotation(RotationFromMatrix(m));
    transform.SetLocalScale(ScaleFromMatrix(m));
}

Platform::Mat4 HelperMethods::TranslationMatrix(const Vec3& offset)
{
    Platform::Mat4 m = Platform::Mat4::Identity();
    m(0, 3) = offset.x;
    m(1, 3) = offset.y;
    m(2, 3) = offset.z;
    return m;
}

std::string HelperMethods::SecondsToString(float seconds)
{
    // Rounding the total first lets a carry reach the minutes: 59.996 becomes 60 and shows as
    // 01:00.00 rather than 00:60.00.
    const float t = Platform::RoundHalfEven(seconds * 100.0f) / 100.0f;
    const float minutes = std::floor(t / 60.0f);
    const float wholeSeconds = std::floor(std::fmod(t, 60.0f));
    const float hundredths = Platform::RoundHalfEven(std::fmod(t, 1.0f) * 100.0f);
    return *TextFormat::Format("{0:00}:{1:00}.{2:00}", {minutes, wholeSeconds, hundredths});
}

// NaN, values from 60 up and values from -2,000,000 down give an empty string. The lower limit
// keeps seconds * 1000 inside int, and the negated comparisons send NaN out the same way.
std::string HelperMethods::SecondsToStringDifference(float seconds)
{
    // Out-of-range values would not convert to whole numbers.
    if (!(seconds < 60.0f) || !(seconds > -2.0e6f))
        return {};
    const int whole = static_cast<int>(seconds);
    const int millis = static_cast<int>(seconds * 1000.0f) % 1000;
    return *TextFormat::Format("{0}{1}{2:00}.{3:000}", {"[be0000]", "+", whole, millis});
}

std::string HelperMethods::TimeSpanToString(TimeSpan span, std::string_view color, std::string_view day,
                                            std::string_view hour, std::string_view minute, std::string_view second,
                                            std::string_view format)
{
    auto n = [&](int x) { return TextFormat::FormatInteger(x, format); };
    auto pair = [&](int big, std::string_view bigUnit, int small, std::string_view smallUnit) {
        return n(big) + Coloured(color, bigUnit) + "[" + std::string(color) + "] [-]" + n(small) + Coloured(color, smallUnit);
    };
    std::string out;
    // Shows the largest unit above zero and the next one down, even if that is 0: 1 day, 2 hours
    // and 30 minutes gives days and hours only. Negative spans and those under a second match no
    // branch and give an empty string.
    if (span.Days() > 0)
        out = pair(span.Days(), day, span.Hours(), hour);
    else if (span.Hours() > 0)
        out = pair(span.Hours(), hour, span.Minutes(), minute);
    else if (span.Minutes() > 0)
        out = pair(span.Minutes(), minute, span.Seconds(), second);
    else if (span.Seconds() > 0)
        out = n(span.Seconds()) + Coloured(color, second);
    return Trim(out);
}

std::string HelperMethods::TimeSpanToStringShort(TimeSpan span, std::string_view color, std::string_view day,
                                                 std::string_view hour, std::string_view minute,
                                                 std::string_view second, std::string_view format)
{
    int count = 0;
    std::string unit;
    if (span.Days() > 0)
        count = span.Days(), unit = day;
    else if (span.Hours() > 0)
        count = span.Hours(), unit = hour;
    else if (span.Minutes() > 0)
        count = span.Minutes(), unit = minute;
    else if (span.Seconds() > 0)
        count = span.Seconds(), unit = second;
    // Unit names are expected in a plural whose last character can be dropped: "Days" becomes
    // "Day" for a count of 1. Spans below one second keep count 0 and an empty unit.
    if (count == 1 && !unit.empty())
        unit.pop_back();
    return TextFormat::FormatInteger(count, format) + "[" + std::string(color) + "] " + unit + "[-]";
}

std::string HelperMethods::FloatToCurrency(float value) { return TextFormat::FormatNumber(value, "N0"); }

std::string HelperMethods::FloatAbbreviated(float value, std::string_view suffix)
{
    // Negative values also take this exit. Larger ones are divided by 1000 just once, so with
    // suffix "K" 2,500,000 is shown as 2500 thousands.
    if (value < 1000.0f)
        return TextFormat::FloatText(value);
    return TextFormat::FloatText(value / 1000.0f) + std::string(suffix);
}

std::string HelperMethods::OrdinalNumberLetterSuffix(int place)
{
    switch (place) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    case 4: return "th";
    default: Platform::Log::Warning("Ordinal number out of programmed range!"); return {};
    }
}

std::string HelperMethods::GetTrackName(TrackName track, bool formatted)
{
    switch (track) {
    case TrackName::ConcreteRiver: return formatted ? "Concrete River" : "ConcreteRiver";
    case TrackName::SanFrancisco: return formatted ? "San Francisco" : "SanFrancisco";
    case TrackName::ShippingYard: return formatted ? "Shipping Yard" : "ShippingYard";
    case TrackName::Tokyo: return "Tokyo";
    }
    // Reached when track holds none of the values above, which gives an empty name.
    return {};
}
