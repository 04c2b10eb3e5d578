#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

// One key-value store kept in a JSON file. Writes are visible to reads at once; Save
// replaces the file atomically, so a crash can lose unsaved writes but never the store.
class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Reads the file now. A damaged file is logged and kept aside as "<file>.corrupt" so the
    // next save does not silently destroy it, and the settings are read from the previous good
    // file, "<file>.bak", which each save refreshes with the file it replaces; with neither,
    // the store starts empty.
    explicit SettingsStore(std::filesystem::path file);

    // A value of another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when anything changed since the last save or load.
    bool Save();

    const std::filesystem::path& File() const { return m_file; }
    std::filesystem::path BackupFile() const;
    bool HasUnsavedChanges() const { return m_dirty; }
    std::size_t Count() const { return m_values.size(); }

private:
    void Load();
    void Put(std::string_view key, Value value);

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    // The text of the file as last read or written whole.
    std::optional<std::string> m_goodText;
    bool m_dirty = false;
};

// The game's stored settings: "<data folder>/settings.json". The engine saves at quit and
// before scene loads; game code may save at any time.
class StoredSettings {
public:
    static constexpr const char* kFileName = "settings.json";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    // Save when a store is open; the engine calls it at quit and before scene loads.
    static bool Flush();

    // The store of the current data folder; opened on first use, and re-opened (after
    // saving the old one) when the data folder changes.
    static SettingsStore& Store();
    // Forgets the open store without saving, so the next call reads the file afresh, as a
    // new run would.
    static void Forget();
};

} // namespace Platform
