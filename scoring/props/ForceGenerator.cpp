/*
 * Applies a force field to registered objects on physics steps, either push-pull about a centre or
 * along one direction. A ForceGenerator adds itself to a shared list when created; a
 * ForceEffectedObject walks that list in its start, so a generator must exist by then to be found
 * there. OnPhysicsStep switches the force on, off or in pulses through SetForce, then has the
 * active objects work out their own distance, falloff, point of attack and sound. An object pushes
 * its own body and hands back a feedback force, which a push-pull generator applies to its body if
 * it has one.
 */
#include "scoring/props/ForceGenerator.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scoring/rewards/ScoringHooks.h"

#include <algorithm>

using namespace Platform;

namespace {
struct Generators {
    std::vector<Ref<ForceGenerator>> list;
};

Vec3 UnitOrZero(const Vec3& v) { return v.Magnitude() > 0.00001f ? v.Normalized() : Vec3::Zero(); }
} // namespace

std::vector<Ref<ForceGenerator>>& ForceGenerator::forceGenerators() { return PerEngine<Generators>().list; }

// Copies settings only. The on/off state, body and list of affected objects are not carried over:
// OnCreate finds the copy's own body, and objects must register with it anew.
ForceGenerator::ForceGenerator(const ForceGenerator& o)
    : Component(o), drawGizmos(o.drawGizmos), enableForce(o.enableForce), forceType(o.forceType), forceBehaviour(o.forceBehaviour),
      pusleWidth(o.pusleWidth), forceGeneratorTransform(o.forceGeneratorTransform), forceMax(o.forceMax), forceRange(o.forceRange),
      forceFalloffCurve(o.forceFalloffCurve), forceDirection(o.forceDirection), forceOnSound(o.forceOnSound),
      forceOffSound(o.forceOffSound), forceSound(o.forceSound), forceOnSoundVolume(o.forceOnSoundVolume),
      forceOffSoundVolume(o.forceOffSoundVolume), forceSoundVolume(o.forceSoundVolume)
{
}

void ForceGenerator::RemapReferences(const CloneMap& map)
{
    forceGeneratorTransform = map.Remap(forceGeneratorTransform);
    forceOnSound = map.Remap(forceOnSound);
    forceOffSound = map.Remap(forceOffSound);
    forceSound = map.Remap(forceSound);
}

void ForceGenerator::OnCreate()
{
    forceGenerators().emplace_back(this);
    if (!forceGeneratorTransform) {
        Log::Warning("[ForceGenerator] No forceGeneratorTransform selected. Using " + Object().Name() + ".transform.", &Object());
        forceGeneratorTransform = Ref<SceneObject>(&Object());
    }
    if (forceFalloffCurve.KeyCount() == 0) {
        Log::Warning("[ForceGenerator] No forceFalloffCurve defined! Using default EastInOut curve.", &Object());
        forceFalloffCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    }
    rigidbody = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void ForceGenerator::OnDestroy()
{
    auto& list = forceGenerators();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<ForceGenerator>& g) { return !g || g.Get() == this; }), list.end());
}

Vec3 ForceGenerator::Centre() const
{
    const SceneObject* o = forceGeneratorTransform.Get();
    return (o ? o->GetTransform() : GetTransform()).Position();
}

Vec3 ForceGenerator::WorldDirection() const
{
    const SceneObject* o = forceGeneratorTransform.Get();
    return UnitOrZero((o ? o->GetTransform() : GetTransform()).Rotation() * forceDirection);
}

void ForceGenerator::SetForce(bool enable)
{
    // Without this return a repeated call would restart the pulse timer and the sounds.
    if (enable == forceEnabled) {
        Log::Warning(std::string("[ForceGenerator] Force is already ") + (enable ? "enabled." : "disabled."), &Object());
        return;
    }
    pulseLastTime = Time::Time();
    forceEnabled = enable;
    forceNormalized = enable ? 1.0f : 0.0f;
    force = enable ? forceMax : 0.0f;
    if (AudioSource* shot = (enable ? forceOnSound : forceOffSound).Get()) {
        shot->volume = enable ? forceOnSoundVolume : forceOffSoundVolume;
        shot->Play();
    }
    if (AudioSource* loop = forceSound.Get()) {
        loop->volume = forceSoundVolume * forceNormalized;
        if (enable) loop->Play();
        else loop->Stop();
    }
}

void ForceGenerator::UpdateObjects()
{
    for (auto& ref : forceEffectedObjects) {
        ForceEffectedObject* o = ref.Get();
        if (o && o->Object().ActiveInHierarchy()) o->UpdateForceEffectedObject(*this, feedbackForce);
    }
}

void ForceGenerator::OnPhysicsStep()
{
    if (!ScoringHooks::InPlay() && enableForce) {
        if (forceEnabled) SetForce(false);
        // Forgetting the switch makes the comparison below differ once play resumes, so a
        // generator left enabled turns itself on again.
        enableForceOld = false;
        return;
    }
    if (enableForce != enableForceOld) SetForce(enableForce);
    // pusleWidth is both the on and the off time: 2 gives two seconds on, two off. SetForce
    // restamps the timer, so a switch made on the line above is not reversed in the same step.
    if (forceBehaviour == ForceBehaviour::Pulse && Time::Time() > pulseLastTime + pusleWidth && enableForce) SetForce(!forceEnabled);
    // A directional field updates its objects even while off, with a force of zero; push-pull
    // skips them.
    if (forceType == ForceType::Directional) {
        UpdateObjects();
    } else if (forceNormalized > 0.0f) {
        feedbackForce = Vec3::Zero();
        UpdateObjects();
        if (Rigidbody* body = rigidbody.Get()) body->AddForce(feedbackForce);
    }
    if (AudioSource* loop = forceSound.Get()) loop->volume = forceSoundVolume * forceNormalized;
    enableForceOld = enableForce;
}

