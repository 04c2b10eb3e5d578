#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeNames.h"

#include <string>

namespace Tavik::Patterns {

// Component singleton that finds or creates its instance on lookup and initialises it once.
// Derive as `class Foo : public Tavik::Patterns::Singleton<Foo>` and implement Init.
template <class T>
class Singleton : public Platform::Component {
public:
    bool isInit = false;

    // The recorded instance, else the first active T in the loaded scenes, else a new object
    // "Singleton (<full type name>)" with a T (after a warning); Init runs on first lookup.
    // None only when no engine runs.
    static T* Instance()
    {
        T* instance = Slot().Get();
        if (instance == nullptr) {
            instance = Platform::SceneObject::FindObjectOfType<T>();
            Slot() = Platform::Ref<T>(instance);
        }
        if (instance == nullptr) {
            const std::string name = "Singleton (" + Platform::NamesOf(typeid(T)).fullName + ")";
            Platform::Log::Warning("Can't find an instance of " + name);
            auto object = Platform::SceneObject::Create(name);
            if (object == nullptr)
                return nullptr;
            instance = object->AddComponent<T>().get();
            Slot() = Platform::Ref<T>(instance);
            if (instance == nullptr)
                return nullptr;
        }
        if (!instance->isInit) {
            instance->isInit = true;
            static_cast<Singleton*>(instance)->Init();
        }
        return instance;
    }

    // A copy other than the recorded instance removes its own object; the first copy is
    // recorded by the next lookup.
    void OnCreate() override
    {
        T* current = Slot().Get();
        if (current != nullptr && current != static_cast<T*>(this))
            Platform::SceneObject::Destroy(&Object());
    }

protected:
    virtual void Init() = 0;

private:
    // One instance per engine, so two game clients in one process keep their own.
    static Platform::Ref<T>& Slot() { return Platform::PerEngineValue<Singleton, Platform::Ref<T>>(); }
};

} // namespace Tavik::Patterns
