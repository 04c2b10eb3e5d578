/*
 * Checks what each kind of alert makes of its input: label text, colours, icons, row widths and
 * sounds, and which input it refuses. Tests get an alert in one of two ways. The manager's Alert
 * call fills and queues one under the "Alerts" anchor, while Copy hands out an unqueued one that
 * the test prepares and fills through SetProperties. What depends on time, such as sounds and
 * destruction, shows only after Frame has run. A LogCapture has to exist before the call whose
 * messages it checks.
 */
#include "AlertScene.h"

#include "core/HelperMethods.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextureWidget.h"
#include "ui/alerts/SocialProfile.h"
#include "ui/alerts/UIAlertLevelUp.h"
#include "ui/alerts/UIAlertNumber.h"
#include "ui/alerts/UIAlertRewardInfo.h"
#include "ui/alerts/UIAlertSpriteManager.h"
#include "ui/alerts/UIAlertUnlock.h"
#include "ui/alerts/UIAlertWorkComplete.h"
#include "ui/audio/StoreSoundManager.h"
#include "ui/audio/VelkorAudio.h"
#include "ui/colours/UIColorManager.h"
#include "ui/tweens/SpriteFrameAnimation.h"
#include "ui/tweens/UISpriteSpin.h"

using namespace Platform;

namespace {

class AlertKinds : public AlertScene {
protected:
    // The name is the one the tests pass to the manager's Alert call to reach this anchor.
    UIAlertAnchor* anchor = AddAnchor("Alerts");