// ---- affected bodies ----

void ForceEffectedObject::RemapReferences(const CloneMap& map)
{
    rigidbody = map.Remap(rigidbody);
    forceSound = map.Remap(forceSound);
}

void ForceEffectedObject::OnStart()
{
    GetObjectDimensions();
    RegisterWithForceGenerators();
    if (!rigidbody) rigidbody = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void ForceEffectedObject::GetObjectDimensions()
{
    if (!updateObjectDimensions) return;
    Collider* collider = nullptr;
    if (forceEffectedObjectType == ForceEffectedObjectType::Car) {
        for (MeshCollider* m : Object().GetComponentsInChildren<MeshCollider>(true))
            if (&m->Object() != &Object()) {
                collider = m;
                break;
            }
    } else {
        collider = GetComponent<Collider>();
    }
    if (!collider) {
        Log::Warning("[ForceEffectedObject] No collider found!", &Object());
        return;
    }
    // Measured in the collider's own unturned, unscaled frame.
    Transform& t = collider->GetTransform();
    // Bounds are in world axes, so the transform is reset to read them as local ones, and must be
    // put back before anything else uses it.
    const Vec3 position = t.Position(), scale = t.LocalScale();
    const Quat rotation = t.Rotation();
    t.SetPosition(Vec3::Zero());
    t.SetRotation(Quat::Identity());
    t.SetLocalScale(Vec3::One());
    const Bounds box = collider->Bounds();
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetLocalScale(scale);
    objectSize = box.Size();
    objectPivot = box.center;
    objectExtents = box.extents;
}

void ForceEffectedObject::RegisterWithForceGenerators()
{
    if (!registerWithForceGenerators) return;
    auto generators = ForceGenerator::forceGenerators();
    for (auto& g : generators)
        if (ForceGenerator* generator = g.Get()) generator->AddForceEffectedObject(*this);
}

void ForceEffectedObject::UpdateForceEffectedObject(ForceGenerator& g, Vec3& feedback)
{
    const Transform& t = GetTransform();
    forceGeneratorPosition = g.Centre();
    distance = Vec3::Distance(forceGeneratorPosition, t.Position());
    // Returning here also keeps a range of zero out of the division by forceRange below.
    if (distance >= g.forceRange) {
        if (AudioSource* s = forceSound.Get()) s->Stop();
        feedback = Vec3::Zero();
        return;
    }
    if (forceEffectedObjectType == ForceEffectedObjectType::Simple) {
        forcePosition = t.Position();
    } else {
        generatorPositionLocal = t.InverseTransformPoint(forceGeneratorPosition);
        Vec3 local;
        const bool ignore[3] = {ingnoreX, ingnoreY, ingnoreZ};
        float* ratios[3] = {&leftRightRatio, &upDownRatio, &frontBackRatio};
        for (int a = 0; a < 3; ++a) {
            auto at = [a](const Vec3& v) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); };
            float value = 0.0f;
            if (!ignore[a]) {
                float w = at(objectExtents) * at(sizeMultiplier);
                float c = at(objectPivot) + at(pivotOffset);
                float size = at(objectSize);
                // Finds the box point nearest the generator, one axis at a time. With extent 2,
                // size 4, centre 0 and multiplier 1, a generator at 1 gives (1 + 2) / 4 = 0.75 and
                // the value -2 + 0.75 * 4 = 1; one at 10 is clamped to the face at 2. A flat axis
                // takes the middle.
                float ratio = size > 0.0f ? Clamp01((at(generatorPositionLocal) + w - c) / size) : 0.5f;
                *ratios[a] = ratio;
                value = c - w + ratio * 2.0f * w;
            }
            (a == 0 ? local.x : (a == 1 ? local.y : local.z)) = value;
        }
        if (forcePositionUpdateRate > 0.0f) {
            // Eases the point toward its new place: rate 5 and a 0.02 s step move it a tenth of
            // the way, and the clamp stops a long step from overshooting.
            local = Vec3::Lerp(forcePositionOld, local, Clamp01(forcePositionUpdateRate * Time::DeltaTime()));
            forcePositionOld = local;
        }
        forcePosition = t.TransformPoint(local);
    }
    // The curve's input falls from the centre outward: 1 at the generator, 0.8 at 2 m of a 10 m
    // range, near 0 at the edge.
    forceNormalized = g.forceFalloffCurve.Evaluate(1.0f - distance / g.forceRange);
    // The shared step below pushes against the direction: toward the centre for push-pull,
    // against the field's push for a directional one.
    Vec3 direction = g.forceType == ForceType::PushPull ? [&] {
        Vec3 d = forceGeneratorPosition - forcePosition;
        return d.Magnitude() > 0.00001f ? d.Normalized() : Vec3::Zero();
    }()
                                                        : -g.WorldDirection();
    // For push-pull this points at the centre, and the body gets its negative. With positive
    // falloff and multipliers, a positive force drives the object away and the feedback drives the
    // generator the other way; a negative one pulls them together.
    forceVector = direction * forceNormalized * g.force;
    feedback = forceVector * feedbackForceMultiplier;
    if (Rigidbody* body = rigidbody.Get()) {
        // A simple body is pushed through its centre of mass and gets no turn from it; the others
        // are pushed at a point, which can also spin them.
        if (forceEffectedObjectType == ForceEffectedObjectType::Simple) body->AddForce(-forceVector * forceMultiplier);
        else body->AddForceAtPosition(-forceVector * forceMultiplier, forcePosition);
    }
    if (AudioSource* s = forceSound.Get()) {
        s->volume = g.force * forceVolume * forceNormalized;
        if (!s->IsPlaying()) s->Play();
    }
}
