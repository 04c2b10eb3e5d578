#pragma once

#include "core/DateTime.h"
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Transform;
}

enum class TrackName { ConcreteRiver = 0, SanFrancisco = 1, ShippingYard = 2, Tokyo = 3 };

// Shared maths and text helpers. Whole-number rounding is half to even; number text is invariant.
class HelperMethods {
public:
    // Maps value from [fromLow, fromHigh] to [toLow, toHigh]; optional smoothing inside the target
    // range and clamping to it (which assumes toLow <= toHigh). NaN or infinite input or result
    // logs an error and gives 0.
    static float Remap(float value, float fromLow, float fromHigh, float toLow, float toHigh, bool clamp,
                       bool smoothStep);
    static float Remap(float value, float fromLow, float fromHigh) { return Remap(value, fromLow, fromHigh, 0.0f, 1.0f, false, false); }
    static float Remap(float value, float fromLow, float fromHigh, bool clamp) { return Remap(value, fromLow, fromHigh, 0.0f, 1.0f, clamp, false); }
    static float Remap(float value, float fromLow, float fromHigh, bool clamp, bool smoothStep) { return Remap(value, fromLow, fromHigh, 0.0f, 1.0f, clamp, smoothStep); }
    static float Remap(float value, float fromLow, float fromHigh, float toLow, float toHigh) { return Remap(value, fromLow, fromHigh, toLow, toHigh, false, false); }
    static float Remap(float value, float fromLow, float fromHigh, float toLow, float toHigh, bool clamp) { return Remap(value, fromLow, fromHigh, toLow, toHigh, clamp, false); }

    static float RoundToNearest(float value, float roundTo);

    static Platform::Vec3 Bezier(const Platform::Vec3& p0, const Platform::Vec3& p1, const Platform::Vec3& p2,
                                 const Platform::Vec3& p3, float t);
    static float Catmullrom(float a, float b, float c, float d, float i);
    static Platform::Vec3 Catmullrom(const Platform::Vec3& a, const Platform::Vec3& b, const Platform::Vec3& c,
                                     const Platform::Vec3& d, float i);

    // Inside (min, max) the value itself; beyond an edge it approaches edge ± softRegion x pi/2.
    static float ClampSoft(float value, float min, float max, float softRegion);

    // Into min..max inclusive, the remainder taken non-negative. An empty range (max < min)
    // logs an error and gives min.
    static int WrapNumber(int value, int min, int max);
    static int WrapNumber(int value, int max) { return WrapNumber(value, 0, max); }

    // 0..n-1 shuffled with the engine's random generator.
    static std::vector<int> randomIntArray(int n);

    static float CalculateTimeToTravelDistance(float speed, float acceleration, float distance);

    // One implicit step of a damped spring; velocity is carried by the caller.
    static float Spring(float current, float target, float& velocity, float strength, float dampening, float dt);
    // The same toward the nearest equivalent of target, in degrees or in turns (1 = 360 degrees).
    static float SpringAngle(float current, float target, float& velocity, float strength, float dampening, float dt);
    static float SpringAngle01(float current, float target, float& velocity, float strength, float dampening,
                               float dt);

    static Platform::Vec3 PositionFromMatrix(const Platform::Mat4& m);
    static Platform::Quat RotationFromMatrix(const Platform::Mat4& m);
    static Platform::Vec3 ScaleFromMatrix(const Platform::Mat4& m);
    static void DecomposeMatrix(const Platform::Mat4& m, Platform::Vec3& position, Platform::Quat& rotation,
                                Platform::Vec3& scale);
    static void SetTransformFromMatrix(Platform::Transform& transform, const Platform::Mat4& m);
    static Platform::Mat4 TranslationMatrix(const Platform::Vec3& offset);

    // "mm:ss.hh", rounded to hundredths first (59.999 gives "01:00.00").
    static std::string SecondsToString(float seconds);
    // Below 60 s: "[be0000]+ss.mmm"; otherwise empty.
    static std::string SecondsToStringDifference(float seconds);
    // The two largest units, each followed by its coloured unit text.
    static std::string TimeSpanToString(TimeSpan span, std::string_view color, std::string_view day,
                                        std::string_view hour, std::string_view minute, std::string_view second,
                                        std::string_view format);
    // The largest unit only; a count of 1 drops the unit text's last letter ("Hours" -> "Hour").
    static std::string TimeSpanToStringShort(TimeSpan span, std::string_view color, std::string_view day,
                                             std::string_view hour, std::string_view minute, std::string_view second,
                                             std::string_view format);

    static std::string FloatToCurrency(float value); // "1,234"
    static std::string FloatAbbreviated(float value) { return FloatAbbreviated(value, "K"); }
    static std::string FloatAbbreviated(float value, std::string_view suffix);
    static std::string OrdinalNumberLetterSuffix(int place);
    static std::string GetTrackName(TrackName track, bool formatted);
};
