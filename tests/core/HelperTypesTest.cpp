/*
 * Covers small helper types and functions: scaled curves, ranges, weighted choice, grid search
 * offsets, Unix time, random and split text, and hex colours. Curves, ranges and kernels are set
 * up first and then queried, while the rest are static calls. Input that is refused comes back as
 * an empty optional, a null pointer or an empty kernel, usually with a log entry that a LogCapture
 * counts. Draws from the shared Platform random engine are seeded beforehand, so the tolerances on
 * counts give the same verdict on each run.
 */
#include "core/CellDistanceKernal.h"
#include "core/ColourPalette.h"
#include "core/MinMaxRange.h"
#include "core/RandomExtensions.h"
#include "core/RandomString.h"
#include "core/RouletteSelector.h"
#include "core/ScaledAnimationCurve.h"
#include "core/StringExtensionMethods.h"
#include "core/UnixDateTimeHelper.h"
#include "platform/engine/Log.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <set>

namespace {

using Platform::LogCapture;
using Platform::LogLevel;

TEST(ScaledAnimationCurve, EvaluatesBetweenMinAndMax)
{
    ScaledAnimationCurve curve(10, 20);
    curve.InitalizeAsLinear();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 15.0f);
    // Times outside 0..1 give the end values, so -1 and 2 act like 0 and 1.
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 20.0f);

    curve.InitalizeAsInverseLinear();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 20.0f);
    // The inverse line stands at 0.25 by time 0.75, so the result is 10 + 0.25 x 10 = 12.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 12.5f);

    curve.InializeEaseInAndOut();
    EXPECT_NEAR(curve.Evaluate(0.5f), 15.0f, 1e-4f);
    // A straight line would give 12 here; staying below it shows the slow start. The inverse curve
    // mirrors this and must stay above 18.
    EXPECT_LT(curve.Evaluate(0.2f), 12.0f);
    curve.InializeInverseEaseInAndOut();
    EXPECT_GT(curve.Evaluate(0.2f), 18.0f);

    // A curve leaving 0..1 is held to the range.
    curve._AniamtionCurve = Platform::Curve::Linear(0, -1, 1, 3);
    // The raw curve is -1 at time 0 and 3 at time 1, which would scale to 0 and 40 if it were not
    // held to 0..1.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 20.0f);

    // Having no curve is a valid state that evaluates to the minimum at any time tested here; a
    // default-built object gives 0.
    curve._AniamtionCurve.reset();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.7f), 10.0f);
    EXPECT_FLOAT_EQ(ScaledAnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(ScaledAnimationCurve, ReadsAndWritesJson)
{
    auto read = ScaledAnimationCurve::FromJson(nlohmann::json::parse(R"({"min": 10, "max": 20, "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}})"));
    ASSERT_TRUE(read.has_value());
    EXPECT_FLOAT_EQ(read->Evaluate(0.25f), 12.5f);
    // What ToJson writes must be accepted by FromJson and describe the same curve and limits.
    auto again = ScaledAnimationCurve::FromJson(read->ToJson());
    ASSERT_TRUE(again.has_value());
    EXPECT_FLOAT_EQ(again->Evaluate(0.25f), 12.5f);
    EXPECT_FLOAT_EQ(again->_MaxValue, 20.0f);

    // The curve entry is optional. Without it the read succeeds and the object evaluates to its
    // minimum, 3, even at time 1.
    auto flat = ScaledAnimationCurve::FromJson(nlohmann::json::parse(R"({"min": 3, "max": 9})"));
    ASSERT_TRUE(flat.has_value());
    EXPECT_FALSE(flat->_AniamtionCurve.has_value());
    EXPECT_FLOAT_EQ(flat->Evaluate(1.0f), 3.0f);

    LogCapture log;
    // In turn: not an object, a missing maximum, a number given as text, and a curve of the wrong
    // type.
    for (const char* bad : {R"([])", R"({"min": 1})", R"({"min": "1", "max": 2})", R"({"min": 1, "max": 2, "curve": 5})"})
        EXPECT_FALSE(ScaledAnimationCurve::FromJson(nlohmann::json::parse(bad)).has_value()) << bad;
    // A lower bound, so a refused input may log more than one error.
    EXPECT_GE(log.Count(LogLevel::Error), 4);
}

