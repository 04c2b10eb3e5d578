/*
 * Checks glyph counting, text measurement and line wrapping in FontMetric, using plain strings and
 * no scene. Wrap produces the lines that PrintedSize then measures.
 */
#include "platform/ui/FontMetric.h"

#include <gtest/gtest.h>

using Platform::Vec2;
using Platform::UI::FontMetric;

namespace {

TEST(FontMetric, CountsCodePointsNotBytes)
{
    EXPECT_EQ(FontMetric::GlyphCount(""), 0);
    EXPECT_EQ(FontMetric::GlyphCount("abc"), 3);
    // The first character takes two bytes in UTF-8, so counting bytes would give 3.
    EXPECT_EQ(FontMetric::GlyphCount("¢1"), 2);
    EXPECT_EQ(FontMetric::GlyphCount("日本語"), 3);
}

TEST(FontMetric, PrintedSizeIsFixedAdvanceTimesGlyphs)
{
    FontMetric m; // half a font size per glyph, one font size per line
    auto lines = m.Wrap("Hello\nab", 20, 0, 0);
    ASSERT_EQ(lines.size(), 2u);
    // The widest line sets the width: 5 glyphs * 10 = 50, and two lines of 20 give 40.
    EXPECT_EQ(m.PrintedSize(lines, 20, 0, 0), Vec2(50, 40));
    // spacing between glyphs and between lines, not after the last
    EXPECT_EQ(m.PrintedSize(lines, 20, 2, 4), Vec2(50 + 4 * 2, 44));
    // With no lines there are no gaps either, so spacing must not push the size below zero.
    EXPECT_EQ(m.PrintedSize({}, 20, 2, 4), Vec2(0, 0));
}

struct WrapCase {
    const char* text;
    float maxWidth;
    std::vector<std::string> lines;
};

class FontWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(FontWrap, BreaksAtBlanksThatFit)
{
    FontMetric m{1.0f, 1.0f}; // one unit per glyph at font size 1
    EXPECT_EQ(m.Wrap(GetParam().text, 1, 0, GetParam().maxWidth), GetParam().lines);
}

// A width of 0 means no limit. "one two" is exactly 7 wide and fits, the blank at a break is
// dropped, a word too long is cut, and an empty line is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, FontWrap,
    ::testing::Values(WrapCase{"one two three", 0, {"one two three"}},
                      WrapCase{"one two three", 7, {"one two", "three"}},
                      WrapCase{"one two three", 8, {"one two", "three"}},
                      WrapCase{"one two three", 3, {"one", "two", "thr", "ee"}},
                      WrapCase{"abcdefgh", 3, {"abc", "def", "gh"}},
                      WrapCase{"ab\n\ncd ef", 2, {"ab", "", "cd", "ef"}}));

} // namespace
