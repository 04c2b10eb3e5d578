/*
 * Gives each scene class a type of its own over a kit class, adding no state or behaviour beyond
 * construction, copying and cloning.
 */
#pragma once

#include "vehicle/Simulator.h"
#include "vehicle/scene/CockpitCamera.h"
#include "vehicle/scene/FollowCamera.h"
#include "vehicle/scene/RearCamera.h"
#include "vehicle/scene/StaticCamera.h"

// The scene classes the game places; each is its kit class as it is.
namespace Ruvex {

class RUVEXSimulator : public Simulator {
public:
    RUVEXSimulator() = default;
    // Only the base has anything to copy.
    RUVEXSimulator(const RUVEXSimulator& other) : Simulator(other) {}
    PLATFORM_CLONEABLE(RUVEXSimulator)
};

class RUVEXCockpitCamera : public CockpitCamera {
public:
    RUVEXCockpitCamera() = default;
    // Runs the base's own copy constructor, so a copy takes the settings and finds its place point
    // again in OnStart.
    RUVEXCockpitCamera(const RUVEXCockpitCamera&) = default;
    PLATFORM_CLONEABLE(RUVEXCockpitCamera)
};

class RUVEXFollowCamera : public FollowCamera {
public:
    RUVEXFollowCamera() = default;
    // The copy starts without tracking points; OnCreate gathers them.
    RUVEXFollowCamera(const RUVEXFollowCamera&) = default;
    PLATFORM_CLONEABLE(RUVEXFollowCamera)
};

class RUVEXRearCamera : public RearCamera {
public:
    RUVEXRearCamera() = default;
    RUVEXRearCamera(const RUVEXRearCamera&) = default;
    PLATFORM_CLONEABLE(RUVEXRearCamera)
};

class RUVEXStaticCamera : public StaticCamera {
public:
    RUVEXStaticCamera() = default;
    RUVEXStaticCamera(const RUVEXStaticCamera&) = default;
    PLATFORM_CLONEABLE(RUVEXStaticCamera)
};

} // namespace Ruvex
