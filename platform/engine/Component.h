#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Routine.h"

namespace Platform {

struct Contact;
class Collider;
class CloneMap;
class SceneObject;
class Transform;
class Lifecycle;

// Base of everything attached to a scene object. The object owns its components; game code
// holds Ref<T>. Hooks are called by the engine as architecture.md describes; a class
// overrides the ones it needs. Classes that can be copied by instantiation add
// PLATFORM_CLONEABLE(ClassName) to their body.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    // Valid once attached (from the creation hook on).
    SceneObject& Object() const { return *m_object; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_destroyed; }
    // Unique and increasing over the run, shared with objects' ids.
    std::int64_t InstanceId() const { return m_instanceId; }

    // Defined in SceneObject.h.
    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // "Simulator" and "Ruvex.Simulator" for Ruvex::Simulator.
    const std::string& TypeName() const;
    const std::string& FullTypeName() const;

    // Per-class order key of the physics-step, frame and late passes; ties by creation order.
    virtual int ExecutionOrder() const { return 0; }

    // A copy made through the class's copy constructor, not attached; null when the class
    // cannot be copied.
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }
    // After a tree is copied: redirect copied references that point inside it.
    virtual void RemapReferences(const CloneMap&) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool) {}
    virtual void OnFocus(bool) {}
    virtual void OnQuit() {}
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactExit(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // A named message with one text argument; true when handled.
    virtual bool OnMessage(std::string_view name, std::string_view argument)
    {
        (void)name;
        (void)argument;
        return false;
    }

protected:
    Component() = default;
    // Copies the enabled flag; the copy is a fresh, unattached component.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), m_hookMask(other.m_hookMask), m_enabled(other.m_enabled)
    {
    }

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend class HookList;
    template <class>
    friend class Ref;

    std::shared_ptr<SceneObject> m_object;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::int64_t m_instanceId = 0;
    int m_order = 0;
    std::uint32_t m_hookToken = 0;
    std::uint8_t m_hookMask = 0xff;
    bool m_enabled = true;
    bool m_created = false;
    bool m_enabledState = false; // enable hook delivered, disable not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_inPasses = false;
    bool m_destroyRequested = false;
    bool m_destroying = false;
    bool m_destroyed = false;
};

namespace detail {

enum HookBits : std::uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookPhysicsStep = 4 };

// A hook counts as overridden unless T visibly inherits Component's own; the passes skip
// components that do not override a hook.
template <class T>
concept InheritsUpdate = requires { &T::OnUpdate; } && std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate =
    requires { &T::OnLateUpdate; } && std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
template <class T>
concept InheritsPhysicsStep =
    requires { &T::OnPhysicsStep; } && std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;

template <class T>
consteval std::uint8_t HookMask()
{
    std::uint8_t mask = 0;
    if constexpr (!InheritsUpdate<T>)
        mask |= kHookUpdate;
    if constexpr (!InheritsLateUpdate<T>)
        mask |= kHookLateUpdate;
    if constexpr (!InheritsPhysicsStep<T>)
        mask |= kHookPhysicsStep;
    return mask;
}

} // namespace detail

} // namespace Platform

// Gives a component class its Clone() from its copy constructor.
#define PLATFORM_CLONEABLE(Class)                                                                  \
    std::shared_ptr<::Platform::Component> Clone() const override                                  \
    {                                                                                              \
        return std::make_shared<Class>(*this);                                                     \
    }