    // A copy of a template under the anchor, not queued, to fill by hand.
    template <class T>
    T* Copy(const std::string& templateName)
    {
        // The template is dereferenced unchecked, so the name must exist, and T must be a
        // component the template carries.
        auto copy = SceneObject::Instantiate(*Resources::LoadTemplate("UI/UIAlert/" + templateName), &anchor->Object());
        return copy->GetComponent<T>();
    }
};

TEST_F(AlertKinds, NumberShowsAWholeNumberHalvesToEvenOrATime)
{
    struct Case {
        float number;
        bool isTime;
        std::string text;
    };
    // 2500.5 and 2501.5 are exact in a float, so they are true ties: one goes down to 2500, the
    // other up to 2502, both even. The time case takes its text from the helper, so it checks that
    // the time form is chosen, not how it looks.
    for (const Case& c : {Case{2500.4f, false, "2500"}, Case{2500.5f, false, "2500"}, Case{2501.5f, false, "2502"},
                          Case{-3.5f, false, "-4"}, Case{83.456f, true, HelperMethods::SecondsToString(83.456f)}}) {
        UIAlert* alert = manager->Alert("Alerts", UIAlertBehaviour::Flash, c.number, c.isTime);
        EXPECT_EQ(alert->label->Text(), c.text) << c.number;
        // Rounding touches only the text; the alert keeps the number as given.
        EXPECT_FLOAT_EQ(static_cast<UIAlertNumber*>(alert)->number, c.number);
    }
}

TEST_F(AlertKinds, SocialNumberGreysOutAnEmptyResult)
{
    struct Case {
        float number;
        bool isTime;
        std::string text;
        float alpha;
    };
    // A time of 125 counts as no result and is shown as zero at alpha 0.125, while 119.4 is shown
    // in full. For a plain number it is 0 that counts as empty. 1500.5 is again a tie that goes to
    // the even 1500.
    for (const Case& c : {Case{125.0f, true, HelperMethods::SecondsToString(0.0f), 0.125f},
                          Case{119.4f, true, HelperMethods::SecondsToString(119.4f), 1.0f},
                          Case{0.0f, false, "0", 0.125f}, Case{1500.5f, false, "1500", 1.0f}}) {
        auto* alert = static_cast<UIAlertNumberSocial*>(
            manager->Alert("Alerts", UIAlertBehaviour::Flash, c.number, nullptr, 0, c.isTime));
        EXPECT_EQ(alert->label->Text(), c.text) << c.number;
        EXPECT_FLOAT_EQ(alert->label->Alpha(), c.alpha) << c.number;
        EXPECT_EQ(alert->isScoreEmpty(), c.alpha < 1.0f);
    }
}

TEST_F(AlertKinds, SocialNameIsShownAsTypedAndFollowsTheProfile)
{
    auto profile = std::make_shared<SocialProfile>();
    profile->id = "42";
    // The name holds colour and bold markup on purpose, to show that it is printed literally.
    profile->firstName = "[ff0000]Bob[-][b]";
    auto* alert = static_cast<UIAlertNumberSocial*>(
        manager->Alert("Alerts", UIAlertBehaviour::Hold, 900.0f, profile, 250, false));
    EXPECT_EQ(alert->uIWidget->Width(), 250);
    EXPECT_EQ(alert->PlayerNameUILabel->Text(), "") << "nothing from the profile while logged out";

    // Changing a hook does not refresh the alert by itself. Raising Updated makes it read the
    // login state and the profile again, so a raise follows each hook change.
    UIServiceHooks::isLoggedIn = [] { return true; };
    profile->Updated.Raise();
    const UI::Label& name = *alert->PlayerNameUILabel;
    EXPECT_EQ(name.PrintedText(), "[ff0000]Bob[-][b]") << "markup in a name never restyles the label";
    // The printed text alone would not show a restyled label, so the colour and weight of each run
    // are checked too.
    for (const UI::TextRun& run : name.Runs()) {
        EXPECT_EQ(run.color, Color::White());
        EXPECT_FALSE(run.bold);
    }
    EXPECT_FLOAT_EQ(alert->PlayerPictureUITexture->Alpha(), 1.0f);

    // The profile's id is "42", so it now counts as the local user and "You" replaces the name.
    UIServiceHooks::isLocalUser = [](std::string_view id) { return id == "42"; };
    profile->Updated.Raise();
    EXPECT_EQ(name.Text(), "You");

    // The Ref turns false once the alert is destroyed, which is checked after a frame. The name
    // reference above points into that alert and must not be used from here on.
    Ref<UIAlert> ref(alert);
    anchor->ClearAlerts();
    Frame();
    ASSERT_FALSE(ref);
    profile->Updated.Raise(); // the destroyed alert no longer listens
}

// An empty text means the move shows no measure.
struct InfoCase {
    RewardType type;
    int count;
    float duration, distance;
    std::string text;
};

TEST_F(AlertKinds, RewardInfoShowsEachMovesMeasure)
{
    // The unit letters in the expected texts come from this table, so it must be loaded before the
    // alerts are filled.
    UI::Localization::LoadCsv("KEY,English\nUnits_Time_Seconds,s\nUnits_Distance_Metres,m\n");
    // The measure depends on the move, whatever else is set: Drift shows its distance although a
    // duration is given, and Vevozer its duration although a distance is given. Values are cut to
    // one decimal, not rounded: 41.26 gives 41.2 and 3.17 gives 3.1. A zero decimal is dropped, so
    // 2.09 gives "2 s". TyreBlowout shows twice its count, 2 giving "x 4", and a count of 0 is
    // still shown.
    for (const InfoCase& c : {InfoCase{RewardType::TyreBlowout, 2, 0, 0, "x 4"}, InfoCase{RewardType::RideBonus, 9, 5, 5, ""},
                              InfoCase{RewardType::Drift, 1, 9, 41.26f, "41.2 m"},
                              InfoCase{RewardType::PathFollow, 1, 0, 7.0f, "7 m"},
                              InfoCase{RewardType::Vevozer, 1, 3.17f, 80, "3.1 s"},
                              InfoCase{RewardType::Nitro, 1, 2.09f, 0, "2 s"}, InfoCase{RewardType::Donut, 3, 1, 1, "x 3"},
                              InfoCase{RewardType::CloseCall, 0, 1, 1, "x 0"}}) {
        RewardInfoComplex info(c.type, "Name", 12, 120.5f, c.count, c.duration, c.distance);
        auto* alert = static_cast<UIAlertRewardInfo*>(manager->Alert("Alerts", UIAlertBehaviour::Flash, info, false));
        EXPECT_EQ(alert->infoLabel->Text(), c.text) << ToString(c.type);
        EXPECT_EQ(alert->label->Text(), "Name");
        EXPECT_EQ(alert->reputationLabel->Text(), "12");
        EXPECT_EQ(alert->scoreLabel->Text(), "120");
        SceneObject* icon = alert->uIAlertSpriteManager->Icon(c.type);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->ActiveSelf()) << "the move's icon is chosen";
        // No case above is a Crash, so its icon must be off every time. This catches icons that
        // are left on beside the chosen one.
        EXPECT_FALSE(alert->uIAlertSpriteManager->Icon(RewardType::Crash)->ActiveSelf() && c.type != RewardType::Crash);
    }
}

