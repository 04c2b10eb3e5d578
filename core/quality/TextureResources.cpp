/*
 * Resolves texture paths through one table shared by the whole process, which holds a source, a
 * cached texture and a read count per path. Load tries the cache, then the registered source, and
 * goes to the PNG file just when no source is registered. LoadAsync counts down through posted
 * engine callbacks and then runs the same Load, so both share the cache and the count. Missing
 * textures come back as null and are not remembered.
 */
#include "core/quality/TextureResources.h"

#include <filesystem>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/Texture.h"

namespace {

struct Entry {
    // Empty for a path that was loaded from a file.
    TextureResources::Source source;
    std::shared_ptr<Platform::Texture> cached;
    int loads = 0;
};

struct Store {
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, Entry, std::less<>> entries;
    int asyncFrames = 1;
};

Store& TheStore()
{
    static Store store;
    return store;
}

std::string LastPart(std::string_view path)
{
    // "UI/Icons/Engine_V8" gives "Engine_V8"; a path without a slash is returned whole.
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool SafePath(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    // Compares whole path parts, so "a/../b" is turned down while "a..b" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}

std::filesystem::path FileOf(std::string_view path)
{
    // The extension is appended as text, so a dot in the name survives: "Icon.v2" becomes
    // "Icon.v2.png".
    return std::filesystem::path(Platform::Resources::AssetsDirectory()) / (std::string(path) + ".png");
}

std::shared_ptr<Platform::Texture> ReadFile(std::string_view path)
{
    if (!SafePath(path))
        return nullptr;
    std::error_code error;
    // The overload with an error code reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(FileOf(path), error))
        return nullptr;
    auto bytes = Platform::Resources::LoadBytes(std::string(path) + ".png");
    if (!bytes)
        return nullptr;
    auto texture = std::make_shared<Platform::Texture2D>(1, 1);
    if (!texture->LoadImage(*bytes))
        return nullptr;
    texture->name = LastPart(path);
    return texture;
}

// The slot points into the request's shared state, so the request travels along in each callback
// to keep that state alive.
void CompleteAfter(int frames, TextureRequest request, std::shared_ptr<Platform::Texture>* slot, std::string path)
{
    Platform::Engine* engine = Platform::Engine::Current();
    // Without an engine there is nothing to post to, so the load finishes before LoadAsync
    // returns.
    if (engine == nullptr || frames <= 0) {
        *slot = TextureResources::Load(path);
        request.Complete();
        return;
    }
    engine->Post([frames, request, slot, path] {
        // With 3 frames the callbacks run with 3, 2 and 1, and the last one loads.
        if (frames > 1) {
            CompleteAfter(frames - 1, request, slot, path);
            return;
        }
        *slot = TextureResources::Load(path);
        // The texture is already in the slot here, so whoever reacts to completion can read it.
        request.SetProgress(1.0f);
        request.Complete();
    });
}

} // namespace

std::shared_ptr<Platform::Texture> TextureRequest::Texture() const
{
    auto* state = static_cast<RequestState*>(m_state.get());
    return state ? state->texture : nullptr;
}

void TextureResources::Register(std::string path, Source source)
{
    Entry& entry = TheStore().entries[std::move(path)];
    entry.source = std::move(source);
    // Dropping the cache makes the next Load use the new source; the read count carries on.
    entry.cached.reset();
}

void TextureResources::Register(std::string path, std::shared_ptr<Platform::Texture> texture)
{
    // The name must be taken before the path is moved away below. A name the texture already has
    // is kept.
    if (texture && texture->name.empty())
        texture->name = LastPart(path);
    Register(std::move(path), Source([texture] { return texture; }));
}

void TextureResources::Unregister(std::string_view path)
{
    auto& entries = TheStore().entries;
    // The cache and the count go with the entry, yet the path can still load from a PNG file
    // afterwards.
    if (auto it = entries.find(path); it != entries.end())
        entries.erase(it);
}

bool TextureResources::Exists(std::string_view path)
{
    const auto& entries = TheStore().entries;
    // A registered source counts without being called, so this does not tell whether it will yield
    // a texture.
    if (auto it = entries.find(path); it != entries.end() && it->second.source)
        return true;
    std::error_code error;
    return SafePath(path) && std::filesystem::is_regular_file(FileOf(path), error);
}

std::shared_ptr<Platform::Texture> TextureResources::Load(std::string_view path)
{
    auto& entries = TheStore().entries;
    auto it = entries.find(path);
    if (it != entries.end() && it->second.cached)
        return it->second.cached;
    std::shared_ptr<Platform::Texture> texture;
    // A source that returns null ends the search; the file is not tried in its place.
    if (it != entries.end() && it->second.source) {
        texture = it->second.source();
        if (texture && texture->name.empty())
            texture->name = LastPart(path);
    } else {
        texture = ReadFile(path);
    }
    if (!texture)
        return nullptr;
    // An entry is added after success alone, so a failed path leaves no trace and is looked up
    // afresh next time.
    if (it == entries.end())
        it = entries.emplace(std::string(path), Entry{}).first;
    it->second.cached = texture;
    // Cache hits return earlier and are not counted: load, load, Unload, load gives 2.
    ++it->second.loads;
    return texture;
}

TextureRequest TextureResources::LoadAsync(std::string_view path)
{
    auto state = std::make_shared<TextureRequest::RequestState>();
    TextureRequest request(state);
    CompleteAfter(TheStore().asyncFrames, request, &state->texture, std::string(path));
    return request;
}

void TextureResources::SetAsyncLoadFrames(int frames) { TheStore().asyncFrames = frames < 1 ? 1 : frames; }

void TextureResources::Unload(std::string_view path)
{
    auto& entries = TheStore().entries;
    if (auto it = entries.find(path); it != entries.end())
        it->second.cached.reset();
}

void TextureResources::Unload(const Platform::Texture& texture)
{
    // Matches by address and runs through the whole table, as one texture may be cached under
    // several paths.
    for (auto& [path, entry] : TheStore().entries)
        if (entry.cached.get() == &texture)
            entry.cached.reset();
}

bool TextureResources::IsLoaded(std::string_view path)
{
    const auto& entries = TheStore().entries;
    auto it = entries.find(path);
    return it != entries.end() && it->second.cached != nullptr;
}

int TextureResources::LoadCount(std::string_view path)
{
    const auto& entries = TheStore().entries;
    auto it = entries.find(path);
    return it == entries.end() ? 0 : it->second.loads;
}

void TextureResources::Clear()
{
    TheStore().entries.clear();
    TheStore().asyncFrames = 1;
}
