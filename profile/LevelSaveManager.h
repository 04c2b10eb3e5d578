#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "profile/IntIDs.h"
#include "profile/LevelSaveData.h"

// The statistics of one level, keyed by the level's persistent id.
class LevelSaveEntry {
public:
    int32_t TargetLevelFactoryID = IntIDs::NULL_ID;
    std::vector<std::shared_ptr<LevelSaveDataItem>> _lsdLevelSaveData;

    // The level factory's name of the id, "" when unknown.
    std::string _strLevelName() const;
    // False when the level factory does not know the name (id unchanged).
    bool Set_strLevelName(std::string_view name);

    bool IsLevelSave(std::string_view levelName) const;

    // The first item that is a T (or derived); appended when missing and create is set.
    template <class T>
    std::shared_ptr<T> GetSaveDataItem(bool create) {
        for (auto& item : _lsdLevelSaveData)
            if (auto typed = std::dynamic_pointer_cast<T>(item)) return typed;
        if (!create) return nullptr;
        auto made = std::make_shared<T>();
        _lsdLevelSaveData.push_back(made);
        return made;
    }

    template <class T>
    std::vector<std::shared_ptr<T>> GetSaveDataItems() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& item : _lsdLevelSaveData)
            if (auto typed = std::dynamic_pointer_cast<T>(item)) out.push_back(typed);
        return out;
    }

    template <class T>
    bool HasSaveDataItem() const {
        return std::any_of(_lsdLevelSaveData.begin(), _lsdLevelSaveData.end(),
                           [](const auto& item) { return dynamic_cast<const T*>(item.get()) != nullptr; });
    }

    template <class T>
    std::shared_ptr<T> AddSaveDataItem(bool overwrite, bool duplicate) {
        if (overwrite) RemoveAllSaveData<T>();
        else if (!duplicate)
            if (auto existing = GetSaveDataItem<T>(false)) return existing;
        auto made = std::make_shared<T>();
        _lsdLevelSaveData.push_back(made);
        return made;
    }

    template <class T>
    void RemoveAllSaveData() {
        std::erase_if(_lsdLevelSaveData,
                      [](const auto& item) { return dynamic_cast<const T*>(item.get()) != nullptr; });
    }

    template <class T>
    void RemoveSaveData() {
        auto it = std::find_if(_lsdLevelSaveData.begin(), _lsdLevelSaveData.end(),
                               [](const auto& item) { return dynamic_cast<const T*>(item.get()) != nullptr; });
        if (it != _lsdLevelSaveData.end()) _lsdLevelSaveData.erase(it);
    }

    void RemoveItem(const std::shared_ptr<LevelSaveDataItem>& item);

    friend bool operator==(const LevelSaveEntry& a, const LevelSaveEntry& b);
};

// Per-level statistics of the profile, by level id.
class LevelSaveManager {
public:
    std::map<int32_t, std::shared_ptr<LevelSaveEntry>> LevelSaveEntries;

    std::shared_ptr<LevelSaveEntry> AddLevelSave(std::string_view levelName, bool overwrite);
    std::shared_ptr<LevelSaveEntry> GetLevelSave(std::string_view levelName, bool create);
    void RemoveLevelSave(std::string_view levelName);
    std::vector<std::shared_ptr<LevelSaveEntry>> LevelSaves() const;

    template <class T>
    std::shared_ptr<T> GetLevelData(std::string_view levelName, bool createEntry, bool createItem) {
        auto entry = GetLevelSave(levelName, createEntry);
        return entry ? entry->GetSaveDataItem<T>(createItem) : nullptr;
    }

    // The stored lists of the level last set to load, sorted in place worst to best.
    std::vector<float>& GetTop10FreeStyle();
    std::vector<float>& GetTop10Challenge();

    friend bool operator==(const LevelSaveManager& a, const LevelSaveManager& b);
};
