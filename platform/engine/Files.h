#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// File access for game code. Paths are used as given (build them from DataDirectory()).
// Nothing throws: failures come back as none / false with a "[Files]" log line.
class Files {
public:
    using Path = std::filesystem::path;

    static std::string DataDirectory();

    // A regular file is there (folders do not count).
    static bool Exists(const Path& path);
    static bool DirectoryExists(const Path& path);

    // A file larger than maxBytes is refused before it is read.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const Path& path,
                                                                 std::size_t maxBytes = SIZE_MAX);
    // UTF-8; a leading byte-order mark is dropped.
    static std::optional<std::string> ReadAllText(const Path& path, std::size_t maxBytes = SIZE_MAX);
    // Split at LF (a CR before it is dropped); a final line ending adds no empty line.
    static std::optional<std::vector<std::string>> ReadAllLines(const Path& path);
    static std::optional<std::string> ReadFirstLine(const Path& path);

    // Atomic replace: the data goes to "<path>.tmp", is flushed to disk, renamed over the
    // path, and the folder is flushed. Readers see the old file or the new one, never a part.
    static bool WriteAllBytes(const Path& path, std::span<const std::uint8_t> bytes);
    static bool WriteAllText(const Path& path, std::string_view text);
    // Each line followed by LF; UTF-8 without a byte-order mark.
    static bool WriteAllLines(const Path& path, const std::vector<std::string>& lines);

    // True when the file is gone afterwards (also when it never existed).
    static bool Delete(const Path& path);
    // Moves a file, replacing any file at the target.
    static bool Move(const Path& from, const Path& to);
    // Moves a file to "<to>", or to "<to>.1", "<to>.2", ... when that name is taken, so copies
    // kept earlier stay; the name it took, or none.
    static std::optional<Path> MoveAside(const Path& from, const Path& to);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateDirectory(const Path& path);
    // Files (not folders) directly in folder whose names match pattern ('*' any run of
    // characters, '?' exactly one), full paths sorted by name.
    static std::vector<std::string> List(const Path& folder, std::string_view pattern);
    // Pattern with its folder, e.g. DataDirectory() + "/*.cache".
    static std::vector<std::string> List(std::string_view folderAndPattern);
    // Last modification in UTC ticks (100 ns since 0001-01-01).
    static std::optional<std::int64_t> LastWriteTimeUtc(const Path& path);

    static bool MatchesPattern(std::string_view name, std::string_view pattern);
};

} // namespace Platform
