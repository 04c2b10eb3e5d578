/*
 * Feeds CSV text straight to a LocalizationTable and checks what its lookups give back, with no
 * scene or engine involved. Each test builds its own table, so none depends on what another one
 * parsed.
 */
#include "platform/ui/LocalizationTable.h"

#include <gtest/gtest.h>

using Platform::UI::LocalizationTable;

namespace {

TEST(LocalizationTable, ReadsQuotedFieldsAndLanguages)
{
    LocalizationTable t;
    // The text opens with a UTF-8 byte order mark and mixes CRLF with LF line ends. The blank line
    // and the row with an empty key are not counted, which leaves four keys.
    ASSERT_TRUE(t.Parse("\xEF\xBB\xBFKEY,English,French\r\n"
                        "Hello,Hello,Bonjour\r\n"
                        "Quote,\"Say \"\"hi\"\", now\",\"Dis \"\"salut\"\"\"\n"
                        "Multi,\"two\nlines\",a\\nb\n"
                        "Short,only english\n"
                        "\n"
                        ",no key\n"));
    EXPECT_EQ(t.Languages(), (std::vector<std::string>{"English", "French"}));
    EXPECT_EQ(t.KeyCount(), 4u);
    EXPECT_EQ(t.Find("Hello", "French"), "Bonjour");
    EXPECT_EQ(t.Find("Quote", "English"), "Say \"hi\", now");
    EXPECT_EQ(t.Find("Quote", "French"), "Dis \"salut\"");
    EXPECT_EQ(t.Find("Multi", "English"), "two\nlines");
    // This cell holds a backslash and an n rather than a line break; the two characters come back
    // as one newline.
    EXPECT_EQ(t.Find("Multi", "French"), "a\nb");
    EXPECT_EQ(t.Find("Short", "French"), ""); // missing cell: empty text, known key
    EXPECT_EQ(t.Find("Nope", "English"), std::nullopt);
    EXPECT_EQ(t.Find("Hello", "German"), std::nullopt);
    EXPECT_TRUE(t.HasLanguage("French"));
    EXPECT_FALSE(t.HasKey(""));
}

TEST(LocalizationTable, RepeatedKeyKeepsItsFirstRow)
{
    LocalizationTable t;
    ASSERT_TRUE(t.Parse("KEY,English\nA,first\nA,second\n"));
    EXPECT_EQ(t.Find("A", "English"), "first");
}

TEST(LocalizationTable, BadTextLeavesTheOldTableInPlace)
{
    LocalizationTable t;
    ASSERT_TRUE(t.Parse("KEY,English\nA,a\n"));
    std::string error;
    EXPECT_FALSE(t.Parse("KEY,English\nB,\"never closed\n", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(t.Parse("", &error));
    EXPECT_FALSE(t.Parse("KEY\nA\n", &error)); // no language column
    EXPECT_EQ(t.Find("A", "English"), "a");
}

} // namespace
