/*
 * Spreads excitement over a crowd split into groups along a stand and passes the smoothed mean on
 * to the sound and the camera flashes. OnStart runs Initialize, which collects the members,
 * measures them, sorts them into groups and sets enable; until that succeeds OnUpdate does
 * nothing. Callers raise group excitement through AddExcitement, and OnUpdate carries it to the
 * members a few at a time and fades it again. Look-at groups are separate from these groups: Bake
 * makes them ahead of time, copies keep them, and they are turned to the main camera.
 */
#include "arena/crowd/CrowdManager.h"

#include "arena/crowd/CrowdSound.h"
#include "arena/crowd/CrowdSprite.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/animation/Animator.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

// Kept through PerEngine, so the cached manager belongs to the current engine instead of being one
// static for the process.
struct CrowdSlot {
    Ref<CrowdManager> crowd;
};

// An index of 0, 1 or 2 picks x, y or z. The reference overload lets BuildGroups write one
// component whichever way the stand runs.
float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
float Axis(const Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
Vec3 Unit(int axis) { return axis == 0 ? Vec3::Right() : (axis == 1 ? Vec3::Up() : Vec3::Forward()); }

bool Live(const CrowdMember* m) { return m && m->IsActiveAndEnabled(); }

} // namespace

// A found manager is cached, so later calls skip the scene search. An empty result is not
// remembered: while there is no manager, each call searches again.
CrowdManager* CrowdManager::instance()
{
    auto& slot = PerEngine<CrowdSlot>().crowd;
    if (!slot) slot = Ref<CrowdManager>(SceneObject::FindObjectOfType<CrowdManager>());
    return slot.Get();
}

// Copies the set-up values and the baked LookAtGroups, but not run-time state such as
// crowdMembers, crowdGroups, the timers or enable. Those start at their defaults, and the copy
// collects its own members in Initialize. A new set-up field has to be added here, or copies fall
// back to its default.
CrowdManager::CrowdManager(const CrowdManager& o)
    : Component(o), crowdSound(o.crowdSound), crowdCameraFlashTrigger(o.crowdCameraFlashTrigger),
      crowdMembersParent(o.crowdMembersParent), randomizeCrowdMembers(o.randomizeCrowdMembers), crowdSpanAxis(o.crowdSpanAxis),
      crowdGroupCount(o.crowdGroupCount), crowdGroupExpand(o.crowdGroupExpand), crowdGroupOffset(o.crowdGroupOffset),
      crowdGroupShuffle(o.crowdGroupShuffle), memberExcitementRandomOffset(o.memberExcitementRandomOffset),
      memberToUpdatePerFrame(o.memberToUpdatePerFrame), lookAtCameraOnStartup(o.lookAtCameraOnStartup),
      lookAtCameraUpdateRate(o.lookAtCameraUpdateRate), excitementAverageChangeRate(o.excitementAverageChangeRate),
      excitementAverageThreshold(o.excitementAverageThreshold), excitementFade(o.excitementFade),
      excitementFadeInterval(o.excitementFadeInterval), excitementFadeRate(o.excitementFadeRate),
      excitementFadeRateWhenDropping(o.excitementFadeRateWhenDropping), specialAnim(o.specialAnim),
      specialAnimTriggerInterval(o.specialAnimTriggerInterval), specialAnimTriggerRate(o.specialAnimTriggerRate),
      test(o.test), testingQualityLevel(o.testingQualityLevel), testExcitement(o.testExcitement), LookAtGroups(o.LookAtGroups)
{
}

void CrowdManager::RemapReferences(const CloneMap& map)
{
    crowdSound = map.Remap(crowdSound);
    crowdCameraFlashTrigger = map.Remap(crowdCameraFlashTrigger);
    crowdMembersParent = map.Remap(crowdMembersParent);
    // The copied look-at groups still refer to the source's members, so these go through the map
    // too; otherwise the copy would turn the source's crowd.
    for (auto& g : LookAtGroups)
        for (auto& m : g.Members) m = map.Remap(m);
}

// ---- excitement ----

void CrowdManager::AddExcitement(float value)
{
    for (auto& g : crowdGroups) g.AddExcitement(value);
}

