/*
 * Shows the daily streak and its side panels. UpdateDailyRewards picks one of four widget groups:
 * log in, link an account, loading, or the streak itself. For a linked player it asks
 * DailyRewardManager for the streak, and the reply reaches UpdateStreak, which fills the labels,
 * the bar and the collect button; OnUpdate then runs the countdown from the stored copy. Login
 * changes, a successful link and changed streaks lead back to UpdateDailyRewards. RegisterTemplate
 * builds the whole object tree in code, and the RemapReferences methods point a clone's references
 * at its own parts.
 */
#include "progression/streak/UIDailyReward.h"

#include <algorithm>

#include "core/TextFormat.h"
#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/ControllerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Widget.h"
#include "progression/streak/DailyRewardManager.h"
#include "ui/back/AndroidBackButtonTracker.h"

namespace {

std::string Localized(const char* key, std::initializer_list<TextFormat::Arg> args)
{
    std::string pattern = Platform::UI::Localization::Get(key);
    if (pattern.empty()) {
        // A text missing from the table still shows its values after its key.
        pattern = key;
        // With one value of 3, a missing DailyRewards_Day becomes the pattern "DailyRewards_Day
        // {0}" and shows as "DailyRewards_Day 3".
        for (std::size_t i = 0; i < args.size(); ++i) pattern += " {" + std::to_string(i) + "}";
    }
    // If formatting fails, the unformatted pattern is shown.
    return TextFormat::Format(pattern, args).value_or(pattern);
}

// An unset reference is skipped here and in the two helpers below, so a layout may leave parts
// out.
void Show(const Platform::Ref<Platform::SceneObject>& object, bool on)
{
    if (object) object->SetActive(on);
}

void Text(const Platform::Ref<Platform::UI::Label>& label, const std::string& text)
{
    if (label) label->SetText(text);
}

// OnEnable and OnDisable must pass the same target and method, since that pair is what the
// unsubscribe is given to find the subscription.
template <class C>
void Wire(const Platform::Ref<Platform::UI::Button>& button, C* target, void (C::*method)(), bool on)
{
    if (!button) return;
    if (on) button->onClick.Subscribe(target, method);
    else button->onClick.Unsubscribe(target, method);
}

// The day that contains these ticks ends at 23:59:59 UTC.
std::int64_t EndOfDay(std::int64_t ticks) { return ticks - ticks % TimeSpan::TicksPerDay + TimeSpan::TicksPerDay - TimeSpan::TicksPerSecond; }

} // namespace

// Milestone ------------------------------------------------------------------------------------

void UIDailyRewardMilestone::Set(const DailyUserReward& reward)
{
    Text(dayLabel, Localized("DailyRewards_Day", {reward.Reward.DayStreak}));
    Show(ticketSection, false);
    // A non-empty AlternatePrizeId selects the alternate art, so one of the two is shown, never
    // both. Star and tick exclude each other as well, and a reward neither earned nor claimed
    // shows neither.
    const bool alternate = !reward.Reward.AlternatePrizeId.empty();
    Show(alternateArt, alternate);
    Show(regularArt, !alternate);
    Show(star, reward.Status == DailyRewardStatus::Earned);
    Show(tick, reward.Status == DailyRewardStatus::Claimed);
}

// Passes each reference through the clone map, so that a copied milestone drives its own parts. A
// new reference field needs its line here too; the same holds for the other RemapReferences
// methods.
void UIDailyRewardMilestone::RemapReferences(const Platform::CloneMap& map)
{
    dayLabel = map.Remap(dayLabel);
    ticketSection = map.Remap(ticketSection);
    regularArt = map.Remap(regularArt);
    alternateArt = map.Remap(alternateArt);
    star = map.Remap(star);
    tick = map.Remap(tick);
}

// Bar ------------------------------------------------------------------------------------------

