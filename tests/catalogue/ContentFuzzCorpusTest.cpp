// Replays the content readers' fuzz corpus through the target's body on every build.
#define VEVOZER_FUZZ_REPLAY
#include "fuzz/content_fuzz.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(FuzzCorpus, ContentReaderSeedsRun)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VEVOZER_SOURCE_DIR) / "tests/fuzz/corpus/content")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The return value of 0 only says the input was processed; a crash or an escaped exception
        // is what would fail a seed.
        EXPECT_EQ(ContentFuzz::FuzzOne(bytes.data(), bytes.size()), 0) << entry.path();
        ++seeds;
    }
    // Without a lower bound, an empty corpus folder would pass with nothing run.
    EXPECT_GE(seeds, 5);
    Platform::Log::SetConsoleEnabled(true);
}