// The first group that contains the position decides. A value of 0.2 in the middle one of three
// groups gives it 0.2 and the outer two 0.1 each; an end group has one neighbour, and a position
// outside the boxes changes nothing.
void CrowdManager::AddExcitement(float value, const Vec3& excitementPosition)
{
    Vec3 p = excitementPosition;
    // Heights of zero or less are lifted to 0.1 before the test; the negated comparison also
    // catches NaN.
    if (!(p.y > 0.0f)) p.y = 0.1f;
    for (std::size_t i = 0; i < crowdGroups.size(); ++i) {
        if (!crowdGroups[i].bounds.Contains(p)) continue;
        crowdGroups[i].AddExcitement(value);
        if (i > 0) crowdGroups[i - 1].AddExcitement(value * 0.5f);
        if (i + 1 < crowdGroups.size()) crowdGroups[i + 1].AddExcitement(value * 0.5f);
        return;
    }
}

void CrowdManager::SetExcitement(float value)
{
    for (auto& g : crowdGroups) g.SetExcitement(value);
}

void CrowdManager::ResetCrowdManager()
{
    SetExcitement(0.0f);
    // The groups pass the zero on to only memberToUpdatePerFrame members at a time, so the
    // animators are also reset directly to quiet the crowd at once. excitementAverage is left to
    // glide down in OnUpdate.
    for (auto& ref : crowdMembers) {
        CrowdMember* m = ref.Get();
        if (!Live(m)) continue;
        if (Animator* a = m->animator.Get()) {
            a->SetFloat("Excitement", 0.0f);
            a->Play(CrowdMember::kIdleState);
        }
    }
    if (CrowdSound* sound = crowdSound.Get()) sound->ResetCrowdSound();
}

// ---- set-up ----

void CrowdManager::OnCreate() { enable = false; }

void CrowdManager::OnStart()
{
    Initialize();
    if (!crowdSound) {
        crowdSound = Ref<CrowdSound>(GetComponent<CrowdSound>());
        if (!crowdSound) Log::Warning("[CrowdManager] No crowd sound selected.", &Object());
    }
}

void CrowdManager::RecomputeBounds()
{
    // The first member replaces the box instead of growing it, so earlier bounds do not leak in.
    // With no members the previous bounds stay.
    bool first = true;
    for (auto& ref : crowdMembers) {
        const CrowdMember* m = ref.Get();
        if (!m) continue;
        Bounds b = m->DrawnBounds();
        if (first) crowdBounds = b;
        else crowdBounds.Encapsulate(b);
        first = false;
    }
}

// The order matters: members are moved and turned before they are measured, and BuildGroups slices
// the bounds that result. With no members it returns early and leaves enable as it was, which is
// false on start and on a reset from OnUpdate.
void CrowdManager::Initialize()
{
    crowdMembers.clear();
    crowdGroups.clear();
    SceneObject* parent = crowdMembersParent.Get();
    if (parent)
        for (CrowdMember* m : parent->GetComponentsInChildren<CrowdMember>(false)) crowdMembers.emplace_back(m);
    if (crowdMembers.empty()) {
        Log::Warning("[CrowdManager] CrowdManager failed to initialize.", &Object());
        return;
    }
    Random& random = Random::Engine();
    const int n = static_cast<int>(crowdMembers.size());
    if (randomizeCrowdMembers) {
        std::vector<int> p(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = i;
        // Fisher-Yates shuffle from the back; Range leaves out its upper bound, so the partner
        // index lies between 0 and k - 1. The member list keeps its order: only positions are
        // exchanged below, and a pair with a seated member is skipped.
        for (int k = n; k >= 1; --k) std::swap(p[static_cast<std::size_t>(k - 1)], p[static_cast<std::size_t>(random.Range(0, k))]);
        for (int i = 0; i < n; ++i) {
            CrowdMember* a = crowdMembers[static_cast<std::size_t>(i)].Get();
            CrowdMember* b = crowdMembers[static_cast<std::size_t>(p[static_cast<std::size_t>(i)])].Get();
            if (!a || !b || a->seated || b->seated) continue;
            Vec3 pa = a->GetTransform().Position();
            a->GetTransform().SetPosition(b->GetTransform().Position());
            b->GetTransform().SetPosition(pa);
        }
    }
    if (lookAtCameraOnStartup) CrowdLookAtCamera();
    RecomputeBounds();
    BuildGroups();
    // An activation still counting through the old list is stopped before a new one starts from
    // the first member.
    if (_activation) _activation.Stop();
    _activation = StartRoutine(Activate());
    CullCrowd(VelkorQualitySettings::GetQualityLevel());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &CrowdManager::CullCrowd);
    _camera = Ref<Camera>(Camera::Main());
    enable = true;
}

