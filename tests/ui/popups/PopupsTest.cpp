/*
 * Shows popups with one, two or three buttons and checks that an answer gets back to whoever
 * asked. A call such as UIPopupWindow::TwoButton opens the popup, hands back a routine handle and
 * fills in the caller's popup pointer. The answer comes from a button or is written by the test
 * into a static field of the popup's type; the waiting routine picks it up in the next frame,
 * hides the popup, stores the answer in _prvUserInput and runs the callback. A frame therefore has
 * to run between an answer and the checks on it.
 */
#include "../widgets/UiTestScene.h"

#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "ui/popups/UIPopupButton.h"
#include "ui/popups/UIPopupWindow.h"

#include <vector>

using namespace Platform;

namespace {

// Waits for a popup's answer the way game code does: from its own routine.
class PopupCaller : public Component {
public:
    PLATFORM_CLONEABLE(PopupCaller)
    PopupCaller() = default;
    PopupCaller(const PopupCaller&) = default;

    std::vector<std::string> log;
    // Filled in by TwoButton and read again after the wait, so it has to outlive the suspension; a
    // member does.
    UIPopupWindowBase* popup = nullptr;

    Routine AskTwo()
    {
        // The callback captures this, so the component has to stay alive until the popup is
        // answered.
        RoutineHandle wait = UIPopupWindow::TwoButton("Sell car?", "It goes for good.", "Sell", "Keep", popup,
                                                      [this](PopupReturnValue v) { log.push_back("callback " + std::to_string(static_cast<int>(v))); });
        log.push_back(wait ? "waiting" : "no popup");
        // Suspends until the popup's routine ends. The callback has run by then, so its line comes
        // before the answer in the log.
        co_await wait;
        log.push_back("answer " + std::to_string(static_cast<int>(UIPopupWindow::GetUserInput(popup))));
    }
};

class PopupScene : public UiTestScene {
protected:
    struct Built {
        std::shared_ptr<SceneObject> object;
        // Heading, description, then the buttons, so the text of button i is labels[2 + i].
        std::vector<UI::Label*> labels;
        std::vector<SceneObject*> buttons;
    };

    // A popup under the root with a heading, a description and one labelled button per answer.
    template <class Popup>
    Built BuildPopup(const std::string& name, std::vector<PopupReturnValue> answers, PopupTarget target,
                     bool startActive = true)
    {
        Built b;
        b.object = SceneObject::Create(name, root.get());
        // Kept inactive until the labels, targets and answers are set; otherwise the popup would
        // wake up and register half built.
        b.object->SetActive(false);
        auto* popup = b.object->AddComponent<Popup>().get();
        auto label = [&](const std::string& n, float x, float y) {
            auto* l = AddWidget<UI::Label>(n, x, y, 150, 40, b.object.get(), false);
            b.labels.push_back(l);
            return Ref<UI::Label>(l);
        };
        popup->_lblHeading = label("Heading", 400, 500);
        popup->_lblDescription = label("Description", 400, 400);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            auto* w = AddWidget<UI::Label>("Button" + std::to_string(i + 1), 150.0f + 250.0f * i, 200, 150, 40, b.object.get());
            b.labels.push_back(w);
            auto* button = w->Object().AddComponent<UIPopupButton>().get();
            button->_putPopupTarget = target;
            button->_prvReturnValue = answers[i];
            b.buttons.push_back(&w->Object());
            Ref<UI::Label> ref(w);
            // A popup type may lack some of these members; the check at compile time then drops
            // the assignment, so one template fits types with different numbers of buttons.
            if constexpr (requires { popup->_lblButton1; }) if (i == 0) popup->_lblButton1 = ref;
            if constexpr (requires { popup->_lblButton2; }) if (i == 1) popup->_lblButton2 = ref;
            if constexpr (requires { popup->_lblButton3; }) if (i == 2) popup->_lblButton3 = ref;
        }
        // Becoming active makes the popup register itself and hide again, so the object is
        // inactive on return either way. With startActive false it has not registered yet.
        if (startActive)
            b.object->SetActive(true);
        return b;
    }
};

