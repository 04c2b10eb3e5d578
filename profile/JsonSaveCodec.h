/*
 * Turns records into JSON text and back, once as a codec for the save system and once as a small
 * cache file in the data folder. The codec only converts between bytes and objects, while the
 * cache also owns its path, its object and a flag asking for a save. A cache loads itself when
 * constructed, and a missing file is first written from the default object. T must be
 * default-constructible for the cache, and both need its JSON conversions.
 */
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "profile/SaveStore.h"

namespace Nembi::SaveSystems::Full {

// A record as UTF-8 JSON text; T needs nlohmann to_json and from_json.
template <class T>
class JSONSaveEncoderDecoder : public SaveEncoderDecoder<T> {
protected:
    std::shared_ptr<T> DoDecode(std::span<const uint8_t> data) override {
        auto json = Platform::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        // Text that is not JSON gives null, but valid JSON of the wrong shape makes get throw, and
        // that exception leaves this method.
        if (json.is_discarded()) return nullptr;
        return std::make_shared<T>(json.template get<T>());
    }
    std::optional<Bytes> DoEncode(const T& data) override {
        // Parentheses, not braces: brace initialisation can wrap the value in a one-element array.
        // dump throws if a string in the record is not valid UTF-8.
        const std::string text = nlohmann::json(data).dump();
        return Bytes(text.begin(), text.end());
    }
};

// One object kept as JSON in a file of the data folder.
template <class T>
class Cache {
public:
    std::string FilePath;
    T CachedObject{};
    bool WantsSave = false;

    explicit Cache(const std::string& fileName) : FilePath(Platform::Files::DataDirectory() + "/" + fileName) {
        LoadFromDisk();
    }

    void LoadFromDisk() {
        // On a first run this writes the current object, so the read below finds a file.
        if (!Platform::Files::Exists(FilePath)) SaveToDisk();
        auto text = Platform::Files::ReadAllText(FilePath);
        if (!text) return;
        auto json = Platform::JsonText::Parse(*text);
        if (json.is_discarded()) {
            Platform::Log::Error("[Cache] unreadable cache file " + FilePath);
            return;
        }
        // get builds a whole new T before the assignment, so a conversion that throws leaves
        // CachedObject as it was.
        try {
            CachedObject = json.template get<T>();
        } catch (const std::exception& e) {
            Platform::Log::Error(std::string("[Cache] ") + e.what());
        }
    }

    void SaveToDisk() {
        if (!Platform::Files::WriteAllText(FilePath, nlohmann::json(CachedObject).dump()))
            Platform::Log::Error("[Cache] could not write " + FilePath);
        WantsSave = false;
    }

    // Only raises the flag; nothing is written until SaveToDisk is called, which clears it.
    void RequestSave() { WantsSave = true; }

    // The path is kept, so a later LoadFromDisk creates the file again from the defaults.
    void DeleteCache() {
        CachedObject = T{};
        if (!Platform::Files::Delete(FilePath)) Platform::Log::Error("[Cache] Failed to delete cache: " + FilePath);
    }
};

} // namespace Nembi::SaveSystems::Full
