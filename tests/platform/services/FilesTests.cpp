/*
 * Checks file reading, writing, listing and deleting on real files in a temporary folder. WriteRaw
 * and ReadRaw go around the class under test, so its results are compared with the actual bytes on
 * disk. Reads return an optional: none means failure with a logged error, while an empty file
 * gives an empty value. LogCapture is created after the setup it should not count.
 */
#include "TempFolder.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;
using namespace ServicesTest;

TEST(Files, BytesAndTextRoundTrip) {
    TempFolder tmp;
    // Zeros, 10, 13 and 255 would reveal a reader that stops at a zero byte or translates line
    // ends.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13, 0};
    ASSERT_TRUE(Files::WriteAllBytes(tmp / "b.bin", bytes));
    EXPECT_EQ(Files::ReadAllBytes(tmp / "b.bin"), bytes);
    EXPECT_EQ(ReadRaw(tmp / "b.bin").size(), bytes.size());

    ASSERT_TRUE(Files::WriteAllText(tmp / "t.txt", "héllo\nworld"));
    EXPECT_EQ(Files::ReadAllText(tmp / "t.txt"), "héllo\nworld");
    ASSERT_TRUE(Files::WriteAllText(tmp / "empty", ""));
    // An empty file reads as an empty text, which is not the same as none.
    EXPECT_EQ(Files::ReadAllText(tmp / "empty"), "");
    EXPECT_TRUE(Files::Exists(tmp / "empty"));

    // A byte-order mark is not part of the text.
    WriteRaw(tmp / "bom.txt", "\xEF\xBB\xBFkey=1");
    EXPECT_EQ(Files::ReadAllText(tmp / "bom.txt"), "key=1");
    // Reading bytes keeps the mark: 3 bytes plus the 5 of the text make 8.
    EXPECT_EQ(Files::ReadAllBytes(tmp / "bom.txt")->size(), 8u);
}

TEST(Files, LinesUseLfWithoutMarkAndReadBackAnyEnding) {
    TempFolder tmp;
    ASSERT_TRUE(Files::WriteAllLines(tmp / "l.txt", {"one", "", "thrée"}));
    // The literal is split because the hex escape would otherwise take the following e as another
    // digit.
    EXPECT_EQ(ReadRaw(tmp / "l.txt"), "one\n\nthr\xC3\xA9" "e\n");

    // A final line end closes the last line and starts no new one, so a text with or without it
    // gives the same lines. Two line ends alone are two empty lines, and an empty file has none.
    struct Case { const char* raw; std::vector<std::string> lines; };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"", {}},
        {"\xEF\xBB\xBFx\ny", {"x", "y"}},
        {"only", {"only"}},
    };
    for (const Case& c : cases) {
        WriteRaw(tmp / "r.txt", c.raw);
        EXPECT_EQ(Files::ReadAllLines(tmp / "r.txt"), c.lines) << c.raw;
        // For an empty file ReadFirstLine must give an empty string, not none.
        std::string first = c.lines.empty() ? "" : c.lines.front();
        EXPECT_EQ(Files::ReadFirstLine(tmp / "r.txt"), first) << c.raw;
    }
}

TEST(Files, WriteReplacesAtomicallyAndLeavesNoTemporary) {
    TempFolder tmp;
    const std::string file = tmp / "Save.dat";
    ASSERT_TRUE(Files::WriteAllText(file, "old contents that are long"));
    struct stat before {};
    ::stat(file.c_str(), &before);
    ASSERT_TRUE(Files::WriteAllText(file, "new"));
    EXPECT_EQ(ReadRaw(file), "new");
    EXPECT_FALSE(Files::Exists(file + ".tmp"));
    // Replaced by a rename, not rewritten in place: readers holding the old file keep it whole.
    struct stat after {};
    ::stat(file.c_str(), &after);
    // The old file still exists while the new one is being written, so the two cannot share an
    // inode number. An equal number would mean the file was rewritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);

    // A stale temporary from an earlier crash does not get in the way.
    WriteRaw(file + ".tmp", "half a sa");
    ASSERT_TRUE(Files::WriteAllText(file, "newer"));
    EXPECT_EQ(ReadRaw(file), "newer");
    EXPECT_FALSE(Files::Exists(file + ".tmp"));
}

