#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace Platform {
class AudioSource;
class Rigidbody;
class SceneObject;
}
class ForceEffectedObject;

enum class ForceType : int { PushPull = 0, Directional = 1 };
enum class ForceBehaviour : int { Constant = 0, Pulse = 1 };
enum class ForceEffectedObjectType : int { Simple = 0, Complex = 1, Car = 2 };

// A force field of the arena, on only while the race is being played. A push-pull field pushes
// the bodies in its range away from its centre (a negative force pulls), and its own body gets
// the reaction; a directional field pushes them all along forceDirection. The force falls off
// with distance by forceFalloffCurve; a pulsing field switches every pusleWidth seconds.
class ForceGenerator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ForceGenerator)
    ForceGenerator() = default;
    ForceGenerator(const ForceGenerator& other);

    bool drawGizmos = false;
    bool enableForce = true;
    bool enableForceOld = false;
    bool forceEnabled = false;
    ForceType forceType = ForceType::PushPull;
    ForceBehaviour forceBehaviour = ForceBehaviour::Constant;
    float pusleWidth = 3.0f;
    Platform::Ref<Platform::SceneObject> forceGeneratorTransform; // its transform is the centre; own when unset
    Platform::Ref<Platform::Rigidbody> rigidbody;
    double pulseLastTime = 0.0;
    float forceMax = 5000.0f;
    float forceNormalized = 1.0f;
    float force = 0.0f;
    float forceRange = 15.0f;
    Platform::Curve forceFalloffCurve;
    // The push of a directional field, in the generator's own axes; normalised when used.
    Platform::Vec3 forceDirection{0.0f, 0.0f, 1.0f};
    Platform::Vec3 feedbackForce;
    Platform::Ref<Platform::AudioSource> forceOnSound, forceOffSound, forceSound;
    float forceOnSoundVolume = 0.0f, forceOffSoundVolume = 0.0f, forceSoundVolume = 0.0f;
    std::vector<Platform::Ref<ForceEffectedObject>> forceEffectedObjects;

    // Every live generator of the current engine, in creation order.
    static std::vector<Platform::Ref<ForceGenerator>>& forceGenerators();

    Platform::Vec3 Centre() const;
    // The unit vector a directional field pushes along, in world axes (zero when unset).
    Platform::Vec3 WorldDirection() const;
    void SetForce(bool enable);
    void AddForceEffectedObject(ForceEffectedObject& object) { forceEffectedObjects.emplace_back(&object); }

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void UpdateObjects();
};

// A body that force fields act on: at its centre of mass (Simple) or at the point of its box
// nearest the field's centre (Complex, Car).
class ForceEffectedObject : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ForceEffectedObject)
    ForceEffectedObject() = default;
    ForceEffectedObject(const ForceEffectedObject&) = default;

    bool drawGizmos = false;
    ForceEffectedObjectType forceEffectedObjectType = ForceEffectedObjectType::Simple;
    bool registerWithForceGenerators = true;
    bool updateObjectDimensions = true;
    Platform::Ref<Platform::Rigidbody> rigidbody;
    float forceMultiplier = 1.0f;
    float feedbackForceMultiplier = 1.0f;
    Platform::Vec3 objectSize{1, 1, 1}, objectExtents{1, 1, 1}, objectPivot;
    Platform::Vec3 sizeMultiplier{1, 1, 1};
    Platform::Vec3 pivotOffset;
    bool ingnoreX = false, ingnoreY = false, ingnoreZ = false;
    float frontBackRatio = 0.0f, leftRightRatio = 0.0f, upDownRatio = 0.0f;
    float distance = 0.0f;
    Platform::Vec3 forceVector;
    float forceNormalized = 0.0f;
    float forcePositionUpdateRate = 10.0f;
    Platform::Vec3 forcePosition, forcePositionOld;
    Platform::Vec3 forceGeneratorPosition, generatorPositionLocal;
    Platform::Ref<Platform::AudioSource> forceSound;
    float forceVolume = 1.0f;

    // Pushes the body by the generator; writes the reaction into feedback (zero out of range).
    void UpdateForceEffectedObject(ForceGenerator& generator, Platform::Vec3& feedback);
    void GetObjectDimensions();
    void RegisterWithForceGenerators();

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