void CrowdManager::BuildGroups()
{
    // The enum's Z is 1 while the z component has index 2, so the value cannot be cast to an axis
    // index. b is the horizontal axis across the span.
    const int a = crowdSpanAxis == CrowdSpanAxis::X ? 0 : 2;
    const int b = a == 0 ? 2 : 0;
    const int n = std::max(1, crowdGroupCount);
    const Vec3 crowdSize = crowdBounds.Size();
    const float sizeA = Axis(crowdSize, a);
    const float length = sizeA / static_cast<float>(n);
    const float shuffle = crowdGroupShuffle * sizeA;

    Vec3 sliceCenter = crowdBounds.center, sliceSize = crowdSize;
    Axis(sliceSize, a) = length;
    // Centre of the first slice. With sizeA 30, a crowd centre of 0 and n = 3, length is 10 and
    // the centres are -10, 0 and 10.
    Axis(sliceCenter, a) = Axis(crowdBounds.center, a) - (sizeA * 0.5f - length * 0.5f);
    for (int k = 0; k < n; ++k) {
        CrowdGroup group;
        group.boundsGizmo = Bounds(sliceCenter, sliceSize);
        Vec3 size = sliceSize;
        // Across the span the box takes crowdGroupExpand instead of the crowd's own depth, and the
        // offset shifts it afterwards. With 50 and -25 it runs from 50 below the crowd's centre on
        // axis b up to that centre.
        Axis(size, b) = crowdGroupExpand;
        Bounds box(sliceCenter, size);
        // Members are placed by a point moved up to shuffle either way, so the outer boxes grow by
        // the same amount to keep the ends inside. A span of 30 with crowdGroupShuffle 0.1 gives
        // 3.
        if (k == 0) box.Encapsulate(box.Min() - Unit(a) * shuffle);
        if (k == n - 1) box.Encapsulate(box.Max() + Unit(a) * shuffle);
        box.center = box.center + Unit(b) * crowdGroupOffset;
        Vec3 min = box.Min(), max = box.Max();
        min.y = -10.0f;
        box.SetMinMax(min, max);
        group.bounds = box;
        crowdGroups.push_back(std::move(group));
        Axis(sliceCenter, a) += length;
    }
    Random& random = Random::Engine();
    for (auto& ref : crowdMembers) {
        CrowdMember* m = ref.Get();
        if (!m) continue;
        // The random shift blurs the borders, so a member near one may join the next group.
        // Neighbouring boxes share a face; the first match wins, which keeps a member in one
        // group.
        Vec3 point = m->DrawnBounds().center + Unit(a) * random.Range(-shuffle, shuffle);
        bool placed = false;
        for (auto& g : crowdGroups)
            if (g.bounds.Contains(point)) {
                g.groupMembers.push_back(ref);
                g.memberCount = static_cast<int>(g.groupMembers.size());
                placed = true;
                break;
            }
        // An unplaced member is still activated, culled and drawn for specials, but no group
        // passes excitement on to it.
        if (!placed) Log::Warning("[CrowdManager] Member " + m->Object().Name() + " was not assigned to a group.", &Object());
    }
    for (auto& ref : crowdMembers)
        if (CrowdMember* m = ref.Get())
            m->SetExcitementOffset(random.Range(-memberExcitementRandomOffset, memberExcitementRandomOffset));
}