TEST(Files, FailuresReturnNoneAndLog) {
    TempFolder tmp;
    Files::CreateDirectory(tmp / "folder");
    WriteRaw(tmp / "keep.txt", "precious");

    LogCapture log;
    EXPECT_FALSE(Files::ReadAllBytes(tmp / "missing").has_value());
    EXPECT_FALSE(Files::ReadAllText(tmp / "folder").has_value());
    EXPECT_FALSE(Files::ReadAllLines(tmp / "missing").has_value());
    EXPECT_FALSE(Files::ReadFirstLine(tmp / "missing").has_value());
    EXPECT_FALSE(Files::LastWriteTimeUtc(tmp / "missing").has_value());
    // One error for each of the five failed reads, with no second line from an inner call.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_TRUE(log.Contains("[Files]"));

    log.Clear();
    EXPECT_FALSE(Files::WriteAllText(tmp / "no/such/folder/x.txt", "x"));
    // Replacing a folder fails and leaves neither the folder changed nor a temporary behind.
    EXPECT_FALSE(Files::WriteAllText(tmp / "folder", "x"));
    EXPECT_TRUE(Files::DirectoryExists(tmp / "folder"));
    EXPECT_FALSE(Files::Exists(tmp / "folder.tmp"));
    // One error for each failed write: the missing parent folder and the name already taken by a
    // folder.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(ReadRaw(tmp / "keep.txt"), "precious");

    // Exists speaks of files only; a folder needs DirectoryExists.
    EXPECT_FALSE(Files::Exists(tmp / "folder"));
    EXPECT_FALSE(Files::CreateDirectory(tmp / "keep.txt"));
    // A missing folder lists as empty, so callers need not check for it first.
    EXPECT_TRUE(Files::List(tmp / "missing", "*").empty());
}