TEST_F(AlertKinds, SpriteManagerStopsFrameAnimationsAndPathSpins)
{
    auto object = SceneObject::Create("Icons", root.get());
    auto* sprites = object->AddComponent<UIAlertSpriteManager>().get();
    // Makes an icon object with a sprite and registers it for the move. The caller then adds the
    // animation that the test expects to be stopped or left alone.
    auto make = [&](RewardType type) {
        auto icon = SceneObject::Create(ToString(type), object.get());
        icon->AddComponent<UI::Sprite>();
        sprites->SetIcon(type, icon.get());
        return icon.get();
    };
    SceneObject* drift = make(RewardType::Drift);
    auto* frames = drift->AddComponent<SpriteFrameAnimation>().get();
    SceneObject* path = make(RewardType::PathFollow);
    auto* spin = path->AddComponent<UISpriteSpin>().get();
    // Carries the same spin component as the path icon, so the test shows that the move decides
    // what is stopped, not the component.
    SceneObject* donut = make(RewardType::Donut);
    auto* donutSpin = donut->AddComponent<UISpriteSpin>().get();
    // Crash was given no icon, so the call must also cope with a move that has none.
    for (RewardType t : {RewardType::Drift, RewardType::PathFollow, RewardType::Donut, RewardType::Crash})
        sprites->StopSpriteAnimation(t);
    EXPECT_FALSE(frames->Enabled());
    EXPECT_FALSE(spin->Enabled());
    EXPECT_TRUE(donutSpin->Enabled()) << "other moves have nothing to stop";
    EXPECT_EQ(sprites->Icon(RewardType::Crash), nullptr);
}

class UnlockAlert : public AlertKinds {
protected:
    UnlockAlert()
    {
        auto atlasObject = SceneObject::Create("IconAtlas");
        atlas = atlasObject->AddComponent<UI::Atlas>().get();
        // Padding counts towards the size used in the layout. Wide stays 64 by 32, Tall becomes 2
        // + 30 + 4 = 36 by 60, and Square becomes 50 by 5 + 40 + 5 = 50.
        UI::SpriteData wide{"Wide", 0, 0, 64, 32};
        UI::SpriteData tall{"Tall", 0, 0, 30, 60};
        tall.paddingLeft = 2;
        tall.paddingRight = 4;
        UI::SpriteData square{"Square", 0, 0, 50, 40};
        square.paddingTop = 5;
        square.paddingBottom = 5;
        atlas->sprites = {wide, tall, square};
        alert = Copy<UIAlertUnlock>("UIAlertUnlock");
        // The further icons are copies of this sprite, so setting the atlas here serves them too.
        alert->uISprite->SetAtlas(atlas);
    }
    UI::Atlas* atlas = nullptr;
    UIAlertUnlock* alert = nullptr;
};

