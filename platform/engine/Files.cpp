/*
 * Implements the file helpers on top of std::filesystem and POSIX calls, turning failures into a
 * log line through Fail plus an empty or false result. The readers go through ReadRaw, which
 * enforces the size limit; the text readers then drop the byte-order mark and cut lines from the
 * result. The writers end in AtomicReplace, which prepares a sibling file and renames it into
 * place, so the order of its steps matters. Nothing is kept between calls: the file system is the
 * only shared state.
 */
#include "platform/engine/Files.h"

#include "platform/engine/Clock.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

namespace {

void Fail(std::string_view what, const fs::path& path, const std::string& reason) {
    Log::Error("[Files] " + std::string(what) + " " + path.string() + ": " + reason);
}

std::string ErrnoText(int err) { return std::strerror(err); }

// One write may take only part of the data, so this loops until the rest is gone and resumes after
// a signal interruption. On false, errno still holds the cause for the caller.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicReplace(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    fs::path tmp = path;
    // The temporary file sits beside the target because rename works only within one file system.
    // A leftover from an interrupted write is truncated on open.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail("cannot write", path, ErrnoText(errno));
        return false;
    }
    // The flush must come before the rename; otherwise a crash could leave the final name pointing
    // at data that never reached the disk.
    bool ok = WriteFully(fd, data, size) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno. A close error counts only when nothing failed
    // earlier, so the first cause is the one logged.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        Fail("cannot write", path, ErrnoText(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Fail("cannot replace", path, ErrnoText(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // By now the new content is in place, so trouble opening or flushing the folder does not turn
    // the result into a failure.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0) Log::Warning("[Files] could not flush folder " + folder.string());
        ::close(dir);
    }
    return true;
}

// The whole file, read once into its container; none when it is larger than maxBytes, which
// is checked before anything is read (and again while reading, should the file grow).
template <class Container>
std::optional<Container> ReadRaw(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        Fail("cannot read", path, "no such file");
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        Fail("cannot read", path, "not a file");
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        Fail("cannot read", path, "larger than the limit of " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    };
    const std::uintmax_t size = fs::file_size(path, ec);
    // If the size could not be obtained, this check and the reserve below are skipped, and the
    // limit rests on the loop alone.
    if (!ec && size > maxBytes) return tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("cannot read", path, ErrnoText(errno));
        return std::nullopt;
    }
    Container data;
    if (!ec) data.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        // The container never exceeds maxBytes, so the subtraction cannot wrap. With a limit of
        // 100000, a first chunk of 65536 leaves 34464: a second chunk of exactly that size passes,
        // one byte more is refused.
        if (got > maxBytes - data.size()) return tooLarge();
        data.insert(data.end(), chunk, chunk + got);
    }
    // The last, short read also puts the stream in a failed state, after its bytes were counted by
    // gcount and appended. Only bad() marks a real read error here.
    if (in.bad()) {
        Fail("cannot read", path, "read error");
        return std::nullopt;
    }
    return data;
}

void DropBom(std::string& text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
}

// "a\r\n\nb\n" gives "a", "" and "b": the blank line in the middle is kept, and the loop stops
// once start reaches the end. Empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string Files::DataDirectory() { return Platform::DataDirectory::Path(); }

bool Files::Exists(const Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const Path& path, std::size_t maxBytes) {
    return ReadRaw<std::vector<std::uint8_t>>(path, maxBytes);
}

std::optional<std::string> Files::ReadAllText(const Path& path, std::size_t maxBytes) {
    auto raw = ReadRaw<std::string>(path, maxBytes);
    // The mark is dropped after the size check, so its three bytes count towards maxBytes.
    if (raw) DropBom(*raw);
    return raw;
}

std::optional<std::vector<std::string>> Files::ReadAllLines(const Path& path) {
    auto text = ReadAllText(path);
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

// Loads the whole file, then cuts it. An empty file yields an empty string, not none; without a
// line feed the whole text is the line.
std::optional<std::string> Files::ReadFirstLine(const Path& path) {
    auto text = ReadAllText(path);
    if (!text) return std::nullopt;
    std::string line = text->substr(0, text->find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool Files::WriteAllBytes(const Path& path, std::span<const std::uint8_t> bytes) {
    return AtomicReplace(path, bytes.data(), bytes.size());
}

bool Files::WriteAllText(const Path& path, std::string_view text) {
    return AtomicReplace(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool Files::WriteAllLines(const Path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return WriteAllText(path, text);
}

bool Files::Delete(const Path& path) {
    std::error_code ec;
    // Looks at the link itself rather than its target, so a dangling link still counts as present,
    // and a link to a folder is removed as a link.
    auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        Fail("cannot delete", path, "is a folder");
        return false;
    }
    // remove returning false without an error means the file vanished in the meantime, which
    // counts as success.
    if (!fs::remove(path, ec) && ec) {
        Fail("cannot delete", path, ec.message());
        return false;
    }
    return true;
}

bool Files::Move(const Path& from, const Path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Fail("cannot move", from, ErrnoText(errno));
        return false;
    }
    return true;
}

std::optional<Files::Path> Files::MoveAside(const Path& from, const Path& to) {
    std::error_code ec;
    Path target = to;
    for (int i = 1; fs::exists(target, ec); ++i) {
        // Restarts from the original name each round so that suffixes do not pile up: with "x" and
        // "x.1" taken, the result is "x.2", not "x.1.2".
        target = to;
        target += "." + std::to_string(i);
    }
    if (!Move(from, target)) return std::nullopt;
    return target;
}

bool Files::CreateDirectory(const Path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the folder being there, because create_directories also returns false
    // when it already existed.
    if (fs::is_directory(path)) return true;
    Fail("cannot create folder", path, ec ? ec.message() : "a file is in the way");
    return false;
}

bool Files::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point for the last '*'.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last '*' swallows one more character and matching resumes behind
            // it. For "abab" against "*ab", the star first takes nothing, then "a", then "ab",
            // after which the rest fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> Files::List(const Path& folder, std::string_view pattern) {
    std::vector<std::string> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Fail("cannot list", folder, ec.message());
        return found;
    }
    for (const auto& entry : it) {
        std::error_code entryEc;
        if (!entry.is_regular_file(entryEc)) continue;
        std::string name = entry.path().filename().string();
        if (MatchesPattern(name, pattern)) found.push_back(entry.path().string());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> Files::List(std::string_view folderAndPattern) {
    std::size_t slash = folderAndPattern.rfind('/');
    if (slash == std::string_view::npos) return List(Path("."), folderAndPattern);
    std::string_view folder = folderAndPattern.substr(0, slash);
    return List(Path(folder.empty() ? "/" : std::string(folder)), folderAndPattern.substr(slash + 1));
}

std::optional<std::int64_t> Files::LastWriteTimeUtc(const Path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        Fail("cannot read the time of", path, ErrnoText(errno));
        return std::nullopt;
    }
    // Seconds and nanoseconds since 1970 become 100 ns ticks, with any remainder cut off: 250 ns
    // adds 2 ticks. The epoch offset then moves the count to start at year 1.
    std::int64_t ticks = static_cast<std::int64_t>(st.st_mtim.tv_sec) * Clock::kTicksPerSecond +
                         static_cast<std::int64_t>(st.st_mtim.tv_nsec) / 100;
    return Clock::kUnixEpochTicks + ticks;
}

} // namespace Platform
