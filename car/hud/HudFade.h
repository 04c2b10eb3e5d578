#pragma once

namespace Platform {
class SceneObject;
}

// Fades a race-screen widget's object to alpha over duration after delay, eased in and out;
// a duration of 0 sets the alpha at once (when the object has a widget or panel).
void FadeHudWidget(Platform::SceneObject* object, float delay, float duration, float alpha);
