/*
 * Shows a reward as an on-screen alert and banks its score with the reward manager. SetProperties
 * stores the reward, ShowAlert picks the score state and enters, and SetState then runs the clips
 * and side effects of each step. An instant move is banked on reaching Presenting; an ongoing one
 * is followed frame by frame by WatchOngoing, which banks it or marks it lost and then sends the
 * alert out. The score state steers all of this, so it has to be set before the SetState or
 * ShowScoreState call that depends on it.
 */
#include "scoring/rewards/UIAlertReward.h"

#include "platform/ui/Sprite.h"

#include "core/HelperMethods.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/Rewards.h"
#include "ui/alerts/UIAlertSpriteManager.h"
#include "ui/alerts/UIAlertTemplates.h"

using namespace Platform;

namespace {

// Halves go to the even neighbour, so 2.5 gives "2" and 3.5 gives "4".
std::string Whole(float value) { return std::to_string(static_cast<long long>(RoundHalfEven(value))); }

} // namespace

// An empty result means the reward has no live measure, and callers then use the plain name or
// leave the label as it is. A drift named "Drift" at 36.6 m gives "Drift 37m".
std::string UIAlertReward::OngoingText(const Reward& reward)
{
    const auto* ongoing = dynamic_cast<const RewardOngoing*>(&reward);
    if (!ongoing) return {};
    switch (reward.rewardType) {
    // Crabbing is scored mostly by its time, so it counts seconds like a vevozer.
    case RewardType::Vevozer:
    case RewardType::Crabbing: return reward.name + " " + Whole(ongoing->duration) + "sec";
    case RewardType::Drift:
    case RewardType::PathFollow: return reward.name + " " + Whole(ongoing->distance) + "m";
    default: return {};
    }
}

bool UIAlertReward::SetProperties(UIAlertAnchor* anchor, const std::shared_ptr<Reward>& reward)
{
    // A null reward is refused before anything is stored, so an earlier reward stays in place.
    if (!reward) return RefuseForm();
    // Stored before RefreshLabels runs, because that method reads the reward from here.
    m_reward = reward;
    // Flash makes SetState leave as soon as Holding is reached. Hold keeps the alert up until
    // WatchOngoing sees the move end.
    StoreRequest(anchor, reward->isOngoing ? UIAlertBehaviour::Hold : UIAlertBehaviour::Flash);
    if (label) {
        // Ongoing kinds without a live measure (slow motion, nitro, crowd, flames) show their name.
        std::string text = reward->isOngoing ? OngoingText(*reward) : std::string();
        label->SetText(text.empty() ? reward->name : text);
    }
    RefreshLabels();
    return true;
}

// Called on every frame of an ongoing move, so it must give the same result when repeated. It does
// nothing without a reward.
void UIAlertReward::RefreshLabels()
{
    if (!m_reward) return;
    // A score of exactly zero shows as blank, not as "0".
    if (UI::Label* points = scoreLabel.Get()) points->SetText(m_reward->score == 0.0f ? "" : Whole(m_reward->score));
    // With no reputation to show, its two labels are hidden and the score moves into the freed
    // space. In the template below the score sits at x 100 and the reputation at x 170, and 141
    // lies between them. The anchors are cleared first so that the label's place comes from the
    // position set here.
    if (m_reward->reputation == 0) {
        if (UI::Label* rep = reputationLabel.Get()) rep->Object().SetActive(false);
        if (UI::Label* title = reputationTitleLabel.Get()) title->Object().SetActive(false);
        if (UI::Label* points = scoreLabel.Get()) {
            points->leftAnchor.Clear();
            points->rightAnchor.Clear();
            points->GetTransform().SetLocalPosition(Vec3(141, 1, 0));
        }
        if (UI::Label* title = scoreTitleLabel.Get()) {
            title->leftAnchor.Clear();
            title->rightAnchor.Clear();
            title->bottomAnchor.Clear();
            title->topAnchor.Clear();
            title->GetTransform().SetLocalPosition(Vec3(145, 34, 0));
        }
    } else if (UI::Label* rep = reputationLabel.Get()) {
        rep->SetText(std::to_string(m_reward->reputation));
    }
}

