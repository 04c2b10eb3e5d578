/*
 * Keeps a current and a previous copy of the save, plus a checksum file naming the size and
 * SHA-256 that each copy may have. Reading grades a copy against that list, and writing moves the
 * old current copy into the previous slot when it qualifies. A write widens the list first, then
 * replaces the files, then narrows the list, so the order of those steps matters.
 */
#include "profile/SaveGenerations.h"

#include <algorithm>
#include <sstream>

#include <openssl/evp.h>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "profile/wire/WireFormat.h"

namespace Nembi::SaveSystems::Full {

using Platform::Files;
using Platform::Log;

namespace {

// ReadSums requires the file to start with this text. Changing it makes existing checksum files
// count as damaged, and their copies are then graded Unchecked.
constexpr const char* kHeader = "vevozer save checksums 1";

// Lowercase hex, or an empty string when the digest cannot be computed.
std::string Sha256Hex(std::span<const uint8_t> bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 15]);
    }
    return hex;
}

std::span<const uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Each sum is already a "<size> <hash>" pair, so two sums give a name followed by four words,
// which Pairs reads back two at a time.
std::string Line(const char* name, const std::vector<std::string>& sums)
{
    std::string line = name;
    for (const auto& sum : sums)
        line += " " + sum;
    return line + "\n";
}

// The "<size> <hash>" pairs after the line's name.
std::vector<std::string> Pairs(std::istringstream& words)
{
    std::vector<std::string> sums;
    std::string size, hash;
    while (words >> size >> hash)
        sums.push_back(size + " " + hash);
    return sums;
}

void AddOnce(std::vector<std::string>& list, const std::string& sum)
{
    if (std::find(list.begin(), list.end(), sum) == list.end())
        list.push_back(sum);
}

} // namespace

std::string SaveGenerations::SumOf(std::span<const uint8_t> bytes)
{
    return std::to_string(bytes.size()) + " " + Sha256Hex(bytes);
}

// None for both a missing and a damaged checksum file; only the damaged one is logged.
std::optional<SaveGenerations::Sums> SaveGenerations::ReadSums() const
{
    if (!Files::Exists(SumPath()))
        return std::nullopt;
    const auto text = Files::ReadAllText(SumPath());
    // The last "check " starts the closing line, whose hash covers everything before it. The
    // comparison runs to the end of the text, so a cut or appended file fails too.
    const size_t check = text ? text->rfind("check ") : std::string::npos;
    const bool whole = check != std::string::npos && text->compare(0, std::char_traits<char>::length(kHeader), kHeader) == 0 &&
                       text->substr(check) == "check " + Sha256Hex(AsBytes(text->substr(0, check))) + "\n";
    if (!whole) {
        Log::Warning("[SaveGenerations] the checksum file " + SumPath() +
                     " is damaged; the save copies are checked by decoding alone");
        return std::nullopt;
    }
    Sums sums;
    std::istringstream lines(text->substr(0, check));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        // Lines with other names, the header among them, are skipped.
        if (name == "current")
            sums.current = Pairs(words);
        else if (name == "previous")
            sums.previous = Pairs(words);
    }
    return sums;
}

bool SaveGenerations::WriteSums(const Sums& sums) const
{
    const std::string body = std::string(kHeader) + "\n" + Line("current", sums.current) + Line("previous", sums.previous);
    return Files::WriteAllText(SumPath(), body + "check " + Sha256Hex(AsBytes(body)) + "\n");
}

SaveGenerations::Copy SaveGenerations::Read(const std::string& path, bool current) const
{
    Copy copy;
    if (!Files::Exists(path))
        return copy;
    // A save can never be larger than its decoder takes, so a larger file is not read at all.
    copy.bytes = Files::ReadAllBytes(path, ProfileWire::WireLimits{}.maxBytes);
    if (!copy.bytes)
        return copy; // unreadable or too large: Missing with a "[Files]" line
    const auto sums = ReadSums();
    const std::vector<std::string>* good = sums ? (current ? &sums->current : &sums->previous) : nullptr;
    // No list, or an empty one for this copy, means nothing to compare with, which is kept apart
    // from a mismatch.
    if (!good || good->empty()) {
        copy.integrity = Integrity::Unchecked;
    } else if (std::find(good->begin(), good->end(), SumOf(*copy.bytes)) != good->end()) {
        copy.integrity = Integrity::Verified;
    } else {
        copy.integrity = Integrity::Damaged;
        Log::Error("[SaveGenerations] " + path + " does not match its checksum; it is not the save that was written");
    }
    return copy;
}

SaveGenerations::Copy SaveGenerations::ReadCurrent() const { return Read(CurrentPath(), true); }
SaveGenerations::Copy SaveGenerations::ReadPrevious() const { return Read(PreviousPath(), false); }

bool SaveGenerations::Write(std::span<const uint8_t> data) const
{
    // Read before anything is written, because these bytes may become the previous copy after the
    // current file has been overwritten.
    const Copy current = ReadCurrent();
    const Sums old = ReadSums().value_or(Sums{});
    // Writing the same bytes again keeps the older previous copy.
    bool promote = current.Usable() && *current.bytes != std::vector<uint8_t>(data.begin(), data.end());
    if (current.integrity == Integrity::Damaged)
        Log::Warning("[SaveGenerations] the damaged current copy is replaced; the previous copy stays");
    // Without a checksum the current copy may be cut short yet decode; it must not push out an
    // older generation that differs from it, or that cut copy and the save made from it would
    // be the only generations left.
    if (promote && current.integrity == Integrity::Unchecked) {
        // Promotion still goes ahead when the previous copy is not usable or holds the same bytes,
        // since no differing generation is lost then.
        const Copy previous = ReadPrevious();
        if (previous.Usable() && *previous.bytes != *current.bytes) {
            promote = false;
            Log::Warning("[SaveGenerations] the current copy has no checksum; the previous copy stays");
        }
    }
    const std::string newSum = SumOf(data);
    const std::string currentSum = promote ? SumOf(*current.bytes) : std::string();

    // While the files change, either state of each one is good.
    Sums during{{newSum}, old.previous};
    // With A as current, B as previous and C being saved, current may be C or A and previous B or
    // A until the final list is written. Afterwards the list names only C and A.
    if (promote) {
        AddOnce(during.current, currentSum);
        AddOnce(during.previous, currentSum);
    }
    // The list must reach the disk before the save does; otherwise an interruption after the save
    // file is written would leave new bytes that match no listed sum. A failure here returns with
    // both copies untouched.
    if (!WriteSums(during)) {
        Log::Error("[SaveGenerations] the checksum file could not be written; the save is not done");
        return false;
    }
    // On failure the widened list stays in place, and the previous copy has not been touched yet.
    if (!Files::WriteAllBytes(CurrentPath(), data)) {
        Log::Error("[SaveGenerations] writing the save file failed: " + CurrentPath());
        return false;
    }
    Sums after{{newSum}, old.previous};
    if (promote) {
        // Done only after the new current copy is written, so the older generation is not replaced
        // until then. If this write fails, the final list keeps the sums the previous copy had
        // before.
        if (Files::WriteAllBytes(PreviousPath(), *current.bytes))
            after.previous = {currentSum};
        else
            Log::Error("[SaveGenerations] the previous copy could not be written: " + PreviousPath());
    }
    // Still a success: the new bytes are in the current file, and the wider list written earlier
    // already names them.
    if (!WriteSums(after))
        Log::Warning("[SaveGenerations] the checksum file keeps naming the older copies too");
    return true;
}

} // namespace Nembi::SaveSystems::Full
