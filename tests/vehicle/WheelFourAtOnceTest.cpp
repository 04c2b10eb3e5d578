#include "vehicle/CarCore.h"
#include "vehicle/WheelLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace Ruvex;
using Platform::Vec3;

namespace {

// Every NaN as one: which NaN an operation passes on (its sign, its payload) follows the operand
// order the compiler picks, and that differs between builds; any other value to the bit.
std::uint32_t Bits(float v)
{
    if (std::isnan(v)) return 0x7fc00000u;
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

struct AxesCase {
    const char* what;
    Vec3 normal, forward, up, right;
    bool contact;
    bool valid;  // axes taken: on the ground, the forward axis not (almost) along the normal
};

Vec3 Unit(Vec3 v)
{
    return v * (1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
}

// Ground axes of four wheels at once against one wheel at a time, case by case in each lane,
// from wheels that already hold other axes (kept where the axes are not valid).
TEST(WheelFourAtOnce, GroundAxesAreEachWheelsOwnToTheBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec3 flatUp = Vec3::Up(), fwd = Vec3::Forward(), right = Vec3::Right();
    const AxesCase cases[] = {
        {"flat", flatUp, fwd, flatUp, right, true, true},
        {"off the ground", flatUp, fwd, flatUp, right, false, false},
        {"slope", Unit({0.2f, 1.0f, -0.3f}), fwd, flatUp, right, true, true},
        {"cambered right", flatUp, fwd, Unit({0.3f, 1.0f, 0.0f}), Unit({1.0f, -0.3f, 0.0f}), true, true},
        {"cambered left", flatUp, fwd, Unit({-0.3f, 1.0f, 0.0f}), Unit({1.0f, 0.3f, 0.0f}), true, true},
        {"steep wall", Unit({1.0f, 0.05f, 0.0f}), fwd, flatUp, right, true, true},  // past 67.5 degrees
        {"mid camber", flatUp, fwd, Unit({0.6f, 1.0f, 0.0f}), Unit({1.0f, -0.6f, 0.0f}), true, true},
        {"normal along forward", fwd, fwd, flatUp, right, true, false},
        {"nearly along forward", Unit({0.0f, 0.0005f, 1.0f}), fwd, flatUp, right, true, false},
        {"short of along forward", Unit({0.0f, 0.005f, 1.0f}), fwd, flatUp, right, true, true},  // 0.005 long
        {"normal along up", flatUp, fwd, flatUp * -1.0f, right, true, true},
        {"negative zeros", {-0.0f, 1.0f, -0.0f}, {-0.0f, -0.0f, 1.0f}, {-0.0f, 1.0f, 0.0f}, {1.0f, -0.0f, -0.0f}, true, true},
        {"not a number", {nan, 1.0f, 0.0f}, fwd, flatUp, right, true, true},
        {"upside down", flatUp * -1.0f, fwd, flatUp, right * -1.0f, true, true},
    };
    const bool allowAvx = WheelLanes::allowAvx;
    for (bool avx : {true, false}) {  // both builds where the processor has AVX
        WheelLanes::allowAvx = avx;
        for (const AxesCase& c : cases) {
            for (int lane = 0; lane < 4; ++lane) {
                CarCore four, one;
                WheelSim* lanes[4];
                for (int i = 0; i < 4; ++i) {
                    for (CarCore* core : {&four, &one}) {
                        WheelSim& w = core->wheels[static_cast<size_t>(i)];
                        // The other lanes take the flat case.
                        const AxesCase& k = i == lane ? c : cases[0];
                        w.m_patchNormal = k.normal;
                        w.m_frameForward = k.forward;
                        w.m_frameUp = k.up;
                        w.m_frameRight = k.right;
                        w.m_hasContact = k.contact;
                        w.m_groundAxesValid = true;
                        w.m_groundForward = {7.0f, 8.0f, 9.0f};
                        w.m_groundLateral = {-7.0f, -8.0f, -9.0f};
                        w.m_groundCamber = 0.5f;
                        w.m_markPoint = {3.0f, 3.0f, 3.0f};  // the field after the axes
                    }
                    lanes[i] = &four.wheels[static_cast<size_t>(i)];
                    one.wheels[static_cast<size_t>(i)].PrepareGroundAxes();
                }
                WheelSim::PrepareGroundAxes4(lanes);
                for (int i = 0; i < 4; ++i) {
                    const WheelSim& a = four.wheels[static_cast<size_t>(i)];
                    const WheelSim& b = one.wheels[static_cast<size_t>(i)];
                    SCOPED_TRACE(std::string(c.what) + " in lane " + std::to_string(lane) + ", wheel " +
                                 std::to_string(i));
                    EXPECT_EQ(b.m_groundAxesValid, a.m_groundAxesValid);
                    if (i == lane) {
                        EXPECT_EQ(c.valid, b.m_groundAxesValid);
                    }
                    const float av[] = {a.m_groundForward.x, a.m_groundForward.y, a.m_groundForward.z,
                                        a.m_groundLateral.x, a.m_groundLateral.y, a.m_groundLateral.z,
                                        a.m_groundCamber,    a.m_markPoint.x};
                    const float bv[] = {b.m_groundForward.x, b.m_groundForward.y, b.m_groundForward.z,
                                        b.m_groundLateral.x, b.m_groundLateral.y, b.m_groundLateral.z,
                                        b.m_groundCamber,    b.m_markPoint.x};
                    for (int k = 0; k < 8; ++k)
                        EXPECT_EQ(Bits(bv[k]), Bits(av[k])) << "value " << k << (avx ? " avx" : "");
                }
            }
        }
    }
    WheelLanes::allowAvx = allowAvx;
}

struct FrameCase {
    const char* what;
    float caster, steer, camber, spring;
    bool left, extended;
    float topY = 0.4f;
    bool level = false;  // a body level at a height of -0, where the sign of a zero shows
};

// Force frames of four wheels of one turned car at once against one wheel at a time, case by
// case in each lane: the short axle's way, every way it refuses (the full product), and values
// that are not numbers.
TEST(WheelFourAtOnce, FramesAreEachWheelsOwnToTheBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FrameCase cases[] = {
        {"straight", 0.0f, 0.0f, 0.0f, 0.08f, true, true},
        {"right side", 4.0f, 0.2f, -1.0f, 0.05f, false, true},
        {"steered", 6.0f, 0.45f, 2.0f, 0.1f, true, true},
        {"steered back", 6.0f, -0.45f, -2.0f, 0.1f, false, true},
        {"no camber model", 3.0f, 0.3f, 5.0f, 0.1f, true, false},
        {"caster past a right angle", 95.0f, 0.2f, 0.0f, 0.08f, true, true},
        {"steer past a right angle", 4.0f, 1.7f, 0.0f, 0.08f, true, true},
        {"camber past a right angle", 4.0f, 0.2f, 100.0f, 0.08f, true, true},
        {"axle along forward", 0.0f, 1.5707964f, 0.0f, 0.08f, true, true},
        {"spring not a number", 4.0f, 0.2f, 0.0f, nan, true, true},
        {"steer not a number", 4.0f, nan, 0.0f, 0.08f, false, true},
        // The top's -0 plus the outward offset's zero is +0 before the spring is taken off.
        {"top at -0, spring at 0", 0.0f, 0.0f, 0.0f, 0.0f, true, true, -0.0f, true},
    };
    const bool extended = CarCore::extended;
    const Platform::Mat4 body =
        Platform::Mat4::TRS({1.0f, 0.5f, -2.0f}, Platform::Quat::Euler(3.0f, 40.0f, -2.0f), Vec3::One());
    BodyState state, levelState;
    state.localToWorld = body;
    levelState.localToWorld = Platform::Mat4::TRS({1.0f, -0.0f, -2.0f}, Platform::Quat::Identity(), Vec3::One());
    const bool allowAvx = WheelLanes::allowAvx;
    for (bool avx : {true, false}) {  // both builds where the processor has AVX
        WheelLanes::allowAvx = avx;
        for (const FrameCase& c : cases) {
            for (int lane = 0; lane < 4; ++lane) {
                CarCore four, one;
                WheelSim* lanes[4];
                for (CarCore* core : {&four, &one}) {
                    core->SetBodyState(c.level ? levelState : state);
                    for (int i = 0; i < 4; ++i) {
                        WheelSim& w = core->wheels[static_cast<size_t>(i)];
                        const FrameCase& k = i == lane ? c : cases[i % 4];
                        w.m_enabled = true;
                        w.m_topPos = {i % 2 ? 0.78f : -0.78f, k.topY, i < 2 ? 1.3f : -1.3f};
                        w.m_maxSpringLen = 0.15f;
                        w.m_caster = k.caster;
                        w.m_steerAngle = k.steer;
                        w.m_camber = k.camber;
                        w.m_springLength = k.spring;
                        w.m_isLeftSide = k.left;
                    }
                }
                for (int i = 0; i < 4; ++i) lanes[i] = &four.wheels[static_cast<size_t>(i)];
                CarCore::extended = c.extended;
                for (int i = 0; i < 4; ++i) one.wheels[static_cast<size_t>(i)].UpdateFrame();
                WheelSim::UpdateFrame4(lanes);
                CarCore::extended = extended;
                for (int i = 0; i < 4; ++i) {
                    const WheelSim& a = four.wheels[static_cast<size_t>(i)];
                    const WheelSim& b = one.wheels[static_cast<size_t>(i)];
                    SCOPED_TRACE(std::string(c.what) + " in lane " + std::to_string(lane) + ", wheel " +
                                 std::to_string(i));
                    const Vec3 av[] = {a.m_frameUp, a.m_frameForward, a.m_frameRight, a.m_frameCentre};
                    const Vec3 bv[] = {b.m_frameUp, b.m_frameForward, b.m_frameRight, b.m_frameCentre};
                    for (int k = 0; k < 4; ++k) {
                        EXPECT_EQ(Bits(bv[k].x), Bits(av[k].x)) << "vector " << k << (avx ? " avx" : "");
                        EXPECT_EQ(Bits(bv[k].y), Bits(av[k].y)) << "vector " << k << (avx ? " avx" : "");
                        EXPECT_EQ(Bits(bv[k].z), Bits(av[k].z)) << "vector " << k << (avx ? " avx" : "");
                    }
                    EXPECT_EQ(b.patchMaterial(), a.patchMaterial());  // the field after the frame
                }
            }
        }
    }
    WheelLanes::allowAvx = allowAvx;
}

}  // namespace
