#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

namespace CustomExtensions {

// Small helpers on vectors, rotations, colours, numbers, texts and lists.
class CustomExtensions {
public:
    static Platform::Vec3 ZeroY(const Platform::Vec3& v) { return {v.x, 0.0f, v.z}; }
    // y raised to 0 when it is not positive.
    static Platform::Vec3 ClampY(const Platform::Vec3& v) { return {v.x, v.y <= 0.0f ? 0.0f : v.y, v.z}; }
    static Platform::Vec3 ClampY(const Platform::Vec3& v, float min, float max);

    // Each axis stepped by the damped spring of HelperMethods with its own velocity component.
    static Platform::Vec3 Spring(const Platform::Vec3& current, const Platform::Vec3& target,
                                 Platform::Vec3& currentVelocity, float strength, float dampening, float timeDelta);
    // The same on Euler angles in [0, 360); a zero time step leaves the angles.
    static Platform::Quat Spring(const Platform::Quat& current, const Platform::Quat& target,
                                 Platform::Vec3& currentVelocity, float strength, float dampening, float timeDelta);
    // Critically damped smoothing of each Euler angle the short way round, over the frame's
    // scaled time step; nothing moves while that step is 0.
    static Platform::Quat SmoothDamp(const Platform::Quat& current, const Platform::Quat& target,
                                     Platform::Vec3& currentVelocity, float time);

    static Platform::Color SetA(const Platform::Color& color, float alpha) { return {color.r, color.g, color.b, alpha}; }
    static bool IsPowerOfTwo(int64_t number) { return number > 0 && (number & (number - 1)) == 0; }
    static float Abs(float value) { return std::fabs(value); }
    // Cut toward zero at `digits` decimals: 3.14159 with 1 gives 3.1, -2.57 gives -2.5.
    static float Truncate(float value, int digits);
    // False for text that is empty after trimming; else whether it reads as an invariant date,
    // time, or both ("2024-03-01", "03/01/2024 14:05", "March 1, 2024", "2:05 PM", ...).
    static bool IsDate(std::string_view text);

    // Fisher-Yates with cryptographic random bytes; an unbiased index for any length (one byte
    // per draw up to 255 elements, then four, then eight).
    template <class List>
    static void Shuffle(List& list)
    {
        Shuffle(list, &CryptoBytes);
    }
    // The same with a given byte source (false = the source failed; the shuffle stops).
    template <class List>
    static void Shuffle(List& list, const std::function<bool(std::span<uint8_t>)>& bytes)
    {
        using std::swap;
        size_t n = list.size();
        while (n > 1) {
            size_t k;
            if (!UniformIndex(n, bytes, k))
                return;
            --n;
            swap(list[k], list[n]);
        }
    }

    // 0..n-1, each equally likely: draws again while the value falls into the uneven top.
    static bool UniformIndex(size_t n, const std::function<bool(std::span<uint8_t>)>& bytes, size_t& index);

private:
    static bool CryptoBytes(std::span<uint8_t> out);
};

} // namespace CustomExtensions