TEST(MinMaxRange, ValueClampAndRandom)
{
    MinMaxRange range(2, 6);
    EXPECT_FLOAT_EQ(range.GetValue(0.5f), 4.0f);
    // GetValue takes a fraction held to 0..1, so 2.0 means the upper end. Clamp below takes a
    // value in the range's own units instead.
    EXPECT_FLOAT_EQ(range.GetValue(2.0f), 6.0f);
    EXPECT_FLOAT_EQ(range.GetValue(-1.0f), 2.0f);
    EXPECT_EQ(range.Clamp(1), 2.0f);
    EXPECT_EQ(range.Clamp(7), 6.0f);
    EXPECT_EQ(range.Clamp(3), 3.0f);
    Platform::Random::Engine().Seed(7);
    for (int i = 0; i < 200; ++i) {
        float v = range.GetRandomValue();
        EXPECT_GE(v, 2.0f);
        // The upper end may itself be drawn, so the check allows 6.
        EXPECT_LE(v, 6.0f);
    }
}

// A list entry whose weight the selector reads through the RouletteWeight interface. The explicit
// constructor keeps a bare number from turning into an entry unnoticed.
struct Item : IRouletteSelectable {
    explicit Item(double w) : weight(w) {}
    double weight;
    double RouletteWeight() const override { return weight; }
};

TEST(RouletteSelector, ChoosesInProportionToWeight)
{
    Platform::Random::Engine().Seed(1234);
    std::vector<Item> items{Item(1), Item(3)};
    int second = 0;
    const int draws = 4000;
    // The selector returns a pointer into the caller's list, not to a copy, so comparing addresses
    // tells which entry won. Weight 3 of 4 should win about 3000 of 4000 draws.
    for (int i = 0; i < draws; ++i)
        second += RouletteSelector::GetRandomWeighted(items) == &items[1];
    EXPECT_NEAR(second, 3000, 150);

    std::vector<std::shared_ptr<Item>> shared{std::make_shared<Item>(2), std::make_shared<Item>(2),
                                              std::make_shared<Item>(4)};
    int counts[3] = {};
    // For a list of shared pointers the result points at the list's own element, so subtracting
    // data() gives its index. Weights 2, 2 and 4 of 8 should give about 1000, 1000 and 2000.
    for (int i = 0; i < draws; ++i)
        ++counts[RouletteSelector::GetRandomWeighted(shared) - shared.data()];
    EXPECT_NEAR(counts[0], 1000, 120);
    EXPECT_NEAR(counts[1], 1000, 120);
    EXPECT_NEAR(counts[2], 2000, 120);

    // An entry of weight 0 must not be drawn, which leaves index 1 for each of the 50 draws.
    const double onlyLast[] = {0, 5};
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(RouletteSelector::GetRandomWeightedIndex(onlyLast), 1);
}