// Starts one to four members per frame, which keeps their animations from beginning together. With
// 10 members and draws of 4, 3 and 4, the last draw is cut to 3. A member that is not live on its
// turn is passed over.
Routine CrowdManager::Activate()
{
    std::size_t counter = 0;
    for (;;) {
        const std::size_t count = crowdMembers.size();
        if (counter >= count) co_return;
        std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(Random::Engine().Range(1, 5)), count - counter);
        for (std::size_t i = 0; i < k; ++i)
            if (CrowdMember* m = crowdMembers[counter + i].Get(); Live(m)) m->Active();
        counter += k;
        co_await Wait::NextFrame();
    }
}

void CrowdManager::CullCrowd(VelkorQualityLevel level)
{
    if (IsDestroyed()) return;
    for (auto& ref : crowdMembers)
        if (CrowdMember* m = ref.Get())
            m->Object().SetActive(static_cast<int>(level) >= static_cast<int>(m->MinQualityForVisibility));
}

// ---- look-at ----

void CrowdManager::CrowdLookAtCamera()
{
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Transform& t = camera->GetTransform();
    for (auto& g : LookAtGroups) g.LookAtCamera(t.Position(), t.Forward());
}

void CrowdManager::OnCameraChange()
{
    _camera = Ref<Camera>(Camera::Main());
    CrowdLookAtCamera();
}

void CrowdManager::TurnLookAtGroups()
{
    if (!(lookAtCameraUpdateRate > 0.0f) || LookAtGroups.empty()) return;
    if (lookAtCameraUpdateRate >= 1.0f) {
        CrowdLookAtCamera();
        return;
    }
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Transform& t = camera->GetTransform();
    const int count = static_cast<int>(LookAtGroups.size());
    // Rounding up turns at least one group per frame at any positive rate: 0.25 with 10 groups
    // gives 3, and the next frame carries on after them.
    const int turns = static_cast<int>(std::ceil(lookAtCameraUpdateRate * static_cast<float>(count)));
    for (int i = 0; i < turns; ++i) {
        // Wraps the stored index before use, since it equals count after the last group and may be
        // out of range after a new bake; -1 with 4 groups becomes 3.
        int index = ((lookAtCameraCrowdGroupIndex % count) + count) % count;
        LookAtGroups[static_cast<std::size_t>(index)].LookAtCamera(t.Position(), t.Forward());
        lookAtCameraCrowdGroupIndex = index + 1;
    }
}

// The grid covers x and z whatever crowdSpanAxis says. A crowdGroupCount of 3 gives at most 9
// groups, as empty cells are dropped; zero or less leaves none.
void CrowdManager::Bake()
{
    if (crowdMembers.empty())
        if (SceneObject* parent = crowdMembersParent.Get())
            for (CrowdMember* m : parent->GetComponentsInChildren<CrowdMember>(true)) crowdMembers.emplace_back(m);
    for (auto& ref : crowdMembers)
        if (CrowdMember* m = ref.Get())
            if (SceneObject* shadow = m->shadowCaster.Get()) shadow->SetActive(false);
    RecomputeBounds();
    LookAtGroups.clear();
    const int n = crowdGroupCount;
    if (n <= 0) return;
    const Vec3 min = crowdBounds.Min(), size = crowdBounds.Size();
    const float w = size.x / static_cast<float>(n), d = size.z / static_cast<float>(n);
    // Adjacent cells share edges, so a member standing on one could match twice; taken leaves it
    // with the first cell.
    std::vector<bool> taken(crowdMembers.size(), false);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Bounds cell(Vec3{min.x + w * (static_cast<float>(i) + 0.5f), crowdBounds.center.y, min.z + d * (static_cast<float>(j) + 0.5f)},
                        Vec3{w, size.y, d});
            CrowdLookatGroup group;
            Vec3 sum;
            for (std::size_t k = 0; k < crowdMembers.size(); ++k) {
                CrowdMember* m = crowdMembers[k].Get();
                if (!m || taken[k] || !cell.Contains(m->GetTransform().Position())) continue;
                taken[k] = true;
                group.Members.push_back(crowdMembers[k]);
                sum += m->GetTransform().Position();
            }
            if (group.Members.empty()) continue;
            group.GroupBounds = Bounds(sum / static_cast<float>(group.Members.size()), Vec3::Zero());
            for (auto& m : group.Members) group.GroupBounds.Encapsulate(m->GetTransform().Position());
            LookAtGroups.push_back(std::move(group));
        }
}

