/*
 * Holds the tyre code that works on four lanes at once to the scalar code, bit for bit. The first
 * test feeds random tyres through TyreBatch and through TyreModel::Evaluate; the second drives
 * whole cars with CarCore::batchTyres off and on. The remaining tests, built only where
 * RUVEX_LANES is defined, compare the lane functions with their VehicleMath and TyreState
 * counterparts on edge values. That flag is shared by all cars, so a test that changes it must put
 * it back.
 */
#include "vehicle/CarCore.h"
#include "vehicle/Lanes.h"
#include "vehicle/TyreBatch.h"
#include "vehicle/TyreLanes.h"
#include "vehicle/VehicleMath.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Ruvex;
using VehicleTest::TestMaterial;

namespace {

// Compares the stored bytes, since == would take -0.0 for 0.0 and would reject two identical NaNs.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Pointers to members let one loop check the float fields and name the one that differs. The round
// number in the message leads back to the inputs, as they follow from a fixed seed.
void ExpectSameResult(const TyreState& a, const TyreState& b, int round)
{
    const std::pair<const char*, float TyreState::*> fields[] = {
        {"fx", &TyreState::fx},
        {"fy", &TyreState::fy},
        {"kappa", &TyreState::kappa},
        {"alpha", &TyreState::alpha},
        {"bestSlipRatio", &TyreState::bestSlipRatio},
        {"bestSlipAngle", &TyreState::bestSlipAngle},
        {"normSlipAngle", &TyreState::normSlipAngle},
        {"normSlipRatio", &TyreState::normSlipRatio},
    };
    for (const auto& [name, field] : fields)
        EXPECT_TRUE(SameBits(a.*field, b.*field)) << name << " " << a.*field << " vs " << b.*field << " in round " << round;
    EXPECT_TRUE(SameBits(a.skidTarget[0], b.skidTarget[0])) << "skid in round " << round;
}

} // namespace

TEST(TyreBatch, GivesTheScalarResultsToTheBit)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const TyreType types[] = {TyreType::Sport, TyreType::Racing, TyreType::Drag, TyreType::Snow, TyreType::AllSeason};
    const SurfaceType surfaces[] = {SurfaceType::Asphalt, SurfaceType::Sand, SurfaceType::Grass, SurfaceType::Ice};
    for (int round = 0; round < 400; ++round) {
        // Runs through 1, 2, 3, 4, so batches with unused lanes are checked as well as full ones;
        // round 6 gives 1 + 6 % 4 = 3 tyres.
        int count = 1 + round % 4;
        TyreModel batched[4], scalar[4];
        TestMaterial materials[4];
        float tread[4];
        for (int i = 0; i < count; ++i) {
            // unit(random) + 1 lies between 0 and 2, so widths run from 185 to 345 and profiles
            // from 35 to 65.
            float width = 185.0f + 80.0f * (unit(random) + 1.0f);
            float profile = 35.0f + 15.0f * (unit(random) + 1.0f);
            scalar[i].Build(types[(round + i) % 5], width, profile, 0.3f + 0.05f * unit(random));
            // Every third round keeps the state as Build leaves it; the others take a first
            // combined-limit step, which changes the longitudinal curve.
            if (round % 3 != 0) scalar[i].state.CombinedLimit(0, 0, {}, {}, {}, 0);
            TyreState& s = scalar[i].state;
            // Odd rounds reach slip ratios of 150 either way and even rounds only 7.5, so both the
            // steep start of the curve and its far end are met.
            s.kappa = 150.0f * unit(random) * (round % 2 ? 1.0f : 0.05f);
            s.alpha = 40.0f * unit(random) * (round % 5 ? 0.2f : 1.0f);
            // Every eleventh round has an unloaded wheel; otherwise the load lies between 0.8 and
            // 8.8.
            s.fz = round % 11 == 0 ? 0.0f : 4.0f * (unit(random) + 1.2f);
            s.gamma = 6.0f * unit(random);
            // The slips are normalised by these peaks, so the 0.001 keeps them off zero.
            s.bestSlipRatio = 0.001f + 12.0f * (unit(random) + 1.0f);
            s.bestSlipAngle = 0.001f + 10.0f * (unit(random) + 1.0f);
            // Copied only once the state is complete, so both forms start from the same inputs.
            batched[i] = scalar[i];
            // The surface moves on every four rounds while the count changes each round, so each
            // batch size meets each surface.
            materials[i] = TestMaterial(surfaces[(round / 4 + i) % 4], 0.7f + 0.3f * unit(random));
            tread[i] = 50.0f * unit(random);
        }
        TyreBatch batch;
        // The results are written back into the models given here, so they have to stay in place
        // until Evaluate has run.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(batch.Add(batched[i], materials[i], tread[i]));
        batch.Evaluate();
        // Evaluate leaves the batch empty and ready for the next tyres.
        EXPECT_EQ(0, batch.Count());
        for (int i = 0; i < count; ++i) {
            scalar[i].Evaluate(materials[i], tread[i]);
            ExpectSameResult(scalar[i].state, batched[i].state, round);
        }
    }
    TyreBatch full;
    TyreModel t[5];
    TestMaterial m;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(full.Add(t[i], m, 0.0f));
    // The four lanes are taken, so a fifth tyre is refused and not queued.
    EXPECT_FALSE(full.Add(t[4], m, 0.0f));
}

