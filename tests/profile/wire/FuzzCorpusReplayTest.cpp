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

std::map<std::string, std::vector<uint8_t>> Corpus(const char* name) {
    std::map<std::string, std::vector<uint8_t>> corpus;
    const auto dir = std::filesystem::path(VEVOZER_SOURCE_DIR) / "tests/fuzz/corpus" / name;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        corpus[entry.path().filename().string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return corpus;
}

TEST(ProfileWireFuzzCorpus, EverySeedRunsAndTheProfileSeedsDecode) {
    const auto corpus = Corpus("profile_wire");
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

// The large-input target's seeds reach megabytes of repeated records; each is refused by a
// limit, with its reason, except the skipped unknown fields.
TEST(ProfileWireFuzzCorpus, TheLargeInputSeedsRunAndRepeatedRecordsAreRefused) {
    const auto corpus = Corpus("profile_wire_large");
    ASSERT_GE(corpus.size(), 5u);
    for (const auto& [name, bytes] : corpus) EXPECT_EQ(ProfileWireFuzz::FuzzLarge(bytes.data(), bytes.size()), 0) << name;

    const GameDataSerializer codec;
    const struct {
        const char* seed;
        const char* reason; // "" when it decodes
    } cases[] = {
        {"empty_cars", "more than 1024 cars"},
        {"empty_receipts", "more than 4096 receipts"},
        {"repeated_unlock_id", "more than 65536 list entries"},
        {"empty_event_names", "more than 65536 list entries"},
        {"tyre_work_items", "more than 4096 work items"},
        {"unknown_fields", ""},
    };
    for (const auto& c : cases) {
        const auto& seed = corpus.at(c.seed);
        const auto large = ProfileWireFuzz::LargeInput(seed.data(), seed.size());
        EXPECT_GE(large.size(), 8u << 20) << c.seed;
        const auto decoded = codec.Deserialize(large);
        if (!*c.reason) {
            EXPECT_TRUE(decoded) << c.seed << ": " << decoded.error;
            continue;
        }
        EXPECT_FALSE(decoded) << c.seed;
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.seed << ": " << decoded.error;
    }
}

} // namespace
