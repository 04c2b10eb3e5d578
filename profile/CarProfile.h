#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/CarProfileTuneData.h"
#include "profile/IntIDs.h"
#include "profile/PartProfiles.h"

class WorkItem;
class CustomPlateInfo;

// One car the player owns (or one shown, test-driven or raced by someone else). Parts are kept by
// factory id; names resolve through the factories' maps on demand.
class CarProfile {
public:
    int32_t UniqueID = -1;
    std::optional<std::string> _strGivenCarName;
    float _fCarReputation = 0.0f;
    int32_t TargetCarFactoryID = IntIDs::NULL_ID;
    int32_t EquippedSkinFactoryID = IntIDs::NULL_ID;
    int32_t EquippedAlloyFactoryID = IntIDs::NULL_ID;
    int32_t EquippedTireFactoryID = IntIDs::NULL_ID;
    int32_t EquippedEngineFactoryID = IntIDs::NULL_ID;
    std::vector<std::shared_ptr<WorkItem>> _witWorkItems;
    std::map<int32_t, std::shared_ptr<EngineProfile>> EngineProfiles;
    std::map<int32_t, std::shared_ptr<TireProfile>> TireProfiles;
    std::map<int32_t, std::shared_ptr<AlloyProfile>> AlloyProfiles;
    std::map<int32_t, std::shared_ptr<SkinProfile>> SkinProfiles;
    std::shared_ptr<CarProfileTuneData> TuneData;
    int32_t CustomPlateID = 0;
    int32_t EquippedRearAlloyFactoryID = IntIDs::NULL_ID; // -1: the front rim on both axles
    // Not saved: set only on cars read from the byte stream.
    std::shared_ptr<CustomPlateInfo> m_overridePlate;
    std::shared_ptr<SkinProfile> MultiplayerSkinProfile;

    CarProfile() = default;

    // Creation and copies.
    static std::shared_ptr<CarProfile> CreateDefault();
    static std::shared_ptr<CarProfile> CreateTaxi();
    static void SetDefaultTaxiValues(CarProfile& profile);
    std::shared_ptr<CarProfile> Clone() const;

    // Name properties through the factories' maps: nullopt when the id is unknown; setters give
    // false (logged) for a name the factory lacks and leave the id as it was.
    std::optional<std::string> _strCarChassisName() const;
    bool Set_strCarChassisName(std::string_view name);
    std::optional<std::string> _strCarChassisSkin() const;
    bool Set_strCarChassisSkin(std::string_view name);
    std::optional<std::string> _strCarAlloyMesh() const;
    bool Set_strCarAlloyMesh(std::string_view name);
    std::optional<std::string> _strCarRearAlloyMesh() const;
    bool Set_strCarRearAlloyMesh(std::string_view name);
    std::optional<std::string> _strActiveTire() const;
    bool Set_strActiveTire(std::string_view name);
    std::optional<std::string> _strEngineName() const;
    bool Set_strEngineName(std::string_view name);

    bool IsTaxi() const;
    const std::shared_ptr<CustomPlateInfo>& OverridePlate() const { return m_overridePlate; }
    void SetOverridePlate(std::shared_ptr<CustomPlateInfo> plate) { m_overridePlate = std::move(plate); }

    // Engines (an empty name means the fitted engine).
    void AddEngineProfile(std::shared_ptr<EngineProfile> profile);
    void AddEngineProfile(std::string_view engineName, float upgradeLevel, bool blown);
    std::shared_ptr<EngineProfile> GetEngineProfile(std::string_view engineName = {}) const;
    bool DoesPlayerOwnEngine(std::string_view engineName) const;
    bool RemoveEngineProfile(const std::shared_ptr<EngineProfile>& profile);
    bool IsEngineBlown(std::string_view engineName = {}) const;
    void SetEngineBlownState(std::string_view engineName, bool blown);
    float GetEngineUpgradeLevel(std::string_view engineName = {}) const;
    void SetEngineUpgradeLevel(float level, std::string_view engineName = {});
    float GetEngineNextUpgradeLevel(std::string_view engineName = {}) const;

    // Tyres (an empty name means the fitted tyre).
    bool AddTyreProfile(std::shared_ptr<TireProfile> profile);
    std::shared_ptr<TireProfile> GetTyreProfile(std::string_view tyreName) const;
    bool HasTyreProfile(std::string_view tyreName) const;
    std::shared_ptr<TireProfile> GetActiveTireProfile() const;
    void RemoveTyreProfile(std::string_view tyreName = {});
    void EquipPlayerWithReTreads();
    float GetTireWear() const;
    void SetTireWear(float wear, std::string_view tyreName = {});

    // Rims and skins.
    void AddAlloy(std::shared_ptr<AlloyProfile> profile);
    std::shared_ptr<AlloyProfile> GetAlloyProfile(std::string_view alloyName) const;
    void AddSkin(std::string_view skinName);
    bool HasSkin(std::string_view skinName) const;
    std::shared_ptr<SkinProfile> GetSkinProfile(std::string_view skinName) const;
    bool RemoveSkin(std::string_view skinName);
    float GetBurnValue() const;
    void SetSkinBurnValue(float value);
    bool IsBurnt() const { return GetBurnValue() > 0.0f; }

    // Work on the car.
    void AddWorkItem(std::shared_ptr<WorkItem> item);
    bool RemoveWorkItem(const std::shared_ptr<WorkItem>& item);
    std::shared_ptr<WorkItem> FindWorkItem(std::string_view name) const;
    bool IsAvailableForUse() const;

    // Reputation and tuning.
    void AddRepToCar(float amount);
    void SetCarRep(float value);
    float GetCarRep() const { return _fCarReputation; }
    const std::shared_ptr<CarProfileTuneData>& GetTuneData() const { return TuneData; }
    void SetTuneData(const CarProfileTuneData& data);

    // Derived statistics, computed from the catalogue on each call.
    float GetCarWeight() const;
    float GetMinCarWeight(bool allEngines) const;
    float GetCarTorque() const;
    float GetCarMaxTorque(bool allEngines) const;
    float GetCarHorsePower() const;
    float GetCarMaxHorsePower() const;
    float GetCarCooling() const;
    float GetCarMaxCooling(bool allEngines) const;
    float GetTireGrip() const;
    float GetTireSmoke() const;
    float GetTireWearRate() const;
    float GetCarRepBonus();
    float GetMaxRepBonus() const;

    // Owned parts that are fitted, or free and unlocked at reputation 0.
    void GrantAllZeroCostZeroRepAndEquippedProfiles();

    // The car byte stream: the car's name, reputation, fitted parts with their colours, tune data,
    // plate, paint burn, engine level and tyre wear. None (logged) when a fitted part is not owned,
    // there is no tune data or plate, or the name is over 255 units. A rear rim id of -1 is
    // replaced by the front rim's id on this profile first.
    std::optional<std::vector<uint8_t>> GetByteStreamProfile();
    // Reads a car from the byte stream; trailing groups may be missing. A stream cut inside a
    // group, or naming parts the catalogue lacks, gives the live profile's car of the same
    // chassis (else its active car, else none), logged. The car is also handed out through out.
    static std::shared_ptr<CarProfile> GetCarProfileFromStream(std::span<const uint8_t> bytes,
                                                               std::shared_ptr<CarProfile>* out = nullptr);
    static constexpr size_t kMaxStreamTuneRecord = 46;
    static constexpr size_t kMaxStreamPlateRecord = 4096;

    // Deep comparison of the saved members (the two byte-stream members are not compared).
    friend bool operator==(const CarProfile& a, const CarProfile& b);
};
