#pragma once

#include "arena/collisions/SurfaceType.h"

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {
class AudioClip;
class Random;
}

namespace CollisionEffects {

// The clips of one surface pair.
struct CollisionSoundDefinition : SurfaceTypeMatrixObjectBase {
    std::vector<std::shared_ptr<Platform::AudioClip>> Clips;
    bool IsValid() const override { return !Clips.empty(); }
    std::string InfoString() const override { return IsValid() ? std::to_string(Clips.size()) : "0"; }
};

// Impact or scrape clips by surface pair, with a clip for pairs that have none.
class CollisionSoundMatrix : public SurfaceTypeObjectMatrix<CollisionSoundDefinition> {
public:
    std::shared_ptr<Platform::AudioClip> DefaultClip;
    bool LogOutMissingClips = false;

    const std::vector<std::shared_ptr<Platform::AudioClip>>& GetClips(SurfaceType a, SurfaceType b) { return Find(a, b).Clips; }
    // A random clip of the pair, else DefaultClip (with an error line when asked for).
    std::shared_ptr<Platform::AudioClip> GetRandomClip(SurfaceType a, SurfaceType b, Platform::Random& random);

    // {"defaultClip": clip, "logOutMissingClips": bool, "pairs": [{"a": "Car", "b": "Metal",
    //  "clips": [clip, ...]}]}, a clip being {"name", "length"}. Bad pairs are skipped with a
    // log line; none when the data is not an object.
    static std::shared_ptr<CollisionSoundMatrix> FromJson(const nlohmann::json& data);
    static std::shared_ptr<CollisionSoundMatrix> Load(std::string_view path);

protected:
    CollisionSoundDefinition GenerateNewEntry(const SurfaceTypePair& pair) const override;
};

enum class SparkEmissionType : std::int32_t { Undefined = 0, Sparks = 1, NoSparks = 2 };

struct SparkEmissionDefinition : SurfaceTypeMatrixObjectBase {
    SparkEmissionType EmissionType = SparkEmissionType::Undefined;
    bool IsValid() const override { return EmissionType != SparkEmissionType::Undefined; }
    std::string InfoString() const override;
};

// Whether a surface pair throws sparks when it scrapes.
class SparkEmissionMatrix : public SurfaceTypeObjectMatrix<SparkEmissionDefinition> {
public:
    // {"pairs": [{"a", "b", "emission": "Sparks" | "NoSparks"}]}.
    static std::shared_ptr<SparkEmissionMatrix> FromJson(const nlohmann::json& data);
    static std::shared_ptr<SparkEmissionMatrix> Load(std::string_view path);

protected:
    SparkEmissionDefinition GenerateNewEntry(const SurfaceTypePair& pair) const override;
};

} // namespace CollisionEffects
