#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Component singleton whose first copy wins: the copy whose creation hook runs first becomes
// the instance; a later copy destroys its own scene object, silently. Nothing is searched or
// created on lookup. Derive as `class Foo : public Singleton<Foo>`; a class with its own
// creation hook calls Singleton<Foo>::OnCreate() first.
template <class T>
class Singleton : public Platform::Component {
public:
    // The recorded instance; none when there is none or its destruction took effect.
    static T* Instance() { return Slot().Get(); }
    static void SetInstance(T* instance) { Slot() = Platform::Ref<T>(instance); }

    void OnCreate() override
    {
        T* self = static_cast<T*>(this);
        T* current = Slot().Get();
        if (current == nullptr)
            Slot() = Platform::Ref<T>(self);
        else if (current != self)
            Platform::SceneObject::Destroy(&Object());
    }

protected:
    // False on a copy that lost to an earlier instance (its object is going away).
    bool IsInstance() const { return Slot().Get() == static_cast<const T*>(this); }

private:
    // One instance per engine, so two game clients in one process keep their own.
    static Platform::Ref<T>& Slot() { return Platform::PerEngineValue<Singleton, Platform::Ref<T>>(); }
};