// The reward must have been set through SetProperties beforehand; without one the alert logs a
// warning and stays as it was.
void UIAlertReward::ShowAlert()
{
    Initialize();
    if (!m_reward) {
        Log::Warning("[UIAlertReward] Alert '" + Object().Name() + "' has no reward to show.", &Object());
        return;
    }
    if (UIAlertSpriteManager* sprites = uIAlertSpriteManager.Get()) sprites->SetMoveSprite(m_reward->rewardType);
    RewardManager* owner = Bank();
    // The speed follows the highest level among the running rewards, so alerts quicken as a chain
    // of moves grows.
    SetAlertSpeed(owner ? static_cast<float>(owner->HighestOngoingRewardLevel()) : 0.0f);
    proposedScale = m_reward->isOngoing ? ongoingStartingProposedScale : Vec3::One();
    // The template's root starts inactive, so it is switched on before Entering plays a clip and
    // may start a routine.
    if (!Object().ActiveSelf()) Object().SetActive(true);
    // Set before entering, since the Entering step uses it to choose the clip and to decide
    // whether the reward has to be watched.
    scoreState = m_reward->isOngoing ? ScoreState::Ongoing : ScoreState::Instant;
    SetState(UIAlertState::Entering);
}

// Level 1 gives normal pitch and clip speed. Pitch reaches its maximum at level 30 and the clips
// reach theirs at level 20. Both results are kept in fields, because the star rating is given them
// later.
void UIAlertReward::SetAlertSpeed(float speed)
{
    audioPitch = HelperMethods::Remap(speed, 1.0f, 30.0f, 1.0f, audioPitchMax);
    for (const auto& sound : alertSounds)
        if (AudioSource* s = sound.Get()) s->pitch = audioPitch;
    animationSpeed = HelperMethods::Remap(speed, 1.0f, 20.0f, 1.0f, animationSpeedMax);
    bool ongoing = m_reward && m_reward->isOngoing;
    ApplyClipSpeed(ongoing ? enterAnimationOngoing : enterAnimation, animationSpeed);
    ApplyClipSpeed(exitAnimation, animationSpeed);
}

// The alert's own manager comes first, then the one an ongoing reward carries. A single reward
// carries none, so the result can be null and callers must check it.
RewardManager* UIAlertReward::Bank() const
{
    if (RewardManager* owner = rewardManager.Get()) return owner;
    if (const auto* ongoing = dynamic_cast<const RewardOngoing*>(m_reward.get())) return ongoing->manager.Get();
    return nullptr;
}

// Setting the state the alert is already in is refused with a warning, so the effects of a step do
// not run twice in a row.
void UIAlertReward::SetState(UIAlertState state)
{
    if (state == alertState) {
        Log::Warning("[UIAlertReward] Alert '" + Object().Name() + "' is already " + ToString(state) + ".", &Object());
        return;
    }
    // Stored before the switch because a step can call SetState again. On Holding with Flash the
    // inner call moves on to Exiting, and that value must be the one that remains.
    alertState = state;
    bool ongoing = m_reward && m_reward->isOngoing;
    switch (state) {
    case UIAlertState::Entering:
        if (scoreState == ScoreState::Ongoing) {
            PlayClip(enterAnimationOngoing);
            StartRoutine(WatchOngoing());
        } else if (scoreState == ScoreState::Instant) {
            PlayClip(enterAnimation);
        }
        break;
    case UIAlertState::Presenting:
        // Only an instant reward is banked here. Moving on to Banked keeps a later pass through
        // Presenting from adding the score again.
        if (scoreState == ScoreState::Instant) {
            if (RewardManager* owner = Bank()) owner->AddScore(m_reward);
            else Log::Warning("[UIAlertReward] No reward manager to bank '" + Object().Name() + "' into.", &Object());
            scoreState = ScoreState::Banked;
            ShowScoreState(0.2f);
        }
        break;
    case UIAlertState::Holding:
        if (uIAlertBehaviour == UIAlertBehaviour::Flash) SetState(UIAlertState::Exiting);
        break;
    case UIAlertState::Exiting:
        // When this returns true the exit clips are skipped.
        if (DropIfNotShown()) break;
        if (ongoing) {
            // A lost move leaves at its starting scale with the failed clip, a banked one at the
            // banked scale.
            if (scoreState == ScoreState::Lost) {
                proposedScale = ongoingStartingProposedScale;
                PlayClip(exitAnimationOngoingFailed);
            } else {
                proposedScale = ongoingBankedScale;
                PlayClip(exitAnimationOngoing);
            }
        } else {
            PlayClip(exitAnimation);
        }
        break;
    case UIAlertState::Destroy:
        if (!DropIfNotShown()) DestroyAlert();
        break;
    case UIAlertState::Waiting: break;
    }
    if (debug)
        Log::Info("[UIAlertReward] Alert '" + Object().Name() + "' set to state " + ToString(state) + ".", &Object());
}

