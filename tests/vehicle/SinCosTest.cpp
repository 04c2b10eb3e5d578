#include "vehicle/CarCore.h"
#include "vehicle/SinCos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using namespace Ruvex;

#if defined(RUVEX_SINCOS_FMA)

namespace {

// The library's call itself, through a pointer the compiler cannot see through.
void (*volatile g_library)(float, float*, float*) = ::sincosf;

std::uint32_t Bits(float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

float FromBits(std::uint32_t u)
{
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

struct Mismatch {
    std::uint64_t count = 0;
    std::uint32_t first = 0;
};

// Every bit pattern in [lo, hi) against the library; the first mismatch is kept.
[[gnu::target("fma,avx2")]] void CompareRange(std::uint64_t lo, std::uint64_t hi, std::uint64_t stride, Mismatch& out)
{
    for (std::uint64_t b = lo; b < hi; b += stride) {
        const float x = FromBits(static_cast<std::uint32_t>(b));
        float s, c, ls, lc;
        SinCos::Fma(x, s, c);
        g_library(x, &ls, &lc);
        if (Bits(s) != Bits(ls) || Bits(c) != Bits(lc)) {
            if (out.count == 0) out.first = static_cast<std::uint32_t>(b);
            ++out.count;
        }
    }
}

// Both signs of the magnitudes [lo, hi).
void CompareMagnitudes(std::uint32_t lo, std::uint32_t hi, std::uint64_t stride, Mismatch& out)
{
    CompareRange(lo, hi, stride, out);
    CompareRange(0x80000000u + static_cast<std::uint64_t>(lo), 0x80000000u + static_cast<std::uint64_t>(hi), stride, out);
}

} // namespace

// Each way through (zero and below 2^-12, the polynomial below 0.75, the reduction below 120,
// the library beyond, infinities and NaNs) for every float near its edges and near each
// quadrant's edge, and a sample between.
TEST(SinCos, FmaBuildGivesTheLibrarysBitsAtEveryEdge)
{
    if (!SinCos::fmaBuild) GTEST_SKIP() << "the library does not take its FMA build here";
    Mismatch m;
    const std::uint32_t span = 1u << 14;
    auto around = [&](std::uint32_t centre) {
        std::uint32_t lo = centre > span ? centre - span : 0;
        std::uint32_t hi = centre < 0x7f800000u - span ? centre + span : 0x7fffffffu;
        CompareMagnitudes(lo, hi, 1, m);
    };
    for (std::uint32_t edge : {0u, 0x00800000u, 0x39800000u, 0x3f400000u, 0x42f00000u, 0x7f800000u}) around(edge);
    for (int k = 1; k * 0.78539816 < 121.0; ++k) around(Bits(static_cast<float>(k * 0.78539816339744831)));
    CompareMagnitudes(0, 0x7fffffffu, 613, m);  // a sample of everything, NaNs included
    EXPECT_EQ(0u, m.count) << "first at " << std::hex << m.first;
}

// Every float: about ten seconds on eight cores, so only when VEVOZER_EXHAUSTIVE is set.
TEST(SinCos, FmaBuildGivesTheLibrarysBitsForEveryFloat)
{
    if (!SinCos::fmaBuild) GTEST_SKIP() << "the library does not take its FMA build here";
    if (!std::getenv("VEVOZER_EXHAUSTIVE")) GTEST_SKIP() << "set VEVOZER_EXHAUSTIVE to check every float";
    const int threads = 8;
    std::vector<Mismatch> found(threads);
    std::vector<std::thread> workers;
    const std::uint64_t all = 1ull << 32;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] { CompareRange(all * t / threads, all * (t + 1) / threads, 1, found[t]); });
    for (std::thread& w : workers) w.join();
    std::uint64_t count = 0;
    for (const Mismatch& m : found) {
        if (m.count > 0 && count == 0) ADD_FAILURE() << "first at " << std::hex << m.first;
        count += m.count;
    }
    EXPECT_EQ(0u, count);
}

// The display pose of the FMA build against the library's, to the bit, for spins and cambers
// on each way through the sine and cosine (the spin wraps at 20 pi, but any angle is taken).
TEST(SinCos, WheelPoseOfTheFmaBuildIsTheLibrarys)
{
    if (!SinCos::fmaBuild) GTEST_SKIP() << "the library does not take its FMA build here";
    const float rolls[] = {0.0f, -0.0f, 1e-5f, 0.3f, 0.7499f, 0.75f, 2.0f, 3.1415927f, 50.0f, 62.83f, 119.9f, 120.0f,
                           -7.0f, 1e6f, std::numeric_limits<float>::infinity(), std::nanf("")};
    const float springs[] = {0.0f, 0.05f, 0.15f};
    const float cambers[] = {-1.0f, 0.0f, 40.0f, 5000.0f};
    for (float roll : rolls) {
        for (float spring : springs) {
            for (float camber : cambers) {
                for (bool mirrored : {false, true}) {
                    CarCore a, b;
                    WheelSim* wheels[2] = {&a.wheels[0], &b.wheels[0]};
                    for (WheelSim* w : wheels) {
                        w->m_enabled = true;
                        w->m_isLeftSide = mirrored;
                        w->m_leftHanded = mirrored;
                        w->m_topPos = {-0.78f, 0.4f, 1.3f};
                        w->m_maxSpringLen = 0.15f;
                        w->m_springLength = spring;
                        w->m_camber = camber;
                        w->m_caster = 4.0f;
                        w->m_steerAngle = 0.25f;
                        w->m_rollAngle = roll;
                    }
                    const Platform::Mat4 body = Platform::Mat4::Translate({0.5f, 0.2f, -1.0f});
                    // Twice each, so the second takes the kept camber turn.
                    for (int pass = 0; pass < 2; ++pass) {
                        wheels[0]->UpdateWheelMatrixLibrary(body);
                        wheels[1]->UpdateWheelMatrixFma(body);
                        const VehicleMath::Pose& p = wheels[0]->m_wheelLocal;
                        const VehicleMath::Pose& q = wheels[1]->m_wheelLocal;
                        const Platform::Vec3 ps[4] = {p.p, p.r.c0, p.r.c1, p.r.c2};
                        const Platform::Vec3 qs[4] = {q.p, q.r.c0, q.r.c1, q.r.c2};
                        for (int i = 0; i < 4; ++i) {
                            EXPECT_EQ(Bits(ps[i].x), Bits(qs[i].x)) << roll << " " << spring << " " << camber << " " << i;
                            EXPECT_EQ(Bits(ps[i].y), Bits(qs[i].y)) << roll << " " << spring << " " << camber << " " << i;
                            EXPECT_EQ(Bits(ps[i].z), Bits(qs[i].z)) << roll << " " << spring << " " << camber << " " << i;
                        }
                    }
                }
            }
        }
    }
}

#endif
