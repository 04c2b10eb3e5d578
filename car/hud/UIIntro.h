#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

struct PerformanceTargetScore;
struct PerformanceTargetTime;
class UIPerformanceTargetIntro;
namespace Platform::UI {
class Label;
class Panel;
} // namespace Platform::UI

// The panel a race opens with: what the event is about, its targets and their rewards, or in
// a tournament the qualifier or bracket.
class UIIntro : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIIntro)
    UIIntro() = default;
    UIIntro(const UIIntro&) = default;

    static UIIntro* Instance();

    bool debug = false;
    Platform::Ref<Platform::UI::Panel> TutorialUIPanel, TestDriveUIPanel, FreestylseUIPanel, ChallengeUIPanel;
    Platform::Ref<Platform::UI::Panel> TournamentQualififerPanel, TournamentBracketPanel;
    std::vector<Platform::Ref<UIPerformanceTargetIntro>> FreestyleUITargets, ChallengeUITargets;
    Platform::Ref<Platform::UI::Label> ChallengeHeadingLabel;
    std::string ChallengeHeadingLocalizationKey = "Race_Challenge_Heading";
    int ChallengeCount = 24;

    // Switches on (never off) the panel of the round's mode and fills it.
    void Initilize();
    // Each target fills the row of its index; cumulative rows add up the rewards so far.
    void UpdateUIPerformanceTargets(std::vector<Platform::Ref<UIPerformanceTargetIntro>>& rows,
                                    const std::vector<PerformanceTargetScore>& targets, bool cumulativeRewardDisplay);
    void UpdateUIPerformanceTargets(std::vector<Platform::Ref<UIPerformanceTargetIntro>>& rows,
                                    const std::vector<PerformanceTargetTime>& targets, bool cumulativeRewardDisplay);
    std::string ChallengeHeading(int levelDisplayNumber) const;

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