void UIDailyRewardBar::SetUp(const DailyRewardStreak& streak, std::int64_t nowTicks)
{
    // SetUp runs again on each streak shown, so the earlier milestones go first; otherwise they
    // would pile up on the bar.
    for (auto& m : milestones)
        if (m) Platform::SceneObject::Destroy(&m->Object());
    milestones.clear();
    const int days = DailyRewards::NumberOfDays(streak);
    const float width = container ? static_cast<float>(container->Width()) : 0.0f;
    // Without days there is nothing to place along the bar (and nothing to divide by).
    if (bar) bar->Object().SetActive(days > 0);
    if (days <= 0) return;
    Platform::SceneObject* parent = holder ? holder.Get() : &Object();
    for (const DailyUserReward& reward : streak.Rewards) {
        auto object = Platform::SceneObject::Create("Milestone_" + std::to_string(reward.Reward.DayStreak), parent);
        auto milestone = object->AddComponent<UIDailyRewardMilestone>();
        // Positions count from the bar's centre: with a width of 700 and 4 days, day 1 lies at 175
        // - 350 = -175, day 2 at 0 and day 4 at the right end, 350.
        const float x = static_cast<float>(reward.Reward.DayStreak) / static_cast<float>(days) * width - width / 2.0f;
        // The cast drops the fraction, which puts milestones on whole units.
        object->GetTransform().SetLocalPosition({static_cast<float>(static_cast<int>(x)), 0.0f, 0.0f});
        milestone->Set(reward);
        milestones.push_back(Platform::Ref<UIDailyRewardMilestone>(milestone.get()));
    }
    // The fill follows the same scale: day 2 of 4 on a width of 700 gives 350, plus offset for
    // each end. On day 0 the two offsets remain.
    if (bar)
        bar->SetWidth(static_cast<int>(static_cast<float>(DailyRewards::Progress(streak, nowTicks)) / static_cast<float>(days) * width) + 2 * offset);
}

void UIDailyRewardBar::RemapReferences(const Platform::CloneMap& map)
{
    container = map.Remap(container);
    bar = map.Remap(bar);
    holder = map.Remap(holder);
    for (auto& m : milestones) m = map.Remap(m);
}

// Panels ---------------------------------------------------------------------------------------

void UIDailyRewardFinishedPanel::Fill(bool failed)
{
    Text(title, Localized(failed ? "DailyRewards_StreakFailed" : "DailyRewards_StreakComplete", {}));
    Text(description, Localized(failed ? "DailyRewards_StreakFailedDesc" : "DailyRewards_StreakCompleteDesc", {}));
}

// Buttons are connected while the panel is enabled and released in OnDisable, so opening it
// repeatedly doesn't make one click count several times.
void UIDailyRewardFinishedPanel::OnEnable()
{
    Wire(webButton, this, &UIDailyRewardFinishedPanel::OpenWebSite, true);
    Wire(okButton, this, &UIDailyRewardFinishedPanel::Ok, true);
}

void UIDailyRewardFinishedPanel::OnDisable()
{
    Wire(webButton, this, &UIDailyRewardFinishedPanel::OpenWebSite, false);
    Wire(okButton, this, &UIDailyRewardFinishedPanel::Ok, false);
}

void UIDailyRewardFinishedPanel::OpenWebSite() { Platform::Application::OpenURL(webSite); }
// Hides the panel without destroying it, so the widget can show the same object again.
void UIDailyRewardFinishedPanel::Ok() { Object().SetActive(false); }

void UIDailyRewardFinishedPanel::RemapReferences(const Platform::CloneMap& map)
{
    title = map.Remap(title);
    description = map.Remap(description);
    webButton = map.Remap(webButton);
    okButton = map.Remap(okButton);
}

void UIDailyRewardCollectPanel::OnEnable()
{
    Wire(webButton, this, &UIDailyRewardCollectPanel::OpenWebSite, true);
    Wire(okButton, this, &UIDailyRewardCollectPanel::Ok, true);
}

void UIDailyRewardCollectPanel::OnDisable()
{
    Wire(webButton, this, &UIDailyRewardCollectPanel::OpenWebSite, false);
    Wire(okButton, this, &UIDailyRewardCollectPanel::Ok, false);
}

void UIDailyRewardCollectPanel::RemapReferences(const Platform::CloneMap& map)
{
    webButton = map.Remap(webButton);
    okButton = map.Remap(okButton);
}

