#pragma once

#include "car/control/CarLinks.h"
#include "platform/math/Vec3.h"

// One turning arc driven under a vevozer: when and where it began and ended, how far the car
// went along it and how many degrees it turned.
class Arc {
public:
    Arc() = default;
    Arc(float StartTime, float EndTime, const Platform::Vec3& StartPosition, const Platform::Vec3& EndPosition, float Length,
        float Angle, CarTurnDirection Direction)
        : startTime(StartTime), endTime(EndTime), duration(EndTime - StartTime), startPosition(StartPosition),
          endPosition(EndPosition), distance(Platform::Vec3::Distance(StartPosition, EndPosition)), length(Length),
          angle(Angle), direction(Direction)
    {
    }

    float startTime = 0.0f, endTime = 0.0f, duration = 0.0f;
    Platform::Vec3 startPosition, endPosition;
    float distance = 0.0f; // straight, start to end
    float length = 0.0f;   // along the path
    float angle = 0.0f;    // degrees turned
    CarTurnDirection direction = CarTurnDirection::None;
};
