#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The slot of a race-screen scene singleton, one per engine: set at creation, found in the
// scene when asked for before that, cleared when the stored one is destroyed. May be none.
template <class T>
class HudSingleton {
public:
    T* Get() const
    {
        auto& slot = Slot();
        if (!slot) slot = Platform::Ref<T>(Platform::SceneObject::FindObjectOfType<T>());
        return slot.Get();
    }
    T* Stored() const { return Slot().Get(); }
    void Set(T* instance) const { Slot() = Platform::Ref<T>(instance); }
    // For the widgets that keep the first live copy.
    void SetIfNone(T* instance) const
    {
        if (!Slot()) Set(instance);
    }
    void Clear(const T* instance) const
    {
        if (Slot().Get() == instance) Slot().Reset();
    }

private:
    static Platform::Ref<T>& Slot() { return Platform::PerEngineValue<HudSingleton, Platform::Ref<T>>(); }
};
