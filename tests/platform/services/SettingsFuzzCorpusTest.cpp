// Replays the stored settings' fuzz corpus through the target's body on every build.
#define VEVOZER_FUZZ_REPLAY
#include "fuzz/settings_fuzz.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(FuzzCorpus, StoredSettingsSeedsRun)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VEVOZER_SOURCE_DIR) / "tests/fuzz/corpus/settings")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(SettingsFuzz::FuzzOne(bytes.data(), bytes.size()), 0) << entry.path();
        ++seeds;
    }
    // An empty folder would skip the loop and pass without testing anything, so a minimum count is
    // required.
    EXPECT_GE(seeds, 5);
    std::filesystem::remove_all(SettingsFuzz::Folder());
    // Later tests in the same process keep console logging.
    Platform::Log::SetConsoleEnabled(true);
}
