/*
 * Keeps typed settings in memory and stores them as a JSON object of type and value pairs, with
 * the previous good text in a backup file. SettingsStore reads its file on construction, the
 * setters only change the map and mark it dirty, and Save writes when something is dirty.
 * m_goodText links the two: it holds the last text read or written whole, which Save turns into
 * the backup and Load may refill from it. The StoredSettings functions forward to one shared store
 * that follows the data directory.
 */
#include "platform/engine/StoredSettings.h"

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <system_error>

namespace Platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// JSON has no NaN or infinities; those floats are kept as text.
json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Every float fits a double exactly, so the cast in FloatFromJson gives back the same value.
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const json& j) {
    // Whole numbers count too: a value written as 3 is read as 3.0f.
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<SettingsStore::Value> EntryFromJson(const json& entry) {
    // On a const json, operator[] requires the key to exist, so both contains() checks must come
    // before the lookups.
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
        !entry["type"].is_string())
        return std::nullopt;
    const std::string& type = entry["type"].get_ref<const std::string&>();
    const json& value = entry["value"];
    if (type == "int") {
        if (!value.is_number_integer()) return std::nullopt;
        auto v = value.get<std::int64_t>();
        // Checked while still 64 bits wide: 3000000000 is refused here instead of being narrowed
        // to some other int.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return SettingsStore::Value(static_cast<int>(v));
    }
    if (type == "float") {
        auto f = FloatFromJson(value);
        if (!f) return std::nullopt;
        return SettingsStore::Value(*f);
    }
    if (type == "string") {
        if (!value.is_string()) return std::nullopt;
        return SettingsStore::Value(value.get<std::string>());
    }
    return std::nullopt;
}

// The settings object of a file's text; discarded when there is no text or it is damaged.
json ParseObject(const std::optional<std::string>& text) {
    if (!text) return json(json::value_t::discarded);
    json root = JsonText::Parse(*text);
    // Valid JSON of another kind, such as an array, counts as damaged; an empty object is good and
    // simply holds no settings.
    if (!root.is_object()) return json(json::value_t::discarded);
    return root;
}

} // namespace

fs::path SettingsStore::BackupFile() const {
    fs::path backup = m_file;
    backup += ".bak";
    return backup;
}

SettingsStore::SettingsStore(fs::path file) : m_file(std::move(file)) { Load(); }

