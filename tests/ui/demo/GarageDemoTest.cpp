// A headless run of a garage-like screen built from the UI framework: a state tree whose garage
// and paint-shop states show their panels through blocking transitions, a buy button that raises
// a money alert, plays a store sound and changes state, named colours, the profile's volumes in
// the mixer and a friend's name shown as typed.

#include "../widgets/UiTestScene.h"
#include "ProfileSaveLink.h"

#include "core/statechange/ChangeState.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Markup.h"
#include "profile/ProfileSave.h"
#include "ui/alerts/UIAlert.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertManager.h"
#include "ui/alerts/UIAlertTemplates.h"
#include "ui/audio/StoreSoundManager.h"
#include "ui/audio/VelkorAudio.h"
#include "ui/colours/UIColorManager.h"
#include "ui/colours/UIColorSet.h"
#include "ui/colours/UILabelSetColorType.h"
#include "ui/states/UIBaseState.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/StateChangeUILinks.h"

using namespace Platform;

namespace {

class GarageDemo : public UiTestScene {
protected:
    GarageDemo()
    {
        profile = std::make_shared<ProfileSave>();
        profile->_fMusicVolume = 0.5f;
        profile->_fEffectsVolume = 1.0f;
        profile->_fUIVolume = 0.25f;
        profile->SetPlayerMoney(25000.0f);
        ProfileSave::SetLive(profile);
        StateChangeUILinks::Install();
        RegisterUIAlertTemplates();
        StoreSoundManager::RegisterTemplate();

        // Services kept for the run.
        auto services = SceneObject::Create("Services");
        services->SetActive(false);
        services->AddComponent<UIColorManager>()->colorLibrary = UIColorLibrary::Load();
        audio = services->AddComponent<VelkorAudio>().get();
        alerts = services->AddComponent<UIAlertManager>().get();
        alerts->preloadUIAlertMoveReward = false; // the move alert belongs to the scoring layer
        services->SetActive(true);
        // The garage's store sounds, as its scene carries them.
        if (auto sounds = Resources::LoadTemplate(StoreSoundManager::kTemplatePath))
            SceneObject::Instantiate(*sounds)->SetActive(true);

        // The garage screen: a panel with the player's money, a friend's name and the buy button.
        garagePanel = MakePanel("GaragePanel");
        moneyLabel = AddWidget<UI::Label>("Money", 400, 550, 300, 40, garagePanel.get(), false);
        moneyLabel->Object().SetActive(false);
        moneyLabel->Object().AddComponent<UIColorSet>()->colorType = UIColorType::Money;
        moneyLabel->Object().SetActive(true);
        auto* title = moneyLabel->Object().AddComponent<UILabelSetColorType>().get();
        title->UpdateUILabel("[PanelText]Credits[-] [Money]25000[-]");
        friendLabel = AddWidget<UI::Label>("Friend", 400, 500, 300, 40, garagePanel.get(), false);
        friendLabel->SetText("Top score: " + UI::Markup::Escape(friendName));

        buyWidget = AddWidget<UI::Label>("BuyPaint", 400, 300, 200, 60, garagePanel.get());
        buyWidget->SetText("Buy paint");
        buyButton = buyWidget->Object().AddComponent<UI::Button>().get();
        // The state change sits on the panel and is called by the button's click; on the button
        // itself it would act on every release.
        auto* toShop = garagePanel->AddComponent<::ChangeState>().get();
        toShop->_strTargetState = "PaintShopState";
        buyButton->onClick.Subscribe(this, [this, toShop] {
            ++purchases;
            ProfileSave::Live()->AddMoney(-1500.0f);
            alerts->Alert("MoneyAlerts", UIAlertBehaviour::Flash, -1500.0f, false);
            StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::PAINT_PURCHASE_START_SOUND);
            toShop->TriggerStateChange();
        });

        // The money alerts' anchor belongs to the header, which stays across screens.
        auto anchorObject = SceneObject::Create("MoneyAlertsAnchor", root.get());
        anchorObject->GetTransform().SetLocalPosition(Vec3(650, 550, 0));
        anchorObject->SetActive(false);
        anchorObject->AddComponent<UIAlertAnchor>()->name = "MoneyAlerts";
        anchorObject->SetActive(true);

        // The paint shop: a panel with a back button.
        shopPanel = MakePanel("ShopPanel");
        shopPanel->SetActive(false);
        backWidget = AddWidget("Back", 100, 550, 120, 50, shopPanel.get());
        auto* backButton = backWidget->Object().AddComponent<UI::Button>().get();
        auto* back = shopPanel->AddComponent<::ChangeState>().get();
        back->goToLastState = true;
        backButton->onClick.Subscribe(this, [back] { back->TriggerStateChange(); });

        // The state tree: garage and paint shop, each showing its panel.
        auto tree = SceneObject::Create("States");
        tree->SetActive(false);
        auto* rootState = tree->AddComponent<RootState>().get();
        garage = AddScreen(*tree, "Garage", "GarageState", garagePanel);
        AddScreen(*tree, "PaintShop", "PaintShopState", shopPanel);
        rootState->m_initState = Ref<BaseState>(garage);
        tree->SetActive(true);
        Frame(10); // the garage's fade-in
    }

    ~GarageDemo() override
    {
        StateChangeUILinks::Remove();
        ProfileSave::SetLive(nullptr);
    }

    std::shared_ptr<SceneObject> MakePanel(const std::string& name)
    {
        auto object = SceneObject::Create(name, root.get());
        object->AddComponent<UI::Panel>();
        return object;
    }

