/*
 * Keeps the player's licence plates in a list whose slot 0 is the default plate, with the slots
 * after it filled from a template up to the stored slot count. Loading runs SyncPlates, which tops
 * up the list and rebuilds slot 0, and then the hook for the load step. AddPlate gives each plate
 * a fresh id from GetNewID, and GetPlate finds plates by that id.
 */
#include "profile/PlayerPlateStorage.h"

#include <algorithm>
#include <climits>

#include "platform/engine/Log.h"
#include "platform/math/Random.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"

namespace {

// More slots than anyone can buy; a stored count above it is not followed.
constexpr int32_t kMaxPlateSlots = 256;

// The hook's plate is cloned because callers change its ID and IsDefault, which would otherwise
// alter the hook's own object.
std::shared_ptr<CustomPlateInfo> DefaultTemplate() {
    const auto& hook = ProfileServices::Hooks().defaultPlate;
    auto plate = hook ? hook() : nullptr;
    return plate ? plate->Clone() : std::make_shared<CustomPlateInfo>();
}

} // namespace

// Copying the record alone would share the four colour objects with the source, so each is cloned;
// a null colour stays null. The ID is copied too.
std::shared_ptr<CustomPlateInfo> CustomPlateInfo::Clone() const {
    auto copy = std::make_shared<CustomPlateInfo>(*this);
    auto clone = [](const std::shared_ptr<ColorProfile>& c) { return c ? c->Clone() : nullptr; };
    copy->PrimaryTextColour = clone(PrimaryTextColour);
    copy->SecondaryTextColour = clone(SecondaryTextColour);
    copy->SkinColour = clone(SkinColour);
    copy->TrimColour = clone(TrimColour);
    return copy;
}

float CustomPlateInfo::GetRepBonus() const {
    const auto& hook = ProfileServices::Hooks().plateRepBonus;
    return hook ? hook(BaseID, ShapeID) : 0.0f;
}

bool operator==(const CustomPlateInfo& a, const CustomPlateInfo& b) {
    return a.ID == b.ID && a.AppliedCarID == b.AppliedCarID && a.BaseID == b.BaseID && a.IsDefault == b.IsDefault &&
           a.PrimaryText == b.PrimaryText && SameRecord(a.PrimaryTextColour, b.PrimaryTextColour) &&
           a.secondaryText == b.secondaryText && SameRecord(a.SecondaryTextColour, b.SecondaryTextColour) &&
           SameRecord(a.SkinColour, b.SkinColour) && SameRecord(a.TrimColour, b.TrimColour) && a.ShapeID == b.ShapeID;
}

void PlayerPlateStorage::OnLoad() {
    SyncPlates();
    if (const auto& hook = ProfileServices::Hooks().onPlatesLoaded) hook();
}

void PlayerPlateStorage::SyncPlates() {
    // Slot 0 comes on top of the counted slots, so a count of 3 fills the list to 4 plates, and 0
    // or less still gives 1. PlateSlots itself is not overwritten.
    const int32_t slots = std::clamp(PlateSlots, 0, kMaxPlateSlots);
    if (slots != PlateSlots) Platform::Log::Warning("[PlayerPlateStorage] plate slot count out of range, not followed");
    while (static_cast<int32_t>(m_plates.size()) <= slots) AddPlate(DefaultTemplate());
    // The old id is kept so that lookups by it still find slot 0 after the replacement.
    const int32_t id = m_plates.front() ? m_plates.front()->ID : GetNewID();
    auto fresh = DefaultTemplate();
    fresh->ID = id;
    fresh->IsDefault = true;
    m_plates.front() = fresh;
    if (const auto& hook = ProfileServices::Hooks().requestPlateCapture) hook();
}

void PlayerPlateStorage::AddPlate(std::shared_ptr<CustomPlateInfo> plate) {
    if (!plate) return;
    plate->ID = GetNewID();
    m_plates.push_back(std::move(plate));
}

int32_t PlayerPlateStorage::GetNewID() {
    int32_t candidate = m_IDCounter;
    const auto& hook = ProfileServices::Hooks().randomRange;
    // The first plate gets 0; the next finds 0 taken and draws random numbers until one is free.
    while (DoesIDExist(candidate)) {
        candidate = hook ? hook(0, INT32_MAX) : Platform::Random::Engine().Range(0, INT32_MAX);
        m_IDCounter = candidate;
    }
    return candidate;
}

bool PlayerPlateStorage::DoesIDExist(int32_t id) const {
    return std::any_of(m_plates.begin(), m_plates.end(), [id](const auto& p) { return p && p->ID == id; });
}

std::shared_ptr<CustomPlateInfo> PlayerPlateStorage::GetPlate(int32_t id) {
    for (auto& plate : m_plates)
        if (plate && plate->ID == id) return plate;
    if (m_plates.empty()) {
        Platform::Log::Error("[custom plates] m_plates not initialised, something has gone very wrong, providing a default");
        auto plate = DefaultTemplate();
        plate->ID = GetNewID();
        plate->IsDefault = true;
        m_plates.push_back(plate);
        return plate;
    }
    return m_plates.front();
}

bool operator==(const PlayerPlateStorage& a, const PlayerPlateStorage& b) {
    return SameRecords(a.m_plates, b.m_plates) && a.PlateSlots == b.PlateSlots &&
           a.PlateSlotsBoughtWithCash == b.PlateSlotsBoughtWithCash;
}
