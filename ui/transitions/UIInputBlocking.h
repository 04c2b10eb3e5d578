#pragma once

namespace Platform::UI {
class EventCamera;
}

// The one switch of UI input. The UI camera's input component is on exactly when neither the
// panel transitions nor the click blocker hold a block, so no release by one can undo a block
// of the other.
class UIInputBlocking {
public:
    // The input component of the current UI camera: the first enabled one, else the one this
    // switch turned off, else any in the loaded scenes; none when there is none.
    static Platform::UI::EventCamera* CurrentUICamera();
    // Whether any block is in force.
    static bool IsBlocked();
    // Sets the input component from the blocks now; false without a UI camera.
    static bool Apply();
    // Turns input off now, whatever the blocks; the next Apply decides again.
    static bool ForceOff();
};