TEST_F(PopupScene, AnswerReachesTheWaitingCaller)
{
    LogCapture log;
    Built two = BuildPopup<UITwoButtonPopup>("TwoPopup", {PopupReturnValue::OPTION1, PopupReturnValue::OPTION2},
                                             PopupTarget::TWO_BUTTON_POPUP);
    EXPECT_FALSE(two.object->ActiveSelf()) << "a popup hides itself once registered";
    EXPECT_EQ(UIPopupWindow::s_tbpTwoButtonPopUp().Get(), two.object->GetComponent<UITwoButtonPopup>());

    auto* caller = SceneObject::Create("Caller")->AddComponent<PopupCaller>().get();
    // The routine runs up to its first co_await within this call, so the popup is open before any
    // frame has run.
    caller->StartRoutine(caller->AskTwo());
    EXPECT_TRUE(two.object->ActiveSelf());
    EXPECT_EQ(caller->popup, two.object->GetComponent<UITwoButtonPopup>());
    EXPECT_EQ(two.labels[0]->Text(), "Sell car?");
    EXPECT_EQ(two.labels[1]->Text(), "It goes for good.");
    EXPECT_EQ(two.labels[2]->Text(), "Sell");
    EXPECT_EQ(two.labels[3]->Text(), "Keep");
    EXPECT_TRUE(log.Contains("Activate Popup"));

    Frame(5);
    EXPECT_TRUE(two.object->ActiveSelf()) << "open until answered";
    EXPECT_EQ(caller->log, (std::vector<std::string>{"waiting"}));

    Tap(*two.buttons[1]);
    Frame();
    EXPECT_FALSE(two.object->ActiveSelf());
    EXPECT_EQ(caller->log, (std::vector<std::string>{"waiting", "callback 2", "answer 2"}));
    EXPECT_EQ(caller->popup->_prvUserInput, PopupReturnValue::OPTION2);
}

TEST_F(PopupScene, ClickEndsTheRoutineInTheNextFrame)
{
    Built one = BuildPopup<UIOneButtonPopup>("OnePopup", {PopupReturnValue::OPTION1}, PopupTarget::ONE_BUTTON_POPUP);
    UIPopupWindowBase* popup = nullptr;
    std::vector<PopupReturnValue> answers;
    RoutineHandle wait = UIPopupWindow::OneButton("Done", "Work finished.", "OK", popup,
                                                  [&](PopupReturnValue v) { answers.push_back(v); });
    ASSERT_TRUE(wait);
    UIPopupButton* button = one.buttons[0]->GetComponent<UIPopupButton>();
    button->OnClick(); // as a click between frames
    // The click only leaves the answer behind; the popup's routine takes it up in the next frame.
    EXPECT_TRUE(wait.IsRunning());
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_EQ(answers, (std::vector<PopupReturnValue>{PopupReturnValue::OPTION1}));
    EXPECT_EQ(popup->_prvUserInput, PopupReturnValue::OPTION1);
    EXPECT_FALSE(one.object->ActiveSelf());
    EXPECT_EQ(UIPopupWindow::GetUserInput(popup), PopupReturnValue::OPTION1) << "kept until the next popup";
}

TEST_F(PopupScene, ButtonsThatGiveNoAnswerLeaveThePopupOpen)
{
    // This button has a target but no answer to give, the stray one below an answer but no target.
    // Either half alone has to leave the popup waiting.
    Built one = BuildPopup<UIOneButtonPopup>("OnePopup", {PopupReturnValue::NO_SELECTION}, PopupTarget::ONE_BUTTON_POPUP);
    auto stray = AddWidget("Stray", 700, 550);
    auto* strayButton = stray->Object().AddComponent<UIPopupButton>().get();
    strayButton->_prvReturnValue = PopupReturnValue::OPTION1; // no target: does nothing
    UIPopupWindowBase* popup = nullptr;
    RoutineHandle wait = UIPopupWindow::OneButton("H", "D", "O", popup);
    Tap(*one.buttons[0]);
    Tap(stray->Object());
    Frame(2);
    EXPECT_TRUE(wait.IsRunning());
    EXPECT_TRUE(one.object->ActiveSelf());
    EXPECT_EQ(UIPopupWindow::GetUserInput(popup), PopupReturnValue::NO_SELECTION);
}

TEST_F(PopupScene, MissingPopupOrLabelsFailSafely)
{
    LogCapture log;
    // A made-up address, never followed, shows that a failed call sets the pointer to null and
    // does not just leave it alone.
    UIPopupWindowBase* popup = reinterpret_cast<UIPopupWindowBase*>(0x1);
    RoutineHandle wait = UIPopupWindow::ThreeButton("H", "D", "A", "B", "C", popup);
    EXPECT_FALSE(wait);
    EXPECT_EQ(popup, nullptr);
    EXPECT_TRUE(log.Contains("Popup failed due to missing refference"));
    EXPECT_EQ(UIPopupWindow::GetUserInput(nullptr), PopupReturnValue::NO_SELECTION);

    // A popup left inactive in the scene is found by the search and opens; unset labels are skipped.
    auto object = SceneObject::Create("BareThree", root.get());
    object->SetActive(false);
    object->AddComponent<UIThreeButtonPopup>();
    wait = UIPopupWindow::ThreeButton("H", "D", "A", "B", "C", popup);
    EXPECT_TRUE(wait);
    EXPECT_TRUE(object->ActiveSelf());
    // With no buttons built, the test writes the answer straight into the type's static field.
    UIThreeButtonPopup::s_prvPlayerSelection = PopupReturnValue::CANCEL;
    Frame();
    // A handle counts as false once its routine has ended, just as an empty one does.
    EXPECT_FALSE(wait);
    EXPECT_EQ(popup->_prvUserInput, PopupReturnValue::CANCEL);
}

