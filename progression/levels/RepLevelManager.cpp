/*
 * Turns the player's total reputation into a level, the bounds of that level and the progress
 * through it, using two lists loaded from JSON: the running totals at which levels begin and the
 * amount each level takes. Loading checks everything before it replaces anything. The current
 * reputation comes from the live profile on each call, so nothing here goes stale. The instance
 * sits in a per-engine slot, and a resume from pause writes the reputation back through the
 * profile's setter.
 */
#include "progression/levels/RepLevelManager.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"

namespace {

constexpr const char* kTag = "[RepLevelManager] ";

Platform::Ref<RepLevelManager>& Slot() { return Platform::PerEngineValue<RepLevelManager, Platform::Ref<RepLevelManager>>(); }

// The search compares whole reputation, truncated toward zero; out-of-range values saturate.
int Truncated(float rep) {
    // Converting NaN or a value outside the int range is undefined, hence the tests before the
    // cast. INT_MAX as a float rounds up to 2147483648, so the comparison has to include equality.
    if (std::isnan(rep)) return 0;
    if (rep >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (rep <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rep);
}

// May leave part of the list in out when it fails, so the caller must then discard it. A number
// written as 1.0 is not an integer here and fails the whole list.
bool ReadInts(const nlohmann::json& data, const char* key, std::vector<int>& out) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_array()) return false;
    for (const auto& v : *it) {
        if (!v.is_number_integer()) return false;
        out.push_back(v.get<int>());
    }
    return true;
}

} // namespace

RepLevelManager* RepLevelManager::Instance() {
    auto& slot = Slot();
    if (slot) return slot.Get();
    if (!Platform::Engine::Current()) return nullptr;
    if (auto* found = Platform::SceneObject::FindObjectOfType<RepLevelManager>(false)) slot = found;
    return slot.Get();
}

float RepLevelManager::GetCurrentRep() {
    const auto& profile = ProfileSave::Live();
    return profile ? profile->GetPlayerRep() : 0.0f;
}

int RepLevelManager::GetCurrentRepLevel() const { return GetLevelFromRep(GetCurrentRep()); }

// The level is the number of thresholds reached. With 100, 300 and 600, a reputation of 99 is
// level 0, 100 is level 1, and 600 or more is level 3. The raw float is compared here, not the
// truncated one.
int RepLevelManager::GetLevelFromRep(float rep) const {
    const auto& t = _iTotalRepLevelsNeeded;
    for (std::size_t k = 0; k < t.size(); ++k)
        if (rep < static_cast<float>(t[k])) return static_cast<int>(k);
    return static_cast<int>(t.size());
}

// A negative index means no threshold lies below the reputation, so the level starts at 0.
float RepLevelManager::GetMinRepForLevelFromRep(float rep) const {
    const auto& t = _iTotalRepLevelsNeeded;
    if (t.empty()) return 0.0f;
    const int i = GetIndexOfHighestValueLessThanTarget(t, Truncated(rep));
    return i < 0 ? 0.0f : static_cast<float>(t[static_cast<std::size_t>(std::min(i, GetMaxLevel() - 1))]);
}

// The upper bound is the threshold after the one that starts the level. For thresholds 100, 300
// and 600, index 0 gives 300 and index -1 gives 100; past the last threshold the index is held at
// the end of the list.
float RepLevelManager::GetMaxRepForLevelFromRep(float rep) const {
    const auto& t = _iTotalRepLevelsNeeded;
    if (t.empty()) return 0.0f;
    const int i = GetIndexOfHighestValueLessThanTarget(t, Truncated(rep));
    return static_cast<float>(t[static_cast<std::size_t>(std::clamp(i + 1, 0, GetMaxLevel() - 1))]);
}

float RepLevelManager::GetRepLevelProgress(float rep) const {
    const float min = GetMinRepForLevelFromRep(rep);
    const float max = GetMaxRepForLevelFromRep(rep);
    // Both bounds meet at the top level and when no levels are loaded; this counts as complete and
    // avoids a division by zero. Between 100 and 300, a reputation of 150 gives 50 / 200, or 0.25.
    if (max - min == 0.0f) return 1.0f;
    return (rep - min) / (max - min);
}