TEST(TyreBatch, CarsDriveTheSameWithAndWithoutIt)
{
    // The destructor puts the flag back even if the test leaves early, so later tests in the same
    // process run with batching on.
    struct Restore {
        ~Restore() { CarCore::batchTyres = true; }
    } restore;
    TestMaterial sand(SurfaceType::Sand, 0.9f, 0.13f, -0.03f, 0.03f, 8.0f);
    // Sets the shared flag before the car exists and runs the whole drive under it; two cars with
    // different settings could not be stepped in turn. The 7.1 s take in settling, launch,
    // steering, handbrake and braking, so the tyres see many kinds of slip.
    auto drive = [&](bool batched, const IMaterial* ground) {
        CarCore::batchTyres = batched;
        auto car = std::make_unique<VehicleTest::FlatCar>(VehicleTest::FlatCar::Description(), ground);
        car->Run(0.5f);
        car->rig.accelerate(1.0f);
        car->Run(3.0f);
        car->rig.SetSteer(0.6f, false, car->dt);
        car->Run(1.0f);
        car->rig.handbrake(1.0f);
        car->Run(0.6f);
        car->rig.handbrake(0.0f);
        car->rig.accelerate(0.0f);
        car->rig.brake(1.0f);
        car->Run(2.0f);
        return car;
    };
    // The casts give both entries one type, without which the list in the loop would not compile.
    for (const IMaterial* ground : {static_cast<const IMaterial*>(nullptr), static_cast<const IMaterial*>(&sand)}) {
        auto a = drive(false, ground);
        auto b = drive(true, ground);
        Platform::Vec3 pa = a->body.Position(), pb = b->body.Position();
        // Each step builds on the last, so a single differing bit in a tyre force tends to grow
        // into a different final position.
        EXPECT_TRUE(SameBits(pa.x, pb.x) && SameBits(pa.y, pb.y) && SameBits(pa.z, pb.z))
            << pa.x << " " << pa.z << " vs " << pb.x << " " << pb.z;
        EXPECT_TRUE(SameBits(a->rig.rpm(), b->rig.rpm()));
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(SameBits(a->rig.GetWheel(i)->w(), b->rig.GetWheel(i)->w())) << i;
            EXPECT_TRUE(SameBits(a->rig.GetWheel(i)->latForce().x, b->rig.GetWheel(i)->latForce().x)) << i;
        }
        EXPECT_GT(std::fabs(pa.x) + std::fabs(pa.z), 1.0f);  // it went somewhere
    }
}

