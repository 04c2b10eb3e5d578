/*
 * Picks the opening panel of a race and fills in its texts. Initilize asks for a current
 * tournament first and falls back to the round's game mode, which for freestyle and challenge also
 * fills the target rows. Both UpdateUIPerformanceTargets overloads pass through FillRows, which
 * pairs targets with rows by index and hands each row its reward amounts. Panels are switched on
 * here but not off, so a second call for another mode would leave the first panel up.
 */
#include "car/hud/UIIntro.h"

#include <cstdio>

#include "car/hud/HudLinks.h"
#include "car/hud/HudSingleton.h"
#include "car/hud/UIPerformanceTargetIntro.h"
#include "catalogue/LevelFactory.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"

using namespace Platform;

namespace {

HudSingleton<UIIntro> g_instance;

void SwitchOn(Ref<UI::Panel>& panel)
{
    if (panel) panel.Get()->Object().SetActive(true);
}

// A template because score and time targets are separate types; the type of targets[i] selects the
// matching Setup overload of the row.
template <class Target>
void FillRows(std::vector<Ref<UIPerformanceTargetIntro>>& rows, const std::vector<Target>& targets, bool cumulative, bool debug)
{
    if (debug) Log::Info("Updating UIPerformanceTargets.");
    if (rows.size() < targets.size())
        Log::Warning("[UIIntro] " + std::to_string(targets.size()) + " targets but " + std::to_string(rows.size()) + " rows");
    float money = 0.0f, reputation = 0.0f;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // With rewards of 100, 200 and 300 the cumulative rows receive 100, 300 and 600, the
        // others 100, 200 and 300.
        money = cumulative ? money + targets[i].MoneyReward : targets[i].MoneyReward;
        reputation = cumulative ? reputation + targets[i].ReputationReward : targets[i].ReputationReward;
        // Targets beyond the last row are passed over, and rows beyond the last target keep their
        // old texts. Setup takes reputation before money; both are floats, so swapped arguments
        // would still compile.
        if (i < rows.size())
            if (UIPerformanceTargetIntro* row = rows[i].Get()) row->Setup(targets[i], reputation, money);
    }
}

} // namespace

UIIntro* UIIntro::Instance() { return g_instance.Get(); }

void UIIntro::OnCreate() { g_instance.SetIfNone(this); }

void UIIntro::OnDestroy() { g_instance.Clear(this); }

void UIIntro::RemapReferences(const CloneMap& map)
{
    for (Ref<UI::Panel>* panel : {&TutorialUIPanel, &TestDriveUIPanel, &FreestylseUIPanel, &ChallengeUIPanel, &TournamentQualififerPanel,
                                  &TournamentBracketPanel})
        *panel = map.Remap(*panel);
    for (auto* rows : {&FreestyleUITargets, &ChallengeUITargets})
        for (Ref<UIPerformanceTargetIntro>& row : *rows) row = map.Remap(row);
    ChallengeHeadingLabel = map.Remap(ChallengeHeadingLabel);
}

void UIIntro::Initilize()
{
    // In a tournament the mode's own panel is not wanted as well, hence the return before the
    // switch.
    if (const std::optional<HudLinks::Tournament> tournament = HudLinks::CurrentTournament()) {
        SwitchOn(tournament->viewingQualifier ? TournamentQualififerPanel : TournamentBracketPanel);
        return;
    }
    GameplayData* data = GameplayData::Instance();
    if (!data) return;
    switch (data->gameMode) {
    case GameMode::TESTDRIVE:
        if (debug) Log::Info("Setting UIIntro for Testdrive mode.");
        SwitchOn(TestDriveUIPanel);
        break;
    case GameMode::FREESTYLE:
        if (debug) Log::Info("Setting UIIntro for Freestyle mode.");
        // Rewards add up here, while the challenge rows below show each target's own. The rows are
        // filled before the panel is switched on, so it comes up with its texts in place.
        UpdateUIPerformanceTargets(FreestyleUITargets, data->ScorePerformanceTargets, true);
        SwitchOn(FreestylseUIPanel);
        break;
    case GameMode::CHALLENGE:
        if (debug) Log::Info("Setting UIIntro for Challenge mode.");
        UpdateUIPerformanceTargets(ChallengeUITargets, data->TimePerformanceTargets, false);
        if (UI::Label* heading = ChallengeHeadingLabel.Get()) {
            // The number the level list shows for the level set to load.
            const LevelMetaData* level = LevelFactory::GetLastLevelMetaData();
            // A missing level or icon counts as number 0, which with the default ChallengeCount
            // reads "000 / 024".
            heading->SetText(ChallengeHeading(level && level->Icon ? level->Icon->LevelDisplayNumber : 0));
        }
        SwitchOn(ChallengeUIPanel);
        break;
    case GameMode::TUTORIAL:
        if (debug) Log::Info("Setting UIIntro for Tutorial mode.");
        SwitchOn(TutorialUIPanel);
        break;
    default: break;
    }
}

void UIIntro::UpdateUIPerformanceTargets(std::vector<Ref<UIPerformanceTargetIntro>>& rows, const std::vector<PerformanceTargetScore>& targets,
                                         bool cumulativeRewardDisplay)
{
    FillRows(rows, targets, cumulativeRewardDisplay, debug);
}

void UIIntro::UpdateUIPerformanceTargets(std::vector<Ref<UIPerformanceTargetIntro>>& rows, const std::vector<PerformanceTargetTime>& targets,
                                         bool cumulativeRewardDisplay)
{
    FillRows(rows, targets, cumulativeRewardDisplay, debug);
}

std::string UIIntro::ChallengeHeading(int levelDisplayNumber) const
{
    // Level 7 of 24 gives "007 / 024". Two 32-bit numbers of up to 11 characters, the separator
    // and the terminator need 26 bytes, so 32 are enough.
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%03d / %03d", levelDisplayNumber, ChallengeCount);
    return UI::Localization::Get(ChallengeHeadingLocalizationKey) + "  " + numbers;
}