// The index comes from the running totals but is used on the list of amounts per level, so it is
// clamped to that list's own length. Without totals the index is -1 and the first amount is
// returned.
float RepLevelManager::GetRepInLevel(float rep) const {
    const auto& p = _iRepLevelsNeeded;
    if (p.empty()) return 0.0f;
    const int i = _iTotalRepLevelsNeeded.empty() ? -1 : GetIndexOfHighestValueLessThanTarget(_iTotalRepLevelsNeeded, Truncated(rep));
    return static_cast<float>(p[static_cast<std::size_t>(std::clamp(i + 1, 0, static_cast<int>(p.size()) - 1))]);
}

// Returns the reputation needed for the last level, not a level number.
float RepLevelManager::GetMaxRepLevel() const {
    return _iTotalRepLevelsNeeded.empty() ? 0.0f : static_cast<float>(_iTotalRepLevelsNeeded.back());
}

// Measures the whole career against the last threshold, unlike GetRepLevelProgress, which covers
// one level. With no threshold to reach it is complete.
float RepLevelManager::GetPlayerProgress() const {
    const float top = GetMaxRepLevel();
    if (top == 0.0f) return 1.0f;
    return std::clamp(GetCurrentRep() / top, 0.0f, 1.0f);
}

float RepLevelManager::LevelFraction(int level) const {
    const int top = GetMaxLevel();
    return top == 0 ? 0.0f : static_cast<float>(level) / static_cast<float>(top);
}

// Raises the reputation to the start of its level if it lies below, so a negative value becomes 0
// when the search finds no threshold under it. FLT_MAX caps an infinite value.
void RepLevelManager::UpdateRepOnGarageEntry() {
    if (!VelkorSaveSystem::ExistsAndIsInitialized()) return;
    const auto& profile = ProfileSave::Live();
    if (!profile) return;
    const float current = profile->GetPlayerRep();
    const float min = GetMinRepForLevelFromRep(current);
    // Written also when unchanged: the setter reports a level change.
    profile->SetPlayerRep(std::min(std::max(current, min), FLT_MAX));
}

// Reads into local lists first, so a failed load leaves the present levels untouched.
bool RepLevelManager::Load(const nlohmann::json& data) {
    std::vector<int> total, per;
    if (!data.is_object() || !ReadInts(data, "totalRepLevelsNeeded", total) || !ReadInts(data, "repLevelsNeeded", per)) {
        Platform::Log::Error(std::string(kTag) + "reputation levels are not lists of whole numbers; no levels");
        return false;
    }
    // The level search stops at the first threshold above the reputation, which gives the right
    // level only for ascending totals. Equal neighbours pass.
    if (!std::is_sorted(total.begin(), total.end())) {
        Platform::Log::Error(std::string(kTag) + "reputation thresholds are not ascending; no levels");
        return false;
    }
    _iTotalRepLevelsNeeded = std::move(total);
    _iRepLevelsNeeded = std::move(per);
    auto n = data.find("repLevelNumber");
    // Falls back on GetMaxLevel() when the number is missing or not whole; this comes after the
    // new lists are in place.
    _iRepLevelNumber = n != data.end() && n->is_number_integer() ? n->get<int>() : GetMaxLevel();
    return true;
}

bool RepLevelManager::LoadFromResources() {
    auto data = Platform::Resources::LoadJson("Progression/RepLevels");
    if (!data) {
        Platform::Log::Error(std::string(kTag) + "rep levels not set up");
        return false;
    }
    return Load(*data);
}

// The first instance to claim the slot stays across scene loads; a later one destroys its own
// object and never takes the slot.
void RepLevelManager::OnCreate() {
    auto& slot = Slot();
    if (slot && slot.Get() != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    slot = this;
    Platform::SceneObject::KeepAcrossLoads(&Object());
}

void RepLevelManager::OnDestroy() {
    auto& slot = Slot();
    // Releases the slot only for its owner, so the end of a duplicate does not unregister the live
    // manager.
    if (slot.Get() == this) slot = nullptr;
}

void RepLevelManager::OnPause(bool paused) {
    // Resuming can come before the save system is up; UpdateRepOnGarageEntry checks that itself
    // and then does nothing.
    if (!paused) UpdateRepOnGarageEntry();
}
