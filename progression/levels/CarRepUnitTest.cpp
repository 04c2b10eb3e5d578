/*
 * Adds reputation through the live profile on request, then copies the player's and the car's
 * current figures from the profile and the level managers into public fields for display.
 */
#include "progression/levels/CarRepUnitTest.h"

#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "progression/levels/CarRepLevelManager.h"
#include "progression/levels/RepLevelManager.h"

// The first active car found is kept, so the figures stay with that car when the player switches.
std::shared_ptr<CarProfile> CarRepUnitTest::GetActiveCar() {
    if (!m_car)
        if (const auto& profile = ProfileSave::Live()) m_car = profile->ActiveCarProfile();
    return m_car;
}

void CarRepUnitTest::AddRepToPlayer() {
    if (const auto& profile = ProfileSave::Live()) profile->AddPlayerRep(_fRepToAdd, true);
    UpdateValeus();
}

void CarRepUnitTest::UpdateValeus() {
    _fPlayerRep = RepLevelManager::GetCurrentRep();
    if (auto* levels = RepLevelManager::Instance()) _iPlayerLevel = levels->GetCurrentRepLevel();
    auto* cars = CarRepLevelManager::Instance();
    auto car = GetActiveCar();
    // The player's figures are already refreshed here; the car's keep their last values.
    if (!cars || !car) return;
    _fCarRep = car->_fCarReputation;
    _iCarLevel = cars->GetCarRepLevel(car);
    _fPercentThroughLevel = cars->GetPercentThroughLevel(car);
    _fLevelAmount = cars->GetRepInCarLevel(car);
    _fRepEarntInLevel = cars->GetRepEarntInLevel(car);
}