#if defined(RUVEX_LANES)
// The lane forms of the curve maths give the scalar bits over every range they split into,
// signed zeros, infinities and NaN included (the drives above reach only some of them).
TEST(TyreBatch, LaneMathsGiveTheScalarBits)
{
    // Steps through bit patterns and not values, which spreads the samples evenly over the
    // exponents from zero through the subnormals up to just below infinity. The first one gives
    // both 0.0 and -0.0.
    std::vector<float> xs;
    for (std::uint32_t u = 0; u < 0x7f800000u; u += 2000003u) {
        float f;
        std::memcpy(&f, &u, sizeof f);
        xs.push_back(f);
        xs.push_back(-f);
    }
    // Values where the formulas change over: tan(pi/8), tan(3 pi/8), pi/2 and pi, each with a
    // neighbour on either side.
    for (float f : {0.41421357f, 2.4142137f, 1.57079633f, 3.14159265f, 3.2f, 1.0f})
        for (float d : {-1e-6f, 0.0f, 1e-6f}) {
            xs.push_back(f + d);
            xs.push_back(-(f + d));
        }
    const float inf = std::numeric_limits<float>::infinity();
    for (float f : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), -0.0f}) xs.push_back(f);
    while (xs.size() % 4) xs.push_back(0.5f);

    // Two NaNs count as equal whatever their sign and payload; everything else must match in each
    // bit.
    auto expectSame = [](float scalar, float lane, const char* what, float x, float y) {
        EXPECT_TRUE(SameBits(scalar, lane) || (std::isnan(scalar) && std::isnan(lane)))
            << what << " at " << x << ", " << y << ": " << scalar << " vs " << lane;
    };
    alignas(16) float out[4];
    for (size_t i = 0; i < xs.size(); i += 4) {
        // A vector's elements need not start on a 16-byte boundary, hence the unaligned load; the
        // local arrays are aligned for Store and Load.
        const Lanes::V x = Lanes::LoadUnaligned(&xs[i]);
        Lanes::Store(out, Lanes::Atan(x));
        for (int k = 0; k < 4; ++k) expectSame(VehicleMath::Atan(xs[i + k]), out[k], "Atan", xs[i + k], 0.0f);
        Lanes::Store(out, Lanes::Sin(x));
        for (int k = 0; k < 4; ++k) expectSame(VehicleMath::Sin(xs[i + k]), out[k], "Sin", xs[i + k], 0.0f);
        // Pairs of magnitudes: each value against its neighbours' and against multiples about
        // where the octants meet.
        const Lanes::V y = Lanes::Abs(x);
        for (float ratio : {0.0f, 0.41421357f, 1.0f, 2.4142137f, 7.0f}) {
            alignas(16) float ys[4], other[4];
            Lanes::Store(ys, y);
            // A ratio of 0 is a marker, not a factor: it pairs each value with the next in its
            // group of four, lane 3 with lane 0. The other ratios scale the value itself, so 1
            // makes both arguments equal.
            for (int k = 0; k < 4; ++k) other[k] = ratio == 0.0f ? std::fabs(xs[i + (k + 1) % 4]) : ys[k] * ratio;
            Lanes::Store(out, Lanes::Atan2Positive(y, Lanes::Load(other)));
            for (int k = 0; k < 4; ++k)
                expectSame(VehicleMath::Atan2Positive(ys[k], other[k]), out[k], "Atan2Positive", ys[k], other[k]);
            // Swapping the arguments turns a ratio of 7 into 1/7, so both sides of the diagonal
            // are covered.
            Lanes::Store(out, Lanes::Atan2Positive(Lanes::Load(other), y));
            for (int k = 0; k < 4; ++k)
                expectSame(VehicleMath::Atan2Positive(other[k], ys[k]), out[k], "Atan2Positive", other[k], ys[k]);
        }
    }
}

// Constant bounds and the peak slip's limits, as the scalar code clamps, for NaN, infinities,
// signed zeros and values at and about the bounds.
TEST(TyreBatch, LaneClampsGiveTheScalarBits)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> xs = {std::numeric_limits<float>::quiet_NaN(), -inf, inf, -0.0f, 0.0f, 0.5f, -3.0f, 1e9f};
    const std::pair<float, float> bounds[] = {{-1.0f, 1.0f}, {0.001f, 20.0f}, {-100.0f, 100.0f}};
    // The offset is relative to the bound's size: 20 gives 19.998, 20 and 20.002. The absolute
    // value keeps a negative offset below a negative bound too.
    for (const auto& [lo, hi] : bounds)
        for (float b : {lo, hi})
            for (float d : {-1e-4f, 0.0f, 1e-4f}) xs.push_back(b + d * std::fabs(b));
    while (xs.size() % 4) xs.push_back(0.25f);
    alignas(16) float out[4];
    for (size_t i = 0; i < xs.size(); i += 4) {
        const Lanes::V x = Lanes::LoadUnaligned(&xs[i]);
        for (const auto& [lo, hi] : bounds) {
            Lanes::Store(out, Lanes::Clamp(x, lo, hi));
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(SameBits(VehicleMath::Clamp(xs[i + k], lo, hi), out[k]) || (std::isnan(xs[i + k]) && std::isnan(out[k])))
                    << "Clamp(" << xs[i + k] << ", " << lo << ", " << hi << ") gave " << out[k];
        }
    }
    // Shapes and stiffnesses whose peak is NaN (an infinite tangent) or past either limit give
    // the limit (within them the lanes round as the cached scalar form, not as this one).
    int low = 0, high = 0;
    // With C = 1.5 and no curvature the peak is about 1.732 / B: B = 1e-3 gives 1732, held at 20,
    // and B = 1e6 gives a value held at 0.001.
    for (float C : {0.0f, 0.01f, 1.3f, 1.5f, 1.9f})
        for (float B : {1e-3f, 0.5f, 10.0f, 1e6f, 100000.0f}) {
            const float E = C == 1.3f ? -0.5f : 0.0f, Sh = C == 1.9f ? 0.1f : 0.0f;
            const float expected = TyreState::PeakSlip(B, C, E, Sh);
            // A clamped peak is exactly one of the two limits, so plain comparison finds these
            // cases; the rest are skipped.
            if (expected != 0.001f && expected != 20.0f) continue;
            (expected == 20.0f ? high : low)++;
            // The lane form takes the tangent ready made. C = 0 divides to infinity, whose tangent
            // is NaN, and the result must still be the lower limit.
            const float phi = std::tan(1.5707964f / C);
            Lanes::Store(out, Lanes::PeakSlip(Lanes::Set(B), Lanes::Set(E), Lanes::Set(Sh), Lanes::Set(phi)));
            EXPECT_TRUE(SameBits(expected, out[0])) << "PeakSlip(" << B << ", " << C << ") gave " << out[0];
        }
    // Shows that the skip above left cases at both limits, as the test would otherwise pass
    // without comparing anything.
    EXPECT_GT(low, 1);
    EXPECT_GT(high, 0);
}