// Ends in one of three states: settings from the file, settings from the backup with the store
// marked dirty, or an empty clean store. The state is reset first, so nothing of an earlier load
// is left.
void SettingsStore::Load() {
    m_values.clear();
    m_dirty = false;
    m_goodText.reset();
    // The error_code overloads report file system trouble without throwing; a check that fails
    // reads as false.
    std::error_code ec;
    // A leftover "<file>.tmp" is a save that never finished; the file itself is still whole.
    fs::path tmp = m_file;
    tmp += ".tmp";
    if (fs::exists(tmp, ec)) {
        Log::Warning("[StoredSettings] dropping an unfinished save " + tmp.filename().string());
        fs::remove(tmp, ec);
    }
    // A missing file is an ordinary first start: the store stays empty and clean, and the backup
    // is not consulted.
    if (!fs::exists(m_file, ec)) return;
    if (!fs::is_regular_file(m_file, ec)) {
        Log::Error("[StoredSettings] " + m_file.filename().string() +
                   " is not a file; starting with empty settings");
        return;
    }

    auto text = Files::ReadAllText(m_file);
    // A failed read gives no text, which ParseObject treats like damaged text, so both take the
    // recovery path below.
    json root = ParseObject(text);
    if (root.is_discarded()) {
        fs::path corrupt = m_file;
        corrupt += ".corrupt";
        // The move comes before any later save, which would otherwise write over the damaged
        // content. The name actually used is taken from the result, as it decides what the log
        // reports.
        const auto kept = Files::MoveAside(m_file, corrupt);
        if (!kept) Log::Error("[StoredSettings] could not keep the damaged file aside");
        const fs::path aside = kept ? *kept : corrupt;
        const fs::path backup = BackupFile();
        std::optional<std::string> previous;
        if (Files::Exists(backup)) previous = Files::ReadAllText(backup);
        root = ParseObject(previous);
        if (root.is_discarded()) {
            Log::Error("[StoredSettings] " + m_file.filename().string() +
                       " is damaged; starting with empty settings and keeping it as " + aside.filename().string());
            return;
        }
        Log::Error("[StoredSettings] " + m_file.filename().string() + " is damaged and kept as " +
                   aside.filename().string() + "; the previous good settings are read from " +
                   backup.filename().string());
        // The recovered settings go back into the file at the next save.
        m_goodText = std::move(previous);
        // No setter has run, so without this flag Save would return early and the recovered
        // settings would not be written back. As the damaged file was moved aside, that save finds
        // no file to back up and leaves the backup alone.
        m_dirty = true;
    } else {
        m_goodText = std::move(text);
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        auto value = EntryFromJson(it.value());
        // One bad entry does not cost the others. It is missing from the next file written, but
        // m_goodText still has the raw text, which that save can keep as the backup.
        if (!value) {
            Log::Warning("[StoredSettings] skipping an unreadable entry");
            continue;
        }
        m_values.emplace(it.key(), std::move(*value));
    }
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // Types are not converted: a key stored as the float 1.0 returns defaultValue here, just like
    // a missing key.
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

// The new value also replaces the old type, so SetString on a key that held an int makes GetInt
// return its default. The store becomes dirty even if the value is the same.
void SettingsStore::Put(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it == m_values.end())
        m_values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    m_dirty = true;
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool SettingsStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    // Deleting an absent key leaves the store clean, so it causes no write.
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void SettingsStore::DeleteAll() {
    if (!m_values.empty()) m_dirty = true;
    m_values.clear();
    // An empty store must still reach the disk, or the old file would come back.
    std::error_code ec;
    // This matters when m_values was already empty, for instance because Load skipped every entry
    // of the file.
    if (fs::exists(m_file, ec)) m_dirty = true;
}

// Returns true when there is nothing to write. After a failed write m_dirty stays set, so the next
// call tries again.
bool SettingsStore::Save() {
    if (!m_dirty) return true;
    // Starts as an object, not as null: an empty store is then written as {}, which ParseObject
    // accepts, while null would be read back as damage.
    json root = json::object();
    for (const auto& [key, value] : m_values) {
        json entry;
        if (const int* i = std::get_if<int>(&value)) {
            entry = {{"type", "int"}, {"value", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            entry = {{"type", "float"}, {"value", FloatToJson(*f)}};
        } else {
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        root[key] = std::move(entry);
    }
    // Keys and texts may hold any bytes; invalid UTF-8 is replaced rather than failing.
    std::string text = root.dump(1, '\t', false, json::error_handler_t::replace);
    text += '\n';
    if (m_file.has_parent_path()) Files::CreateDirectory(m_file.parent_path());
    // The file being replaced was good (read or written whole): it becomes the previous one.
    std::error_code ec;
    // The backup is written before the file is replaced. Unchanged text is left out, since copying
    // it would lose the older generation: after saving A, B and C the file holds C and the backup
    // B, and saving C again keeps B. A failed backup only warns and the save goes on.
    if (m_goodText && fs::exists(m_file, ec) && *m_goodText != text && !Files::WriteAllText(BackupFile(), *m_goodText))
        Log::Warning("[StoredSettings] the previous settings could not be kept as " + BackupFile().filename().string());
    if (!Files::WriteAllText(m_file, text)) {
        Log::Error("[StoredSettings] saving failed; the changes stay in memory");
        return false;
    }
    // Set only once the write succeeded, so a text that failed to reach the file does not become
    // the next backup.
    m_goodText = std::move(text);
    m_dirty = false;
    return true;
}

namespace {

// Gives access to the holder without opening a store, which lets Flush and Forget work when none
// exists.
std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

// The path is worked out on each call. When the data directory has changed, the old store is saved
// to its own file and a new one is loaded, so a reference from an earlier call must not be kept.
SettingsStore& StoredSettings::Store() {
    fs::path file = fs::path(DataDirectory::Location()) / kFileName;
    auto& store = Current();
    if (store && store->File() != file) {
        store->Save();
        store.reset();
    }
    if (!store) {
        DataDirectory::Path();
        store = std::make_unique<SettingsStore>(file);
    }
    return *store;
}

// Does not call Save; the next Store() builds a new store that reads the file again.
void StoredSettings::Forget() { Current().reset(); }

int StoredSettings::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void StoredSettings::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void StoredSettings::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool StoredSettings::HasKey(std::string_view key) { return Store().HasKey(key); }
void StoredSettings::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void StoredSettings::DeleteAll() { Store().DeleteAll(); }
bool StoredSettings::Save() { return Store().Save(); }

// Uses Current() rather than Store(), so flushing before a scene load does not open a store when
// no setting was used yet; that case counts as success.
bool StoredSettings::Flush() { return Current() ? Current()->Save() : true; }

} // namespace Platform
