#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeNames.h"

#include <string>

namespace Sondri {

// Component singleton kept across scene loads: the first copy to be created marks its object
// to survive loads and runs Init; any later copy warns and removes its own object. A lookup
// with no instance finds one in the loaded scenes or creates one (with a warning).
template <class T>
class Singleton : public Platform::Component {
public:
    static T* Instance()
    {
        T* instance = Slot().Get();
        if (instance != nullptr)
            return instance;
        instance = Platform::SceneObject::FindObjectOfType<T>();
        Slot() = Platform::Ref<T>(instance);
        if (instance == nullptr) {
            const std::string& name = Platform::NamesOf(typeid(T)).fullName;
            Platform::Log::Warning("Trying to create an instance of Singleton (" + name + ")");
            auto object = Platform::SceneObject::Create(name);
            if (object == nullptr)
                return nullptr;
            // Its creation hook has already found and recorded it through a nested lookup.
            instance = object->AddComponent<T>().get();
            Slot() = Platform::Ref<T>(instance);
        }
        return instance;
    }

    void OnCreate() override
    {
        if (Slot().Get() == nullptr) {
            Platform::SceneObject::KeepAcrossLoads(&Object());
            if (T* instance = Instance())
                static_cast<Singleton*>(instance)->Init();
        } else {
            Platform::Log::Warning("Warning: Found and removed duplicate of type: (" +
                                   Platform::NamesOf(typeid(T)).fullName + ")");
            Platform::SceneObject::Destroy(&Object());
        }
    }

protected:
    virtual void Init() = 0;

private:
    // One instance per engine, so two game clients in one process keep their own.
    static Platform::Ref<T>& Slot() { return Platform::PerEngineValue<Singleton, Platform::Ref<T>>(); }
};

} // namespace Sondri
