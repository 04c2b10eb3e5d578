/*
 * Turns line segments, given by two points, into checked ray ends for Bullet queries. LineEnds
 * does one line in scalar code; EndsTogether does up to four at once with SSE, and also prepares
 * the ray set-up and grows a box around the lines. Both clamp the length to kMaxQueryDistance and
 * turn down lines that are too short or not finite, but only LineEnds logs.
 */
#include "platform/physics/bullet/LineRays.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/physics/bullet/Convert.h"

namespace Platform::PhysicsInternal {

bool LineEnds(const Vec3& from, const Vec3& to, btVector3& rayFrom, btVector3& rayTo, float& length) {
    // The same ends as Raycast(from, to - from, |to - from|), with one square root.
    Vec3 d = to - from;
    float m = d.Magnitude();
    if (!IsFinite(from) || !IsFinite(d) || std::isnan(m)) {
        Log::Error("[Physics] Raycast refused a non-finite origin, direction or distance");
        return false;
    }
    // Lines of 1e-5 or shorter get a zero direction and are turned down below without a log. From
    // the origin to (3, 4, 0), m is 5 and the direction (0.6, 0.8, 0).
    Vec3 dir = m > 1e-5f ? Vec3(d.x / m, d.y / m, d.z / m) : Vec3::Zero();
    length = std::min(m, kMaxQueryDistance);
    // On this path length has already been written, but rayFrom and rayTo have not.
    if (IsZero(dir) || !(length > 0.0f))
        return false;
    rayFrom = ToBt(from);
    rayTo = ToBt(from + dir * length);
    return true;
}

// Needs n from 1 to 4, since the first line is always read. low and high are widened, not reset,
// so the caller must initialise them. Refused lines get ready = false and leave their Line and
// RaySetup untouched.
void EndsTogether(const Vec3* from, const Vec3* to, int n, Line* lines, RaySetup* setups, bool* ready,
                  RayLanes& lanes, btVector3& low, btVector3& high) {
    // The lanes built in registers from the parts (spare lanes repeat the first line): stored
    // to a table as floats and read back four at a time, each read waited for its four stores.
    const Vec3 &f0 = from[0], &f1 = from[n > 1 ? 1 : 0], &f2 = from[n > 2 ? 2 : 0], &f3 = from[n > 3 ? 3 : 0];
    const Vec3 &t0 = to[0], &t1 = to[n > 1 ? 1 : 0], &t2 = to[n > 2 ? 2 : 0], &t3 = to[n > 3 ? 3 : 0];
    const __m128 fx = _mm_setr_ps(f0.x, f1.x, f2.x, f3.x), fy = _mm_setr_ps(f0.y, f1.y, f2.y, f3.y),
                 fz = _mm_setr_ps(f0.z, f1.z, f2.z, f3.z);
    const __m128 dx = _mm_sub_ps(_mm_setr_ps(t0.x, t1.x, t2.x, t3.x), fx),
                 dy = _mm_sub_ps(_mm_setr_ps(t0.y, t1.y, t2.y, t3.y), fy),
                 dz = _mm_sub_ps(_mm_setr_ps(t0.z, t1.z, t2.z, t3.z), fz);
    const __m128 m = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz)));
    const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // Clearing the sign bit gives the absolute value; comparing it with infinity is false for
    // infinities and for NaN.
    auto finite = [&](__m128 v) { return _mm_cmplt_ps(_mm_and_ps(v, magnitude), infinity); };
    __m128 ok = _mm_and_ps(_mm_and_ps(finite(fx), finite(fy)), _mm_and_ps(finite(fz), finite(dx)));
    ok = _mm_and_ps(ok, _mm_and_ps(_mm_and_ps(finite(dy), finite(dz)), _mm_cmpgt_ps(m, _mm_set1_ps(1e-5f))));
    // LineEnds: the unit direction, the length (std::min(m, max) is max < m ? max : m), the far end.
    const __m128 length = _mm_min_ps(_mm_set1_ps(kMaxQueryDistance), m);
    const __m128 tx = _mm_add_ps(fx, _mm_mul_ps(_mm_div_ps(dx, m), length));
    const __m128 ty = _mm_add_ps(fy, _mm_mul_ps(_mm_div_ps(dy, m), length));
    const __m128 tz = _mm_add_ps(fz, _mm_mul_ps(_mm_div_ps(dz, m), length));
    // RaySetup::Of: the direction normalised (times one over its length), its length along it,
    // its inverse (a large value for a zero part).
    const __m128 ex = _mm_sub_ps(tx, fx), ey = _mm_sub_ps(ty, fy), ez = _mm_sub_ps(tz, fz);
    const __m128 s = _mm_div_ps(
        _mm_set1_ps(1.0f), _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez))));
    const __m128 nx = _mm_mul_ps(ex, s), ny = _mm_mul_ps(ey, s), nz = _mm_mul_ps(ez, s);
    const __m128 lambda = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, ex), _mm_mul_ps(ny, ey)), _mm_mul_ps(nz, ez));
    const __m128 zero = _mm_setzero_ps();
    const __m128 large = _mm_set1_ps(BT_LARGE_FLOAT);
    // Both sides are computed and the mask picks one, so the infinity from dividing by zero is
    // discarded. -0 also compares equal to zero and gets the positive large value, hence a
    // non-negative sign.
    auto inverse = [&](__m128 v) {
        const __m128 isZero = _mm_cmpeq_ps(v, zero);
        return _mm_or_ps(_mm_and_ps(isZero, large), _mm_andnot_ps(isZero, _mm_div_ps(_mm_set1_ps(1.0f), v)));
    };
    const __m128 ix = inverse(nx), iy = inverse(ny), iz = inverse(nz);
    // Catches squares that overflow: m is then infinite, the far end falls on the start, s is
    // infinite and zero times it is NaN. A direction part so small that its reciprocal overflows
    // is refused here too.
    ok = _mm_and_ps(ok, _mm_and_ps(_mm_and_ps(finite(ix), finite(iy)), finite(iz)));
    const int good = _mm_movemask_ps(ok);
    // All four lanes are stored, spare and refused ones included, so their values count only where
    // ready is true.
    lanes.from[0] = fx, lanes.from[1] = fy, lanes.from[2] = fz;
    lanes.to[0] = tx, lanes.to[1] = ty, lanes.to[2] = tz;
    lanes.inverse[0] = ix, lanes.inverse[1] = iy, lanes.inverse[2] = iz;
    // RaySetup::Of's sign: inverse < 0.
    lanes.negative[0] = _mm_cmplt_ps(ix, zero), lanes.negative[1] = _mm_cmplt_ps(iy, zero),
    lanes.negative[2] = _mm_cmplt_ps(iz, zero);
    lanes.lambdaMax = lambda;
    // The box around the ready lines' ends, lane by lane and then across the lanes.
    const __m128 taken = _mm_and_ps(ok, _mm_castsi128_ps(_mm_setr_epi32(n > 0 ? -1 : 0, n > 1 ? -1 : 0,
                                                                         n > 2 ? -1 : 0, n > 3 ? -1 : 0)));
    // Reduces four lanes to one by swapping halves and then neighbours. For the minimum of (4, 1,
    // 3, 2), the first pick gives (3, 1, 3, 1) and the second 1.
    auto across = [](__m128 v, auto pick) {
        v = pick(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm_cvtss_f32(pick(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))));
    };
    auto lower = [](__m128 a, __m128 b) { return _mm_min_ps(a, b); };
    auto higher = [](__m128 a, __m128 b) { return _mm_max_ps(a, b); };
    const __m128 f[3] = {fx, fy, fz}, t[3] = {tx, ty, tz};
    for (int k = 0; k < 3; ++k) {
        // Lanes not taken are filled with the large value here and its negative below, so they do
        // not widen the box.
        const __m128 lo = _mm_or_ps(_mm_and_ps(taken, _mm_min_ps(f[k], t[k])), _mm_andnot_ps(taken, large));
        const __m128 hi = _mm_or_ps(_mm_and_ps(taken, _mm_max_ps(f[k], t[k])), _mm_andnot_ps(taken, _mm_sub_ps(zero, large)));
        low[k] = std::min(low[k], across(lo, lower));
        high[k] = std::max(high[k], across(hi, higher));
    }
    // One row per quantity and one column per line; _mm_store_ps needs the 16-byte alignment.
    alignas(16) float out[8][4];
    _mm_store_ps(out[0], tx), _mm_store_ps(out[1], ty), _mm_store_ps(out[2], tz), _mm_store_ps(out[3], length);
    _mm_store_ps(out[4], ix), _mm_store_ps(out[5], iy), _mm_store_ps(out[6], iz), _mm_store_ps(out[7], lambda);
    for (int r = 0; r < n; ++r) {
        ready[r] = (good >> r) & 1;
        if (!ready[r])
            continue;
        Line& l = lines[r];
        l.from = btVector3(from[r].x, from[r].y, from[r].z);
        l.to = btVector3(out[0][r], out[1][r], out[2][r]);
        l.length = out[3][r];
        l.usable = true;
        RaySetup& setup = setups[r];
        setup.inverse = btVector3(out[4][r], out[5][r], out[6][r]);
        for (int k = 0; k < 3; ++k)
            setup.sign[k] = setup.inverse[k] < 0.0;
        setup.lambdaMax = out[7][r];
    }
}

} // namespace Platform::PhysicsInternal
