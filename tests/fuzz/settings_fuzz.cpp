// Sources: platform/engine/StoredSettings.cpp platform/engine/JsonText.cpp platform/engine/Files.cpp platform/engine/DataDirectory.cpp platform/engine/Log.cpp platform/engine/Clock.cpp
//
// A settings.json of any bytes, read at start-up as the game reads it: a text that is not a
// settings object is moved aside whole as settings.json.corrupt and the store starts empty;
// anything read saves, reads back with the same entries and saves the same text again.
// Nothing throws, crashes or reports to a sanitizer.
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace SettingsFuzz {

inline void Check(bool ok)
{
    if (!ok) std::abort();
}

inline const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        Platform::Log::SetConsoleEnabled(false);
        // Each run writes and flushes several files: in memory where there is a tmpfs.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string name = (base / "vevozer-settings-fuzz-XXXXXX").string();
        Check(::mkdtemp(name.data()) != nullptr);
        return std::filesystem::path(name);
    }();
    return folder;
}

inline int FuzzOne(const uint8_t* data, size_t size)
{
    // Larger texts add nothing the short ones do not reach, and each run writes the text four times.
    if (size > 65536) return 0;
    namespace fs = std::filesystem;
    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const fs::path file = folder / "settings.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    Check(Platform::Files::WriteAllText(file, input));

    Platform::SettingsStore store(file);
    if (!fs::exists(file)) {
        auto kept = Platform::Files::ReadAllBytes(folder / "settings.json.corrupt");
        Check(kept && std::string(kept->begin(), kept->end()) == input);
        Check(store.Count() == 0);
    }
    store.SetString("fuzz.key", "value");
    Check(store.Save());
    const auto saved = Platform::Files::ReadAllText(file);
    Check(saved.has_value());

    Platform::SettingsStore again(file);
    Check(again.Count() == store.Count());
    Check(again.GetString("fuzz.key") == "value");
    again.SetInt("fuzz.int", 7);
    again.DeleteKey("fuzz.int");
    Check(again.Save());
    Check(Platform::Files::ReadAllText(file) == saved);
    return 0;
}

} // namespace SettingsFuzz

#ifndef VEVOZER_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return SettingsFuzz::FuzzOne(data, size);
}
#endif