TEST_F(UnlockAlert, IconsAreCopiedAndLaidOutLeftToRight)
{
    ASSERT_TRUE(alert->SetProperties(anchor, UIAlertBehaviour::Flash, "Unlocked!", {"Wide", "Tall", "Square"}));
    ASSERT_EQ(alert->uISprites.size(), 3u);
    // The first name uses the sprite the template already has; only the second and third need
    // copies.
    EXPECT_EQ(alert->uISprites[0].Get(), alert->uISprite.Get());
    EXPECT_EQ(alert->uISpriteParentWidget->GetTransform().ChildCount(), 3) << "two copies beside the first";
    // Icon height 64: widths 64*2, 64*36/60, 64*50/50.
    const int widths[] = {128, RoundToInt(64.0f * 36.0f / 60.0f), 64};
    // The middle width is 38.4 rounded to 38. With gaps of 20 the icons start at 0, 128 + 20 = 148
    // and 148 + 38 + 20 = 206.
    float x = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const UI::Sprite& icon = *alert->uISprites[static_cast<std::size_t>(i)];
        EXPECT_EQ(icon.Width(), widths[i]) << i;
        EXPECT_EQ(icon.Height(), 64);
        EXPECT_FLOAT_EQ(icon.GetTransform().LocalPosition().x, x) << i;
        x += static_cast<float>(widths[i]) + 20.0f;
    }
    EXPECT_EQ(alert->uISprites[2]->SpriteName(), "Square");
    // Three icons have two gaps, with none after the last: 128 + 38 + 64 + 40 = 270.
    EXPECT_EQ(alert->uISpriteParentWidget->Width(), widths[0] + widths[1] + widths[2] + 40);
    EXPECT_EQ(alert->label->Text(), "Unlocked!");
}

TEST_F(UnlockAlert, AMissingSpriteStopsTheLayoutAndKeepsTheOldText)
{
    alert->label->SetText("old");
    // Taken before the call, to show that the row keeps its width although "Wide" is found before
    // "Nope" fails.
    int width = alert->uISpriteParentWidget->Width();
    LogCapture log;
    alert->SetProperties(anchor, UIAlertBehaviour::Flash, "new", {"Wide", "Nope"});
    // The errors name both the sprite that was not found and the atlas that was searched.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "IconAtlas"));
    EXPECT_EQ(alert->label->Text(), "old");
    EXPECT_EQ(alert->uISpriteParentWidget->Width(), width);
}

struct ReceiptCase {
    int32_t action, category;
    std::string text; // empty: refused with the warning
    std::string warning;
};

TEST_F(AlertKinds, WorkCompleteTextFollowsTheActionAndCategory)
{
    UI::Localization::LoadCsv("KEY,English\nWorkComplete_Car,Car ready\nWorkComplete_Engine,Engine fitted\n"
                              "WorkComplete_Skin,Paint dry\nWorkComplete_Alloy,Rims on\n"
                              "WorkComplete_EngineUpgrade,Engine upgraded\nWorkComplete_EngineRepair,Engine repaired\n");
    using R = AlertWorkReceipt;
    // For BUY and EQUIP the category picks the text, and CAR and CAR_STORE share one. For UPGRADE
    // and REPAIR the action alone decides, so SKIN and CAR still give the engine texts. The last
    // two cases use a category and an action that the alert does not recognise.
    for (const ReceiptCase& c : {ReceiptCase{R::BUY, R::CAR, "Car ready", ""}, ReceiptCase{R::EQUIP, R::CAR_STORE, "Car ready", ""},
                                 ReceiptCase{R::BUY, R::ENGINE, "Engine fitted", ""}, ReceiptCase{R::EQUIP, R::SKIN, "Paint dry", ""},
                                 ReceiptCase{R::BUY, R::ALLOY, "Rims on", ""},
                                 ReceiptCase{R::UPGRADE, R::SKIN, "Engine upgraded", ""},
                                 ReceiptCase{R::REPAIR, R::CAR, "Engine repaired", ""},
                                 ReceiptCase{R::BUY, 5, "", "Work category not recognised!"},
                                 ReceiptCase{8, R::CAR, "", "Work action type not recognised!"}}) {
        // A new capture and a new copy for each case, so a warning or text from one cannot satisfy
        // the next.
        LogCapture log;
        auto* alert = Copy<UIAlertWorkComplete>("UIAlertWorkComplete");
        // Set beforehand so that a refusal can be told apart from an empty text: the label must
        // still say "before".
        alert->label->SetText("before");
        alert->SetProperties(anchor, UIAlertBehaviour::Flash, R{c.action, c.category, "Car_01", "Item"});
        if (c.warning.empty()) {
            EXPECT_EQ(alert->label->Text(), c.text) << c.action << "/" << c.category;
        } else {
            EXPECT_EQ(alert->label->Text(), "before");
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        }
    }
}

