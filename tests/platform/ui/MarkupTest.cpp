/*
 * Checks how Markup splits tagged text into runs with a colour and a bold flag, and that Strip,
 * Escape and ColorTag agree with Parse. Colours work as a stack: a hex tag pushes one, [-] pops
 * it, and white is what shows when none is left.
 */
#include "platform/ui/Markup.h"

#include <gtest/gtest.h>

using Platform::Color;
using Platform::UI::Markup;
using Platform::UI::TextRun;

namespace {

struct StripCase {
    const char* text;
    const char* printed;
};

class MarkupStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(MarkupStrip, PrintsTheTextWithoutItsTags)
{
    EXPECT_EQ(Markup::Strip(GetParam().text), GetParam().printed);
}

// [12345] has five digits and [gggggg] no hex ones, so both stay, while a [-] with nothing to pop
// is still removed. In the last row [[] is the escape for a single opening bracket.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupStrip,
    ::testing::Values(StripCase{"plain", "plain"},
                      StripCase{"[b1b1b1]¢[-]1,200", "¢1,200"},
                      StripCase{"[FF0000]red[-] and [00ff0080]half[-]", "red and half"},
                      StripCase{"[b]bold[/b] [i]it[/i] [u]u[/u] [s]s[/s]", "bold it u s"},
                      StripCase{"[c][ff0000]x[-][/c]", "x"},
                      // not markup: stays as typed
                      StripCase{"[notacolour] [12345] [gggggg] [", "[notacolour] [12345] [gggggg] ["},
                      StripCase{"[-] unmatched pop", " unmatched pop"},
                      StripCase{"a[[]b", "a[b"}));

TEST(Markup, ColoursNestAndPopInOrder)
{
    auto runs = Markup::Parse("[ff0000]r[00ff00]g[-]r2[-]w");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "r");
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[1].text, "g");
    EXPECT_EQ(runs[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(runs[2].text, "r2");
    EXPECT_EQ(runs[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[3].text, "w");
    EXPECT_EQ(runs[3].color, Color::White());
}

TEST(Markup, EightDigitTagsCarryAlphaAndBoldCoversItsRange)
{
    auto runs = Markup::Parse("a[b]b[ffffff80]c[/b]d");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(runs[3].bold);
    EXPECT_NEAR(runs[3].color.a, 128.0f / 255.0f, 1e-6f); // the colour is still pushed
}

TEST(Markup, IgnoreColoursShowsTheLabelColour)
{
    // Between [c] and [/c] the pushed red is held back, not popped, so y turns red once the range
    // closes.
    auto runs = Markup::Parse("[c][ff0000]x[/c]y");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, Color::White());
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
}

TEST(Markup, EscapedOutsideTextCannotRestyleTheLabel)
{
    for (const char* name : {"[ff0000]Evil[-]", "[b]x", "[[]", "a]b[", "[-][-][-]"}) {
        std::string shown = Markup::Escape(name);
        // The green wrapper exposes leaks: a live tag inside the name would split the run or
        // change its style, and a live [-] would pop the green.
        auto runs = Markup::Parse("[00ff00]" + shown + "[-]");
        ASSERT_EQ(runs.size(), 1u) << name;
        EXPECT_EQ(runs[0].text, name);
        EXPECT_EQ(runs[0].color, Color(0, 1, 0, 1));
        EXPECT_FALSE(runs[0].bold);
    }
}

TEST(Markup, ColorTagWritesLowerCaseHex)
{
    // 0.5 × 255 is 127.5, written as 128, which is hex 80. Alpha is left out unless the second
    // argument asks for it.
    EXPECT_EQ(Markup::ColorTag(Color(1, 0, 0.5f, 1)), "[ff0080]");
    EXPECT_EQ(Markup::ColorTag(Color(0, 0, 0, 0.5f), true), "[00000080]");
    EXPECT_EQ(Markup::Strip(Markup::ColorTag(Color::Gray()) + "x[-]"), "x");
}

} // namespace
