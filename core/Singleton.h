#pragma once

#include "platform/engine/Component.h"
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
    static T* Instance() { return s_instance.Get(); }
    static void SetInstance(T* instance) { s_instance = Platform::Ref<T>(instance); }

    void OnCreate() override
    {
        T* self = static_cast<T*>(this);
        T* current = s_instance.Get();
        if (current == nullptr)
            s_instance = Platform::Ref<T>(self);
        else if (current != self)
            Platform::SceneObject::Destroy(&Object());
    }

protected:
    // False on a copy that lost to an earlier instance (its object is going away).
    bool IsInstance() const { return s_instance.Get() == static_cast<const T*>(this); }

private:
    static inline Platform::Ref<T> s_instance;
};
