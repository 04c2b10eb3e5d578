#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Platform {

// Weak handle to a scene object or a component. It reads as none from the moment the
// target's destruction takes effect, even while other code still holds the target alive.
// T is SceneObject, Component or any class derived from them.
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
        if (m_ptr == nullptr || m_weak.expired() || m_ptr->IsDestroyed())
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
        m_weak.reset();
    }

    // A reference to a destroyed target compares equal to none, as presence tests do.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Assign(T* p)
    {
        if (p == nullptr)
            return;
        if (auto owner = p->weak_from_this().lock()) {
            m_ptr = p;
            m_weak = std::shared_ptr<T>(owner, p);
        }
    }

    T* m_ptr = nullptr;
    std::weak_ptr<T> m_weak;
};

} // namespace Platform