// A size limit is checked before anything is read: a sparse file of 600 MiB used to be read
// whole (twice over) before its reader refused it.
TEST(Files, AFileOverItsLimitIsRefusedUnread) {
    TempFolder tmp;
    WriteRaw(tmp / "ten", "0123456789");
    // The limit is inclusive: ten bytes pass a limit of 10 and fail one of 9.
    EXPECT_EQ(Files::ReadAllBytes(tmp / "ten", 10)->size(), 10u);
    EXPECT_EQ(Files::ReadAllText(tmp / "ten", 10), "0123456789");
    EXPECT_EQ(Files::ReadAllText(tmp / "ten", 10000), "0123456789");
    LogCapture log;
    EXPECT_FALSE(Files::ReadAllBytes(tmp / "ten", 9).has_value());
    // Zero is a real limit, not a sign for no limit.
    EXPECT_FALSE(Files::ReadAllText(tmp / "ten", 0).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ten: larger than the limit of 9 bytes"));

    const std::string sparse = tmp / "sparse";
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Setting the length without writing data gives a sparse file of 629,145,600 bytes that
        // takes up hardly any disk space.
        ASSERT_EQ(::ftruncate(fd, off_t(600) << 20), 0);
        ::close(fd);
    }
    EXPECT_FALSE(Files::ReadAllBytes(sparse, std::size_t(64) << 20).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sparse: larger than the limit of 67108864 bytes"));
}

// The limit holds whatever size the file reports: a /proc file says 0 bytes yet reads longer,
// and no room is made for a sparse file of terabytes before it is refused.
TEST(Files, TheLimitHoldsWhateverSizeTheFileReports) {
    LogCapture log;
    const auto status = Files::ReadAllText("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    // The text must be longer than 64 bytes, or the refusals below would have nothing to refuse.
    ASSERT_GT(status->size(), 64u);
    EXPECT_FALSE(Files::ReadAllText("/proc/self/status", 64).has_value());
    EXPECT_FALSE(Files::ReadAllBytes("/proc/self/status", 64).has_value());
    // The reported size of 0 would pass any check made beforehand, so the limit must also hold
    // while reading.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "status: larger than the limit of 64 bytes"));

    TempFolder tmp;
    const std::string huge = tmp / "huge";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift, since 8 TiB, 8,796,093,022,208 bytes, does not fit in 32
    // bits. A file system may refuse such a length, so the result is kept and not asserted.
    const bool made = ::ftruncate(fd, off_t(8) << 40) == 0;
    ::close(fd);
    // The skip leaves the test at once, which is why the descriptor is closed first.
    if (!made) GTEST_SKIP() << "this file system holds no sparse file of 8 TiB";
    EXPECT_FALSE(Files::ReadAllBytes(huge, std::size_t(1) << 20).has_value());
    EXPECT_FALSE(Files::ReadAllText(huge, std::size_t(1) << 20).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "huge: larger than the limit of 1048576 bytes"));
}

TEST(Files, DeleteCreateAndList) {
    TempFolder tmp;
    EXPECT_TRUE(Files::CreateDirectory(tmp / "a/b/c"));
    // Creating a folder that already exists counts as success.
    EXPECT_TRUE(Files::CreateDirectory(tmp / "a/b/c"));
    EXPECT_TRUE(Files::DirectoryExists(tmp / "a/b/c"));

    for (const char* name : {"b.cache", "a.cache", "c.txt", "save1.qvr", "save10.qvr", ".cache"})
        WriteRaw(tmp / name, "x");
    Files::CreateDirectory(tmp / "d.cache");  // folders are not listed

    // The list is sorted and holds full paths. A star also matches nothing, so .cache itself is
    // found, while the folder d.cache is left out.
    EXPECT_EQ(Files::List(tmp.Path(), "*.cache"),
              (std::vector<std::string>{tmp / ".cache", tmp / "a.cache", tmp / "b.cache"}));
    // With one argument, the last part of the path is the pattern. The question mark stands for
    // exactly one character, so save10.qvr does not match.
    EXPECT_EQ(Files::List(tmp / "save?.qvr"), (std::vector<std::string>{tmp / "save1.qvr"}));
    // Six files were written; the folders a and d.cache are not counted.
    EXPECT_EQ(Files::List(tmp.Path(), "*").size(), 6u);

    EXPECT_TRUE(Files::Delete(tmp / "c.txt"));
    EXPECT_FALSE(Files::Exists(tmp / "c.txt"));
    // Deleting a file that is already gone succeeds, so only real failures need handling.
    EXPECT_TRUE(Files::Delete(tmp / "c.txt"));
    LogCapture log;
    // Delete refuses a folder and leaves everything inside it.
    EXPECT_FALSE(Files::Delete(tmp / "a"));
    EXPECT_TRUE(Files::DirectoryExists(tmp / "a/b/c"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Files]"));
}

TEST(Files, PatternMatching) {
    struct Case { const char* name; const char* pattern; bool match; };
    // The pattern must cover the whole name, and case counts. For axbx the pattern a*b*c fails
    // because no c is left at the end, and an empty pattern does not match x.
    const Case cases[] = {
        {"a.cache", "*.cache", true},  {"a.cache.old", "*.cache", false}, {"abc", "a?c", true},
        {"ac", "a?c", false},          {"abbbc", "a*c", true},            {"axbxc", "a*b*c", true},
        {"axbx", "a*b*c", false},      {"", "*", true},                   {"", "?", false},
        {"x", "", false},              {"save3.qvr", "save?.qvr", true},  {"Save.dat", "save.dat", false},
        {"aaa", "*a", true},           {"ab", "**b", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(Files, LastWriteTimeIsUtcTicks) {
    TempFolder tmp;
    const std::string file = tmp / "f";
    WriteRaw(file, "x");
    // The first entry is the access time and the second the modification time. They differ by a
    // quarter second, so returning the wrong one would fail.
    timespec times[2] = {{1600000000, 0}, {1600000000, 250000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    // The fraction must survive: 0.25 seconds are 2,500,000 ticks.
    EXPECT_EQ(Files::LastWriteTimeUtc(file), Clock::FromUnixSeconds(1600000000.25));
}
