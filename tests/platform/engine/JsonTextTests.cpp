/*
 * Checks the JSON helpers that guard against deep nesting and wrongly typed fields. The first test
 * compares both parse functions with the JSON library's own verdict plus a depth bound. The others
 * read fields from a parsed object, either as optionals that are empty on a mismatch or into a
 * variable that keeps its value.
 */
#include "platform/engine/JsonText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace Platform;

namespace {

// Nested(2, "x") gives "[[x]]".
std::string Nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inside + std::string(static_cast<std::size_t>(depth), ']');
}

// The depth counts arrays and objects alike, and never brackets inside strings.
TEST(JsonText, NestingIsCountedOutsideStringsAndBoundedAtTheLimit) {
    // `within` speaks of depth alone: the empty text and the stray closers are within the limit
    // although they are not JSON. An object around kMaxDepth - 1 arrays lands exactly on the
    // limit, and one more array is too deep.
    struct Case {
        std::string text;
        bool within;
    } cases[] = {
        {Nested(JsonText::kMaxDepth), true},
        {Nested(JsonText::kMaxDepth + 1), false},
        {Nested(200000), false},
        {"{\"a\": " + Nested(JsonText::kMaxDepth - 1) + "}", true},
        {"{\"a\": " + Nested(JsonText::kMaxDepth) + "}", false},
        {"[\"" + std::string(500, '[') + "\"]", true},
        {"[\"\\\"" + std::string(500, '{') + "\"]", true}, // an escaped quote does not end the string
        {"[\"\\\\\"" + std::string(500, '[') + "]", false}, // an escaped backslash does
        {std::string(500, ']') + Nested(3), true},         // stray closers never count down below zero
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonText::NestedWithin(c.text), c.within) << c.text.substr(0, 80);
        // The library judges syntax only, so a parse has to succeed exactly when the text is both
        // valid and shallow enough. The empty text is therefore discarded even though its depth is
        // fine.
        const bool valid = nlohmann::json::accept(c.text.begin(), c.text.end());
        EXPECT_EQ(!JsonText::Parse(c.text).is_discarded(), c.within && valid) << c.text.substr(0, 80);
        EXPECT_EQ(!JsonText::ParseOrdered(c.text).is_discarded(), c.within && valid) << c.text.substr(0, 80);
    }
    // An explicit limit replaces the default: three levels do not fit in two.
    EXPECT_FALSE(JsonText::NestedWithin(Nested(3), 2));
    EXPECT_TRUE(JsonText::Parse("{\"k\": [1, {\"x\": 2}]}")["k"][1]["x"] == 2);
}

TEST(JsonText, TypedFieldsNeverThrowAndIntegersMustFit) {
    // "wide" is 2^32, just past a 32-bit int, and "huge" is 2^64 - 1, beyond the signed 64-bit
    // range.
    const auto o = nlohmann::json::parse(R"({"s": "text", "b": true, "i": 7, "f": 2.0, "half": 2.5, "big": 1e300,
        "neg": -3, "huge": 18446744073709551615, "wide": 4294967296, "n": null, "a": [1], "nbig": -1e300})");
    EXPECT_EQ(JsonText::String(o, "s"), "text");
    EXPECT_EQ(JsonText::String(o, "i"), std::nullopt);
    EXPECT_EQ(JsonText::String(o, "missing"), std::nullopt);
    EXPECT_EQ(JsonText::Bool(o, "b"), true);
    EXPECT_EQ(JsonText::Bool(o, "i"), std::nullopt);
    EXPECT_EQ(JsonText::Number(o, "half"), 2.5);
    // An integer field can be read as a number too, but a string is not converted.
    EXPECT_EQ(JsonText::Number(o, "i"), 7.0);
    EXPECT_EQ(JsonText::Number(o, "s"), std::nullopt);
    struct Case {
        const char* key;
        std::optional<int> value;
    } ints[] = {{"i", 7},      {"f", 2},           {"neg", -3},          {"half", std::nullopt},
                {"big", std::nullopt}, {"nbig", std::nullopt}, {"huge", std::nullopt}, {"wide", std::nullopt},
                {"s", std::nullopt},   {"n", std::nullopt},    {"a", std::nullopt},    {"missing", std::nullopt}};
    // 2.0 counts as an integer because it has no fraction, while 2.5 does not. Values outside the
    // range of int come back empty instead of being cut down.
    for (const auto& c : ints) EXPECT_EQ(JsonText::Int(o, c.key), c.value) << c.key;
    EXPECT_EQ(JsonText::Integer(o, "wide", 0, std::numeric_limits<std::int64_t>::max()), 4294967296);
    // Both bounds are inclusive: 7 is refused with an upper bound of 6, while -3 passes with a
    // lower bound of -3.
    EXPECT_EQ(JsonText::Integer(o, "i", 0, 6), std::nullopt);
    EXPECT_EQ(JsonText::Integer(o, "neg", -3, 0), -3);
    // Not an object: every field is missing.
    for (const char* text : {"[1]", "5", "\"s\"", "null"})
        EXPECT_EQ(JsonText::Int(nlohmann::json::parse(text), "i"), std::nullopt) << text;
}

// Read keeps the old value unless the field is there with the right type, and says when the
// type was wrong.
TEST(JsonText, ReadKeepsTheValueUnlessTheFieldFits) {
    const auto o = nlohmann::json::parse(R"({"f": 0.5, "i": 3, "s": "x", "b": false, "big": 1e300, "text": "7"})");
    float f = 9.0f;
    EXPECT_TRUE(JsonText::Read(o, "f", f));
    EXPECT_EQ(f, 0.5f);
    // A missing field is no error, so the result is true and the variable is left alone. Only a
    // field that is present but unusable gives false.
    EXPECT_TRUE(JsonText::Read(o, "missing", f));
    EXPECT_EQ(f, 0.5f);
    // 1e300 fits a double, but the largest float is about 3.4e38.
    EXPECT_FALSE(JsonText::Read(o, "big", f)) << "beyond the float range";
    EXPECT_FALSE(JsonText::Read(o, "text", f));
    EXPECT_EQ(f, 0.5f);
    int i = 1;
    EXPECT_TRUE(JsonText::Read(o, "i", i));
    EXPECT_EQ(i, 3);
    // 0.5 has a fraction, so it cannot go into an int and `i` stays 3.
    EXPECT_FALSE(JsonText::Read(o, "f", i));
    EXPECT_FALSE(JsonText::Read(o, "big", i));
    EXPECT_EQ(i, 3);
    std::string s = "keep";
    EXPECT_FALSE(JsonText::Read(o, "i", s));
    EXPECT_TRUE(JsonText::Read(o, "s", s));
    EXPECT_EQ(s, "x");
    bool b = true;
    EXPECT_FALSE(JsonText::Read(o, "s", b));
    EXPECT_TRUE(JsonText::Read(o, "b", b));
    EXPECT_FALSE(b);
}

} // namespace
