/*
 * Serves two kinds of content: object templates, built by registered callbacks and held per
 * engine, and data files read from one folder shared by the whole process. A template's prototype
 * is built on its first load and shared by later loads until it is unloaded or its path is
 * registered again. The JSON, text and byte loaders share one path check and suffix search, and
 * differ in the suffixes they try and in what they make of the contents.
 */
#include "platform/engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#ifndef VEVOZER_ASSETS_DIR
#define VEVOZER_ASSETS_DIR "data"
#endif

namespace Platform {
namespace {

std::string& AssetsDir()
{
    // Set up on first use, so code that runs during static initialisation can already call this.
    static std::string dir = VEVOZER_ASSETS_DIR;
    return dir;
}

EngineState* Current()
{
    Engine* e = Engine::Current();
    if (e == nullptr)
        Log::Error("[Resources] no engine is running");
    return e ? &e->State() : nullptr;
}

// Paths name assets below the assets folder; they may come from data, so nothing may climb
// out of it.
bool SafePath(std::string_view path)
{
    // An embedded NUL would end the file name early at the system call and drop the suffix.
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Only a whole part equal to ".." is refused: "a/../b" fails at its second part, while "a..b"
    // passes. When the last part has been tested, start becomes size + 1 and ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    // For an empty file this sets the fail bit of out, not of in, so the result is an empty string
    // rather than none.
    out << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return out.str();
}

// The first existing "<dir>/<path><suffix>".
std::optional<std::string> ReadAsset(std::string_view path, std::initializer_list<const char*> suffixes)
{
    if (!SafePath(path)) {
        Log::Error("[Resources] refused asset path '" + std::string(path) + "'");
        return std::nullopt;
    }
    // The first suffix with a file decides. A file that exists but cannot be opened ends the
    // search instead of falling through to the next suffix.
    for (const char* suffix : suffixes) {
        std::string file = AssetsDir() + "/" + std::string(path) + suffix;
        // With an error code the check reports failure as "not a file" instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            continue;
        if (auto text = ReadFile(file))
            return text;
        Log::Error("[Resources] cannot read '" + file + "'");
        return std::nullopt;
    }
    Log::Warning("[Resources] no data asset at '" + std::string(path) + "'");
    return std::nullopt;
}

std::string LastPart(std::string_view path)
{
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::shared_ptr<SceneObject> ResourceRequest::Asset() const
{
    // The downcast relies on the state having been created as a RequestState, as LoadTemplateAsync
    // does.
    auto* state = static_cast<RequestState*>(m_state.get());
    return state ? state->asset : nullptr;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder)
{
    EngineState* s = Current();
    if (!s)
        return;
    auto& entry = s->templates[path];
    entry.builder = std::move(builder);
    entry.prototype.reset();
}

bool Resources::HasTemplate(std::string_view path)
{
    // Asks the engine directly, not through Current(), so a query without an engine is false and
    // logs nothing.
    Engine* e = Engine::Current();
    return e && e->State().templates.find(path) != e->State().templates.end();
}

std::shared_ptr<SceneObject> Resources::LoadTemplate(std::string_view path)
{
    EngineState* s = Current();
    if (!s)
        return nullptr;
    auto it = s->templates.find(path);
    if (it == s->templates.end()) {
        Log::Warning("[Resources] no template at '" + std::string(path) + "'");
        return nullptr;
    }
    auto& entry = it->second;
    if (!entry.prototype) {
        // Constructed directly because Create would place the root in RootTarget() instead of the
        // template scene.
        std::shared_ptr<SceneObject> root(new SceneObject(s->engine, LastPart(path)));
        SceneData& area = s->TemplateScene();
        area.roots.push_back(root);
        root->m_scene = &area;
        // Stored before the builder runs, so a builder that loads its own path gets the unfinished
        // root instead of recursing without end.
        entry.prototype = root;
        if (entry.builder) {
            TemplateBuilder builder = entry.builder; // the builder may register templates
            builder(*root);
        }
    }
    return entry.prototype;
}

ResourceRequest Resources::LoadTemplateAsync(std::string_view path)
{
    auto state = std::make_shared<ResourceRequest::RequestState>();
    ResourceRequest request(state);
    Engine* e = Engine::Current();
    if (e == nullptr) {
        Log::Error("[Resources] no engine is running");
        // Completed even on failure, so a routine awaiting the request does not hang; Asset()
        // stays null.
        request.Complete();
        return request;
    }
    // The task owns a copy of the path, since the caller's view may be gone when it runs. The
    // asset is set before Complete, so whoever sees the request done can read it.
    e->Post([state, path = std::string(path), request] {
        state->asset = LoadTemplate(path);
        request.Complete();
    });
    return request;
}

void Resources::UnloadTemplate(std::string_view path)
{
    Engine* e = Engine::Current();
    if (!e)
        return;
    auto& templates = e->State().templates;
    auto it = templates.find(path);
    if (it == templates.end() || !it->second.prototype)
        return;
    // The entry still owns the root during the teardown and lets go afterwards. The builder stays
    // registered.
    SceneObject::DestroyImmediate(it->second.prototype.get());
    it->second.prototype.reset();
}

AsyncOperation Resources::UnloadUnusedAssets()
{
    AsyncOperation operation = AsyncOperation::Create();
    operation.Complete();
    return operation;
}

bool Resources::HasJson(std::string_view path)
{
    if (!SafePath(path))
        return false;
    // These suffixes must match the ones LoadJson uses. A file found here may still fail to parse.
    for (const char* suffix : {".json", ""}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(AssetsDir() + "/" + std::string(path) + suffix, ec))
            return true;
    }
    return false;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path)
{
    std::optional<std::string> text = ReadAsset(path, {".json", ""});
    if (!text)
        return std::nullopt;
    if (!JsonText::NestedWithin(*text)) {
        Log::Error("[Resources] '" + std::string(path) + "' nests deeper than " + std::to_string(JsonText::kMaxDepth) +
                   " levels");
        return std::nullopt;
    }
    nlohmann::json value = JsonText::Parse(*text);
    // A JSON null is a valid value, not a discarded one, so it is returned inside the optional.
    if (value.is_discarded()) {
        Log::Error("[Resources] '" + std::string(path) + "' is not valid JSON");
        return std::nullopt;
    }
    return value;
}

// "notes/a.csv" is tried as "notes/a.csv.json" first, then under its own name.
std::optional<std::string> Resources::LoadText(std::string_view path) { return ReadAsset(path, {".json", "", ".txt"}); }

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path)
{
    std::optional<std::string> bytes = ReadAsset(path, {".json", "", ".txt"});
    if (!bytes)
        return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

const std::string& Resources::AssetsDirectory() { return AssetsDir(); }

void Resources::SetAssetsDirectory(std::string directory)
{
    // "data//" becomes "data", while a lone "/" is kept as the root folder.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    AssetsDir() = std::move(directory);
}

} // namespace Platform
