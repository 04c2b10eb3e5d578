/*
 * Holds the formatter to exact output for numeric formats, plain numbers, integers and composite
 * patterns. The cases pin down rounding, signs, grouping and padding, where a small change would
 * alter visible text. Format returns an optional, and comparing it with a text also fails when it
 * is empty.
 */
#include "core/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

TEST(TextFormat, NumbersUnderFormats)
{
    // Semicolons separate the forms for positive, negative and zero values. Digit places fill from
    // the right, so 5551234 under "###-####" puts 1234 after the dash and 555 before it. A comma
    // after the last digit place divides by a thousand: 1500000 becomes 1500, is grouped as 1,500
    // and then gets its K.
    const NumberCase cases[] = {
        {1234567.0, "N0", "1,234,567"},
        {-1234.5, "N0", "-1,234"},       // half to even
        {1235.5, "N0", "1,236"},
        {0.4, "N0", "0"},
        {-0.4, "N0", "0"},               // no sign on a zero result
        {1234.567, "N2", "1,234.57"},
        {999.0, "N", "999.00"},
        {3.14159, "F", "3.14"},
        {2.5, "F0", "2"},
        {12.0, "D3", "012"},
        {255.0, "X2", "FF"},
        {10.0, "x", "a"},
        {0.125, "P1", "12.5 %"},
        {1234.5678, "E2", "1.23E+003"},
        {5.0, "00", "05"},
        {123.0, "00", "123"},
        {7.0, "000", "007"},
        {0.25, "0.0", "0.2"},            // 0.25 is exact: half to even
        {0.35, "0.0", "0.3"},            // 0.35 is a little under its decimal text
        {1234567.0, "#,##0", "1,234,567"},
        {12.0, "#,##0", "12"},
        {0.0, "#,##0", "0"},
        {5.0, "+#;-#;0", "+5"},
        {-5.0, "+#;-#;0", "-5"},
        {0.0, "+#;-#;0", "0"},
        {0.5, "#.##", ".5"},
        {1.0, "#.##", "1"},
        {1.5, ".00", "1.50"},
        {1500000.0, "#,##0,K", "1,500K"},
        {42.0, "'n='0", "n=42"},
        {5551234.0, "###-####", "555-1234"},
        {0.456, "0%", "46%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFormat::FormatNumber(c.value, c.format), c.expected) << c.value << " " << c.format;
}

TEST(TextFormat, OrdinaryTextIsShortestRoundTrip)
{
    EXPECT_EQ(TextFormat::FloatText(1.5f), "1.5");
    EXPECT_EQ(TextFormat::FloatText(0.1f), "0.1");
    EXPECT_EQ(TextFormat::FloatText(999.0f), "999");
    EXPECT_EQ(TextFormat::FloatText(-0.0001f), "-0.0001");
    EXPECT_EQ(TextFormat::FloatText(1e-6f), "1E-06");
    EXPECT_EQ(TextFormat::FloatText(1e20f), "1E+20");
    // The nearest float is 123456792, but eight digits are enough to read it back, so the last
    // place is filled with a zero.
    EXPECT_EQ(TextFormat::FloatText(123456789.0f), "123456790");
    // The sum is not the double nearest to 0.3, so all 17 digits are needed to tell them apart.
    EXPECT_EQ(TextFormat::DoubleText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(TextFormat::FloatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(TextFormat::FloatText(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(TextFormat::BoolText(true), "True");
}

TEST(TextFormat, IntegersKeepAllDigits)
{
    // The magnitude, 2 to the 63rd, does not fit in int64_t, so negating the value first would
    // overflow.
    EXPECT_EQ(TextFormat::FormatInteger(INT64_MIN, "D"), "-9223372036854775808");
    // Hexadecimal shows the 64-bit two's complement pattern, not a minus sign.
    EXPECT_EQ(TextFormat::FormatInteger(-1, "X"), "FFFFFFFFFFFFFFFF");
    // The 4 counts digits only; the sign comes on top.
    EXPECT_EQ(TextFormat::FormatInteger(-42, "D4"), "-0042");
    EXPECT_EQ(TextFormat::FormatInteger(9, "00"), "09");
    EXPECT_EQ(TextFormat::FormatInteger(1234, "N0"), "1,234");
}

TEST(TextFormat, CompositeItems)
{
    EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}.{2:00}", {1, 5, 7}), "01:05.07");
    EXPECT_EQ(TextFormat::Format("{1} and {0}", {"a", 2.5f}), "2.5 and a");
    // The width after the comma pads on the left when positive and on the right when negative.
    EXPECT_EQ(TextFormat::Format("[{0,4}|{0,-4}]", {7}), "[   7|7   ]");
    EXPECT_EQ(TextFormat::Format("{{literal}} {0}", {true}), "{literal} True");
    EXPECT_EQ(TextFormat::Format("no items", {}), "no items");
}

TEST(TextFormat, MalformedCompositeGivesNone)
{
    // In turn: an unclosed item, an index beyond the one argument, an index that is no number, a
    // lone closing brace, a width that is no number, and an item without an index.
    for (const char* pattern : {"{0", "{1}", "{x}", "a } b", "{0,z}", "{}"})
        EXPECT_FALSE(TextFormat::Format(pattern, {1}).has_value()) << pattern;
}

} // namespace
