#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/garage/GarageCarTracker.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Ref.h"

class CarProfile;
class ColorProfile;

// The garage scene's shown car: follows the active car, shows what the stores put there with
// their previews, and rebuilds or updates the car object only where the shown profile changed.
class GarageCarManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GarageCarManager)
    GarageCarManager() = default;
    GarageCarManager(const GarageCarManager& other);

    std::shared_ptr<GarageCarTracker> _primaryCar;
    std::shared_ptr<GarageCarTracker> _gctTempCarTracker; // the primary or none
    bool _realtimeColorPreviewActiveSKIN = false;
    bool _realtimeColorPreviewActiveTYRES = false;
    bool _realtimeColorPreviewActiveALLOYS = false;
    CarSetupType _cstSelectedCarSetup = CarSetupType::ENGINE_MENU;
    std::vector<Platform::Ref<Platform::SceneObject>> _trnParkingSpots;

    static GarageCarManager* Instance() { return s_gcmGarageCarManager->Get(); }
    static bool IsGarageCarManagerSetup() { return static_cast<bool>(s_gcmGarageCarManager.get()); }

    std::shared_ptr<GarageCarTracker> GetActivePlayerCar();
    const std::shared_ptr<GarageCarTracker>& GetPrimaryCarTracker() const { return _primaryCar; }
    void UpdateTrackedCars();
    void UpdateCarSetup();
    void AddTempCar(const std::shared_ptr<CarProfile>& profile);
    void RemoveTempCar();

    // Previews go to the primary tracker whatever car id is passed.
    void SetEngineMods(const std::string& engineName, float upgradeLevel, int32_t carID);
    void SetSkinMods(const std::string& skinName, int32_t carID, const std::shared_ptr<ColorProfile>& colour,
                     bool applyCustomColours, bool livePreview);
    void SetTireMods(const std::string& tyreName, int32_t carID, bool livePreview,
                     const std::shared_ptr<ColorProfile>& colour);
    void SetAlloyMods(const std::string& alloyName, int32_t carID, const std::shared_ptr<ColorProfile>& colour,
                      bool applyCustomColours, bool livePreview, bool front, bool back);
    void SetActiveSkinModColorPreview(const std::shared_ptr<ColorProfile>& colour);
    void SetActiveTyreColorPreview(const std::shared_ptr<ColorProfile>& colour);
    void SetActiveAlloyColorPreview(const std::shared_ptr<ColorProfile>& colour);
    void SetActiveRearAlloyColorPreview(const std::shared_ptr<ColorProfile>& colour);

    void ClearEngineMods(int32_t carID);
    void ClearSkinMods(int32_t carID);
    void ClearTyreMods(int32_t carID);
    void ClearAlloyMods(int32_t carID);
    void ClearAllMods(int32_t carID);
    void ClearAllModsOnAllCars();

    // Paint just bought covers the shown car's burns at once.
    void ResetSkinBurnValue();

    Platform::SceneObject* GetParkingSpot(int index) const;
    int GetParkingSpotCount() const;
    bool Initalise() { return true; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    GarageCarTracker* PrimaryOrBuild(const char* missingMessage);
    static inline PerEngineStatic<struct GarageCarManagerInstanceTag, Platform::Ref<GarageCarManager>> s_gcmGarageCarManager;
    bool m_tempCarsTouched = false; // AddTempCar or RemoveTempCar has run in this scene
};
