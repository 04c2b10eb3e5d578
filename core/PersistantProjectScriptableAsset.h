#pragma once

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <memory>
#include <string_view>

// Where a project-wide data asset lives under the resources folder. A concrete asset class
// (or a base of it) declares `static constexpr PersistentAssetLocator kPersistentAssetLocator{"Path"};`.
struct PersistentAssetLocator {
    std::string_view Location;
};

// A data asset that exists once in the project, loaded on first use from the path its class
// declares. T provides `static std::shared_ptr<T> FromJson(const nlohmann::json&)` (null when
// the data does not fit).
template <class T>
class PersistantProjectScriptableAsset {
public:
    // The loaded asset; none (tried again on the next call) when the class declares no path or
    // the asset is missing or unreadable.
    static T* Instance()
    {
        if (s_instance)
            return s_instance.get();
        std::string_view location;
        if constexpr (requires { T::kPersistentAssetLocator.Location; })
            location = T::kPersistentAssetLocator.Location;
        if (location.empty()) {
            Platform::Log::Error("Persistent Asset Script does not define its location using the "
                                 "PersistentAssetLocator attribute - fix this");
            return nullptr;
        }
        if (auto json = Platform::Resources::LoadJson(location))
            s_instance = T::FromJson(*json);
        return s_instance.get();
    }

    // Replaces the loaded asset (none makes the next call load again).
    static void SetInstance(std::shared_ptr<T> asset) { s_instance = std::move(asset); }

private:
    static inline std::shared_ptr<T> s_instance;
};
