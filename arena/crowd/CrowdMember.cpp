/*
 * Turns a group's excitement into animation on its members and keeps look-at groups facing the
 * camera. A group's AddExcitement and SetExcitement only store the value and restart a pass;
 * UpdateCrowd then hands it to a few members per call, whose own SetExcitement drives the
 * animator. LookAtCamera works apart from that path and remembers the rotations it wrote.
 */
#include "arena/crowd/CrowdMember.h"

#include "arena/crowd/CrowdSprite.h"
#include "platform/animation/Animator.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"

#include <cmath>
#include <cstring>
#include <numbers>

using namespace Platform;

void CrowdMember::OnCreate()
{
    if (!Renderer) Renderer = Ref<CrowdSpriteRenderer>(GetComponent<CrowdSpriteRenderer>());
}

void CrowdMember::OnStart()
{
    if (animator) return;
    animator = Ref<Animator>(GetComponent<Animator>());
    if (!animator) Log::Warning("[CrowdMember] Unable to find Animator component!", &Object());
}

void CrowdMember::RemapReferences(const CloneMap& map)
{
    animator = map.Remap(animator);
    shadowCaster = map.Remap(shadowCaster);
    Renderer = map.Remap(Renderer);
}

// The offset counts most at medium excitement and not at all at 0 or 1: e = 0.5 with an offset of
// 0.3 shows 0.8, while e = 1 shows 1. An inactive member only stores e.
void CrowdMember::SetExcitement(float e)
{
    excitement = e;
    if (!IsActiveAndEnabled()) return;
    float spread = Clamp(std::sin(std::numbers::pi_v<float> * e), 0.0f, 1.0f);
    float shown = e + spread * (Clamp01(e + excitementOffset) - e);
    currentExcitement = shown;
    if (Animator* a = animator.Get()) {
        a->SetFloat("Excitement", shown);
        // Above the threshold the speed rises linearly from 1 to 1 + speedIncrease at full
        // excitement.
        a->speed = shown > speedThreshold ? 1.0f + (shown - speedThreshold) / (1.0f - speedThreshold) * speedIncrease : 1.0f;
    }
}

void CrowdMember::Active()
{
    if (Animator* a = animator.Get()) a->SetTrigger("Active");
}

void CrowdMember::TriggerSpecial()
{
    Animator* a = animator.Get();
    if (a && a->IsInState(kIdleState)) a->SetTrigger("Special");
}

void CrowdMember::FireSpecial()
{
    if (Animator* a = animator.Get()) a->SetTrigger("Special");
}

Bounds CrowdMember::DrawnBounds() const
{
    if (const CrowdSpriteRenderer* r = Renderer.Get()) return r->WorldBounds();
    return Bounds(GetTransform().Position(), Vec3::Zero());
}

void CrowdGroup::AddExcitement(float value)
{
    // A change past a limit already reached is dropped, so fading a group at 0 does not restart
    // its pass.
    if (!((value > 0.0f && excitement < 1.0f) || (value < 0.0f && excitement > 0.0f))) return;
    excitement = Clamp01(excitement + value);
    updatingMembers = true;
    updatedMemberCount = 0;
}

void CrowdGroup::SetExcitement(float value)
{
    if (value == excitement) return;
    excitement = value;
    updatingMembers = true;
    updatedMemberCount = 0;
}

// Seven members at 3 per call are served 3, 3 and 1; the fourth call clears updatingMembers.
void CrowdGroup::UpdateCrowd(int membersToUpdate)
{
    int count = static_cast<int>(groupMembers.size());
    if (updatedMemberCount >= count) {
        updatingMembers = false;
        return;
    }
    int n = std::min(std::max(membersToUpdate, 0), count - updatedMemberCount);
    for (int i = 0; i < n; ++i)
        if (CrowdMember* m = groupMembers[static_cast<std::size_t>(updatedMemberCount + i)].Get()) m->SetExcitement(excitement);
    updatedMemberCount += n;
}

namespace {

// Compares bits without tolerance; a mismatch such as 0 against -0 only costs an extra write.
bool Identical(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

} // namespace

void CrowdLookatGroup::LookAtCamera(const Vec3& cameraPosition, const Vec3& cameraForward)
{
    Vec3 p = cameraPosition + cameraForward * 2.0f;
    // One facing serves the whole group. A camera at the origin looking along +z and a box over x
    // 5 to 8 and z 10 to 12 give the direction (5, 0.0001, 10).
    Vec3 q = GroupBounds.ClosestPoint(p);
    Vec3 d{q.x - cameraPosition.x, 0.0001f, q.z - cameraPosition.z};
    d = d.Magnitude() > 1e-5f ? d.Normalized() : Vec3::Zero();
    Quat facing = Quat::LookRotation(d, Vec3::Up());
    const bool sameFacing = _turns.size() == Members.size() && Identical(facing, _facing);
    if (!sameFacing) {
        _facing = facing;
        _turns.assign(Members.size(), Turn{});
    }
    CrowdMember* first = nullptr;
    for (std::size_t i = 0; i < Members.size(); ++i)
        if (CrowdMember* m = Members[i].Get()) {
            Transform& t = m->GetTransform();
            const Quat parent = t.Parent() ? t.Parent()->Rotation() : Quat::Identity();
            Turn& turn = _turns[i];
            // Checks against the rotations read back after the last write, so a member turned from
            // outside, or whose parent turned, is corrected even when the facing has not changed.
            if (!turn.set || !Identical(t.LocalRotation(), turn.local) || !Identical(parent, turn.parent)) {
                t.SetRotation(facing);
                turn = {t.LocalRotation(), parent, true};
            }
            if (!first) first = m;
        }
    if (first) _lastLeft = -first->GetTransform().Right();
}
