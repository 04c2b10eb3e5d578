#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/ParseRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform {
class SceneObject;
namespace UI {
class Button;
class Label;
class TextInput;
class Widget;
} // namespace UI
} // namespace Platform

// One reward on the bar: its day, the regular or alternate art, a star when earned, a tick
// when claimed.
class UIDailyRewardMilestone : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDailyRewardMilestone)
    UIDailyRewardMilestone() = default;
    UIDailyRewardMilestone(const UIDailyRewardMilestone& o) = default;
    Platform::Ref<Platform::UI::Label> dayLabel;
    Platform::Ref<Platform::SceneObject> ticketSection, regularArt, alternateArt, star, tick;
    void Set(const DailyUserReward& reward);
    void RemapReferences(const Platform::CloneMap& map) override;
};

// The streak's days as a bar with a milestone per reward. No rewards: no bar and no milestones.
class UIDailyRewardBar : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDailyRewardBar)
    UIDailyRewardBar() = default;
    UIDailyRewardBar(const UIDailyRewardBar& o) = default;
    Platform::Ref<Platform::UI::Widget> container, bar;
    Platform::Ref<Platform::SceneObject> holder;
    int offset = 28;
    std::vector<Platform::Ref<UIDailyRewardMilestone>> milestones;
    void SetUp(const DailyRewardStreak& streak, std::int64_t nowTicks);
    void RemapReferences(const Platform::CloneMap& map) override;
};

// The panel a finished streak shows once: completed or failed, a link to the service's site.
class UIDailyRewardFinishedPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDailyRewardFinishedPanel)
    UIDailyRewardFinishedPanel() = default;
    UIDailyRewardFinishedPanel(const UIDailyRewardFinishedPanel& o) = default;
    Platform::Ref<Platform::UI::Label> title, description;
    Platform::Ref<Platform::UI::Button> webButton, okButton;
    std::string webSite = "https://www.merrowin.example/";
    void OnEnable() override;
    void OnDisable() override;
    void Fill(bool failed);
    void OpenWebSite();
    void Ok();
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Shown by the collect button: the rewards are collected on the service's site.
class UIDailyRewardCollectPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDailyRewardCollectPanel)
    UIDailyRewardCollectPanel() = default;
    UIDailyRewardCollectPanel(const UIDailyRewardCollectPanel& o) = default;
    Platform::Ref<Platform::UI::Button> webButton, okButton;
    std::string webSite = "https://www.merrowin.example/";
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;
    void OpenWebSite();
    void Ok();
};

// Steps of how the streak works, one shown at a time; OK or back closes it.
class UIDailyRewardInstructionsPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDailyRewardInstructionsPanel)
    UIDailyRewardInstructionsPanel() = default;
    UIDailyRewardInstructionsPanel(const UIDailyRewardInstructionsPanel& o) = default;
    std::vector<Platform::Ref<Platform::SceneObject>> steps;
    Platform::Ref<Platform::UI::Button> nextButton, okButton;
    int index = 0;
    void OnEnable() override;
    void OnDisable() override;
    void ShowStep(int step);
    void Next();
    void Ok();
    void RemapReferences(const Platform::CloneMap& map) override;
};

// The account link: the pass phrase typed by keyboard (or entered and confirmed with the pad's
// submit button), never sent empty.
class UIMerrowinLinkPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIMerrowinLinkPanel)
    UIMerrowinLinkPanel() = default;
    UIMerrowinLinkPanel(const UIMerrowinLinkPanel& o) = default;
    Platform::Ref<Platform::UI::TextInput> passphrase;
    Platform::Ref<Platform::UI::Label> errorLabel;
    Platform::Ref<Platform::UI::Button> linkButton;
    bool busy = false;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Submit();
    void RemapReferences(const Platform::CloneMap& map) override;
};

// The daily reward widget the missions view shows: the social login, the account link, the
// loading state or the streak with its bar, timers and panels.
class UIDailyReward : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDailyReward)
    UIDailyReward() = default;
    UIDailyReward(const UIDailyReward& o) = default;
    static constexpr const char* kTemplatePath = "Panels/DailyReward";
    enum class WidgetType { Facebook = 0, Merrowin = 1, Main = 2, Loading = 3 };

    Platform::Ref<Platform::SceneObject> rewardCollectPanel, streakFinishedPanel, instructionsPanel, mainWidgets, facebookWidgets,
        merrowinWidgets, loadingWidgets, errorLabel, collectButton, progress, streakEnded, resetButton, cashParticleSystem,
        ticketParticleSystem, regularImage, alternativeImage, regularandAlternativeImage;
    Platform::Ref<UIDailyRewardBar> rewardBar;
    Platform::Ref<Platform::UI::Label> timerLabel, progressLabel, progressTimerLabel, challengeLabel, descriptionLabel;
    std::optional<DailyRewardStreak> rewardStreak;
    bool hasShownStreakFinishedPanel = false;

    // The template with its groups, labels, bar and panels (registered per engine).
    static void RegisterTemplate();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void UpdateDailyRewards();
    void UpdateStreak(const std::optional<DailyRewardStreak>& streak);
    void ShowWidget(WidgetType type);
    void UpdateRewardImage();
    void Collect();
    WidgetType Shown() const { return m_shown; }
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnLoginChanged();
    void OnStreakUpdated(const std::optional<DailyRewardStreak>& streak);
    WidgetType m_shown = WidgetType::Facebook;
    int m_fetch = 0;
};