// Polls the reward once per frame until it is no longer ongoing, settles the score and then starts
// the exit.
Routine UIAlertReward::WatchOngoing()
{
    // The routine keeps its own shared pointer, so the reward outlives the waits even if m_reward
    // is replaced or the manager drops it from its list.
    std::shared_ptr<Reward> reward = m_reward;
    auto refresh = [this, &reward] {
        if (label)
            if (std::string text = OngoingText(*reward); !text.empty()) label->SetText(text);
        RefreshLabels();
    };
    // Fills the labels before the first wait, so they do not show old text for a frame.
    refresh();
    co_await Wait::NextFrame();
    while (reward->GetRewardState() == RewardState::Ongoing) {
        refresh();
        co_await Wait::NextFrame();
    }
    if (reward->GetRewardState() == RewardState::Completed) {
        if (RewardManager* owner = Bank()) owner->AddScore(reward, kOngoingBankDelay);
        else Log::Warning("[UIAlertReward] No reward manager to bank '" + Object().Name() + "' into.", &Object());
        // Must come before ShowScoreState and the Exiting step, which both read it to tell a
        // banked move from a lost one.
        scoreState = ScoreState::Banked;
        ShowScoreState(0.5f);
    } else {
        scoreState = ScoreState::Lost;
        ShowScoreState();
    }
    // From here the speed follows the level this move reached itself, no longer the highest
    // running level used on entry.
    if (const auto* ongoing = dynamic_cast<const RewardOngoing*>(reward.get()))
        SetAlertSpeed(static_cast<float>(ongoing->rewardLevel));
    SetState(UIAlertState::Exiting);
}

void UIAlertReward::ShowScoreState(float delay) { StartRoutine(ScoreStateRoutine(delay)); }

// Plays the sound and colours for the outcome after the delay. The score state is read once the
// wait is over, so what counts is its value at that moment.
Routine UIAlertReward::ScoreStateRoutine(float delay)
{
    if (delay != 0.0f) co_await Wait::Seconds(delay);
    // Checked after the wait, since the reward may have been cleared in the meantime.
    if (!m_reward) co_return;
    if (const auto* ongoing = dynamic_cast<const RewardOngoing*>(m_reward.get()))
        SetAlertSpeed(static_cast<float>(ongoing->rewardLevel));
    if (UIAlertSpriteManager* sprites = uIAlertSpriteManager.Get()) sprites->StopSpriteAnimation(m_reward->rewardType);
    if (scoreState == ScoreState::Lost) {
        // Sound 1 belongs to a lost move and sound 0 to a banked one; alertSounds has to keep that
        // order. A missing sound is skipped.
        if (SoundAt(1)) PlayAlertSound(1);
        if (UI::Label* points = scoreLabel.Get()) points->SetColor(scoreLostColor);
        if (UI::Label* rep = reputationLabel.Get()) rep->SetColor(reputationLostColor);
    } else if (scoreState == ScoreState::Banked) {
        if (SoundAt(0)) PlayAlertSound(0);
        PulseAlert();
        // The widget is used only if it implements IRewardStarRating, so an unset or different one
        // simply shows no stars. The template below sets none.
        if (auto* stars = dynamic_cast<IRewardStarRating*>(uIStarRating.Get())) {
            stars->SetSpeed(audioPitch, animationSpeed);
            stars->ShowStarRating(m_reward->rating);
        }
        if (UI::Label* points = scoreLabel.Get()) points->SetColor(scoreBankedColor);
        if (UI::Label* rep = reputationLabel.Get()) rep->SetColor(reputationBankedColor);
    }
}

