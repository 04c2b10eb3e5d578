#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform {
class SceneObject;
namespace UI {
class ContentEnvelope;
class Grid;
} // namespace UI
} // namespace Platform

// The pause panel's extra button: restart the test drive, the next freestyle, retry the
// challenge, retry or open the tournament; none once the car's tyres or engine have blown.
class UIInGamePauseManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIInGamePauseManager)
    UIInGamePauseManager() = default;
    UIInGamePauseManager(const UIInGamePauseManager&) = default;

    static UIInGamePauseManager* Instance();

    Platform::Ref<Platform::SceneObject> RestartTestDrive, RetryChallenge, NextFreestyle, TournamentRetry, TournamentOpen;
    Platform::Ref<Platform::UI::Grid> Grid;
    Platform::Ref<Platform::UI::ContentEnvelope> ContentEnveloper;

    // Each time the pause state is entered.
    void Initialize();

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
