#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profile/ColorProfile.h"

// One licence plate the player designs. The licence-plate subsystem draws and edits it; the
// record lives here because the profile stores it.
class CustomPlateInfo {
public:
    int32_t ID = 0;
    int32_t AppliedCarID = -1;
    int32_t BaseID = -1;
    bool IsDefault = false;
    std::string PrimaryText = "VELKOR";
    std::shared_ptr<ColorProfile> PrimaryTextColour = std::make_shared<ColorProfile>();
    std::string secondaryText = "VEVOZER";
    std::shared_ptr<ColorProfile> SecondaryTextColour = std::make_shared<ColorProfile>();
    std::shared_ptr<ColorProfile> SkinColour = std::make_shared<ColorProfile>();
    std::shared_ptr<ColorProfile> TrimColour = std::make_shared<ColorProfile>();
    int32_t ShapeID = -1;

    // A copy with cloned colours.
    std::shared_ptr<CustomPlateInfo> Clone() const;
    // Base bonus plus shape bonus, through the plate hooks; 0 without them.
    float GetRepBonus() const;

    // The plate byte record: ID, BaseID, the two texts (byte count as a 7-bit varint, UTF-8),
    // the two text colours, ShapeID, skin and trim colours (red, green, blue bytes each).
    std::optional<std::vector<uint8_t>> Serialize() const;
    // None (logged) when the record ends early or a text is not UTF-8; colours read back
    // opaque and gloss, IsDefault false.
    static std::shared_ptr<CustomPlateInfo> Deserialize(std::span<const uint8_t> bytes);

    friend bool operator==(const CustomPlateInfo& a, const CustomPlateInfo& b);
};

// The player's plates; slot 0 is the default plate.
class PlayerPlateStorage {
public:
    std::vector<std::shared_ptr<CustomPlateInfo>> m_plates;
    int32_t PlateSlots = 0;
    int32_t PlateSlotsBoughtWithCash = 0;
    int32_t m_IDCounter = 0; // not stored

    const std::vector<std::shared_ptr<CustomPlateInfo>>& Plates() const { return m_plates; }
    std::shared_ptr<CustomPlateInfo> Default() const { return m_plates.empty() ? nullptr : m_plates.front(); }

    // SyncPlates, then the plate hooks' load step (icon re-rendering on quality changes).
    void OnLoad();
    void SyncPlates();
    void AddPlate(std::shared_ptr<CustomPlateInfo> plate);
    int32_t GetNewID();
    bool DoesIDExist(int32_t id) const;
    // The plate with the id, else slot 0 (repaired when the list is empty).
    std::shared_ptr<CustomPlateInfo> GetPlate(int32_t id);

    // Compares the stored members only.
    friend bool operator==(const PlayerPlateStorage& a, const PlayerPlateStorage& b);
};