void UIDailyRewardCollectPanel::OpenWebSite() { Platform::Application::OpenURL(webSite); }
void UIDailyRewardCollectPanel::Ok() { Object().SetActive(false); }

void UIDailyRewardInstructionsPanel::OnEnable()
{
    // The Android back button closes the panel just as the OK button does; OnDisable must withdraw
    // it, or a hidden panel would still take the key.
    AndroidBackButtonTracker::Register(this, &UIDailyRewardInstructionsPanel::Ok);
    Wire(nextButton, this, &UIDailyRewardInstructionsPanel::Next, true);
    Wire(okButton, this, &UIDailyRewardInstructionsPanel::Ok, true);
    // Each opening starts from the first step, wherever the player stopped last time.
    ShowStep(0);
}

void UIDailyRewardInstructionsPanel::OnDisable()
{
    AndroidBackButtonTracker::Unregister(this, &UIDailyRewardInstructionsPanel::Ok);
    Wire(nextButton, this, &UIDailyRewardInstructionsPanel::Next, false);
    Wire(okButton, this, &UIDailyRewardInstructionsPanel::Ok, false);
}

void UIDailyRewardInstructionsPanel::ShowStep(int step)
{
    // Keeps index on an existing step: with three steps, 5 becomes 2. The empty case is split off
    // because clamp needs an upper bound not below the lower one, and here it would be -1.
    index = steps.empty() ? 0 : std::clamp(step, 0, static_cast<int>(steps.size()) - 1);
    for (std::size_t i = 0; i < steps.size(); ++i) Show(steps[i], static_cast<int>(i) == index);
}

// Wraps from the last step to the first: with three steps, index 2 gives 3 % 3 = 0. The minimum of
// 1 avoids a remainder by zero when there are no steps.
void UIDailyRewardInstructionsPanel::Next() { ShowStep((index + 1) % std::max<int>(1, static_cast<int>(steps.size()))); }
void UIDailyRewardInstructionsPanel::Ok() { Object().SetActive(false); }

void UIDailyRewardInstructionsPanel::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& s : steps) s = map.Remap(s);
    nextButton = map.Remap(nextButton);
    okButton = map.Remap(okButton);
}

void UIMerrowinLinkPanel::OnEnable() { Wire(linkButton, this, &UIMerrowinLinkPanel::Submit, true); }
void UIMerrowinLinkPanel::OnDisable() { Wire(linkButton, this, &UIMerrowinLinkPanel::Submit, false); }

// Works while the passphrase field is selected, so a submit press elsewhere sends nothing; a press
// during a running request ends at the busy check in Submit.
void UIMerrowinLinkPanel::OnUpdate()
{
    // A pad confirms what was typed with its submit button.
    if (passphrase && passphrase->IsSelected() && Platform::ControllerInput::GetButtonDown(0, "Submit")) Submit();
}

void UIMerrowinLinkPanel::Submit()
{
    // One request at a time: busy stays set until the answer comes, and further presses are
    // dropped.
    if (busy || !passphrase) return;
    const std::string phrase = passphrase->Value();
    // Rejects a phrase that is empty or made of spaces and tabs. The test doesn't trim: " abc "
    // passes and is sent with its spaces.
    if (phrase.find_first_not_of(" \t") == std::string::npos) {
        Text(errorLabel, Localized("DailyRewards_EnterPassphrase", {}));
        if (errorLabel) errorLabel->Object().SetActive(true);
        return;
    }
    DailyRewardManager* manager = DailyRewardManager::Get();
    if (!manager) return;
    // Must be set before the call. Without a signed-in user LoginWithMerrowin answers false before
    // it returns, and setting busy afterwards would leave the panel locked.
    busy = true;
    // The answer can come after the panel is gone, so the callback holds a reference it checks
    // instead of a bare this.
    Platform::Ref<UIMerrowinLinkPanel> self(this);
    manager->LoginWithMerrowin(phrase, [self](bool linked) {
        UIMerrowinLinkPanel* panel = self.Get();
        if (!panel) return;
        // Cleared for both outcomes, so a failed attempt can be repeated.
        panel->busy = false;
        // On success the event makes UIDailyReward read the user's fields again; its empty value
        // is ignored there. As azureId is now filled, the widget leaves the linking group and
        // fetches the streak.
        if (linked) {
            if (panel->passphrase) panel->passphrase->SetValue("");
            // The widget moves on to the streak.
            if (DailyRewardManager* m = DailyRewardManager::Instance()) m->OnStreakUpdated.Raise(std::nullopt);
            return;
        }
        // The typed phrase stays in the field after a failure, so the player can correct it.
        Text(panel->errorLabel, Localized("DailyRewards_LinkFailed", {}));
        if (panel->errorLabel) panel->errorLabel->Object().SetActive(true);
    });
}

