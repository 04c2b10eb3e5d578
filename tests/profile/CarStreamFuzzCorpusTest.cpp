// Replays the car byte stream fuzz target's seeds through its body on every build.
#define VEVOZER_FUZZ_REPLAY
#include "fuzz/car_stream_fuzz.cpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

namespace {

TEST(CarStreamFuzzCorpus, EverySeedRunsAndTheWholeCarReadsBack) {
    // Seeds are keyed by file name because some are looked up by name below; at() throws if one of
    // those has been renamed or removed.
    std::map<std::string, std::vector<uint8_t>> corpus;
    const auto dir = std::filesystem::path(VEVOZER_SOURCE_DIR) / "tests/fuzz/corpus/car_stream";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        corpus[entry.path().filename().string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A minimum count keeps an empty or half-filled folder from passing with the loop having
    // checked little or nothing.
    ASSERT_GE(corpus.size(), 6u);
    for (const auto& [name, bytes] : corpus) EXPECT_EQ(CarStreamFuzz::FuzzOne(bytes.data(), bytes.size()), 0) << name;
    // A stream that cannot be read yields the live profile's first car, not null. Comparing with
    // that pointer is therefore how the checks below tell failure from success.
    const auto& own = ProfileSave::Live()->_crpCarProfile[0];
    auto car = CarProfile::GetCarProfileFromStream(corpus.at("full_car"));
    EXPECT_NE(car, own) << "the full seed reads";
    EXPECT_TRUE(car->MultiplayerSkinProfile);
    EXPECT_EQ(CarProfile::GetCarProfileFromStream(corpus.at("huge_tune_length")), own);
    EXPECT_EQ(CarProfile::GetCarProfileFromStream(corpus.at("bad_finish")), own);
    // A stream holding only the head is still accepted as a car.
    EXPECT_NE(CarProfile::GetCarProfileFromStream(corpus.at("head_only")), own);
}

} // namespace
