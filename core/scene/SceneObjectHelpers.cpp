/*
 * Small independent components that act from a lifecycle hook or, for the sign-in, when a caller
 * starts the routine. They switch objects on or off, attach a template, pick a mesh, or wait in a
 * routine before acting once. The one thing they have in common is the engine's random generator:
 * RandomMeshSelector reseeds it, which also affects what EnableRandomChild draws afterwards.
 */
#include "core/scene/SceneObjectHelpers.h"

#include <cstdint>

#include "core/gameplay/BuildConfig.h"
#include "core/gameplay/GameplayData.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/render/Renderer.h"
#include "platform/services/GameServices.h"

using Platform::Application;
using Platform::Routine;
using Platform::SceneObject;

// ---- ChristmasHatHandler ----------------------------------------------------------------

void ChristmasHatHandler::OnCreate()
{
    if (!BuildConfig::isChristmas || GameplayData::Instance() == nullptr ||
        Platform::Scenes::ActiveSceneName() != kHatScene)
        return;
    std::shared_ptr<SceneObject> hatTemplate = Platform::Resources::LoadTemplate(kHatTemplate);
    if (!hatTemplate)
        return;
    std::shared_ptr<SceneObject> hat = SceneObject::Instantiate(*hatTemplate, &Object());
    if (!hat)
        return;
    Platform::Transform& t = hat->GetTransform();
    // The local pose is reset after parenting, so the hat sits at the parent's origin at scale one
    // whatever pose the template was stored with.
    t.SetLocalPosition(Platform::Vec3::Zero());
    t.SetLocalRotation(Platform::Quat::Identity());
    t.SetLocalScale(Platform::Vec3::One());
}

// ---- PlatformSpecificObjectEnabler ------------------------------------------------------

PlatformSpecificObjectEnabler::PlatformSpecificObjectEnabler(const PlatformSpecificObjectEnabler& other)
    : Component(other), GoogleVersion(other.GoogleVersion), AppleVersion(other.AppleVersion)
{
}

void PlatformSpecificObjectEnabler::RemapReferences(const Platform::CloneMap& map)
{
    GoogleVersion = map.Remap(GoogleVersion);
    AppleVersion = map.Remap(AppleVersion);
}

void PlatformSpecificObjectEnabler::OnEnable()
{
    const Platform::AppPlatform platform = Application::Platform();
    // The two references are handled separately, so an unset one does not stop the other from
    // being switched. If both name the same object, the Apple rule decides, because it runs last.
    if (SceneObject* google = GoogleVersion.Get())
        google->SetActive(platform == Platform::AppPlatform::Android);
    if (SceneObject* apple = AppleVersion.Get())
        apple->SetActive(platform == Platform::AppPlatform::IOS || Application::IsEditor());
}

// ---- DisableOnAnimFinish ----------------------------------------------------------------

void DisableOnAnimFinish::OnEnable() { StartRoutine(WaitForFinish()); }

// Ends a wait still in progress, so that enabling again begins with one fresh routine.
void DisableOnAnimFinish::OnDisable() { StopAllRoutines(); }

Routine DisableOnAnimFinish::WaitForFinish()
{
    // The clip player may start its clip in its own enable hook, after this one.
    co_await Platform::Wait::NextFrame();
    for (;;) {
        // Looked up again on each pass, so a player removed while the routine waits ends the loop.
        // An object that has no player at all is deactivated after the first wait.
        const auto* player = Object().GetComponent<Platform::ClipPlayer>();
        if (player == nullptr || !player->IsPlaying())
            break;
        co_await Platform::Wait::NextFrame();
    }
    Object().SetActive(false);
}

// ---- EnableRandomChild ------------------------------------------------------------------

void EnableRandomChild::OnStart()
{
    Platform::Transform& t = GetTransform();
    const int count = t.ChildCount();
    if (count == 0)
        return;
    const int chosen = Platform::Random::Engine().Range(0, count);
    // Every child is set explicitly, whatever its state before. With 3 children and 1 drawn, the
    // second is activated and the first and third are deactivated.
    for (int i = 0; i < count; ++i)
        t.Child(i)->Object().SetActive(i == chosen);
}

