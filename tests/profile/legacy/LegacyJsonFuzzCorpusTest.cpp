// Replays the legacy JSON fuzz target's seed corpus through its body, so the seeds and the
// target's invariants are checked on every build, with or without a fuzzing compiler.
#define VEVOZER_FUZZ_REPLAY
#include "fuzz/legacy_json_fuzz.cpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "profile/ProfileTestSupport.h"
#include "profile/legacy/LegacyProfileConverter.h"

namespace {

TEST(LegacyJsonFuzzCorpus, EverySeedRuns)
{
    ProfileTestEnvironment env; // puts the profile's services back afterwards
    const auto dir = std::filesystem::path(VEVOZER_SOURCE_DIR) / "tests/fuzz/corpus/legacy_json";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LegacyJsonFuzz::FuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0) << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 8);
    // The seeds reach deep: the current form's seed reads whole.
    std::ifstream in(dir / "current_form");
    const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_NE(ProfileSaveJson::Deserialize(current, &error), nullptr) << error;
}

} // namespace
