#pragma once

namespace Platform {
class SceneObject;
}

// Gives a car body what the move detection and the blow-outs need on it: a collider monitor on
// the body for crashes and a capsule trigger around the car with its own monitor for close
// calls (both watching the arena's obstacle layer), and the engine and tyre blow-out managers.
// Parts the car already has are kept.
void AddMoveSensors(Platform::SceneObject& car);
