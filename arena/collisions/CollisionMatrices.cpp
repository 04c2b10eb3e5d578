/*
 * Builds and queries the tables that give the sounds of a surface pair and whether it throws
 * sparks. Loading goes from a resource path to JSON to a matrix: each listed pair has its names
 * resolved, is checked against those already read and is then appended. A bad entry is skipped by
 * itself, so the rest of the table still loads.
 */
#include "arena/collisions/CollisionMatrices.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/math/Random.h"

#include <nlohmann/json.hpp>

using namespace Platform;

namespace CollisionEffects {

namespace {

// The pair an entry names; none, with a log line, for unknown kinds.
std::optional<SurfaceTypePair> ReadPair(const nlohmann::json& entry, std::string_view tag)
{
    // Presence and type are checked before reading, because get throws on a value of another type
    // and a const object must not be indexed by a missing key.
    if (!entry.is_object() || !entry.contains("a") || !entry.contains("b") || !entry["a"].is_string() || !entry["b"].is_string()) {
        Log::Warning(std::string(tag) + " A pair needs the surface names \"a\" and \"b\"; skipped.");
        return std::nullopt;
    }
    auto a = SurfaceTypeFromName(entry["a"].get<std::string>());
    auto b = SurfaceTypeFromName(entry["b"].get<std::string>());
    if (!a || !b) {
        Log::Warning(std::string(tag) + " Unknown surface in pair " + entry["a"].get<std::string>() + " and " +
                     entry["b"].get<std::string>() + "; skipped.");
        return std::nullopt;
    }
    return SurfaceTypePair::Get(*a, *b);
}

// The later of two entries for the same pair would never be found; keep the first.
template <class Matrix>
bool Known(Matrix& matrix, const SurfaceTypePair& pair)
{
    // Walks the entries read so far, so it has to be asked before the new entry is appended, or
    // that entry would match itself.
    for (auto& e : matrix.MatrixObjects)
        if (e.Surfaces.Matches(pair)) return true;
    return false;
}

} // namespace

std::shared_ptr<AudioClip> CollisionSoundMatrix::GetRandomClip(SurfaceType a, SurfaceType b, Random& random)
{
    CollisionSoundDefinition& entry = Find(a, b);
    // Must precede the random pick, as an empty list has no valid index. The result may be null
    // when no default clip was set.
    if (entry.Clips.empty()) {
        if (LogOutMissingClips)
            Log::Error("[CollisionSoundMatrix] Missing SFX between " + SurfaceTypePair::Get(a, b).ToString());
        return DefaultClip;
    }
    return entry.Clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(entry.Clips.size())))];
}

// The new entry has its pair but no clips, so it is not valid and GetRandomClip answers it with
// the default clip.
CollisionSoundDefinition CollisionSoundMatrix::GenerateNewEntry(const SurfaceTypePair& pair) const
{
    CollisionSoundDefinition entry;
    entry.Surfaces = pair;
    return entry;
}

std::shared_ptr<CollisionSoundMatrix> CollisionSoundMatrix::FromJson(const nlohmann::json& data)
{
    constexpr std::string_view tag = "[CollisionSoundMatrix]";
    if (!data.is_object()) {
        Log::Error(std::string(tag) + " The matrix is not an object.");
        return nullptr;
    }
    auto matrix = std::make_shared<CollisionSoundMatrix>();
    if (data.contains("defaultClip")) matrix->DefaultClip = AudioClip::FromJson(data["defaultClip"]);
    // A value of the wrong type is ignored and the flag keeps its default of false.
    if (data.contains("logOutMissingClips") && data["logOutMissingClips"].is_boolean())
        matrix->LogOutMissingClips = data["logOutMissingClips"].get<bool>();
    if (data.contains("pairs") && data["pairs"].is_array())
        for (const auto& entry : data["pairs"]) {
            auto pair = ReadPair(entry, tag);
            if (!pair) continue;
            if (Known(*matrix, *pair)) {
                Log::Warning(std::string(tag) + " " + pair->ToString() + " is listed twice; the first entry is kept.");
                continue;
            }
            CollisionSoundDefinition def;
            def.Surfaces = *pair;
            // A pair without a clip list is still kept, with no clips. List items that yield no
            // clip are left out, so the stored list holds no null pointers.
            if (entry.contains("clips") && entry["clips"].is_array())
                for (const auto& clip : entry["clips"])
                    if (auto c = AudioClip::FromJson(clip)) def.Clips.push_back(std::move(c));
            matrix->MatrixObjects.push_back(std::move(def));
        }
    return matrix;
}

std::shared_ptr<CollisionSoundMatrix> CollisionSoundMatrix::Load(std::string_view path)
{
    auto json = Resources::LoadJson(path);
    // Null stands both for a resource that gave no JSON and for JSON that is not an object; only
    // the second case is logged here.
    return json ? FromJson(*json) : nullptr;
}

std::string SparkEmissionDefinition::InfoString() const
{
    // Undefined is dealt with first, which leaves the line below to choose between Sparks and
    // NoSparks alone.
    if (!IsValid()) return "-";
    return EmissionType == SparkEmissionType::Sparks ? "\xE2\x9C\x93" : "\xE2\x9C\x97";
}

// The emission type stays Undefined, so a generated entry can be told from a configured one
// through IsValid.
SparkEmissionDefinition SparkEmissionMatrix::GenerateNewEntry(const SurfaceTypePair& pair) const
{
    SparkEmissionDefinition entry;
    entry.Surfaces = pair;
    return entry;
}

std::shared_ptr<SparkEmissionMatrix> SparkEmissionMatrix::FromJson(const nlohmann::json& data)
{
    constexpr std::string_view tag = "[SparkEmissionMatrix]";
    if (!data.is_object()) {
        Log::Error(std::string(tag) + " The matrix is not an object.");
        return nullptr;
    }
    auto matrix = std::make_shared<SparkEmissionMatrix>();
    if (data.contains("pairs") && data["pairs"].is_array())
        for (const auto& entry : data["pairs"]) {
            auto pair = ReadPair(entry, tag);
            // Unlike in the sound matrix, a repeated pair is dropped without a log line; the first
            // entry wins here too.
            if (!pair || Known(*matrix, *pair)) continue;
            SparkEmissionDefinition def;
            def.Surfaces = *pair;
            std::string kind = entry.contains("emission") && entry["emission"].is_string() ? entry["emission"].get<std::string>() : "";
            // The comparison is exact and case-sensitive: "sparks", a missing value or a value
            // that is not a string all end as Undefined, and the pair is still stored.
            def.EmissionType = kind == "Sparks" ? SparkEmissionType::Sparks
                             : kind == "NoSparks" ? SparkEmissionType::NoSparks
                                                  : SparkEmissionType::Undefined;
            matrix->MatrixObjects.push_back(std::move(def));
        }
    return matrix;
}

std::shared_ptr<SparkEmissionMatrix> SparkEmissionMatrix::Load(std::string_view path)
{
    auto json = Resources::LoadJson(path);
    return json ? FromJson(*json) : nullptr;
}

} // namespace CollisionEffects
