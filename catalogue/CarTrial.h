#pragma once

#include <iosfwd>

namespace Platform {
class Engine;
}
namespace Ruvex {
class Car;
}

struct CarTrialResult {
    float zeroTo100 = -1.0f; // s; -1 when 100 km/h was never reached
    float topSpeed = 0.0f;   // km/h
};

// Full throttle from rest on the flat with the wheel held straight, the car settled first: the
// time to 100 km/h and the top speed, taken when the car has gained less than 0.5 km/h for 6 s
// (at most 90 s, or until it leaves the ground's edge).
CarTrialResult RunCarTrial(Platform::Engine& engine, Ruvex::Car& car);

// Builds every catalogue car stock on a long flat arena and prints its trial, one line per car.
// The content must be installed in the running engine; 0 when every car was built.
int RunCatalogueCarTrials(Platform::Engine& engine, std::ostream& out);
