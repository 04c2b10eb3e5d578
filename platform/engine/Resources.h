#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AsyncOperation.h"

namespace Platform {

class SceneObject;

// A template load running on the main loop; Asset() is set when done (null if missing).
class ResourceRequest : public AsyncOperation {
public:
    ResourceRequest() = default;
    std::shared_ptr<SceneObject> Asset() const;

private:
    friend class Resources;
    struct RequestState : State {
        std::shared_ptr<SceneObject> asset;
    };
    explicit ResourceRequest(std::shared_ptr<RequestState> state) : AsyncOperation(state) {}
};

// Templates (registered builders, per engine) and data assets (files under the assets folder).
class Resources {
public:
    using TemplateBuilder = std::function<void(SceneObject& root)>;

    // path like "Panels/Shop"; the prototype's root is named after the last part ("Shop").
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // The prototype, built once on first load; it never gets hooks and searches never find
    // it. Null with a log line when nothing is registered under path.
    static std::shared_ptr<SceneObject> LoadTemplate(std::string_view path);
    // Completes at the next frame start.
    static ResourceRequest LoadTemplateAsync(std::string_view path);
    // Drops the prototype; the next load builds it again.
    static void UnloadTemplate(std::string_view path);
    // Nothing is cached beyond prototypes; done at once.
    static AsyncOperation UnloadUnusedAssets();

    // Data assets: "<dir>/<path>.json", then "<dir>/<path>" (text and bytes also "<path>.txt").
    // Missing, unreadable, unparsable or escaping paths give none and a log line.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    // Whether LoadJson would find a file there (an escaping path finds none); no log line.
    static bool HasJson(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);

    // Defaults to the build's data folder.
    static const std::string& AssetsDirectory();
    static void SetAssetsDirectory(std::string directory);
};

} // namespace Platform
