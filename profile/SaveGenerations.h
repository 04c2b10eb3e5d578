#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profile/SaveStore.h"

namespace Nembi::SaveSystems::Full {

// A save file kept in two generations with a checksum file beside them: "<path>" holds the
// current save byte for byte as it was encoded, "<path>.bak" the previous good one, and
// "<path>.sum" the SHA-256 and size of each, itself ending in a checksum of its own lines.
//
// A write goes in steps that each replace one file atomically: the checksum file first, naming
// both the old and the new current copy as good, then the current copy, then the previous one,
// then the checksum file naming only the new copies. Whenever the run stops, each file holds a
// copy its checksum file names as good, and the previous copy is older than the current one.
// A copy without a checksum file (written by an older build) is unchecked: decoding decides.
class SaveGenerations {
public:
    enum class Integrity {
        Missing,   // no such file
        Verified,  // its checksum matches
        Unchecked, // no checksum to compare with (older build, or a damaged checksum file)
        Damaged,   // its checksum does not match: the bytes are not the ones written
    };
    struct Copy {
        std::optional<Bytes> bytes; // as read, also when damaged
        Integrity integrity = Integrity::Missing;
        bool Usable() const { return bytes && (integrity == Integrity::Verified || integrity == Integrity::Unchecked); }
    };

    explicit SaveGenerations(std::string path = {}) : m_path(std::move(path)) {}

    const std::string& CurrentPath() const { return m_path; }
    std::string PreviousPath() const { return m_path + ".bak"; }
    std::string SumPath() const { return m_path + ".sum"; }

    // A file larger than a save can be is not read (Missing, with a "[Files]" line).
    Copy ReadCurrent() const;
    Copy ReadPrevious() const;

    // Makes data the current copy; the current copy becomes the previous one when it is good
    // (a damaged one is left to be replaced, the previous copy stays; so does a differing
    // previous copy when the current one has no checksum). False, with the current copy
    // unchanged, when the checksum file or the current copy could not be written.
    bool Write(std::span<const uint8_t> data) const;

    // The text form of a copy's checksum: "<size> <SHA-256 in hex>".
    static std::string SumOf(std::span<const uint8_t> bytes);

private:
    struct Sums {
        std::vector<std::string> current;  // the checksums a good current copy may have
        std::vector<std::string> previous; // likewise for the previous copy
    };
    // None when there is no checksum file or it is damaged (logged).
    std::optional<Sums> ReadSums() const;
    bool WriteSums(const Sums& sums) const;
    Copy Read(const std::string& path, bool current) const;

    std::string m_path;
};

} // namespace Nembi::SaveSystems::Full