// ---- per frame ----

void CrowdManager::FireSpecials()
{
    const double now = Time::Time();
    if (!specialAnim || !(now > specialAnimTriggerLastTime + specialAnimTriggerInterval)) return;
    Random& random = Random::Engine();
    // The limit grows with the frame's length: rate 20 and a frame of 0.03125 s give 18.75, cut to
    // 18, so 0 to 17 draws follow. A member can be drawn twice, and a draw that hits an inactive
    // one is lost.
    const int m = static_cast<int>(specialAnimTriggerRate * Time::DeltaTime() * 30.0f);
    specialAnimTriggerCount = m > 0 ? random.Range(0, m) : 0;
    const int count = static_cast<int>(crowdMembers.size());
    for (int i = 0; i < specialAnimTriggerCount && count > 0; ++i)
        if (CrowdMember* member = crowdMembers[static_cast<std::size_t>(random.Range(0, count))].Get(); Live(member))
            member->FireSpecial();
    specialAnimTriggerLastTime = now;
}

void CrowdManager::OnUpdate()
{
    if (resetCrowdMembers) {
        // Switched off first, so that a failed Initialize leaves the crowd idle.
        enable = false;
        resetCrowdMembers = false;
        Initialize();
    }
    if (!enable) return;
    if (updateLookAtCamera) {
        updateLookAtCamera = false;
        CrowdLookAtCamera();
    }
    // The camera that renders is the one the crowd faces.
    if (Camera::Main() != _camera.Get()) OnCameraChange();
    for (auto& g : crowdGroups)
        if (g.updatingMembers) g.UpdateCrowd(memberToUpdatePerFrame);
    FireSpecials();

    const float dt = Time::DeltaTime();
    float sum = 0.0f;
    for (const auto& g : crowdGroups) sum += g.excitement;
    excitementAverageTarget = crowdGroups.empty() ? 0.0f : sum / static_cast<float>(crowdGroups.size());
    if (excitementAverageTarget != excitementAverage) {
        float gap = excitementAverageTarget - excitementAverage;
        // Closes part of the gap: average 0.2, target 0.6, rate 5 and dt 0.02 add 0.04. Clamp01
        // keeps a long frame from overshooting, and inside the threshold the average snaps to the
        // target so that it settles.
        if (std::fabs(gap) > excitementAverageThreshold) excitementAverage += gap * Clamp01(excitementAverageChangeRate * dt);
        else excitementAverage = excitementAverageTarget;
    }
    const double now = Time::Time();
    if (excitementFade && now > excitementUpdateLastTime + excitementFadeInterval) {
        // A target no higher than last frame's takes the dropping rate, so a steady crowd fades
        // fast too. The defaults take off 0.0025 per interval while rising and 0.05 otherwise.
        // excitementAverageTargetOld must be updated after this comparison.
        float rate = excitementAverageTarget > excitementAverageTargetOld ? excitementFadeRate : excitementFadeRateWhenDropping;
        for (auto& g : crowdGroups) g.AddExcitement(-excitementFadeInterval * rate);
        excitementUpdateLastTime = now;
    }
    excitementAverageTargetOld = excitementAverageTarget;
    if (CrowdSound* sound = crowdSound.Get()) sound->excitement = excitementAverage;
    if (CrowdCameraFlashTrigger* flashes = crowdCameraFlashTrigger.Get()) flashes->excitement = excitementAverage;
    if (test) {
        // Set after the average was computed, so the test value starts to show in it on the next
        // frame.
        SetExcitement(testExcitement);
        CullCrowd(testingQualityLevel);
    }
    TurnLookAtGroups();
}

void CrowdManager::OnDestroy()
{
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &CrowdManager::CullCrowd);
    auto& slot = PerEngine<CrowdSlot>().crowd;
    // Another live manager cached in the slot is kept.
    if (slot.Get() == this || !slot) slot.Reset();
}
