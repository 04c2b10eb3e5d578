#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <functional>
#include <memory>

class ProfileSave;

// The two copies the conflict screen shows and the call that takes the player's choice. The
// conflict resolver fills them before it asks for "ConflictResolutionState"; the state reads them.
class ConflictScreenCopies {
public:
    static inline PerEngineStatic<struct ConflictScreenCopiesCurrentMine, std::shared_ptr<ProfileSave>> CurrentMine;         // this device's copy
    static inline PerEngineStatic<struct ConflictScreenCopiesCurrentTheirsOnline, std::shared_ptr<ProfileSave>> CurrentTheirsOnline; // the other copy
    static inline PerEngineStatic<struct ConflictScreenCopiesCallOnceDone, std::function<void(std::shared_ptr<ProfileSave>)>> CallOnceDone;

    static bool IsOpen() { return CurrentMine && CurrentTheirsOnline && CallOnceDone; }
    // Takes the choice once: it must be one of the two copies. Clears the references, then calls
    // CallOnceDone with it. False (nothing called) for anything else.
    static bool Choose(const std::shared_ptr<ProfileSave>& choice);
    static void Clear();
};