TEST_F(AlertKinds, WorkCompleteIconRowHasRoomForTheItemOnlyWhenThereIsOne)
{
    // The empty item name is what hides the item's sprite. The row is then 100 wide, against 220
    // with an item.
    UIAlert* repair = manager->Alert("Alerts", UIAlertBehaviour::Flash,
                                     AlertWorkReceipt{AlertWorkReceipt::REPAIR, AlertWorkReceipt::ENGINE, "Car_07", ""});
    auto* r = static_cast<UIAlertWorkComplete*>(repair);
    EXPECT_FALSE(r->itemUISprite->Object().ActiveSelf());
    EXPECT_EQ(r->uISpriteParentWidget->Width(), 100);
    EXPECT_EQ(r->carUISprite->SpriteName(), "Car_07");
    auto* buy = static_cast<UIAlertWorkComplete*>(manager->Alert(
        "Alerts", UIAlertBehaviour::Flash, AlertWorkReceipt{AlertWorkReceipt::BUY, AlertWorkReceipt::ENGINE, "Car_07", "V8"}));
    EXPECT_TRUE(buy->itemUISprite->Object().ActiveSelf());
    EXPECT_EQ(buy->itemUISprite->SpriteName(), "V8");
    EXPECT_EQ(buy->uISpriteParentWidget->Width(), 220);
}

TEST_F(AlertKinds, WorkCompleteSoundFromItsClipEventByCategory)
{
    // Each store sound's clip carries the sound's name; the UI source keeps what it plays.
    auto* audio = SceneObject::Create("Audio")->AddComponent<VelkorAudio>().get();
    auto* sounds = SceneObject::Create("StoreSounds")->AddComponent<StoreSoundManager>().get();
    // Runs through the sound types by number, which relies on them being consecutive from 0 with
    // COUNT last.
    for (int i = 0; i < static_cast<int>(StoreSoundManager::SoundType::COUNT); ++i) {
        auto type = static_cast<StoreSoundManager::SoundType>(i);
        *sounds->ClipFor(type) = AudioClip::Create(std::string(StoreSoundManager::ToString(type)), 5.0f);
    }
    // Lists the clip names in the order they were played. It reads the source anew at each call,
    // so it can be compared again later.
    const auto played = [audio] {
        std::vector<std::string> names;
        for (const AudioSource::Shot& shot : audio->UISource()->Shots()) names.push_back(shot.clip->Name());
        return names;
    };
    using R = AlertWorkReceipt;
    // The item is left empty because the sound depends on the category alone.
    for (int32_t category : {static_cast<int32_t>(R::CAR), static_cast<int32_t>(R::CAR_STORE),
                             static_cast<int32_t>(R::ENGINE), static_cast<int32_t>(R::SKIN)})
        manager->Alert("Alerts", UIAlertBehaviour::Flash, R{R::BUY, category, "c", ""});
    // Lifts the limit of one alert per frame, so that the eight frames below are enough for all
    // four queued alerts to play.
    anchor->processOneAlertPerFrame = false;
    Frame(8);
    // The comparison covers order and number as well: one sound for each alert in queue order,
    // with CAR and CAR_STORE using the same one.
    EXPECT_EQ(played(), (std::vector<std::string>{"CAR_PURCHASE_FINISH_SOUND", "CAR_PURCHASE_FINISH_SOUND",
                                                  "ENGINE_PURCHASE_FINISH_SOUND", "PAINT_PURCHASE_FINISH_SOUND"}));
    LogCapture log;
    // The sound is asked for directly here, so only the receipt's category has to be filled in.
    auto* alloy = Copy<UIAlertWorkComplete>("UIAlertWorkComplete");
    alloy->workReceipt.category = R::ALLOY;
    alloy->PlayWorkCompleteSound();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound setup for work category ALLOY!"));
    // Still the four sounds from before, so ALLOY gave a warning and played nothing.
    EXPECT_EQ(played().size(), 4u);
}

