#pragma once

#include <memory>

#include "platform/engine/Component.h"

class CarProfile;

// Debug panel of the player's and the active car's reputation: adds _fRepToAdd to both and shows
// the levels the managers give.
class CarRepUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarRepUnitTest)
    CarRepUnitTest() = default;
    CarRepUnitTest(const CarRepUnitTest& o) : Platform::Component(), _fRepToAdd(o._fRepToAdd) {}

    float _fPlayerRep = 0, _fCarRep = 0, _fPercentThroughLevel = 0, _fLevelAmount = 0, _fRepEarntInLevel = 0;
    int _iPlayerLevel = 0, _iCarLevel = 0;
    float _fRepToAdd = 100;

    std::shared_ptr<CarProfile> GetActiveCar();
    void AddRepToPlayer();
    void UpdateValeus();

private:
    std::shared_ptr<CarProfile> m_car;
};
