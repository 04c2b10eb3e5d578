#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Platform {

class SceneObject;
class Component;

// Weak handle to a scene object or a component. It reads as none from the moment the
// target's destruction takes effect, even while other code still holds the target alive.
// T is SceneObject, Component or any class derived from them; it need only be complete
// where a Ref is assigned, so headers may hold Refs to forward-declared classes.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const std::shared_ptr<U>& target)
    {
        if (target) {
            m_ptr = target.get();
            m_destroyed = DestroyedFlag(m_ptr);
            m_weak = std::shared_ptr<T>(target, m_ptr);
        }
    }

    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other)
    {
        if (U* p = other.Get())
            Assign(p);
    }

    // True while the target exists and its destruction has not taken effect.
    explicit operator bool() const { return Get() != nullptr; }

    T* Get() const
    {
        if (m_ptr == nullptr || m_weak.expired() || *m_destroyed)
            return nullptr;
        return m_ptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Shared ownership of a present target (none otherwise).
    std::shared_ptr<T> Lock() const { return Get() ? m_weak.lock() : nullptr; }

    void Reset()
    {
        m_ptr = nullptr;
        m_destroyed = nullptr;
        m_weak.reset();
    }

    // A reference to a destroyed target compares equal to none, as presence tests do.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class>
    friend class Ref;

    void Assign(T* p)
    {
        if (p == nullptr)
            return;
        if (auto owner = p->weak_from_this().lock()) {
            m_ptr = p;
            m_destroyed = DestroyedFlag(p);
            m_weak = std::shared_ptr<T>(owner, p);
        }
    }

    // Read only while the weak pointer shows the target alive.
    static const bool* DestroyedFlag(const T* p)
    {
        if constexpr (std::is_base_of_v<SceneObject, T>)
            return FlagOf<SceneObject>(p);
        else
            return FlagOf<Component>(p);
    }
    template <class Base>
    static const bool* FlagOf(const T* p)
    {
        return &static_cast<const Base*>(p)->m_destroyed;
    }

    T* m_ptr = nullptr;
    const bool* m_destroyed = nullptr;
    std::weak_ptr<T> m_weak;
};

} // namespace Platform