TEST_F(AlertKinds, LevelUpTakesTheColourAndIconOfItsKind)
{
    // The colours of the scene's colour manager.
    auto colours = SceneObject::Create("Colours");
    // The object stays inactive until the library is assigned, so the manager does not become
    // active without its colours.
    colours->SetActive(false);
    auto library = std::make_shared<UIColorLibrary>();
    // The two colours differ, so a car alert that took the player's colour, or the reverse, would
    // fail below.
    library->generalColors = {{"ReputationCar", Color(0, 0, 1, 1)}, {"Reputation", Color(1, 0.5f, 0, 1)}};
    colours->AddComponent<UIColorManager>()->colorLibrary = library;
    colours->SetActive(true);
    auto* car = static_cast<UIAlertLevelUp*>(manager->Alert("Alerts", UIAlertBehaviour::Flash, LevelUpType::Car, 4));
    EXPECT_EQ(car->levelUILabel->Text(), "4");
    EXPECT_EQ(car->levelUILabel->GetColor(), Color(0, 0, 1, 1));
    // The expected sprite name is read from the alert's own field, so the test checks which of the
    // two is chosen and does not depend on the template's value.
    EXPECT_EQ(car->iconUISprite->SpriteName(), car->carUISpriteName);
    auto* player = static_cast<UIAlertLevelUp*>(manager->Alert("Alerts", UIAlertBehaviour::Flash, LevelUpType::Player, 12));
    EXPECT_EQ(player->levelUILabel->Text(), "12");
    EXPECT_EQ(player->levelUILabel->GetColor(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(player->iconUISprite->SpriteName(), player->playerUISpriteName);
}

TEST_F(AlertKinds, TheBaseTakesOnlyTheTextForm)
{
    auto* alert = Copy<UIAlert>("UIAlertBasic");
    LogCapture log;
    // A number, a reward and a level are each refused with false and one warning, which makes the
    // three counted below.
    EXPECT_FALSE(alert->SetProperties(anchor, UIAlertBehaviour::Hold, 3.0f, false));
    EXPECT_FALSE(alert->SetProperties(anchor, MakeReward(RewardType::Drift, false)));
    EXPECT_FALSE(alert->SetProperties(anchor, UIAlertBehaviour::Hold, LevelUpType::Car, 2));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_FALSE(alert->uIAlertAnchor) << "a refused form stores nothing";
    // Two of the refused calls passed Hold, so a value that is still Flash shows that the
    // behaviour was not stored either.
    EXPECT_EQ(alert->uIAlertBehaviour, UIAlertBehaviour::Flash);
    // The same alert accepts the text form after the refusals, and only now takes the anchor and
    // the behaviour.
    EXPECT_TRUE(alert->SetProperties(anchor, UIAlertBehaviour::Hold, std::string("text")));
    EXPECT_EQ(alert->uIAlertAnchor.Get(), anchor);
    EXPECT_EQ(alert->uIAlertBehaviour, UIAlertBehaviour::Hold);
}

} // namespace