// ---- GameCenter -------------------------------------------------------------------------

Routine GameCenter::Authenticate()
{
    if (!enableGameCenter)
        co_return;
    co_await Platform::Wait::Seconds(gameCenterDelay);
    // The callback captures nothing, so it does not depend on this component still existing when
    // the answer arrives.
    Platform::GameServices::SignIn([](bool signedIn) {
        Platform::Log::Info(signedIn ? "GameCenter Authentication successful" : "GameCenter Authentication failed");
    });
}

// ---- KeepAlive, PlayOnAwake, SetupAllShaders --------------------------------------------

void KeepAlive::OnCreate() { SceneObject::KeepAcrossLoads(&Object()); }

void PlayOnAwake::OnCreate() { StartRoutine(PlayLater()); }

Routine PlayOnAwake::PlayLater()
{
    co_await Platform::Wait::Seconds(playDelay);
    // Looked up after the delay, so a source added in the meantime is still played; without one
    // nothing happens.
    if (auto* source = Object().GetComponent<Platform::AudioSource>())
        source->Play();
}

void SetupAllShaders::OnStart() { StartRoutine(Init()); }

Routine SetupAllShaders::Init()
{
    co_await Platform::Wait::Seconds(_fInitDelay);
    _bCalled = true;
}

// ---- RandomMeshSelector -----------------------------------------------------------------

int RandomMeshSelector::StableHash(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    // Reading the bytes as unsigned char matters for names outside ASCII: where plain char is
    // signed, a byte above 127 would be sign-extended and change the hash. The multiplication
    // relies on unsigned wrap-around at 32 bits.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes above the int range come out negative. An empty name skips the loop and returns the
    // starting value 2166136261 as -2128831035.
    return static_cast<int>(hash);
}

void RandomMeshSelector::OnCreate()
{
    Platform::Random& random = Platform::Random::Engine();
    // The seed is summed as unsigned because a name's hash can be near either end of the range;
    // the sum then wraps instead of overflowing a signed int.
    std::uint32_t seed = static_cast<std::uint32_t>(GetTransform().SiblingIndex());
    // An object without a parent has no name to hash. It adds a rounded draw from the generator as
    // it stands, so its seed depends on what was drawn or seeded before.
    if (SceneObject* parent = Object().ParentObject())
        seed += static_cast<std::uint32_t>(StableHash(parent->Name()));
    else
        seed += static_cast<std::uint32_t>(Platform::RoundToInt(random.Value()));
    // This reseeds the shared engine generator, so later draws by other code continue from this
    // seed. It happens before the checks below, and so also for an object with no mesh filter or
    // an empty Selection.
    random.Seed(static_cast<int>(seed));
    auto* filter = Object().GetComponent<Platform::MeshFilter>();
    if (filter == nullptr || Selection.empty())
        return;
    filter->SetSharedMesh(Selection[static_cast<std::size_t>(random.Range(0, static_cast<int>(Selection.size())))]);
}

// ---- IgnoreIntroWrapper -----------------------------------------------------------------

void IgnoreIntroWrapper::OnEnable() { Platform::Scenes::Loaded().Subscribe(this, &IgnoreIntroWrapper::OnSceneLoaded); }

// Must name the same object and method as the subscription in OnEnable, or the handler would stay
// registered while the component is disabled.
void IgnoreIntroWrapper::OnDisable()
{
    Platform::Scenes::Loaded().Unsubscribe(this, &IgnoreIntroWrapper::OnSceneLoaded);
}

void IgnoreIntroWrapper::OnSceneLoaded(const std::string& name, Platform::LoadMode)
{
    const int index = Platform::Scenes::BuildIndex(name);
    if (index == 0 || index == 3)
        return;
    Platform::Transform& t = GetTransform();
    // The child count is read again on each pass, since activating a child can run hooks that
    // change the hierarchy.
    for (int i = 0; i < t.ChildCount(); ++i)
        t.Child(i)->Object().SetActive(true);
}
