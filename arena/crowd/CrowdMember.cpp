#include "arena/crowd/CrowdMember.h"

#include "arena/crowd/CrowdSprite.h"
#include "platform/animation/Animator.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"

#include <cmath>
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

void CrowdMember::SetExcitement(float e)
{
    excitement = e;
    if (!IsActiveAndEnabled()) return;
    float spread = Clamp(std::sin(std::numbers::pi_v<float> * e), 0.0f, 1.0f);
    float shown = e + spread * (Clamp01(e + excitementOffset) - e);
    currentExcitement = shown;
    if (Animator* a = animator.Get()) {
        a->SetFloat("Excitement", shown);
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

void CrowdLookatGroup::LookAtCamera(const Vec3& cameraPosition, const Vec3& cameraForward)
{
    Vec3 p = cameraPosition + cameraForward * 2.0f;
    Vec3 q = GroupBounds.ClosestPoint(p);
    Vec3 d{q.x - cameraPosition.x, 0.0001f, q.z - cameraPosition.z};
    d = d.Magnitude() > 1e-5f ? d.Normalized() : Vec3::Zero();
    Quat facing = Quat::LookRotation(d, Vec3::Up());
    CrowdMember* first = nullptr;
    for (auto& ref : Members)
        if (CrowdMember* m = ref.Get()) {
            m->GetTransform().SetRotation(facing);
            if (!first) first = m;
        }
    if (first) _lastLeft = -first->GetTransform().Right();
}
