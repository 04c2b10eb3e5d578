#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/PerEngineStatic.h"

namespace Platform {
class Animator;
namespace UI {
class Panel;
}
} // namespace Platform

// The save system as the screen fade needs it. The game's start-up installs it; without one,
// fades ask for no save.
class IFadeSaveSystem {
public:
    virtual ~IFadeSaveSystem() = default;
    // The save system exists and holds a loaded or fresh profile.
    virtual bool IsInitialized() const = 0;
    // A quick save of the profile.
    virtual void QuickSafeSave() = 0;
};

// The full-screen fade to and from black, on a black panel whose animator shows it while its
// "Reveal" flag is set. Every fade to black ends with a quick save of the profile.
class UIUniversalFade : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIUniversalFade)
    UIUniversalFade() = default;
    UIUniversalFade(const UIUniversalFade& other);

    using Completion = std::function<void()>;

    static constexpr const char* kRevealParameter = "Reveal";
    static constexpr const char* kSessionCountKey = "UniqueSessionCount";
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kRevealDelay = 0.1f;

    Platform::Ref<Platform::Animator> Animator;
    Platform::Ref<Platform::UI::Panel> _panel;

    // Set by a fade to black, cleared when the fade from black after it has finished; each
    // engine's own (read and written as a plain static).
    struct FadeInProgressTag;
    static inline PerEngineStatic<FadeInProgressTag, bool> FadeInProgress;

    static void FadeToBlack(Completion completion, bool appRestarting = false);
    static void FadeFromBlack(Completion completion);
    // The stored one, else the first in the loaded scenes; never created.
    static UIUniversalFade* Instance();
    static void TestFadeOn();
    static void TestFadeOff();

    // Puts the fade behind the level-loading states' fade from black.
    static void InstallLink();
    static void SetSaveSystem(IFadeSaveSystem* saveSystem);
    static IFadeSaveSystem* SaveSystem();

    // Counts up in real time: each frame the unscaled frame time is added while the count is not
    // above the wait, then one more frame passes.
    static Platform::Routine RealTimeWait(float seconds);

    void OnCreate() override;
    void OnDestroy() override;
    void OnQuit() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    static UIUniversalFade* Runnable();
    Platform::Routine FadeToBlackRoutine(Completion completion, bool appRestarting);
    Platform::Routine FadeFromBlackRoutine(Completion completion);
    void SetReveal(bool reveal);

    // The engine's fade.
    static Platform::Ref<UIUniversalFade>& Stored();
};