void UIMerrowinLinkPanel::RemapReferences(const Platform::CloneMap& map)
{
    passphrase = map.Remap(passphrase);
    errorLabel = map.Remap(errorLabel);
    linkButton = map.Remap(linkButton);
}

// Widget ---------------------------------------------------------------------------------------

void UIDailyReward::OnEnable()
{
    // collectButton refers to the scene object, because the widget shows and hides it as a whole;
    // the button component is looked up for the click.
    if (auto* b = collectButton ? collectButton->GetComponent<Platform::UI::Button>() : nullptr) b->onClick.Subscribe(this, &UIDailyReward::Collect);
    LoginManager::LoginChanged().Subscribe(this, &UIDailyReward::OnLoginChanged);
    if (DailyRewardManager* manager = DailyRewardManager::Get()) manager->OnStreakUpdated.Subscribe(this, &UIDailyReward::OnStreakUpdated);
    UpdateDailyRewards();
}

void UIDailyReward::OnDisable()
{
    if (auto* b = collectButton ? collectButton->GetComponent<Platform::UI::Button>() : nullptr) b->onClick.Unsubscribe(this, &UIDailyReward::Collect);
    LoginManager::LoginChanged().Unsubscribe(this, &UIDailyReward::OnLoginChanged);
    // Uses Instance where OnEnable uses Get: disabling the widget must not create a manager just
    // to unsubscribe from it.
    if (DailyRewardManager* manager = DailyRewardManager::Instance()) manager->OnStreakUpdated.Unsubscribe(this, &UIDailyReward::OnStreakUpdated);
}

void UIDailyReward::OnLoginChanged()
{
    if (LoginManager::Instance() && LoginManager::Instance()->isLoggedIn()) UpdateDailyRewards();
    else ShowWidget(WidgetType::Facebook);
}

// The streak passed in is ignored and a new one is fetched. This can't loop, since a fetch answers
// through its callback and doesn't raise this event.
void UIDailyReward::OnStreakUpdated(const std::optional<DailyRewardStreak>&)
{
    if (LoginManager::Instance() && LoginManager::Instance()->isLoggedIn()) UpdateDailyRewards();
    else ShowWidget(WidgetType::Facebook);
}

void UIDailyReward::ShowWidget(WidgetType type)
{
    // The four groups exclude each other. The error label belongs to none of them, so callers
    // switch it separately.
    m_shown = type;
    Show(facebookWidgets, type == WidgetType::Facebook);
    Show(merrowinWidgets, type == WidgetType::Merrowin);
    Show(mainWidgets, type == WidgetType::Main);
    Show(loadingWidgets, type == WidgetType::Loading);
}

