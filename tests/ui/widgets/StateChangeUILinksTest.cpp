/*
 * Checks that a back press and a button click change the state once StateChangeUILinks is
 * installed. The fixture resets the shared links, installs the UI ones and activates a tree of two
 * states that starts in LinkGarage; the tests then trigger a change to LinkOptions and read the
 * current state.
 */
#include "UiTestScene.h"

#include "core/statechange/ChangeState.h"
#include "core/statechange/StateChangeLinks.h"
#include "core/statechange/UIStateChangeButtons.h"
#include "core/states/BaseState.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "ui/widgets/StateChangeUILinks.h"

using namespace Platform;

namespace {

class LinkGarage : public BaseState {
    VEVOZER_STATE(LinkGarage)
public:
    LinkGarage() = default;
    LinkGarage(const LinkGarage&) = default;
};
class LinkOptions : public BaseState {
    VEVOZER_STATE(LinkOptions)
public:
    LinkOptions() = default;
    LinkOptions(const LinkOptions&) = default;
};

class StateChangeUILinksTest : public UiTestScene {
protected:
    StateChangeUILinksTest()
    {
        StateChangeLinks::Reset();
        StateChangeUILinks::Install();
        auto tree = SceneObject::Create("Tree");
        tree->SetActive(false);
        auto* garage = SceneObject::Create("Garage", tree.get())->AddComponent<LinkGarage>().get();
        SceneObject::Create("Options", tree.get())->AddComponent<LinkOptions>();
        tree->AddComponent<RootState>()->m_initState = Ref<BaseState>(garage);
        tree->SetActive(true);
    }
    ~StateChangeUILinksTest() override
    {
        // The links are static and would otherwise outlive the fixture.
        StateChangeUILinks::Remove();
        StateChangeLinks::Reset();
    }
    std::string Current() const { return States::current()->GetStateName(); }
};

TEST_F(StateChangeUILinksTest, BackButtonReachesTheStateChangeThroughTheTracker)
{
    auto object = SceneObject::Create("OptionsOnBack", root.get());
    object->SetActive(false);
    auto* change = object->AddComponent<::ChangeState>().get();
    change->_strTargetState = "LinkOptions";
    change->TriggerOnAndroidBack = true;
    // The listener is registered on activation, so the back trigger has to be set before this.
    object->SetActive(true);
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), 1);
    BackPress();
    EXPECT_EQ(Current(), "LinkOptions");
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), 0) << "used up by its press";
    // The press consumed the listener, so only switching the object off and on registers a new
    // one. Switching it off again must remove that listener even though it was never used.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), 1);
    object->SetActive(false);
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), 0);
}

TEST_F(StateChangeUILinksTest, FadeToBlackWithoutAFadeStillChanges)
{
    UI::Widget* w = AddWidget("Options", 400, 300);
    w->Object().SetActive(false);
    auto* button = w->Object().AddComponent<UIChangeStateOnClick>().get();
    button->_strTargetState = "LinkOptions";
    // The test sets up no fade, so the change must go ahead without one and leave neither flag
    // below set.
    button->DoFadeToBlack = true;
    w->Object().SetActive(true);
    Tap(w->Object());
    EXPECT_EQ(Current(), "LinkOptions");
    EXPECT_FALSE(button->waiting);
    EXPECT_FALSE(UIUniversalFade::FadeInProgress);
}

} // namespace
