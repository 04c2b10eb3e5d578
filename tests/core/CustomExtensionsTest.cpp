/*
 * Exercises the static helpers of CustomExtensions with hand-computed results: vector and number
 * functions, springs and damping, date recognition and shuffling. The motion helpers keep their
 * state in a velocity the caller owns and passes again on the next call; the damping one takes its
 * time step from the running engine, so it has to be called inside a frame to move. Shuffling
 * takes an optional byte source, which lets the tests script the draws, count them or make them
 * fail.
 */
#include "core/CustomExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <set>
#include <vector>

namespace {

using Ext = CustomExtensions::CustomExtensions;
using Platform::Quat;
using Platform::Vec3;

TEST(CustomExtensions, VectorsAndColours)
{
    EXPECT_EQ(Ext::ZeroY(Vec3(1, 2, 3)), Vec3(1, 0, 3));
    // Without explicit bounds the lower limit is 0 and the upper one leaves 2 alone.
    EXPECT_EQ(Ext::ClampY(Vec3(1, 2, 3)), Vec3(1, 2, 3));
    EXPECT_EQ(Ext::ClampY(Vec3(1, -3, 3)), Vec3(1, 0, 3));
    EXPECT_EQ(Ext::ClampY(Vec3(1, -3, 3), -1, 5), Vec3(1, -1, 3));
    EXPECT_EQ(Ext::ClampY(Vec3(1, 9, 3), -1, 5), Vec3(1, 5, 3));
    EXPECT_EQ(Ext::SetA(Platform::Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Platform::Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(CustomExtensions, Numbers)
{
    struct PowerCase {
        int64_t n;
        bool power;
    };
    // Only the first element names its type; the list type is deduced from it. 1ll << 40 needs a
    // 64-bit parameter, and 0 and negative values must be refused although a bare n & (n - 1) test
    // would accept 0.
    for (auto c : {PowerCase{1, true}, {2, true}, {64, true}, {1ll << 40, true}, {0, false}, {-2, false}, {6, false},
                   {-8, false}, {65, false}})
        EXPECT_EQ(Ext::IsPowerOfTwo(c.n), c.power) << c.n;

    EXPECT_EQ(Ext::Abs(-2.5f), 2.5f);
    struct TruncateCase {
        float value;
        int digits;
        float expected;
    };
    // Digits are cut toward zero, so -2.57 becomes -2.5 where a floor would give -2.6. A negative
    // digit count cuts to the left of the point: -2 keeps whole hundreds, 1234 to 1200.
    for (auto c : {TruncateCase{3.14159f, 1, 3.1f}, {-2.57f, 1, -2.5f}, {1.99f, 0, 1.0f}, {-1.99f, 0, -1.0f},
                   {2.71828f, 3, 2.718f}, {1234.0f, -2, 1200.0f}})
        EXPECT_FLOAT_EQ(Ext::Truncate(c.value, c.digits), c.expected) << c.value << " " << c.digits;
}

TEST(CustomExtensions, VectorSpringMovesEachAxis)
{
    Vec3 velocity;
    Vec3 v = Ext::Spring(Vec3(0, 0, 0), Vec3(1, 2, -1), velocity, 10, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(v.x, 1.0f / 2.2f);
    EXPECT_FLOAT_EQ(v.y, 2.0f / 2.2f);
    EXPECT_FLOAT_EQ(v.z, -1.0f / 2.2f);
    // The new position is the new velocity times the 0.1 step: 20 / 2.2 x 0.1 = 2 / 2.2, as
    // expected for y above.
    EXPECT_FLOAT_EQ(velocity.y, 20.0f / 2.2f);
}

TEST(CustomExtensions, RotationSpringStepsEulerAngles)
{
    Vec3 velocity;
    const Quat from = Quat::Euler(0, 10, 0);
    const Quat to = Quat::Euler(0, 32, 0);
    // A step of 0 must leave both the rotation and the velocity untouched, which also means the
    // next call still starts from rest.
    Quat same = Ext::Spring(from, to, velocity, 10, 0.1f, 0.0f);
    EXPECT_LT(Quat::Angle(same, from), 1e-3f);
    EXPECT_EQ(velocity, Vec3());
    Quat stepped = Ext::Spring(from, to, velocity, 10, 0.1f, 0.1f);
    // The y angle covers 22 / 2.2 = 10 of the 22 degrees and lands on 20.
    EXPECT_NEAR(stepped.EulerAngles().y, 10.0f + 22.0f / 2.2f, 1e-3f);
}

TEST(CustomExtensions, RotationSmoothDampGoesTheShortWayOnFrameTime)
{
    Platform::Engine engine;
    Vec3 velocity;
    const Quat from = Quat::Euler(0, 350, 0);
    const Quat to = Quat::Euler(0, 10, 0);
    // Outside a frame the time step is 0: nothing moves.
    Quat still = Ext::SmoothDamp(from, to, velocity, 0.3f);
    EXPECT_LT(Quat::Angle(still, from), 1e-3f);

    // A component gets its OnUpdate call within a frame, where the time step is nonzero. It keeps
    // the result so that the test can look at it afterwards.
    struct Probe : Platform::Component {
        Quat result;
        Vec3 velocity;
        void OnUpdate() override
        {
            result = Ext::SmoothDamp(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), velocity, 0.3f);
        }
    };
    auto probe = Platform::SceneObject::Create("Probe")->AddComponent<Probe>();
    engine.RunFrame(0.1f);
    const float y = probe->result.EulerAngles().y;
    EXPECT_TRUE(y > 350.0f || y < 10.0f) << y; // through 0, not through 180
    // Going from 350 up through 360 to 10 is a turn of +20 degrees, so the velocity is positive;
    // the long way round would make it negative.
    EXPECT_GT(probe->velocity.y, 0.0f);
}

TEST(CustomExtensions, IsDate)
{
    struct Case {
        const char* text;
        bool date;
    };
    // Numeric dates are read month first, so 13/01/2024 fails. The refused entries cover days,
    // months and hours out of range, PM with a 24-hour value, a lone year, too many parts, two
    // month names, mixed separators and a one-digit minute.
    const Case cases[] = {
        {"   ", false},
        {"", false},
        {"2024-03-01", true},
        {"2024-03-01T10:30:00Z", true},
        {" 2024-03-01 10:30 ", true},
        {"03/01/2024", true},
        {"3/1/2024 2:05 PM", true},
        {"12/31/99", true},
        {"2024/03/01", true},
        {"March 1, 2024", true},
        {"1 March 2024", true},
        {"Friday, 01 March 2024 14:05:09", true},
        {"Mar 2024", true},
        {"14:05", true},
        {"2:05:09.5 am", true},
        {"02/30/2024", false},
        {"13/01/2024", false},
        {"25:00", false},
        {"13:05 PM", false},
        {"hello", false},
        {"2024", false},
        {"1/2/3/4", false},
        {"March 1 April 2024", false},
        {"03/01-2024", false},
        {"10:7", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ext::IsDate(c.text), c.date) << '"' << c.text << '"';
}

TEST(CustomExtensions, ShuffleDrawsBytesByRejection)
{
    // n = 3: 255 div 3 = 85, so bytes of 255 are drawn again; k = b mod n, then swap k with n-1.
    std::vector<uint8_t> script = {255, 4, 200};
    // Counts the script bytes used. Drawing more than the script holds makes at() throw, so
    // surplus draws cannot go unnoticed.
    size_t next = 0;
    auto bytes = [&](std::span<uint8_t> out) {
        for (uint8_t& b : out)
            b = script.at(next++);
        return true;
    };
    std::vector<char> list = {'a', 'b', 'c'};
    Ext::Shuffle(list, bytes);
    // 4 mod 3 = 1: swap 1 and 2 -> a c b; 200 mod 2 = 0: swap 0 and 1 -> c a b.
    EXPECT_EQ(list, (std::vector<char>{'c', 'a', 'b'}));
    // One rejected byte and two accepted ones: the last remaining element needs no draw.
    EXPECT_EQ(next, 3u);
}

TEST(CustomExtensions, ShuffleUsesWiderDrawsForLongLists)
{
    // 300 elements: four-byte draws; limit = 300 x (2^32 - 1 div 300).
    std::vector<std::span<uint8_t>::size_type> widths;
    auto bytes = [&](std::span<uint8_t> out) {
        widths.push_back(out.size());
        std::fill(out.begin(), out.end(), 0);
        return true;
    };
    std::vector<int> list(300);
    std::iota(list.begin(), list.end(), 0);
    Ext::Shuffle(list, bytes);
    // One draw for each length from 300 down to 2. Zero bytes lie below every limit, so nothing is
    // drawn again and widths[i] belongs to 300 - i elements left.
    ASSERT_EQ(widths.size(), 299u);
    EXPECT_EQ(widths.front(), 4u);  // 300 left
    EXPECT_EQ(widths[44], 4u);      // 256 left
    EXPECT_EQ(widths[45], 1u);      // 255 left
    EXPECT_EQ(widths.back(), 1u);

    size_t index = 99;
    size_t calls = 0;
    auto topThenZero = [&](std::span<uint8_t> out) {
        // The limit is 300 x 14316557 = 4294967100, and the first draw of 4294967295 lies above
        // it. With all bytes equal, the byte order of the draw does not matter.
        std::fill(out.begin(), out.end(), calls++ == 0 ? 0xFF : 0x00);
        return true;
    };
    ASSERT_TRUE(Ext::UniformIndex(300, topThenZero, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(calls, 2u); // 0xFFFFFFFF lies in the uneven top and is drawn again
}

TEST(CustomExtensions, ShuffleIsAPermutationOfAnyLength)
{
    for (size_t n : {0u, 1u, 2u, 255u, 256u, 1000u, 70000u}) {
        std::vector<int> list(n);
        std::iota(list.begin(), list.end(), 0);
        Ext::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(sorted[i], static_cast<int>(i)) << n;
        // A short list may well come out in its original order; from 256 elements on the chance is
        // negligible.
        if (n >= 256) {
            EXPECT_FALSE(std::is_sorted(list.begin(), list.end())) << n;
        }
    }
    std::deque<std::string> words = {"a", "b"};
    Ext::Shuffle(words);
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()), (std::set<std::string>{"a", "b"}));
}

TEST(CustomExtensions, ShuffleReachesEveryOrder)
{
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list = {0, 1, 2};
        Ext::Shuffle(list);
        ++seen[list];
    }
    // Three elements have 3! = 6 orders, so 600 runs give about 100 of each.
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_GT(count, 40); // each about 100; far below means a biased draw
}

TEST(CustomExtensions, ShuffleStopsWhenTheSourceFails)
{
    std::vector<int> list = {1, 2, 3, 4};
    // The source fails on the first draw, before any swap, so the order must be unchanged.
    Ext::Shuffle(list, [](std::span<uint8_t>) { return false; });
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