    UIBaseState* AddScreen(SceneObject& tree, const std::string& objectName, const std::string& stateName,
                           const std::shared_ptr<SceneObject>& panel)
    {
        auto* state = SceneObject::Create(objectName, &tree)->AddComponent<UIBaseState>().get();
        state->_bUseCustomStateName = true;
        state->_strStateName = stateName;
        state->_objUIPanel = Ref<SceneObject>(panel.get());
        state->_bHideOnExitFinish = true;
        return state;
    }

    std::string Current() const { return States::current() ? States::current()->GetStateName() : ""; }
    float Param(const char* name) const
    {
        float v = 999.0f;
        audio->VelkorMixer->GetFloat(name, v);
        return v;
    }

    const std::string friendName = "[ff0000]Rex[-]";
    std::shared_ptr<ProfileSave> profile;
    ProfileSaveLink profileLink{[] { return ProfileSave::Live() != nullptr; }};
    VelkorAudio* audio = nullptr;
    UIAlertManager* alerts = nullptr;
    std::shared_ptr<SceneObject> garagePanel, shopPanel;
    UI::Label* moneyLabel = nullptr;
    UI::Label* friendLabel = nullptr;
    UI::Label* buyWidget = nullptr;
    UI::Button* buyButton = nullptr;
    UI::Widget* backWidget = nullptr;
    UIBaseState* garage = nullptr;
    int purchases = 0;
};

TEST_F(GarageDemo, TheGarageOpensWithNamedColoursVolumesAndSafeNames)
{
    EXPECT_EQ(Current(), "GarageState");
    EXPECT_FLOAT_EQ(garagePanel->GetComponent<UI::Panel>()->Alpha(), 1.0f);
    EXPECT_TRUE(eventCamera->Enabled());

    // Named colours: the money label takes the library's Money colour; its text names colours.
    const Color money = UIColorManager::Instance()->GetColor(UIColorType::Money);
    EXPECT_EQ(moneyLabel->GetColor(), money);
    EXPECT_EQ(moneyLabel->Text(), "[" + UILabelSetColorType::ColorToHex(UIColorManager::Instance()->GetColor(UIColorType::PanelText)) +
                                      "]Credits[-] [" + UILabelSetColorType::ColorToHex(money) + "]25000[-]");

    // A friend's name cannot restyle the label: it prints as typed, in the label's own colour.
    EXPECT_EQ(friendLabel->PrintedText(), "Top score: " + friendName);
    for (const UI::TextRun& run : friendLabel->Runs())
        EXPECT_EQ(run.color, Color::White());

    // The mixer follows the profile's volumes in dB.
    EXPECT_NEAR(Param("MusicVolume"), -6.0206f, 1e-3f);
    EXPECT_NEAR(Param("UIVolume"), -12.0412f, 1e-3f);
    EXPECT_NEAR(Param("SFXVolume"), 0.0f, 1e-4f);
}

TEST_F(GarageDemo, BuyingRaisesAMoneyAlertAndChangesStateWithClicksBlocked)
{
    Tap(buyWidget->Object());
    EXPECT_EQ(purchases, 1);
    EXPECT_FLOAT_EQ(ProfileSave::Live()->GetPlayerMoney(), 23500.0f);
    EXPECT_EQ(Current(), "PaintShopState");
    ASSERT_NE(audio->UISource(), nullptr);
    EXPECT_EQ(audio->UISource()->ActiveOneShots(), 1) << "the store sound";

    // The money alert is queued on its anchor; follow it frame by frame from here.
    UIAlertAnchor* anchor = alerts->GetAnchor("MoneyAlerts");
    ASSERT_NE(anchor, nullptr);
    ASSERT_EQ(anchor->Object().GetTransform().ChildCount(), 1);
    UIAlert* alert = anchor->Object().GetTransform().Child(0)->Object().GetComponent<UIAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Object().Name(), "001_UIAlertNumber");
    EXPECT_EQ(alert->label->Text(), "-1500");
    std::vector<UIAlertState> seen{alert->alertState};
    Ref<UIAlert> alive(alert);
    auto frame = [&] {
        Frame();
        if (alive && alive->alertState != seen.back())
            seen.push_back(alive->alertState);
    };
    auto tap = [&](const UI::Widget& w) {
        const Vec3 p = w.GetTransform().Position();
        Input::SetMousePosition(Vec2(p.x, p.y));
        Input::PressMouse(0);
        frame();
        Input::ReleaseMouse(0);
        frame();
    };

    // While the panels fade, UI input is off: taps on either screen do nothing.
    EXPECT_FALSE(eventCamera->Enabled());
    EXPECT_GT(UITransition::s_iObjectsBlockingInteractionCount, 0);
    tap(*buyWidget);
    tap(*backWidget);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(Current(), "PaintShopState");

    // The alert goes through its states and destroys itself.
    for (int i = 0; i < 200 && alive; ++i)
        frame();
    EXPECT_FALSE(alive) << "destroyed once it has left";
    EXPECT_EQ(seen, (std::vector<UIAlertState>{UIAlertState::Entering, UIAlertState::Presenting,
                                               UIAlertState::Exiting}));

    // The transitions have ended: input is back, the garage is hidden, the shop shown.
    EXPECT_TRUE(eventCamera->Enabled());
    EXPECT_EQ(UITransition::s_iObjectsBlockingInteractionCount, 0);
    EXPECT_FALSE(garagePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(shopPanel->GetComponent<UI::Panel>()->Alpha(), 1.0f);

    // Back to the garage through the same kind of transition.
    Tap(backWidget->Object());
    EXPECT_EQ(Current(), "GarageState");
    EXPECT_FALSE(eventCamera->Enabled());
    Frame(20);
    EXPECT_TRUE(eventCamera->Enabled());
    EXPECT_TRUE(garagePanel->ActiveSelf());
    Tap(buyWidget->Object());
    EXPECT_EQ(purchases, 2);
}

} // namespace