// A cloned alert must point at its own labels and not at those of its source. A new reference
// field needs a line here too, or the copy would keep the old target.
void UIAlertReward::RemapReferences(const CloneMap& map)
{
    UIAlert::RemapReferences(map);
    scoreLabel = map.Remap(scoreLabel);
    scoreTitleLabel = map.Remap(scoreTitleLabel);
    reputationLabel = map.Remap(reputationLabel);
    reputationTitleLabel = map.Remap(reputationTitleLabel);
    uIAlertSpriteManager = map.Remap(uIAlertSpriteManager);
    uIStarRating = map.Remap(uIStarRating);
    rewardManager = map.Remap(rewardManager);
}

// Registers the builder under the path by which the alert is requested; the objects are made when
// the builder runs.
void RegisterMoveAlertTemplate()
{
    Resources::RegisterTemplate("UI/UIAlert/UIAlertMoveReward", [](SceneObject& root) {
        root.SetActive(false);
        constexpr int width = 420, height = 64;
        UI::Widget* frame = root.AddComponent<UI::Widget>().get();
        frame->SetDimensions(width, height);
        auto content = SceneObject::Create("Content", &root);
        // A dark plate under the move's name, points and icon, so they read over the sky.
        auto plate = SceneObject::Create("Panel", content.get());
        UI::Sprite* backing = plate->AddComponent<UI::Sprite>().get();
        backing->type = UI::SpriteType::Sliced;
        backing->SetDepth(-10);
        backing->SetDimensions(width, height);
        backing->SetColor(Color(0.05f, 0.06f, 0.08f, 0.6f));
        ClipPlayer* player = root.AddComponent<ClipPlayer>().get();
        // Clips are started by SetState, so the player must not begin one by itself.
        player->playAutomatically = false;
        UIAlertReward* alert = root.AddComponent<UIAlertReward>().get();
        alert->animation = Ref<ClipPlayer>(player);
        alert->uIWidget = Ref<UI::Widget>(frame);
        alert->width = static_cast<float>(width);
        alert->height = static_cast<float>(height);
        alert->label = Ref<UI::Label>(AddAlertLabel(*content, "Label", Vec3(-60, 0, 0), 220, 24));
        alert->scoreTitleLabel = Ref<UI::Label>(AddAlertLabel(*content, "ScoreTitle", Vec3(100, 20, 0), 80, 14));
        alert->scoreLabel = Ref<UI::Label>(AddAlertLabel(*content, "Score", Vec3(100, 0, 0), 80, 24));
        alert->reputationTitleLabel = Ref<UI::Label>(AddAlertLabel(*content, "ReputationTitle", Vec3(170, 20, 0), 60, 14));
        alert->reputationLabel = Ref<UI::Label>(AddAlertLabel(*content, "Reputation", Vec3(170, 0, 0), 60, 24));
        // The icons are centred at x = -420 × 0.45 = -189, left of the name label at -60.
        alert->uIAlertSpriteManager = Ref<UIAlertSpriteManager>(AddMoveIcons(*content, -width * 0.45f, height));
        const std::string folder = "UI/UIAlert/";
        // Both entries share one clip and all three exits share another, so here a banked move
        // stands out by its 1.1 scale and its colours.
        alert->enterAnimation = AnimationClip::Load(folder + "AlertEnter");
        alert->exitAnimation = AnimationClip::Load(folder + "AlertExit");
        alert->enterAnimationOngoing = AnimationClip::Load(folder + "AlertEnter");
        alert->exitAnimationOngoing = AnimationClip::Load(folder + "AlertExit");
        alert->exitAnimationOngoingFailed = AnimationClip::Load(folder + "AlertExit");
        alert->ongoingBankedScale = Vec3(1.1f, 1.1f, 1.0f);
    });
}
