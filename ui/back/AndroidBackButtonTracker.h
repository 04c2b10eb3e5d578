#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Routes the back button (Escape, or the controller's "Pause") to the screen that registered
// last. Presses are ignored while any block is raised and within 0.3 s of the last handled
// one. Listeners stay registered when called; one-shot listeners unregister themselves.
class AndroidBackButtonTracker : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AndroidBackButtonTracker)
    AndroidBackButtonTracker() = default;
    AndroidBackButtonTracker(const AndroidBackButtonTracker& other);

    using Action = std::function<void()>;
    static constexpr float kRepeatDelay = 0.3f;

    // The stored tracker, else the first in the loaded scenes, else a new object
    // "BackButtonTracker" with one.
    static AndroidBackButtonTracker* Instance();

    // A listener is known by its (target, method) pair, or by an explicit key: the same one
    // registered twice is one entry. A listener whose target component is gone is dropped.
    template <class C>
    static void Register(C* target, void (C::*method)())
    {
        Listener listener{KeyOf(target, method), [target, method] { (target->*method)(); }, {}, false};
        if constexpr (std::is_base_of_v<Platform::Component, C>) {
            listener.owner = Platform::Ref<Platform::Component>(static_cast<Platform::Component*>(target));
            listener.guarded = static_cast<bool>(listener.owner);
        }
        Add(std::move(listener));
    }
    static void Register(const void* key, Action action);
    template <class C>
    static void Unregister(C* target, void (C::*method)())
    {
        Remove(KeyOf(target, method));
    }
    static void Unregister(const void* key);
    template <class C>
    static bool IsRegistered(C* target, void (C::*method)())
    {
        return Has(KeyOf(target, method));
    }
    static bool IsRegistered(const void* key);
    static void ClearAll();

    static void BlockInput();
    // Only when a tracker exists; never below 0.
    static void UnblockInput();
    static void Block(bool block);
    // 0 without a tracker.
    static int BlockCount();
    static int ListenerCount();

    // Sends the application to the home screen through the platform's minimiser; the desktop
    // has none, so nothing happens here.
    static void MinimizeToHome();

    // Whether the controller's pause action was pressed this frame (the named input button
    // "Pause" until the controls install their own).
    static void SetControllerPauseSource(std::function<bool()> source);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Key {
        const void* target = nullptr;
        std::array<unsigned char, 16> method{};
        std::size_t methodType = 0;
        bool operator==(const Key&) const = default;
    };
    struct Listener {
        Key key;
        Action action;
        // Set for component targets: the listener goes with its component.
        Platform::Ref<Platform::Component> owner;
        bool guarded = false;
    };

    template <class C>
    static Key KeyOf(C* target, void (C::*method)())
    {
        static_assert(sizeof(method) <= 16, "method pointer larger than expected");
        Key key{static_cast<const void*>(target), {}, typeid(method).hash_code()};
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }
    static void Add(Listener listener);
    static void Remove(const Key& key);
    static bool Has(const Key& key);
    static AndroidBackButtonTracker* Existing();
    bool BackPressed() const;

    std::vector<Listener> _backListeners;
    int _numBlocks = 0;
    // Starts past the delay so the first press counts.
    float _timeSinceLastBack = 1.0f;
    static inline PerEngineStatic<struct AndroidBackButtonTrackerInstanceTag, Platform::Ref<AndroidBackButtonTracker>> _instance;
};