void UIDailyReward::UpdateDailyRewards()
{
    LoginManager* login = LoginManager::Instance();
    BackendClient* backend = BackendClient::Instance();
    // All of these have to hold before CurrentUser is dereferenced below; a missing login manager
    // or backend is shown like a logged-out player.
    if (!login || !login->isLoggedIn() || !backend || !backend->CurrentUser()) {
        ShowWidget(WidgetType::Facebook);
        return;
    }
    // Linked accounts carry the id linking writes; only they have a streak to fetch.
    const auto& fields = backend->CurrentUser()->fields;
    auto azure = fields.find("azureId");
    // The order matters: the iterator must be valid before it is read, and get_ref throws when the
    // value is not a string.
    const bool linked = azure != fields.end() && azure->is_string() && !azure->get_ref<const std::string&>().empty();
    if (!linked) {
        ShowWidget(WidgetType::Merrowin);
        Show(errorLabel, false);
        return;
    }
    ShowWidget(WidgetType::Loading);
    DailyRewardManager* manager = DailyRewardManager::Get();
    if (!manager) return;
    // Numbers the request. If fetch 5 starts while 4 is still waiting, the answer to 4 finds
    // m_fetch at 5 and is dropped.
    const int fetch = ++m_fetch;
    Platform::Ref<UIDailyReward> self(this);
    manager->GetCurrentDailyRewards([self, fetch](const std::optional<DailyRewardStreak>& streak) {
        // Only the newest fetch is shown, and only while the widget lives.
        if (UIDailyReward* widget = self.Get(); widget && widget->m_fetch == fetch) widget->UpdateStreak(streak);
    });
}

void UIDailyReward::UpdateStreak(const std::optional<DailyRewardStreak>& streak)
{
    // Stored before anything else, as UpdateRewardImage and OnUpdate read the member. An empty
    // result also stops the countdown.
    rewardStreak = streak;
    // On a failed fetch the loading group stays up, with the error label shown beside it.
    if (!streak) {
        Show(errorLabel, true);
        return;
    }
    // Read once, so the bar, the day label and the verdict on failure all refer to the same
    // moment.
    const std::int64_t now = Platform::Clock::UtcNowTicks();
    ShowWidget(WidgetType::Main);
    const bool collect = DailyRewards::HasRewardToCollect(*streak);
    const bool finished = DailyRewards::HasFinished(*streak);
    // A reward to collect takes precedence: one of collect button, progress and ended notice is
    // visible, and a finished streak with an earned reward shows the button.
    if (collect) UpdateRewardImage();
    else Show(collectButton, false);
    Show(progress, !finished && !collect);
    Show(streakEnded, finished && !collect);
    if (rewardBar) rewardBar->SetUp(*streak, now);
    Text(progressLabel, Localized("DailyRewards_Day", {DailyRewards::Progress(*streak, now)}));
    Text(challengeLabel, Localized("DailyRewards_CompletedChallenges", {streak->CompletedChallenges, DailyRewardManager::NUM_DAILY_CHALLENGES}));
    Text(descriptionLabel, Localized("DailyRewards_Description", {streak->CompletedChallenges, DailyRewardManager::NUM_DAILY_CHALLENGES}));
    Show(errorLabel, false);
    // The finished panel opens by itself at most once for this widget, although UpdateStreak may
    // see the same finished streak on several refreshes.
    if (finished && !hasShownStreakFinishedPanel && streakFinishedPanel) {
        hasShownStreakFinishedPanel = true;
        // The text is filled in before the panel becomes visible.
        if (auto* panel = streakFinishedPanel->GetComponent<UIDailyRewardFinishedPanel>()) panel->Fill(DailyRewards::IsFailed(*streak, now));
        streakFinishedPanel->SetActive(true);
    }
}

void UIDailyReward::UpdateRewardImage()
{
    Show(collectButton, true);
    int alternate = 0, regular = 0;
    // Counts earned rewards by kind: two regular and one alternate show the combined image, two
    // regular alone the regular one. Claimed rewards don't count.
    for (const DailyUserReward& r : rewardStreak ? rewardStreak->Rewards : std::vector<DailyUserReward>{})
        if (r.Status == DailyRewardStatus::Earned) (r.Reward.AlternatePrizeId.empty() ? regular : alternate)++;
    Show(regularandAlternativeImage, alternate > 0 && regular > 0);
    Show(regularImage, alternate == 0);
    Show(alternativeImage, alternate > 0 && regular == 0);
}

// Opens the panel and nothing more; the reward's status is not changed here.
void UIDailyReward::Collect() { Show(rewardCollectPanel, true); }

