/*
 * Turns flags into test rewards and alerts, once per frame. The move flags act as switches:
 * turning one on starts an ongoing reward and turning it off completes it, with m_running and
 * m_wasOn carrying the state between frames. The other flags act as buttons, cleared as they are
 * used. Alerts go to the alert manager and rewards to the reward manager, and a flag whose manager
 * is absent stays set until there is one.
 */
#include "debugtools/RewardDebugTools.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/CloneMap.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/Rewards.h"
#include "ui/alerts/UIAlertManager.h"

namespace {

// Paired by index with MoveFlags, m_running and m_wasOn, so a move added or reordered here must
// change in MoveFlags as well: index 3 is drift in both.
constexpr RewardType kMoveTypes[] = {RewardType::SlowMo,   RewardType::Nitro,    RewardType::Vevozer,
                                     RewardType::Drift,    RewardType::Crabbing, RewardType::PathFollow};

} // namespace

// A copy starts with no moves of its own running.
UIAlertManagerTEST::UIAlertManagerTEST(const UIAlertManagerTEST& other)
    : DebugTool(other), slowMotion(other.slowMotion), nitro(other.nitro), vevozer(other.vevozer),
      drift(other.drift), crabbing(other.crabbing), pathFollow(other.pathFollow), failed(other.failed),
      donut(other.donut), eight(other.eight), jTurn(other.jTurn), oneEighty(other.oneEighty),
      handbrakeTurn(other.handbrakeTurn), closeCall(other.closeCall), tyreBlowout(other.tyreBlowout),
      engineBlowout(other.engineBlowout), testDouble(other.testDouble), moveRewardFlash(other.moveRewardFlash),
      moveRewardHold(other.moveRewardHold), testFlash(other.testFlash), testHold(other.testHold),
      achievement(other.achievement), rearTyresBlown(other.rearTyresBlown), unlock(other.unlock),
      rewardManager(other.rewardManager)
{
}

std::array<bool*, UIAlertManagerTEST::kMoves> UIAlertManagerTEST::MoveFlags()
{
    return {&slowMotion, &nitro, &vevozer, &drift, &crabbing, &pathFollow};
}

void UIAlertManagerTEST::OnUpdate()
{
    if (!MayAct())
        return;
    // Comes before the reward manager test, because alerts do not need that manager.
    UpdateAlerts();
    RewardManager* manager = rewardManager.Get();
    if (manager == nullptr)
        return;
    UpdateMoves(*manager);
    UpdateSingles(*manager);
}

void UIAlertManagerTEST::UpdateMoves(RewardManager& manager)
{
    const auto flags = MoveFlags();
    // Handled before the switches are compared, so the loop below sees a failed move as off both
    // before and now and does not complete it. A move switched on in this same frame is not
    // running yet; it is passed over here and starts below.
    if (std::exchange(failed, false)) {
        for (int i = 0; i < kMoves; ++i) {
            if (!m_running[i])
                continue;
            m_running[i]->SetRewardState(RewardState::Failed);
            m_running[i].reset();
            // A failed move is over: the flag drops without completing it.
            *flags[i] = false;
            m_wasOn[i] = false;
        }
    }
    for (int i = 0; i < kMoves; ++i) {
        const bool on = *flags[i];
        // Only a change acts. For drift, off to on adds one reward, staying on adds nothing, and
        // on to off completes that same object, which is why it is held in m_running.
        if (on && !m_wasOn[i]) {
            m_running[i] = std::make_shared<RewardOngoing>(kMoveTypes[i], ToString(kMoveTypes[i]), &manager);
            manager.AddReward(m_running[i]);
        } else if (!on && m_wasOn[i] && m_running[i]) {
            m_running[i]->SetRewardState(RewardState::Completed);
            // Drops this tool's share of the reward; the next switch-on makes a new object.
            m_running[i].reset();
        }
        m_wasOn[i] = on;
    }
}

void UIAlertManagerTEST::UpdateSingles(RewardManager& manager)
{
    // Flags set in the same frame are added in this order, so a donut comes before an eight.
    const std::pair<bool*, RewardType> singles[] = {
        {&donut, RewardType::Donut},
        {&eight, RewardType::Eight},
        {&jTurn, RewardType::JTurn},
        {&oneEighty, RewardType::OneEightyTurn},
        {&handbrakeTurn, RewardType::HandbrakeTurn},
        {&closeCall, RewardType::CloseCall},
        {&tyreBlowout, RewardType::TyreBlowout},
        {&engineBlowout, RewardType::EngineBlowout},
    };
    // Every single gets the same score and rating, so only the type and its name differ between
    // them.
    auto add = [&manager](RewardType type) {
        manager.AddReward(std::make_shared<RewardSingle>(type, ToString(type), kSingleScore, 0, kSingleRating));
    };
    for (const auto& [flag, type] : singles)
        if (std::exchange(*flag, false))
            add(type);
    // Adds two separate rewards of one type within a single frame, which the donut flag alone
    // cannot do.
    if (std::exchange(testDouble, false)) {
        add(RewardType::Donut);
        add(RewardType::Donut);
    }
}

void UIAlertManagerTEST::UpdateAlerts()
{
    UIAlertManager* alerts = UIAlertManager::Instance();
    const bool any = moveRewardFlash || moveRewardHold || testFlash || testHold || achievement || rearTyresBlown || unlock;
    // Returns before any flag is cleared, so a request made while there is no alert manager is
    // shown once one exists.
    if (!any || alerts == nullptr)
        return;
    // Each exchange clears its flag as it reads it, giving one alert per tick. Several flags set
    // together all fire in this frame, in the order written.
    if (std::exchange(moveRewardFlash, false))
        alerts->Alert("MoveRewardAlerts", UIAlertBehaviour::Flash, "Test flash");
    if (std::exchange(moveRewardHold, false))
        alerts->Alert("MoveRewardAlerts", UIAlertBehaviour::Hold, "Test hold");
    if (std::exchange(testFlash, false))
        alerts->Alert("Test", UIAlertBehaviour::Flash, "Test flash");
    if (std::exchange(testHold, false))
        alerts->Alert("Test", UIAlertBehaviour::Hold, "Test hold");
    if (std::exchange(achievement, false))
        alerts->Alert("Alerts", UIAlertBehaviour::Flash, "Achievement!!!");
    if (std::exchange(rearTyresBlown, false))
        alerts->Alert("Alerts", UIAlertBehaviour::Flash, "Rear tyres blown!");
    // Unlike the others, this alert also passes a list of two item names along with its text.
    if (std::exchange(unlock, false))
        alerts->Alert("Unlocks", UIAlertBehaviour::Flash, "Unlock details.",
                      std::vector<std::string>{"Car_01_Kestrel", "Skin_Kestrel_02_RedWhiteStripes"});
}

void UIAlertManagerTEST::RemapReferences(const Platform::CloneMap& map) { rewardManager = map.Remap(rewardManager); }
