#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scenes.h"

namespace Platform {
class Mesh;
class SceneObject;
} // namespace Platform

// Puts the "ChristmasHat" template on its object at creation, in Christmas builds, in the
// shipping-yard arena while a race is set up.
class ChristmasHatHandler : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ChristmasHatHandler)
    ChristmasHatHandler() = default;
    ChristmasHatHandler(const ChristmasHatHandler&) = default;

    static constexpr const char* kHatTemplate = "ChristmasHat";
    static constexpr const char* kHatScene = "ShippingYard";

    void OnCreate() override;
};

// When enabled: GoogleVersion active only on Android, AppleVersion on iOS and in the editor.
class PlatformSpecificObjectEnabler : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PlatformSpecificObjectEnabler)
    PlatformSpecificObjectEnabler() = default;
    PlatformSpecificObjectEnabler(const PlatformSpecificObjectEnabler& other);

    Platform::Ref<Platform::SceneObject> GoogleVersion;
    Platform::Ref<Platform::SceneObject> AppleVersion;

    void OnEnable() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Deactivates its object once the object's clip player has stopped playing (checked each
// frame from the frame after it is enabled).
class DisableOnAnimFinish : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DisableOnAnimFinish)
    DisableOnAnimFinish() = default;
    DisableOnAnimFinish(const DisableOnAnimFinish&) = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine WaitForFinish();
};

// At start activates one direct child, drawn uniformly, and deactivates the others.
class EnableRandomChild : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EnableRandomChild)
    EnableRandomChild() = default;
    EnableRandomChild(const EnableRandomChild&) = default;

    void OnStart() override;
};

// The platform game services sign-in, on request. Only the outcome is logged: the player's
// name, id and age flag stay out of the log.
class GameCenter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GameCenter)
    GameCenter() = default;
    GameCenter(const GameCenter&) = default;

    bool enableGameCenter = true;
    float gameCenterDelay = 5.0f;

    // For the caller to start: waits gameCenterDelay scaled seconds, then signs in.
    Platform::Routine Authenticate();
};

// Keeps its object across scene loads.
class KeepAlive : public Platform::Component {
public:
    PLATFORM_CLONEABLE(KeepAlive)
    KeepAlive() = default;
    KeepAlive(const KeepAlive&) = default;

    void OnCreate() override;
};

// Plays the object's audio source playDelay scaled seconds after creation.
class PlayOnAwake : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PlayOnAwake)
    PlayOnAwake() = default;
    PlayOnAwake(const PlayOnAwake&) = default;

    float playDelay = 0.1f;

    void OnCreate() override;

private:
    Platform::Routine PlayLater();
};

// Sets _bCalled _fInitDelay scaled seconds after start.
class SetupAllShaders : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SetupAllShaders)
    SetupAllShaders() = default;
    SetupAllShaders(const SetupAllShaders&) = default;

    float _fInitDelay = 0.0f;
    bool _bCalled = false;

    void OnStart() override;

private:
    Platform::Routine Init();
};

// At creation shows one of its meshes, the same one every run for the same place in the
// hierarchy: the engine's generator is seeded from the sibling index and the parent's name.
class RandomMeshSelector : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RandomMeshSelector)
    RandomMeshSelector() = default;
    RandomMeshSelector(const RandomMeshSelector&) = default;

    std::vector<std::shared_ptr<Platform::Mesh>> Selection;

    // 32-bit FNV-1a of the name's bytes: stable across runs and machines.
    static int StableHash(const std::string& name);

    void OnCreate() override;
};

// While enabled: on a load of a scene whose build index is neither 0 nor 3, activates every
// direct child.
class IgnoreIntroWrapper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(IgnoreIntroWrapper)
    IgnoreIntroWrapper() = default;
    IgnoreIntroWrapper(const IgnoreIntroWrapper&) = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(const std::string& name, Platform::LoadMode mode);
};