void UIDailyReward::OnUpdate()
{
    // Nothing to count down until a fetch has delivered a streak.
    if (!rewardStreak) return;
    const std::int64_t now = Platform::Clock::UtcNowTicks();
    if (DailyRewards::HasFinished(*rewardStreak)) {
        if (!DailyRewards::InWrapUpPeriod(*rewardStreak, now)) {
            // Emptied before the new fetch, so the following frames stop at the check above and
            // don't start another fetch each frame.
            rewardStreak.reset();
            UpdateDailyRewards();
            return;
        }
        // Counts down to the end of the wrap-up period: finished 6 hours ago, it shows 18h 0m 0s.
        Text(timerLabel, Localized("DailyRewards_NewStreak", {DailyRewards::FormatSpan(rewardStreak->FinishedAt->Ticks() + DailyRewards::kWrapUpTicks - now)}));
        return;
    }
    // Before the first completed day the countdown runs to the end of today.
    const std::int64_t last = rewardStreak->LastCompletedAt ? rewardStreak->LastCompletedAt->Ticks() : now;
    // Last completed at 10:00 UTC and now 22:00 on the same day: the day ends at 23:59:59, leaving
    // 1h 59m 59s. Past that point FormatSpan holds the text at zero.
    const std::string left = DailyRewards::FormatSpan(EndOfDay(last) - now);
    Text(timerLabel, left);
    Text(progressTimerLabel, left);
}

void UIDailyReward::RemapReferences(const Platform::CloneMap& map)
{
    // The loop goes over pointers so that it writes to the members themselves. Elements must share
    // one type, hence a separate list for the labels.
    for (auto* r : {&rewardCollectPanel, &streakFinishedPanel, &instructionsPanel, &mainWidgets, &facebookWidgets, &merrowinWidgets, &loadingWidgets,
                    &errorLabel, &collectButton, &progress, &streakEnded, &resetButton, &cashParticleSystem, &ticketParticleSystem, &regularImage,
                    &alternativeImage, &regularandAlternativeImage})
        *r = map.Remap(*r);
    rewardBar = map.Remap(rewardBar);
    for (auto* l : {&timerLabel, &progressLabel, &progressTimerLabel, &challengeLabel, &descriptionLabel}) *l = map.Remap(*l);
}

