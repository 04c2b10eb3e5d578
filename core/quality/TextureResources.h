#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AsyncOperation.h"

namespace Platform {
class Texture;
}

// A background texture load; Texture() is set once it is done (none when missing).
class TextureRequest : public Platform::AsyncOperation {
public:
    TextureRequest() = default;
    std::shared_ptr<Platform::Texture> Texture() const;

private:
    friend class TextureResources;
    struct RequestState : State {
        std::shared_ptr<Platform::Texture> texture;
    };
    explicit TextureRequest(std::shared_ptr<RequestState> state) : AsyncOperation(state) {}
};

// Textures by resource path ("UI/Icons/Engines/High/Engine_V8"): registered sources first,
// then PNG files in the assets folder ("<assets>/<path>.png"). A loaded texture stays cached
// until it is unloaded; holders keep their copy either way. A missing texture is none,
// without a log line: callers decide what a missing image means.
class TextureResources {
public:
    using Source = std::function<std::shared_ptr<Platform::Texture>()>;

    // Registers (or replaces) the source of a path; the texture is named after the path's last part.
    static void Register(std::string path, Source source);
    static void Register(std::string path, std::shared_ptr<Platform::Texture> texture);
    static void Unregister(std::string_view path);
    static bool Exists(std::string_view path);

    static std::shared_ptr<Platform::Texture> Load(std::string_view path);
    // Completes after the set number of frame starts (1 unless changed).
    static TextureRequest LoadAsync(std::string_view path);
    static void SetAsyncLoadFrames(int frames);

    // Drops the cached copy of the path, or of whichever path the texture was loaded from.
    static void Unload(std::string_view path);
    static void Unload(const Platform::Texture& texture);
    static bool IsLoaded(std::string_view path);
    // How many times a path was read from its source.
    static int LoadCount(std::string_view path);

    // Forgets every source, cache and count.
    static void Clear();
};