// Larger and smaller of two, as VehicleMath picks them, for every pair of NaN, infinities,
// signed zeros and numbers.
TEST(TyreBatch, LaneMinAndMaxGiveTheScalarBits)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {nan, -inf, -1.5f, -0.0f, 0.0f, 1.5f, 2.0f, inf};
    alignas(16) float as[4], bs[4], out[4];
    for (float a : values) {
        // One value fills all lanes of the first argument while the second takes the list four at
        // a time, giving 8 * 8 = 64 pairs. The list's length must stay a multiple of four, or the
        // inner loop reads past its end.
        for (size_t j = 0; j < sizeof values / sizeof values[0]; j += 4) {
            for (int k = 0; k < 4; ++k) {
                as[k] = a;
                bs[k] = values[j + static_cast<size_t>(k)];
            }
            const Lanes::V x = Lanes::Load(as), y = Lanes::Load(bs);
            // Pairs each lane result, worked out as the table is built, with its scalar function.
            // The lambdas capture nothing, so they convert to plain function pointers.
            const struct {
                const char* name;
                Lanes::V lanes;
                float (*scalar)(float, float);
            } cases[] = {
                {"Max", Lanes::Max(x, y), [](float p, float q) { return VehicleMath::Max(p, q); }},
                {"Min", Lanes::Min(x, y), [](float p, float q) { return VehicleMath::Min(p, q); }},
                {"FMax", Lanes::FMax(x, y), [](float p, float q) { return VehicleMath::FMax(p, q); }},
                {"FMin", Lanes::FMin(x, y), [](float p, float q) { return VehicleMath::FMin(p, q); }},
            };
            for (const auto& c : cases) {
                Lanes::Store(out, c.lanes);
                for (int k = 0; k < 4; ++k) {
                    float expected = c.scalar(as[k], bs[k]);
                    EXPECT_TRUE(SameBits(expected, out[k]) || (std::isnan(expected) && std::isnan(out[k])))
                        << c.name << "(" << as[k] << ", " << bs[k] << "): " << expected << " vs " << out[k];
                }
            }
            // Against a constant that is a number.
            if (!std::isnan(bs[0])) {
                // bs[0] is NaN in the first group and 0.0 in the second, so the constant is 0.0
                // here. With a = -0.0 this shows which of two equal zeros is picked.
                Lanes::Store(out, Lanes::Max(x, bs[0]));
                EXPECT_TRUE(SameBits(VehicleMath::Max(a, bs[0]), out[0])) << "Max(" << a << ", " << bs[0] << ")";
                Lanes::Store(out, Lanes::Min(x, bs[0]));
                EXPECT_TRUE(SameBits(VehicleMath::Min(a, bs[0]), out[0])) << "Min(" << a << ", " << bs[0] << ")";
                Lanes::Store(out, Lanes::FMax(x, bs[0]));
                EXPECT_TRUE(SameBits(VehicleMath::FMax(a, bs[0]), out[0])) << "FMax(" << a << ", " << bs[0] << ")";
                Lanes::Store(out, Lanes::FMin(x, bs[0]));
                EXPECT_TRUE(SameBits(VehicleMath::FMin(a, bs[0]), out[0])) << "FMin(" << a << ", " << bs[0] << ")";
            }
        }
    }
}
#endif