// Registers a builder that assembles the tree below the given root and fills in the widget's
// references. The names label the objects; the code finds its parts through the references, not by
// name.
void UIDailyReward::RegisterTemplate()
{
    Platform::Resources::RegisterTemplate(kTemplatePath, [](Platform::SceneObject& root) {
        root.SetName("DailyReward");
        auto widget = root.AddComponent<UIDailyReward>();
        // Creates an object under parent, active unless told otherwise; label and button below
        // build on it.
        auto child = [](Platform::SceneObject* parent, const char* name, bool active = true) {
            auto object = Platform::SceneObject::Create(name, parent);
            object->SetActive(active);
            return object;
        };
        auto label = [&](Platform::SceneObject* parent, const char* name) {
            auto object = child(parent, name);
            return Platform::Ref<Platform::UI::Label>(object->AddComponent<Platform::UI::Label>().get());
        };
        auto button = [&](Platform::SceneObject* parent, const char* name) {
            return Platform::Ref<Platform::UI::Button>(child(parent, name)->AddComponent<Platform::UI::Button>().get());
        };
        Platform::SceneObject* r = &root;
        widget->facebookWidgets = child(r, "FacebookWidgets").get();
        label(widget->facebookWidgets.Get(), "LoginHint")->SetText(Localized("DailyRewards_LoginToStart", {}));
        auto merrowin = child(r, "MerrowinWidgets");
        widget->merrowinWidgets = merrowin.get();
        auto link = merrowin->AddComponent<UIMerrowinLinkPanel>();
        auto input = child(merrowin.get(), "Passphrase");
        auto inputLabel = input->AddComponent<Platform::UI::Label>();
        auto text = input->AddComponent<Platform::UI::TextInput>();
        text->label = Platform::Ref<Platform::UI::Label>(inputLabel.get());
        link->passphrase = Platform::Ref<Platform::UI::TextInput>(text.get());
        link->errorLabel = label(merrowin.get(), "LinkError");
        // Hidden until Submit has an error to report.
        link->errorLabel->Object().SetActive(false);
        link->linkButton = button(merrowin.get(), "LinkButton");
        widget->loadingWidgets = child(r, "LoadingWidgets").get();
        auto main = child(r, "MainWidgets");
        widget->mainWidgets = main.get();
        // Placed under the root and not under MainWidgets, so a failed fetch can show it while the
        // loading group is up.
        widget->errorLabel = &label(r, "ErrorLabel")->Object();
        widget->progressLabel = label(main.get(), "ProgressLabel");
        widget->challengeLabel = label(main.get(), "ChallengeLabel");
        widget->descriptionLabel = label(main.get(), "DescriptionLabel");
        widget->timerLabel = label(main.get(), "TimerLabel");
        widget->progress = child(main.get(), "Progress").get();
        // A child of Progress, so this timer disappears with it when a reward is waiting or the
        // streak has ended.
        widget->progressTimerLabel = label(widget->progress.Get(), "ProgressTimerLabel");
        widget->streakEnded = child(main.get(), "StreakEnded").get();
        widget->collectButton = &button(main.get(), "CollectButton")->Object();
        // The three reward images are children of the collect button, so hiding the button hides
        // whichever is chosen.
        widget->regularImage = child(widget->collectButton.Get(), "Regular").get();
        widget->alternativeImage = child(widget->collectButton.Get(), "Alternative").get();
        widget->regularandAlternativeImage = child(widget->collectButton.Get(), "RegularAndAlternative").get();
        widget->resetButton = &button(main.get(), "ResetButton")->Object(); // does nothing, as the complete-day button
        widget->cashParticleSystem = child(main.get(), "CashParticles", false).get();
        widget->ticketParticleSystem = child(main.get(), "TicketParticles", false).get();
        auto barObject = child(main.get(), "RewardBar");
        auto bar = barObject->AddComponent<UIDailyRewardBar>();
        auto container = child(barObject.get(), "Container")->AddComponent<Platform::UI::Widget>();
        // The bar's scale: SetUp reads this width, so milestones lie between -350 and 350 and a
        // full fill is 700 plus the offsets.
        container->SetWidth(700);
        bar->container = Platform::Ref<Platform::UI::Widget>(container.get());
        bar->bar = Platform::Ref<Platform::UI::Widget>(child(barObject.get(), "Fill")->AddComponent<Platform::UI::Widget>().get());
        // Milestones are created under this object rather than directly under the bar's own.
        bar->holder = child(barObject.get(), "Milestones").get();
        widget->rewardBar = Platform::Ref<UIDailyRewardBar>(bar.get());

        // The three panels start inactive, and each connects its buttons in OnEnable when it is
        // shown.
        auto finished = child(r, "StreakFinishedPanel", false);
        auto finishedPanel = finished->AddComponent<UIDailyRewardFinishedPanel>();
        finishedPanel->title = label(finished.get(), "Title");
        finishedPanel->description = label(finished.get(), "Description");
        finishedPanel->webButton = button(finished.get(), "WebButton");
        finishedPanel->okButton = button(finished.get(), "OkButton");
        widget->streakFinishedPanel = finished.get();
        auto collect = child(r, "RewardCollectPanel", false);
        auto collectPanel = collect->AddComponent<UIDailyRewardCollectPanel>();
        collectPanel->webButton = button(collect.get(), "WebButton");
        collectPanel->okButton = button(collect.get(), "OkButton");
        widget->rewardCollectPanel = collect.get();
        auto instructions = child(r, "InstructionsPanel", false);
        auto steps = instructions->AddComponent<UIDailyRewardInstructionsPanel>();
        // Each key serves as object name and as text key. The order of this list is the order in
        // which Next goes through the steps.
        for (const char* key : {"DailyRewards_Instructions1", "DailyRewards_Instructions2", "DailyRewards_Instructions3"}) {
            auto step = label(instructions.get(), key);
            step->SetText(Localized(key, {}));
            steps->steps.push_back(Platform::Ref<Platform::SceneObject>(&step->Object()));
        }
        steps->nextButton = button(instructions.get(), "NextButton");
        steps->okButton = button(instructions.get(), "OkButton");
        widget->instructionsPanel = instructions.get();
    });
}