TEST_F(PopupScene, ShowingAgainRestartsTextsAndBothWaitersEndOnOneAnswer)
{
    Built one = BuildPopup<UIOneButtonPopup>("OnePopup", {PopupReturnValue::OPTION1}, PopupTarget::ONE_BUTTON_POPUP);
    UIPopupWindowBase* popup = nullptr;
    int callbacks = 0;
    RoutineHandle first = UIPopupWindow::OneButton("First", "d", "o", popup, [&](PopupReturnValue) { ++callbacks; });
    // An answer left over from the first showing must not close the second, so the next OneButton
    // call is expected to clear the field. No frame runs in between, or the first routine would
    // take the answer.
    UIOneButtonPopup::s_prvPlayerSelection = PopupReturnValue::OPTION1;
    RoutineHandle second = UIPopupWindow::OneButton("Second", "d", "o", popup, [&](PopupReturnValue) { ++callbacks; });
    EXPECT_EQ(one.labels[0]->Text(), "Second");
    EXPECT_EQ(UIOneButtonPopup::s_prvPlayerSelection, PopupReturnValue::NO_SELECTION);
    Tap(*one.buttons[0]);
    Frame();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    // Both waiters read one shared answer; whether the second callback also runs is left open.
    EXPECT_GE(callbacks, 1);
}

TEST_F(PopupScene, TargetFromThePopupAbove)
{
    Built two = BuildPopup<UITwoButtonPopup>("TwoPopup", {PopupReturnValue::OPTION1}, PopupTarget::NOT_SELECTED);
    // Sits two levels below the popup, so the search has to climb past the button, whose own
    // target is not set.
    auto deep = SceneObject::Create("Deep", two.buttons[0]);
    auto* nested = deep->AddComponent<UIPopupButton>().get();
    nested->DetectPopupTarget();
    EXPECT_EQ(nested->_putPopupTarget, PopupTarget::TWO_BUTTON_POPUP);
    auto loose = SceneObject::Create("Loose", root.get())->AddComponent<UIPopupButton>().get();
    loose->DetectPopupTarget();
    EXPECT_EQ(loose->_putPopupTarget, PopupTarget::NOT_SELECTED);
    nested->_putPopupTarget = PopupTarget::THREE_BUTTON_POPUP;
    nested->DetectPopupTarget();
    EXPECT_EQ(nested->_putPopupTarget, PopupTarget::THREE_BUTTON_POPUP) << "a chosen target stays";
}

TEST_F(PopupScene, TestComponentWalksThroughAllThree)
{
    struct Case {
        PopupReturnValue one, two, three;
        bool pressed, ok, cancel;
    };
    using P = PopupReturnValue;
    // Each row gives the answers to the three popups in turn and the flags expected at the end. In
    // the third row OPTION1, OPTION2 and OPTION3 must leave ok and cancel set and pressed clear.
    const Case cases[] = {
        {P::OPTION1, P::OPTION1, P::OPTION1, false, false, false},
        {P::OPTION1, P::OPTION1, P::OPTION2, true, false, false},
        {P::OPTION1, P::OPTION2, P::OPTION3, false, true, true},
        {P::CANCEL, P::OPTION2, P::CANCEL, true, false, true},
    };
    Built one = BuildPopup<UIOneButtonPopup>("OnePopup", {}, PopupTarget::ONE_BUTTON_POPUP);
    Built two = BuildPopup<UITwoButtonPopup>("TwoPopup", {}, PopupTarget::TWO_BUTTON_POPUP);
    Built three = BuildPopup<UIThreeButtonPopup>("ThreePopup", {}, PopupTarget::THREE_BUTTON_POPUP);
    for (const Case& c : cases) {
        // A new component for each row, so flags from the row before cannot carry over.
        auto* test = SceneObject::Create("PopupTest")->AddComponent<UIPopupTest>().get();
        test->OnClick();
        EXPECT_EQ(one.labels[0]->Text(), "TestHeading");
        UIOneButtonPopup::s_prvPlayerSelection = c.one;
        // Two frames give the routine time to take the answer and the component time to open the
        // next popup, which the check below relies on.
        Frame(2);
        EXPECT_TRUE(two.object->ActiveSelf());
        UITwoButtonPopup::s_prvPlayerSelection = c.two;
        Frame(2);
        EXPECT_TRUE(three.object->ActiveSelf());
        EXPECT_EQ(three.labels[1]->Text(), "TestDescription");
        UIThreeButtonPopup::s_prvPlayerSelection = c.three;
        Frame(2);
        EXPECT_EQ(test->_bUserPressedLeButton, c.pressed);
        EXPECT_EQ(test->_bPlayerOK, c.ok);
        EXPECT_EQ(test->_bPlayerCancel, c.cancel);
    }
}

} // namespace