TEST(RouletteSelector, EmptyListGivesNone)
{
    LogCapture log;
    std::vector<Item> none;
    EXPECT_EQ(RouletteSelector::GetRandomWeighted(none), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(CellDistanceKernal, CellsNearestFirstInRecordingOrder)
{
    CellDistanceKernal k;
    // Offsets are divided by the range, here 2, and kept when their length is below 1. One cell
    // gives 0.5 and a diagonal 0.707, while two cells give exactly 1 and stay out.
    k.InitalizeKernal(2, 2, 1, false);
    // Inside the unit ellipse of half-cells: the centre, four at 0.5, four at 0.707.
    const std::vector<int> xs = {0, -1, 0, 0, 1, -1, -1, 1, 1};
    // Equal distances keep the order of recording, x in the outer loop and y in the inner: the
    // four at 0.5 come as (-1,0), (0,-1), (0,1), (1,0). Code that looks up offsets by index relies
    // on this order.
    const std::vector<int> ys = {0, 0, -1, 1, 0, -1, 1, -1, 1};
    EXPECT_EQ(k.x, xs);
    EXPECT_EQ(k.y, ys);
    ASSERT_EQ(k.KernalLength(), 9);
    EXPECT_FLOAT_EQ(k.GetDistance(1), 0.5f);
    EXPECT_FLOAT_EQ(k.GetDistance(8), std::sqrt(0.5f));
    // The cell at (1, 1) touches the centre cell at a corner, so no gap is left between them.
    EXPECT_FLOAT_EQ(k.GetNeighbourShortestDistance(8), 0.0f);
    // An index outside the kernel gives the largest float, which loses any search for a nearer
    // cell.
    EXPECT_EQ(k.GetDistance(9), std::numeric_limits<float>::max());
    EXPECT_EQ(k.GetNeighbourShortestDistance(-1), std::numeric_limits<float>::max());

    k.InitalizeKernal(1, 1, 1, false);
    EXPECT_EQ(k.KernalLength(), 1);

    // Elliptic: three cells across x, one along y.
    k.InitalizeKernal(2, 1, 1, false);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(k.x, (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(k.y, (std::vector<int>{0, 0, 0}));
}

TEST(CellDistanceKernal, SearchCoordinatesClampOrWrap)
{
    CellDistanceKernal k;
    // The last argument picks the edge rule, true to clamp and false to wrap. Coordinates run 0..1
    // on both axes, and by the recording order offset 1 has x = -1 while offset 3 has y = 1.
    k.InitalizeKernal(2, 2, 1, true);
    EXPECT_EQ(k.GetXSearchCoordinate(0, 1), 0);  // -1 clamped
    EXPECT_EQ(k.GetYSearchCoordinate(1, 3), 1);  // +1 clamped to length - 1
    EXPECT_EQ(k.GetXSearchCoordinate(1, 99), 1); // beyond the end: the centre
    k.InitalizeKernal(2, 2, 1, false);
    EXPECT_EQ(k.GetXSearchCoordinate(0, 1), 1);  // -1 wrapped
    EXPECT_EQ(k.GetYSearchCoordinate(1, 3), 0);  // 2 wrapped
}

TEST(CellDistanceKernal, SetupCheckRebuildsOnlyOnChange)
{
    CellDistanceKernal k;
    k.SetupCheck(2, 2, 1, false);
    EXPECT_TRUE(k._bIsSetup);
    // A mark no rebuild would leave: the first offset is the centre, whose x is 0. If 42 survives,
    // the second call did no work; changing only the edge rule must wipe it.
    k.x[0] = 42;
    k.SetupCheck(2, 2, 1, false);
    EXPECT_EQ(k.x[0], 42);
    k.SetupCheck(2, 2, 1, true);
    EXPECT_EQ(k.x[0], 0);

    LogCapture log;
    // A refused size empties the kernel instead of keeping the offsets built before.
    k.InitalizeKernal(0, 2, 1, false);
    EXPECT_EQ(k.KernalLength(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(UnixDateTimeHelper, SecondsAndDates)
{
    auto day = UnixDateTimeHelper::FromUnixTime(86400.0);
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(*day, *DateTime::FromParts(1970, 1, 2));
    EXPECT_EQ(UnixDateTimeHelper::ToUnixTime(*DateTime::FromParts(1970, 1, 2, 0, 0, 1)), 86401);
    // The 900 milliseconds are dropped, not rounded up.
    EXPECT_EQ(UnixDateTimeHelper::ToUnixTime(*DateTime::FromParts(2001, 9, 9, 1, 46, 40, 900)), 1000000000);
    // The smallest date is taken as 0, although other dates before 1970 are refused with an error,
    // as shown below.
    EXPECT_EQ(UnixDateTimeHelper::ToUnixTime(DateTime::MinValue()), 0);
    // Seconds beyond what a DateTime can hold give no value.
    EXPECT_FALSE(UnixDateTimeHelper::FromUnixTime(1e20).has_value());

    LogCapture log;
    EXPECT_FALSE(UnixDateTimeHelper::ToUnixTime(*DateTime::FromParts(1969, 12, 31)).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unix epoc starts January 1st, 1970"));
}

TEST(RandomText, LettersAndWideIntegers)
{
    std::string a = RandomString::Generate(12);
    ASSERT_EQ(a.size(), 12u);
    for (char c : a)
        EXPECT_TRUE(c >= 'A' && c <= 'Z') << c;
    EXPECT_NE(a, RandomString::Generate(12)); // freshly seeded each time
    EXPECT_EQ(RandomString::Generate(0), "");

    Platform::Random random(99);
    std::set<int> topNibbles;
    // The top four bits of each draw should take all 16 values, so the sign bit and the high bits
    // really vary. The cast to unsigned comes before the shift, since shifting a negative number
    // would drag its sign along.
    for (int i = 0; i < 2000; ++i)
        topNibbles.insert(static_cast<int>(static_cast<uint32_t>(RandomExtensions::NextInt32(random)) >> 28));
    EXPECT_EQ(topNibbles.size(), 16u);
}

TEST(StringExtensionMethods, SplitAndKeepDelimiters)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* delimiters;
        SplitAndKeepOption option;
        V pieces;
    };
    const auto after = SplitAndKeepOption::AFTER_DELIMITER;
    const auto before = SplitAndKeepOption::BEFORE_DELIMITER;
    // Each delimiter character splits by itself, and joining the pieces gives the text back. AFTER
    // leaves the delimiter at the end of its piece, BEFORE at the start of the next. Empty pieces
    // are left out, so a leading or trailing delimiter adds none.
    const Case cases[] = {
        {"a,b;c", ",;", after, {"a,", "b;", "c"}},
        {"a,b;c", ",;", before, {"a", ",b", ";c"}},
        {"a,b,", ",", after, {"a,", "b,"}},
        {"a,b,", ",", before, {"a", ",b", ","}},
        {",a", ",", before, {",a"}},
        {"a,,b", ",", after, {"a,", ",", "b"}},
        {"abc", ",", after, {"abc"}},
        {"", ",", after, {}},
        {"abc", "", before, {"abc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensionMethods::SplitAndKeep(c.text, c.delimiters, c.option), c.pieces) << c.text;
}

TEST(StringExtensionMethods, StopsSplittingAfterTheLimit)
{
    LogCapture log;
    const std::string commas(9100, ',');
    auto pieces = StringExtensionMethods::SplitAndKeep(commas, ",", SplitAndKeepOption::AFTER_DELIMITER);
    // 9000 pieces of one comma each, then the remaining 100 commas unsplit in a last piece, so no
    // text is lost at the limit.
    ASSERT_EQ(pieces.size(), 9001u);
    EXPECT_EQ(pieces.back(), std::string(100, ','));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "infinite loop detected"));
}

TEST(ColourPalette, HexBothWays)
{
    // Channels are cut off, not rounded: 0.5 x 255 = 127.5 gives 7F. Alpha is not written.
    EXPECT_EQ(ColourPalette::ColourToHex({1.0f, 0.5f, 0.0f, 0.3f}), "FF7F00");
    // Channels are held to 0..1 first, so 2 gives FF and -1 gives 00; 0.1 x 255 = 25.5 becomes 25,
    // which is 19 in hex.
    EXPECT_EQ(ColourPalette::ColourToHex({2.0f, -1.0f, 0.1f}), "FF0019");
    auto c = ColourPalette::HexToColour("FDFFE5FF");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, ColourPalette::BurntDuco);
    EXPECT_EQ(ColourPalette::HexToColour("0a141e"), Platform::Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f));
    // Only the first six digits are read. What follows is not even checked, and alpha is 1.
    EXPECT_EQ(ColourPalette::HexToColour("102030zz"), Platform::Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f));

    LogCapture log;
    // Too short, a letter that is no hex digit, or a leading # are all refused, with one warning
    // each.
    for (const char* bad : {"", "12345", "GG0000", "#FFFFFF"})
        EXPECT_FALSE(ColourPalette::HexToColour(bad).has_value()) << bad;
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

} // namespace
