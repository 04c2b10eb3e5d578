#pragma once

#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace Platform {
class Animator;
class SceneObject;
}
class CrowdSpriteRenderer;
class CrowdManager;

// One spectator: an animated sprite whose animation follows the excitement handed to it by its
// crowd group ("Excitement"), with a fixed personal offset so that neighbours differ.
class CrowdMember : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CrowdMember)
    CrowdMember() = default;
    CrowdMember(const CrowdMember&) = default;

    static constexpr const char* kIdleState = "idle_01";

    Platform::Ref<Platform::Animator> animator; // the own object's when unset
    float excitement = 0.0f;
    float excitementOffset = 0.0f;
    float currentExcitement = 0.0f;
    float speedThreshold = 0.8f;
    float speedIncrease = 0.25f;
    bool seated = false; // keeps its place when places are shuffled
    Platform::Ref<Platform::SceneObject> shadowCaster;
    VelkorQualityLevel MinQualityForVisibility = VelkorQualityLevel::Low;
    Platform::Ref<CrowdSpriteRenderer> Renderer;

    // Stores e and shows it (spread by the offset most at mid excitement).
    void SetExcitement(float e);
    void SetExcitementOffset(float offset) { excitementOffset = offset; }
    void Active();
    void Special() { TriggerSpecial(); }
    // "Special" only while idle.
    void TriggerSpecial();
    // Fires "Special" whatever the member is doing (the crowd's random batches).
    void FireSpecial();
    // The box its sprite covers; a point at its position without one.
    Platform::Bounds DrawnBounds() const;

    void OnCreate() override;
    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A slice of the stand whose members share one excitement, handed to them a few per frame.
struct CrowdGroup {
    Platform::Bounds bounds;      // decides membership
    Platform::Bounds boundsGizmo; // the plain slice, for display
    int memberCount = 0;
    std::vector<Platform::Ref<CrowdMember>> groupMembers;
    float excitement = 0.0f;
    bool updatingMembers = false;
    int updatedMemberCount = 0;

    // Up while below 1, down while above 0; a change restarts the walk over the members.
    void AddExcitement(float value);
    void SetExcitement(float value);
    // Hands the excitement to the next members (at most membersToUpdate).
    void UpdateCrowd(int membersToUpdate);
};

// Members near each other that turn together to face the camera; the batched crowd mesh uses
// their common left direction.
struct CrowdLookatGroup {
    Platform::Bounds GroupBounds;
    std::vector<Platform::Ref<CrowdMember>> Members;
    Platform::Vec3 _lastLeft; // zero until the group has turned once

    // A member that already holds the local rotation this facing gave it, under the same parent
    // rotation, would get the very same again, so it is left alone (and stays clean for the
    // batched mesh's reads).
    void LookAtCamera(const Platform::Vec3& cameraPosition, const Platform::Vec3& cameraForward);

private:
    struct Turn {
        Platform::Quat local, parent;
        bool set = false;
    };
    Platform::Quat _facing;
    std::vector<Turn> _turns; // by member, for _facing
};
