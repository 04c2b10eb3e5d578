/*
 * Adapts the catalogue's factories and unlock tracker to the ProfileCatalogue interface that the
 * profile side queries. Once Install has registered it, each override looks up its source on
 * demand, so the class needs no fields.
 */
#pragma once

#include "profile/ProfileServices.h"

// Answers the profile's catalogue questions from the current factories and catalogue tracker.
class ProfileCatalogueBridge : public ProfileCatalogue {
public:
    // Registers the bridge with the profile's services.
    static void Install();
    // Leaves the profile's services with no catalogue at all; an earlier one is not restored.
    static void Uninstall();

    // Alloy and Tire give the same answer, as one factory serves both.
    bool HasFactory(FactoryType type) const override;
    std::optional<std::string> IdToName(FactoryType type, int32_t id) const override;
    std::optional<int32_t> NameToId(FactoryType type, std::string_view name) const override;

    const ChassisData* Chassis(std::string_view name) const override;
    const EngineData* Engine(std::string_view name) const override;
    const AlloyData* Alloy(std::string_view name) const override;
    const RubberData* Rubber(std::string_view name) const override;
    const SkinData* Skin(std::string_view name) const override;

    // The queries below depend on the tracker; without it they return null, an empty optional or
    // an empty list.
    bool HasTracker() const override;
    std::optional<std::string> CarNameForChassisId(int32_t chassisId) const override;
    std::shared_ptr<CarProfile> StarterCarSetup() const override;
    std::shared_ptr<CarProfile> TaxiCarSetup() const override;
    std::shared_ptr<CarProfile> CarSetupForItem(std::string_view unlockName) const override;
    std::vector<FreePartItem> AlloyUnlocks() const override;
    std::vector<FreePartItem> SkinUnlocks() const override;
    std::vector<TyreUnlockItem> TyreUnlocks() const override;
    std::optional<UnlockInfo> GetUnlock(std::string_view unlockName) const override;
    std::optional<int32_t> UnlockNameToId(std::string_view unlockName) const override;
};
