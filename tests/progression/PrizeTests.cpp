/*
 * Exercises the race prize from the draw to the reward: candidates come from the voucher and
 * money-pack databases, a claim changes the profile, and a rewarded video stands between the
 * button and the claim. The presenter's button starts UIVideoAdForPrize, which asks the registered
 * provider for a video and waits for its two callbacks before it draws, grants and shows a prize
 * or an error. FakeVideo holds those callbacks so that a test can choose their order and timing.
 * Databases, links, provider and input are static state, so the fixture sets or clears them around
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "online/RewardedVideos.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/Input.h"
#include "platform/ui/Localization.h"
#include "profile/save/SaveWorld.h"
#include "progression/ProgressionLinks.h"
#include "progression/prizes/Prize.h"
#include "progression/prizes/RacePrizePresenter.h"
#include "progression/prizes/UIVideoAdForPrize.h"
#include "progression/prizes/VoucherUnitTest.h"
#include "ui/audio/VelkorAudio.h"

namespace {

using Platform::SceneObject;
using Type = Prize::PrizeType;

// A video that plays when asked; the test decides when it closes and rewards.
class FakeVideo : public RewardedVideoProvider {
public:
    bool ready = true;
    int shows = 0;
    // Both callbacks stay empty until ShowVideo has run, and calling an empty std::function
    // throws. A test must start the flow with a ready video before it fires either one.
    std::function<void(bool)> closed;
    std::function<void()> rewarded;
    bool IsVideoReady() override { return ready; }
    // Stores the callbacks without calling them, which lets a test fire them late, twice or in
    // either order. Another show replaces both.
    void ShowVideo(std::function<void(bool)> c, std::function<void()> r) override {
        ++shows;
        closed = std::move(c);
        rewarded = std::move(r);
    }
};

// Three entries are usable: Paint, Tuning and Alloys. Paint's weight of 50 makes it a likely pick,
// so a draw that ignored a held Paint voucher would probably show up within a few hundred tries.
VoucherDatabase Vouchers() {
    return VoucherDatabase::FromJson(nlohmann::json::parse(R"({"Vouchers": [
        {"Shop": "Paint", "DiscountPercentage": 0.25, "Weight": 50, "Duration": 600},
        {"Shop": "Tuning", "DiscountPercentage": 0.25, "Weight": 50, "Duration": 600},
        {"Shop": "Alloys", "DiscountPercentage": 0.15, "Weight": 1, "Duration": 600},
        {"Shop": "Nowhere", "DiscountPercentage": 0.25, "Weight": 1, "Duration": 600},
        {"Shop": "Tires", "DiscountPercentage": 1.5, "Weight": 1, "Duration": 600}
    ]})"));
}
// The 1.5 amount is not whole, which leaves the 500 pack as the single money candidate.
MoneyPackDatabase Packs() {
    return MoneyPackDatabase::FromJson(nlohmann::json::parse(R"({"MoneyPacks": [{"Weight": 1, "BaseAmount": 500}, {"Weight": 2, "BaseAmount": 1.5}]})"));
}

class PrizeTest : public ::testing::Test {
protected:
    // The world has to boot before the live profile is fetched. The databases are set again for
    // each test because some tests replace them with empty ones.
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        profile = ProfileSave::Live();
        PrizeManager::SetDatabases(Packs(), Vouchers());
        ProgressionLinks::Install();
    }
    // A FakeVideo lives on the stack of a test body, so the provider pointer must be dropped
    // before another test asks for a video.
    void TearDown() override {
        ProgressionLinks::Remove();
        RewardedVideos::SetProvider(nullptr);
        Platform::Input::Reset();
    }
    // The button is held for two frames and then left up for two, so code that polls input once a
    // frame sees both the press and the release.
    void Tap() {
        Platform::Input::PressMouse(0);
        world.Frames(2);
        Platform::Input::ReleaseMouse(0);
        world.Frames(2);
    }
    // Gives the live profile a voucher through the debug component. A failed ASSERT here leaves
    // this helper but not the calling test, which carries on with the failure recorded.
    void AddVoucher(GarageShop shop) {
        VoucherUnitTest debug;
        debug._grsTargetStore = shop;
        ASSERT_TRUE(debug.CreateVoucher());
    }

    SaveTest::SaveWorld world;
    std::shared_ptr<ProfileSave> profile;
};

TEST_F(PrizeTest, CandidatesAreFreeShopsVouchersThenMoneyPacksAndBadEntriesAreLeftOut) {
    ASSERT_EQ(PrizeManager::Vouchers().Vouchers.size(), 3u) << "unknown shop and a discount over 1 left out";
    ASSERT_EQ(PrizeManager::MoneyPacks().MoneyPacks.size(), 1u) << "a pack of no whole amount left out";
    auto all = PrizeManager::GetAllPrizes(false);
    ASSERT_EQ(all.size(), 3u) << "Tuning vouchers are never offered";
    EXPECT_EQ(all[0].VoucherPrize.Shop, GarageShop::Paint);
    EXPECT_EQ(all[1].VoucherPrize.Shop, GarageShop::Alloys);
    EXPECT_EQ(all[2].Type, Type::Money);
    // Once Paint is held, Alloys moves to index 0 and the count falls from 3 to 2. Passing true
    // brings held shops back, yet Tuning stays out, which is why the last count is 3 and not 4.
    AddVoucher(GarageShop::Paint);
    all = PrizeManager::GetAllPrizes(false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].VoucherPrize.Shop, GarageShop::Alloys);
    EXPECT_EQ(PrizeManager::GetAllPrizes(true).size(), 3u) << "every shop";
}

TEST_F(PrizeTest, TheDrawNeverPicksAVoucherForAShopThatHoldsOne) {
    AddVoucher(GarageShop::Paint);
    for (int i = 0; i < 300; ++i) {
        const Prize p = PrizeManager::GenerateRandomPrize();
        ASSERT_NE(p.Type, Type::None);
        if (p.Type == Type::Voucher) {
            EXPECT_NE(p.VoucherPrize.Shop, GarageShop::Paint);
        }
    }
    // Paint and Alloys are now both held and Tuning is not offered, so the 500 pack is the one
    // candidate left.
    AddVoucher(GarageShop::Alloys);
    EXPECT_EQ(PrizeManager::GenerateRandomPrize().Type, Type::Money) << "no free shop: a money pack";
    PrizeManager::SetDatabases({}, {});
    Platform::LogCapture log;
    EXPECT_EQ(PrizeManager::GenerateRandomPrize().Type, Type::None) << "empty databases";
    EXPECT_TRUE(log.Contains("no prizes to draw from"));
}

TEST_F(PrizeTest, ClaimingGrantsMoneyOrAVoucherAndATakenShopGetsNothing) {
    const float money = profile->GetPlayerMoney();
    Prize pack;
    pack.Type = Type::Money;
    pack.Money.BaseAmount = 750;
    EXPECT_TRUE(PrizeManager::ClaimPrize(pack));
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), money + 750);
    // Index 1 is Alloys, since the candidates start with Paint while no voucher is held. Its
    // discount of 0.15 is what ToString prints as 15.
    Prize voucher = PrizeManager::GetAllPrizes(false)[1];
    EXPECT_TRUE(PrizeManager::ClaimPrize(voucher));
    ASSERT_NE(profile->Vouchers->GetVoucherForShop(GarageShop::Alloys), nullptr);
    EXPECT_FALSE(PrizeManager::ClaimPrize(voucher)) << "one voucher per shop";
    EXPECT_FALSE(PrizeManager::ClaimPrize(Prize{}));
    EXPECT_EQ(Prize{}.ToString(), "");
    EXPECT_EQ(voucher.ToString(), "15 " + Platform::UI::Localization::Get("Percent_Off") + " " +
                                      Platform::UI::Localization::Get("Shop_Alloys"));
    EXPECT_EQ(Prize::GetLocalizedShop(GarageShop::Tuning), "");
}

// One way a video can end. A null play means the provider has no video ready, so no callback is
// ever stored or fired; prize tells whether the case must end in a grant.
struct VideoCase {
    const char* name;
    // What the video does after it is shown, frame by frame.
    std::function<void(FakeVideo&, SaveTest::SaveWorld&)> play;
    bool prize;
};

TEST_F(PrizeTest, EveryEndOfTheVideoUnmutesOnceAndGrantsAtMostOnePrize) {
    // One audio object serves all the cases, so a mute left over from one of them would also be
    // seen by the next.
    auto audio = SceneObject::Create("Audio")->AddComponent<VelkorAudio>();
    // The two late cases bracket the wait for a reward after closing: 20 frames later it still
    // counts, 150 frames later it does not. A close that reports failure ends the matter at once,
    // even if a reward follows.
    const VideoCase cases[] = {
        {"rewarded then closed", [](FakeVideo& v, auto&) { v.rewarded(); v.closed(true); }, true},
        {"closed then rewarded late", [](FakeVideo& v, SaveTest::SaveWorld& w) { v.closed(true); w.Frames(20); v.rewarded(); }, true},
        {"rewarded twice, closed twice", [](FakeVideo& v, auto&) { v.rewarded(); v.rewarded(); v.closed(true); v.closed(false); }, true},
        {"closed with no reward", [](FakeVideo& v, SaveTest::SaveWorld& w) { v.closed(true); w.Frames(150); v.rewarded(); }, false},
        {"failed", [](FakeVideo& v, auto&) { v.closed(false); v.rewarded(); }, false},
        {"not ready", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVideo video;
        video.ready = c.play != nullptr;
        RewardedVideos::SetProvider(&video);
        auto blocking = SceneObject::Create("Blocking");
        auto prizePanel = SceneObject::Create("PrizePanel");
        auto error = SceneObject::Create("Error");
        // The panels start hidden, so finding one active later proves that the flow raised it.
        for (auto* p : {blocking.get(), prizePanel.get(), error.get()}) p->SetActive(false);
        auto object = SceneObject::Create("PrizeVideo");
        auto flow = object->AddComponent<UIVideoAdForPrize>();
        flow->BlockingPanel = blocking.get();
        flow->PrizePanel = prizePanel.get();
        flow->PrizeWatchAdErrorPanel = error.get();
        // Zero means a prize is due. It is set for each case because a granted prize resets the
        // countdown to a positive number.
        profile->LastRacePrizeInformation->NumRacesLeftForPrize = 0;
        const float money = profile->GetPlayerMoney();
        const auto vouchers = profile->Vouchers->Vouchers.size();

        flow->Execute();
        EXPECT_EQ(audio->IsMuting(), c.play != nullptr) << "muted while a video plays";
        if (c.play) c.play(video, world);
        world.Frames(200); // past the late-reward wait and the popup's pauses
        EXPECT_FALSE(audio->IsMuting()) << "unmuted, and only once";
        EXPECT_EQ(prizePanel->ActiveSelf(), c.prize);
        EXPECT_EQ(error->ActiveSelf(), !c.prize);
        // The tap dismisses whichever panel is up, and the following frames let the flow finish
        // and lower the blocking panel.
        Tap();
        world.Frames(30);
        EXPECT_FALSE(flow->IsRunning());
        EXPECT_FALSE(blocking->ActiveSelf()) << "lowered";
        EXPECT_FALSE(prizePanel->ActiveSelf());
        EXPECT_FALSE(error->ActiveSelf());
        const Prize& shown = flow->ShownPrize();
        if (c.prize) {
            ASSERT_NE(shown.Type, Type::None);
            if (shown.Type == Type::Money) {
                // Compares with the balance taken before Execute. A second grant for a repeated
                // reward callback would show here as 1000 more instead of 500.
                EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), money + shown.Money.BaseAmount);
            } else {
                EXPECT_EQ(profile->Vouchers->Vouchers.size(), vouchers + 1) << "the prize shown is the prize granted";
            }
            EXPECT_GT(profile->LastRacePrizeInformation->NumRacesLeftForPrize, 0) << "countdown reset";
        } else {
            EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), money);
            EXPECT_EQ(profile->LastRacePrizeInformation->NumRacesLeftForPrize, 0) << "the offer comes back";
        }
        // Emptying the vouchers frees the shops for the next draw, and destroying the object at
        // once keeps this flow from running alongside the next case's.
        profile->Vouchers->Vouchers.clear();
        SceneObject::DestroyImmediate(object.get());
    }
}

TEST_F(PrizeTest, AWatchedVideoWithNothingToDrawShowsTheErrorAndKeepsTheCountdown) {
    PrizeManager::SetDatabases({}, {});
    FakeVideo video;
    RewardedVideos::SetProvider(&video);
    auto prizePanel = SceneObject::Create("PrizePanel");
    auto error = SceneObject::Create("Error");
    prizePanel->SetActive(false);
    error->SetActive(false);
    auto flow = SceneObject::Create("PrizeVideo")->AddComponent<UIVideoAdForPrize>();
    flow->PrizePanel = prizePanel.get();
    flow->PrizeWatchAdErrorPanel = error.get();
    profile->LastRacePrizeInformation->NumRacesLeftForPrize = 0;
    const float money = profile->GetPlayerMoney();
    flow->Execute();
    // The reward arrives in full, but the draw from empty databases gives None. The flow must then
    // take the error path and leave the countdown at 0.
    video.rewarded();
    video.closed(true);
    world.Frames(100);
    EXPECT_FALSE(prizePanel->ActiveSelf());
    EXPECT_TRUE(error->ActiveSelf());
    Tap();
    world.Frames(30);
    EXPECT_FALSE(flow->IsRunning());
    EXPECT_EQ(flow->ShownPrize().Type, Type::None);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), money);
    EXPECT_TRUE(profile->Vouchers->Vouchers.empty());
    EXPECT_EQ(profile->LastRacePrizeInformation->NumRacesLeftForPrize, 0) << "the offer comes back after the next race";
}

TEST_F(PrizeTest, ThePrizeButtonShowsWhenDueWithAVideoAndWarnsOnTheFirstWatch) {
    ASSERT_TRUE(ProfileServices::Hooks().racePrizeConfig);
    ASSERT_TRUE(ProfileServices::Hooks().racePrizeConfig().has_value()) << "the shipped config";
    FakeVideo video;
    RewardedVideos::SetProvider(&video);
    profile->LastRacePrizeInformation->NumRacesLeftForPrize = 0;
    // The button needs both a due prize and a ready video. Each condition is switched off in turn
    // while the other holds.
    EXPECT_TRUE(RacePrizePresenter::ShouldDisplayPrizeButton());
    video.ready = false;
    EXPECT_FALSE(RacePrizePresenter::ShouldDisplayPrizeButton());
    video.ready = true;
    profile->LastRacePrizeInformation->ResetRacesTillNextPrize();
    EXPECT_FALSE(RacePrizePresenter::ShouldDisplayPrizeButton()) << "not due";

    // The presenter is given no reference to this component, so it has to exist in the scene
    // before option B can start a video.
    SceneObject::Create("PrizeVideo")->AddComponent<UIVideoAdForPrize>();
    auto button = SceneObject::Create("PrizeButton");
    auto presenter = button->AddComponent<RacePrizePresenter>();
    // Stored settings can outlive a test, and a key that is already there would suppress the
    // warning this test expects.
    Platform::StoredSettings::DeleteKey(RacePrizePresenter::kWarningKey);
    presenter->OnClick();
    EXPECT_TRUE(presenter->WarningOpen());
    EXPECT_EQ(video.shows, 0);
    // Option A closes the warning without a video. The second click followed by option B shows
    // exactly one, hides the button and stores the key.
    presenter->WarningOptionA();
    EXPECT_EQ(video.shows, 0);
    presenter->OnClick();
    presenter->WarningOptionB();
    EXPECT_EQ(video.shows, 1);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(profile->LastRacePrizeInformation->HasEverClaimedPrize) << "option B does not mark it";
    EXPECT_TRUE(Platform::StoredSettings::HasKey(RacePrizePresenter::kWarningKey));
}

} // namespace
