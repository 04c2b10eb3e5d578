/*
 * Turns a JSON asset into a list of named clips and plays them by name through VelkorAudio.
 * PlayClip fetches the lazily loaded library, looks the name up in a map built from the list, and
 * hands the clip to the audio service. The loaded library sits in one static cache that Library
 * fills and Unload empties.
 */
#include "ui/audio/UISoundLibrary.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "ui/audio/VelkorAudio.h"

#include <nlohmann/json.hpp>

namespace {

struct LibraryCache {
    std::unique_ptr<UISoundLibrary> library;
    // Kept apart from the pointer so that a missing or malformed asset is remembered as tried and
    // not read again on every call.
    bool loaded = false;
};

LibraryCache& Cache()
{
    static LibraryCache cache;
    return cache;
}

} // namespace

void UISoundLibrary::RebuildMap()
{
    _soundTypesToClipsDic.clear();
    for (const UISoundTypeToClip& entry : _soundTypesToClips)
        _soundTypesToClipsDic.emplace(entry.SoundType, entry.Clip); // the first of a name is kept
    // Entries added to the list after this point are not found until RebuildMap runs again.
    m_mapBuilt = true;
}

std::shared_ptr<Platform::AudioClip> UISoundLibrary::Find(std::string_view soundType)
{
    if (!m_mapBuilt)
        RebuildMap();
    auto it = _soundTypesToClipsDic.find(soundType);
    return it == _soundTypesToClipsDic.end() ? nullptr : it->second;
}

void UISoundLibrary::PlayClip(std::string_view soundType)
{
    if (!Platform::Application::IsPlaying())
        return;
    UISoundLibrary* library = Library();
    if (library == nullptr)
        return;
    // With Refresh set, edits to the clip list are heard on the next play, at the cost of
    // rebuilding the map each time.
    if (library->Refresh)
        library->RebuildMap();
    VelkorAudio* audio = VelkorAudio::Get();
    if (audio == nullptr)
        return;
    if (auto clip = library->Find(soundType))
        audio->PlayUIAudio(clip, 1.0f);
}

UISoundLibrary* UISoundLibrary::Library()
{
    LibraryCache& cache = Cache();
    if (!cache.loaded) {
        cache.loaded = true;
        if (auto data = Platform::Resources::LoadJson(kPath))
            cache.library = FromJson(*data);
    }
    return cache.library.get();
}

void UISoundLibrary::Unload()
{
    // Pointers obtained from Library() dangle after this; a clip someone still shares stays alive.
    Cache().library.reset();
    Cache().loaded = false;
}

std::unique_ptr<UISoundLibrary> UISoundLibrary::FromJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Platform::Log::Error("[UISoundLibrary] the sound library is not an object");
        return nullptr;
    }
    auto library = std::make_unique<UISoundLibrary>();
    if (auto it = data.find("refresh"); it != data.end() && it->is_boolean())
        library->Refresh = it->get<bool>();
    auto sounds = data.find("sounds");
    // An object without a "sounds" array still gives a usable, empty library; only a root that is
    // not an object gives null.
    if (sounds == data.end() || !sounds->is_array())
        return library;
    for (const auto& entry : *sounds) {
        const auto name = entry.is_object() ? entry.find("SoundType") : entry.end();
        const auto clip = entry.is_object() ? entry.find("clip") : entry.end();
        // For an entry that is not an object both iterators equal end(), so the first test stops
        // the chain before name is dereferenced.
        if (name == entry.end() || !name->is_string() || clip == entry.end()) {
            Platform::Log::Warning("[UISoundLibrary] a sound without a name or a clip is skipped");
            continue;
        }
        auto audioClip = Platform::AudioClip::FromJson(*clip);
        if (!audioClip)
            continue;
        library->_soundTypesToClips.push_back({name->get<std::string>(), std::move(audioClip)});
    }
    return library;
}
