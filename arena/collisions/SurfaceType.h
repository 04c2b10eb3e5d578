#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Rigidbody;
}

namespace CollisionEffects {

// What a colliding body is made of, for its impact and scrape effects; not the road surface
// the tyres read (Ruvex::SurfaceType).
enum class SurfaceType : std::int32_t {
    Car = 0,
    Asphalt = 1,
    Metal = 2,
    BowlingPin = 3,
    Wood = 4,
    RubberTyre = 5,
    SoccerBall = 6,
    GoalPost = 7,
    Barrel = 8,
    PlasticBarrier = 9,
    Grass = 10,
};
inline constexpr int kSurfaceTypeCount = 11;

std::string_view ToString(SurfaceType type);
std::optional<SurfaceType> SurfaceTypeFromName(std::string_view name);

// Two surface kinds as met in a collision. Matching ignores the order: a pair is the same pair
// as its reverse, compared by the kinds themselves.
struct SurfaceTypePair {
    SurfaceType SurfaceTypeA = SurfaceType::Car;
    SurfaceType SurfaceTypeB = SurfaceType::Car;

    static SurfaceTypePair Get(SurfaceType a, SurfaceType b) { return {a, b}; }
    // The smaller kind first.
    static SurfaceTypePair GetOrdered(SurfaceType a, SurfaceType b) { return a <= b ? SurfaceTypePair{a, b} : SurfaceTypePair{b, a}; }
    SurfaceTypePair Ordered() const { return GetOrdered(SurfaceTypeA, SurfaceTypeB); }
    bool Matches(const SurfaceTypePair& other) const
    {
        SurfaceTypePair x = Ordered(), y = other.Ordered();
        return x.SurfaceTypeA == y.SurfaceTypeA && x.SurfaceTypeB == y.SurfaceTypeB;
    }
    // "Car and Asphalt", in stored order.
    std::string ToString() const;
};

// The surface of the body on the same object.
class SurfaceTypeDefinition : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SurfaceTypeDefinition)
    SurfaceTypeDefinition() = default;
    SurfaceTypeDefinition(const SurfaceTypeDefinition& other) : Component(other), surfaceType(other.surfaceType) {}

    SurfaceType surfaceType = SurfaceType::Car;

    // The body's velocity, zero without one.
    Platform::Vec3 Velocity() const;

    void OnCreate() override;

private:
    Platform::Ref<Platform::Rigidbody> _rb;
};

// An entry of a matrix keyed by surface pairs.
struct SurfaceTypeMatrixObjectBase {
    SurfaceTypePair Surfaces;
    virtual ~SurfaceTypeMatrixObjectBase() = default;
    virtual bool IsValid() const = 0;
    virtual std::string InfoString() const = 0;
};

// Entries by surface pair. A pair the authors left out gets a fresh entry on first lookup, so
// lookups never fail.
template <class T>
class SurfaceTypeObjectMatrix {
public:
    virtual ~SurfaceTypeObjectMatrix() = default;

    std::vector<T> MatrixObjects;

    T& Find(SurfaceType a, SurfaceType b) { return Find(SurfaceTypePair::Get(a, b)); }
    T& Find(const SurfaceTypePair& pair)
    {
        for (T& entry : MatrixObjects)
            if (entry.Surfaces.Matches(pair)) return entry;
        MatrixObjects.push_back(GenerateNewEntry(pair.Ordered()));
        return MatrixObjects.back();
    }

protected:
    virtual T GenerateNewEntry(const SurfaceTypePair& pair) const = 0;
};

} // namespace CollisionEffects
