// Replays the fuzz targets' seed corpus through their bodies, so the corpus and the targets'
// invariants are checked on every build, with or without a fuzzing compiler.
#define VEVOZER_FUZZ_REPLAY
#include "fuzz/binary_reader_fuzz.cpp"
#include "fuzz/zipper_fuzz.cpp"

#include "core/Base64.h"
#include "core/Zipper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::vector<uint8_t>> Corpus(const std::string& name)
{
    std::map<std::string, std::vector<uint8_t>> files;
    const std::filesystem::path dir = std::filesystem::path(VEVOZER_SOURCE_DIR) / "tests/fuzz/corpus" / name;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(FuzzCorpus, BinaryReaderSeedsRun)
{
    auto corpus = Corpus("binary_reader");
    ASSERT_GE(corpus.size(), 3u);
    for (const auto& [name, bytes] : corpus)
        EXPECT_EQ(BinaryReaderFuzz::FuzzOne(bytes.data(), bytes.size()), 0) << name;
}

TEST(FuzzCorpus, ZipperSeedsRunAndTheWellFormedOnesUnzip)
{
    auto corpus = Corpus("zipper");
    ASSERT_GE(corpus.size(), 3u);
    for (const auto& [name, bytes] : corpus)
        EXPECT_EQ(ZipperFuzz::FuzzOne(bytes.data(), bytes.size()), 0) << name;
    // Seeds made by another gzip writer must unzip here.
    EXPECT_EQ(Vumo::Zipper::UnzipString(Base64::Encode(corpus.at("short_ascii"))), "abc");
    EXPECT_EQ(Vumo::Zipper::UnzipString(Base64::Encode(corpus.at("empty_text"))), "");
    EXPECT_EQ(Vumo::Zipper::UnzipString(Base64::Encode(corpus.at("utf8_text"))), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_FALSE(Vumo::Zipper::UnzipString(Base64::Encode(corpus.at("bad_count"))).has_value());
}

} // namespace
