/*
 * Exercises SaveServer, which keeps one copy of a save with a revision number for each user in a
 * file of its own, and the Base64 check IsBase64Text. Store takes new data only when the caller's
 * base revision matches the current one, or when the data is unchanged, while Resolve overwrites
 * without a base. Tests for damage and limits get the file's path from FileFor, write raw text
 * there and see what the next Load, Store or Resolve makes of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/engine/Log.h"

#include "SaveServerTestSupport.h"

using Platform::SaveServer;
using Outcome = Platform::SaveServer::Outcome;

TEST(SaveServerStore, AcceptsOnlyWritesOnTopOfTheRevisionTheDeviceSaw)
{
    ServicesTest::TempFolder temp;
    SaveServer server(temp.Path() + "/server");

    struct Step {
        const char* data;
        std::int64_t base;
        Outcome outcome;
        std::int64_t revision;
        const char* serverData; // with a conflict
    };
    // The steps share one server and build on each other, so their order matters. "CCCC" on base 1
    // is refused while the server is at 2, and succeeds once its base is 2. "BBBB" on base 0
    // passes because the server already holds that data, so the revision stays at 2.
    const Step steps[] = {
        {"AAAA", 0, Outcome::Stored, 1, ""},     // no copy yet
        {"BBBB", 1, Outcome::Stored, 2, ""},     // on top of the latest
        {"CCCC", 1, Outcome::Conflict, 2, "BBBB"}, // on top of an older revision
        {"BBBB", 0, Outcome::Stored, 2, ""},     // the same data is never a conflict
        {"CCCC", 2, Outcome::Stored, 3, ""},
    };
    for (const Step& step : steps) {
        const auto reply = server.Store("GPG_1", step.data, step.base);
        EXPECT_EQ(reply.outcome, step.outcome) << step.data << " on " << step.base;
        EXPECT_EQ(reply.revision, step.revision) << step.data << " on " << step.base;
        EXPECT_EQ(reply.serverData, step.serverData) << step.data << " on " << step.base;
    }
    const auto copy = server.Load("GPG_1");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->revision, 3);
    EXPECT_EQ(copy->saveData, "CCCC");
    // A user who never stored anything has no copy, whatever other users have saved.
    EXPECT_FALSE(server.Load("GPG_2"));
}

TEST(SaveServerStore, ResolveWinsOverAnyRevision)
{
    ServicesTest::TempFolder temp;
    SaveServer server(temp.Path());
    server.Store("u", "AAAA", 0);
    server.Store("u", "BBBB", 1);
    const auto reply = server.Resolve("u", "CCCC");
    EXPECT_EQ(reply.outcome, Outcome::Stored);
    // The two stores reached revision 2, and a resolution counts on from there instead of starting
    // again.
    EXPECT_EQ(reply.revision, 3);
    EXPECT_EQ(server.Load("u")->saveData, "CCCC");
}

// A copy at the last revision an int64 counts is kept as it is, not wrapped round; revisions
// no int64 holds, or below 0, are damage.
TEST(SaveServerStore, RevisionsAtTheEndOfTheirRangeNeverWrap)
{
    ServicesTest::TempFolder temp;
    SaveServer server(temp.Path());
    const auto file = server.FileFor("u");
    const std::string last = R"({"revision":9223372036854775807,"saveData":"AAAA"})";
    ServicesTest::WriteRaw(file.string(), last);
    for (int resolve = 0; resolve < 2; ++resolve) {
        Platform::LogCapture log;
        // The base given to Store equals the planted revision, so there is no conflict and only
        // the end of the range can cause the refusal.
        const auto reply = resolve ? server.Resolve("u", "BBBB") : server.Store("u", "BBBB", INT64_MAX);
        EXPECT_EQ(reply.outcome, Outcome::Error) << resolve;
        EXPECT_EQ(reply.revision, INT64_MAX) << resolve;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "at the last revision")) << resolve;
        EXPECT_EQ(ServicesTest::ReadRaw(file.string()), last) << resolve;
    }
    const auto before = server.Store("v", "AAAA", 0);
    ASSERT_EQ(before.outcome, Outcome::Stored);
    ServicesTest::WriteRaw(server.FileFor("v").string(), R"({"revision":9223372036854775806,"saveData":"AAAA"})");
    // The planted revision is one below the limit, so this write lands exactly on INT64_MAX and
    // must still succeed.
    const auto second = server.Store("v", "BBBB", INT64_MAX - 1);
    EXPECT_EQ(second.outcome, Outcome::Stored);
    EXPECT_EQ(second.revision, INT64_MAX) << "the last revision itself is still given";

    // The first number is INT64_MAX plus one and the second is the largest unsigned 64-bit value,
    // which would turn into -1 if it were forced into an int64. The third is simply negative.
    for (const char* damaged : {R"({"revision":9223372036854775808,"saveData":"AAAA"})", R"({"revision":18446744073709551615,"saveData":"AAAA"})",
                                R"({"revision":-3,"saveData":"AAAA"})"}) {
        ServicesTest::WriteRaw(file.string(), damaged);
        Platform::LogCapture log;
        EXPECT_FALSE(server.Load("u")) << damaged;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "cannot be read")) << damaged;
    }
}

TEST(SaveServerStore, UserIdsNeverLeaveTheFolder)
{
    ServicesTest::TempFolder temp;
    SaveServer server(temp.Path() + "/server");
    for (const char* id : {"../../escape", "/etc/passwd", "a b\\c", ""}) {
        const auto file = server.FileFor(id);
        // An id containing slashes or ".." must add no folder to the path: the file has to sit
        // directly in the server's folder.
        EXPECT_EQ(file.parent_path(), server.Folder()) << id;
        EXPECT_EQ(server.Store(id, "QUJD", 0).outcome, Outcome::Stored) << id;
        EXPECT_EQ(server.Load(id)->saveData, "QUJD") << id;
    }
    // Users whose ids differ only in letter case must not share a file.
    EXPECT_NE(server.FileFor("ab"), server.FileFor("AB"));
}

TEST(SaveServerStore, AnUnreadableCopyIsKeptAsideNotWrittenOver)
{
    ServicesTest::TempFolder temp;
    SaveServer server(temp.Path());
    server.Store("u", "AAAA", 0);
    const auto file = server.FileFor("u");
    ServicesTest::WriteRaw(file.string(), "{not json");
    // An unreadable copy loads as if there were none, but loading leaves the file in place for the
    // next write to deal with.
    EXPECT_FALSE(server.Load("u"));

    // Base 0 is accepted because the unreadable copy counts as no copy, and its bytes are moved
    // aside before the new file is written.
    EXPECT_EQ(server.Store("u", "BBBB", 0).outcome, Outcome::Stored);
    EXPECT_EQ(ServicesTest::ReadRaw(file.string() + ".unreadable"), "{not json");
    EXPECT_EQ(server.Load("u")->saveData, "BBBB");

    // Every later unreadable copy is kept too, through a store and through a resolution.
    ServicesTest::WriteRaw(file.string(), "{second");
    EXPECT_EQ(server.Store("u", "CCCC", 0).outcome, Outcome::Stored);
    ServicesTest::WriteRaw(file.string(), "{third");
    EXPECT_EQ(server.Resolve("u", "DDDD").outcome, Outcome::Stored);
    // Kept copies are numbered in order of arrival, and the first must still hold its original
    // bytes after two more were added.
    EXPECT_EQ(ServicesTest::ReadRaw(file.string() + ".unreadable"), "{not json");
    EXPECT_EQ(ServicesTest::ReadRaw(file.string() + ".unreadable.1"), "{second");
    EXPECT_EQ(ServicesTest::ReadRaw(file.string() + ".unreadable.2"), "{third");
    EXPECT_EQ(server.Load("u")->saveData, "DDDD");
}

TEST(SaveServerBase64, AcceptsOnlyPaddedStandardText)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // The refused texts cover a length that is not a multiple of four, too much padding, padding
    // before the end, the "-" of the URL-safe alphabet, and a space or newline. Empty text passes
    // this check.
    for (const Case c : {Case{"", true}, Case{"QUJD", true}, Case{"QUI=", true}, Case{"QQ==", true},
                         Case{"QUJ", false}, Case{"Q===", false}, Case{"QU=D", false}, Case{"QUJ-", false},
                         Case{"QU D", false}, Case{"QUJD\n", false}})
        EXPECT_EQ(Platform::IsBase64Text(c.text), c.valid) << '"' << c.text << '"';
}
