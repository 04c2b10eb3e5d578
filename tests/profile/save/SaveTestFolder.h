/*
 * Gives a save test its own throwaway data directory and raw byte access to the files in it, so a
 * test can damage a file or compare its exact contents.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/engine/DataDirectory.h"
#include "platform/engine/StoredSettings.h"

namespace SaveTest {

// A fresh data folder under /tmp for one test, with the stored settings read afresh; removed
// at the end.
class DataFolder {
public:
    DataFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vevozer-save-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        m_root = made ? made : pattern;
        Use(m_root + "/data");
    }
    ~DataFolder()
    {
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set("");
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    // A copy would have a second destructor remove the same folder.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Switches to another data folder (another device), settings read afresh.
    void Use(const std::string& path)
    {
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set(path);
        std::filesystem::create_directories(path);
    }

    const std::string& Root() const { return m_root; }
    std::string Data() const { return Platform::DataDirectory::Path(); }
    // The name is appended as it stands, so it brings its own leading slash, as in
    // "/settings.json".
    std::string File(const std::string& name) const { return Data() + name; }

private:
    std::string m_root;
};

// A file that can't be opened reads as an empty string.
inline std::string ReadRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteRaw(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace SaveTest
