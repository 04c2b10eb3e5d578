// Replays the wire-form fuzz target's seed corpus through its body, so the seeds and the
// target's invariants are checked on every build, with or without a fuzzing compiler.
#define VEVOZER_FUZZ_REPLAY
#include "fuzz/profile_wire_fuzz.cpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

namespace {

TEST(ProfileWireFuzzCorpus, EverySeedRunsAndTheProfileSeedsDecode) {
    std::map<std::string, std::vector<uint8_t>> corpus;
    const auto dir = std::filesystem::path(VEVOZER_SOURCE_DIR) / "tests/fuzz/corpus/profile_wire";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        corpus[entry.path().filename().string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GE(corpus.size(), 10u);
    for (const auto& [name, bytes] : corpus) EXPECT_EQ(ProfileWireFuzz::FuzzOne(bytes.data(), bytes.size()), 0) << name;

    // The seeds keep reaching deep: the whole profile in both layouts, the nested purchases.
    const GameDataSerializer codec;
    for (const char* name : {"full_profile", "full_profile_descending_packed", "nested_car_purchases"}) {
        auto decoded = codec.Deserialize(corpus.at(name));
        EXPECT_TRUE(decoded) << name << ": " << decoded.error;
    }
    EXPECT_FALSE(codec.Deserialize(corpus.at("truncated_profile")));
    EXPECT_FALSE(codec.Deserialize(corpus.at("bad_enum")));
}

} // namespace
