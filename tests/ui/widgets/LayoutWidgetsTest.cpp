/*
 * Drives list, sizing, grid, carousel and dialogue components through the small engine scene that
 * UiTestScene sets up. Many tests build an object inactive, fill in its fields and then activate
 * it, because start-up code runs as soon as a component lands on an active object. They then step
 * frames of 0.1 s or tap, and compare sizes, anchors, flags and log messages. Settings held in
 * statics, such as the screen scale, outlive a test and are put back by the test that changes
 * them.
 */
#include "FakeUIProfile.h"
#include "UiTestScene.h"

#include "core/safearea/iPhoneXScreenSafeArea.h"
#include "core/states/BaseState.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPanel.h"
#include "ui/popups/UISimpleDialogue.h"
#include "ui/scroll/UISnapToTarget.h"
#include "ui/scroll/UISnapToTargetItems.h"
#include "ui/widgets/LayoutWidgets.h"
#include "ui/widgets/UIChangeStateOnSnapToTarget.h"
#include "ui/widgets/UIWidgetList.h"

using namespace Platform;

namespace {

// A list of car names, one labelled row each.
class CarNameList : public UIWidgetList<std::string> {
public:
    PLATFORM_CLONEABLE(CarNameList)
    CarNameList() = default;
    CarNameList(const CarNameList&) = default;

    std::vector<std::string> names;
    std::vector<int> setupIndices;
    const std::vector<std::string>& SourceItems() override { return names; }
    void SetupObject(const std::string& name, SceneObject& item, int index) override
    {
        item.SetName(name);
        if (auto* label = item.GetComponent<UI::Label>())
            label->SetText(name);
        // The list is never cleared, so it shows both the order of the calls and whether an
        // element was set up twice.
        setupIndices.push_back(index);
    }
};

// Counts Refresh calls so that a test can see Init trigger one. The element is a shared pointer,
// which lets the wrapper be tried with null.
class CarWrapper : public UIObjectWrapper<std::shared_ptr<std::string>> {
public:
    PLATFORM_CLONEABLE(CarWrapper)
    CarWrapper() = default;
    CarWrapper(const CarWrapper&) = default;
    int refreshes = 0;
    void Refresh() override { ++refreshes; }
};

// Two empty states for the carousel test, which names LayoutEngines as a target and compares both
// names with GetStateName.
class LayoutHome : public BaseState {
    VEVOZER_STATE(LayoutHome)
public:
    LayoutHome() = default;
    LayoutHome(const LayoutHome&) = default;
};
class LayoutEngines : public BaseState {
    VEVOZER_STATE(LayoutEngines)
public:
    LayoutEngines() = default;
    LayoutEngines(const LayoutEngines&) = default;
};

class LayoutWidgets : public UiTestScene {
protected:
    // A clipped scroll view with a grid of rows inside and a list filling it.
    CarNameList* BuildList()
    {
        auto view = SceneObject::Create("Scroll", root.get());
        view->SetActive(false);
        auto* panel = view->AddComponent<UI::Panel>().get();
        panel->clipping = UI::Clipping::SoftClip;
        panel->SetBaseClipRegion(Vec4(0, 0, 300, 200));
        scroll = view->AddComponent<UI::ScrollView>().get();
        scroll->movement = UI::ScrollMovement::Vertical;
        view->AddComponent<UI::BoxCollider2D>();
        auto gridObject = SceneObject::Create("Grid", view.get());
        grid = gridObject->AddComponent<UI::Grid>().get();
        grid->arrangement = UI::GridArrangement::Vertical;
        grid->cellHeight = 50;
        // The template stays inactive, yet the items built from it must come out active.
        rowTemplate = SceneObject::Create("Row", root.get());
        rowTemplate->SetActive(false);
        rowTemplate->AddComponent<UI::Label>()->SetDimensions(280, 40);
        auto listObject = SceneObject::Create("List", root.get());
        // Returned inactive: the caller fills in names first, and activating the object then
        // builds the rows. On an active object the list would look for its template inside
        // AddComponent, before the lines below could set it.
        listObject->SetActive(false);
        auto* list = listObject->AddComponent<CarNameList>().get();
        list->templateObject = Ref<SceneObject>(rowTemplate.get());
        list->grid = Ref<UI::Grid>(grid);
        list->ScrollView = Ref<UI::ScrollView>(scroll);
        view->SetActive(true);
        return list;
    }

    UI::ScrollView* scroll = nullptr;
    UI::Grid* grid = nullptr;
    std::shared_ptr<SceneObject> rowTemplate;
};

TEST_F(LayoutWidgets, ListBuildsOneItemPerElement)
{
    CarNameList* list = BuildList();
    list->names = {"Roadster", "Pickup", "Coupe"};
    // Activation alone has to build the rows; neither Refresh nor a frame comes before the checks.
    list->Object().SetActive(true);
    ASSERT_EQ(list->uiItems.size(), 3u);
    EXPECT_EQ(grid->GetTransform().ChildCount(), 3);
    EXPECT_EQ(list->uiItems[1]->Name(), "Pickup");
    EXPECT_TRUE(list->uiItems[2]->ActiveSelf());
    EXPECT_EQ(list->uiItems[0]->GetTransform().LocalScale(), Vec3::One());
    EXPECT_EQ(list->setupIndices, (std::vector<int>{0, 1, 2}));
    const int repositions = grid->RepositionCount();

    // Refreshing again leaves exactly one item per element.
    list->names = {"Van", "Hatch"};
    list->Refresh();
    // The counts are read a frame later, so old rows need not vanish within Refresh itself.
    Frame();
    EXPECT_EQ(list->uiItems.size(), 2u);
    EXPECT_EQ(grid->GetTransform().ChildCount(), 2);
    EXPECT_EQ(SceneObject::Find("Roadster"), nullptr);
    EXPECT_GT(grid->RepositionCount(), repositions);

    // The scroll view goes back to its start, its spring gone and its drag box fitted.
    scroll->GetTransform().SetLocalPosition(Vec3(0, 120, 0));
    // The view is moved up by 120 and its clip window down by 120, as a scroll leaves them, with a
    // spring pulling on towards 300. The refresh must undo all three even though the list is now
    // empty.
    scroll->GetPanel()->SetClipOffset(Vec2(0, -120));
    UI::SpringPanel::Begin(scroll->Object(), Vec3(0, 300, 0), 8.0f);
    list->names.clear();
    list->Refresh();
    Frame();
    EXPECT_TRUE(list->uiItems.empty());
    EXPECT_EQ(grid->GetTransform().ChildCount(), 0);
    EXPECT_EQ(scroll->GetTransform().LocalPosition(), Vec3::Zero());
    EXPECT_EQ(scroll->GetPanel()->ClipOffset(), Vec2(0, 0));
    EXPECT_EQ(scroll->Object().GetComponent<UI::SpringPanel>(), nullptr);
    // BuildList leaves this field unset, so it is filled only if the list looks up the collider
    // itself.
    EXPECT_NE(list->DragBoxCollider2D.Get(), nullptr);
}

TEST_F(LayoutWidgets, ListWithoutTemplateWarnsAndStaysOff)
{
    LogCapture log;
    auto object = SceneObject::Create("EmptyList", root.get());
    // The object is already active, so the missing template is noticed during this call; the log
    // capture has to exist before it.
    auto* list = object->AddComponent<CarNameList>().get();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "EmptyList"));
    EXPECT_FALSE(list->Enabled());
}

TEST_F(LayoutWidgets, WrapperHoldsItsElement)
{
    auto* wrapper = SceneObject::Create("Wrapped", root.get())->AddComponent<CarWrapper>().get();
    EXPECT_FALSE(wrapper->ObjectIsValid());
    wrapper->Init(std::make_shared<std::string>("Roadster"));
    EXPECT_TRUE(wrapper->ObjectIsValid());
    EXPECT_EQ(wrapper->refreshes, 1);
    // Null is accepted and replaces the old element, which makes the wrapper invalid again.
    wrapper->Init(nullptr);
    EXPECT_FALSE(wrapper->ObjectIsValid());
}

TEST_F(LayoutWidgets, RestrictedSizeFollowsItsAnchorTarget)
{
    struct Case {
        int targetWidth, expected;
    };
    // The box takes the target's width plus 40, held to 200..1000: 100 gives 140 and is raised to
    // 200, 1500 gives 1540 and is cut to 1000, and 500 gives 540.
    for (const Case& c : {Case{100, 200}, Case{1500, 1000}, Case{500, 540}}) {
        UI::Widget* target = AddWidget("Text", 400, 300, c.targetWidth, 40, nullptr, false);
        auto boxObject = SceneObject::Create("Box", root.get());
        boxObject->SetActive(false);
        auto* box = boxObject->AddComponent<UI::Widget>().get();
        // This anchor is the only tie to the target. The component's own Target is not assigned
        // here, and is expected below to be the widget found through the anchor.
        box->bottomAnchor.Set(&target->Object(), 0.0f, -10);
        box->updateAnchors = UI::AnchorUpdate::OnEnable;
        auto* restrict = boxObject->AddComponent<UIWidgetRestrictSize>().get();
        restrict->RestrictWidth = true;
        boxObject->SetActive(true);
        EXPECT_EQ(box->Width(), c.expected) << c.targetWidth;
        EXPECT_EQ(restrict->Target.Get(), target);
        // A later change of the target's width is followed each frame.
        target->SetWidth(c.targetWidth + 100);
        Frame();
        // The 140 is the 100 just added plus the margin of 40, so the first case now gives 240 and
        // is no longer held at the lower limit.
        EXPECT_EQ(box->Width(), std::clamp(c.targetWidth + 140, 200, 1000));
        EXPECT_EQ(box->Height(), 100) << "heights are left alone unless asked";
        SceneObject::DestroyImmediate(boxObject.get());
        SceneObject::DestroyImmediate(&target->Object());
    }

    LogCapture log;
    auto loose = SceneObject::Create("Loose", root.get());
    // This widget has no anchor set, so there is no target to follow and the component switches
    // itself off.
    loose->AddComponent<UI::Widget>();
    auto* restrict = loose->AddComponent<UIWidgetRestrictSize>().get();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "missing or not anchored"));
    EXPECT_FALSE(restrict->Enabled());
}

TEST_F(LayoutWidgets, ScreenScalerCapsWideAndroidScreens)
{
    struct Case {
        AppPlatform platform;
        int w, h;
        int resultW, resultH;
        float factor;
    };
    // An Android width above 1920 is brought down to 1920 and the height shrinks by the same
    // factor: 1920 / 2560 is 0.75, and 1440 × 0.75 is 1080. A width of exactly 1920 is left alone,
    // and so is the 2560 of the other platform.
    const Case cases[] = {
        {AppPlatform::Android, 2560, 1440, 1920, 1080, 0.75f},
        {AppPlatform::Android, 1920, 1080, 1920, 1080, 1.0f},
        {AppPlatform::Android, 2340, 1080, 1920, 886, 1920.0f / 2340.0f}, // 886.15 rounds down
        {AppPlatform::Other, 2560, 1440, 2560, 1440, 1.0f},
    };
    for (const Case& c : cases) {
        ScreenScaler::Reset();
        Application::SetPlatform(c.platform);
        Application::SetScreenSize(c.w, c.h);
        ScreenScaler::Initialize();
        EXPECT_EQ(Application::ScreenWidth(), c.resultW) << c.w;
        EXPECT_EQ(Application::ScreenHeight(), c.resultH) << c.w;
        EXPECT_FLOAT_EQ(ScreenScaler::GetScaleFactor(), c.factor) << c.w;
    }
    // The fixture does not reset the scaler, so without this its state from the last case would
    // reach later tests.
    ScreenScaler::Reset();
}

TEST_F(LayoutWidgets, DrivingControlsFollowTheControlSize)
{
    // Created before the component, so that the profile is already installed when UIResize starts
    // and reads the size.
    FakeUIProfile profile;
    struct Case {
        float size;
        int offset;
    };
    auto object = SceneObject::Create("Controls", root.get());
    auto* panel = object->AddComponent<UI::Panel>().get();
    panel->topAnchor.Set(root.get(), 1.0f, 0);
    panel->updateAnchors = UI::AnchorUpdate::OnEnable;
    LogCapture log;
    auto* resize = object->AddComponent<UIResize>().get();
    // Sizes out of 0..1 (a damaged or edited save) stay at the ends; NaN counts as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The offset is 1000 plus 1000 times the size, with the fraction dropped: 0.3337 gives 1333.7
    // and so 1333. The huge, infinite and NaN sizes have no int value to convert to, so the size
    // must be limited before the conversion.
    for (const Case& c : {Case{0.5f, 1500}, Case{0.0f, 1000}, Case{1.0f, 2000}, Case{0.3337f, 1333}, Case{7.0f, 2000},
                          Case{-3e38f, 1000}, Case{nan, 1000}, Case{std::numeric_limits<float>::infinity(), 2000}}) {
        profile.floats[UIProfileLink::FloatField::DrivingControlSize] = c.size;
        // The 0.5 case has to stay first: it lets the component start by itself within a frame and
        // checks the start message. The later sizes are applied by an explicit update through
        // Instance.
        if (c.size == 0.5f) {
            Frame(); // the first from its start
            EXPECT_TRUE(log.Contains("[UI Resize]start called"));
        } else {
            UIResize::Instance()->UpdateUISize();
        }
        EXPECT_EQ(panel->topAnchor.absolute, c.offset) << c.size;
    }
    EXPECT_EQ(UIResize::Instance(), resize);
}

TEST_F(LayoutWidgets, MaximiseAndRestoreIgnoreClicksWhileRunning)
{
    UI::Widget* card = AddWidget("Card", 400, 300, 200, 100);
    UI::Widget* caption = AddWidget("Caption", 400, 500, 200, 40, nullptr, false);
    card->Object().SetActive(false);
    auto* resize = card->Object().AddComponent<UIWidgetResize>().get();
    resize->TargetWidget = Ref<UI::Widget>(card);
    resize->HideOnMaximize = {Ref<UI::Widget>(caption)};
    resize->TargetWidth = 600;
    resize->TargetHeight = 400;
    resize->TweenTime = 0.5f;
    card->Object().SetActive(true);
    int completed = 0;
    resize->ResizeComplete.Subscribe(&completed, [&] { ++completed; });
    Frame();
    // The width before any tap is recorded here; it is the size the second half of the test
    // expects the card to return to.
    EXPECT_EQ(resize->StartingWidth, 200);

    Tap(card->Object());
    EXPECT_TRUE(resize->_isTweening);
    Pause();
    // If this tap were obeyed, a restore would begin and the maximised flag and the 600 × 400 size
    // below would not hold.
    Tap(card->Object()); // ignored
    Frame(6);
    EXPECT_FALSE(resize->_isTweening);
    EXPECT_TRUE(resize->_isMaximized);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(card->Width(), 600);
    EXPECT_EQ(card->Height(), 400);
    EXPECT_FLOAT_EQ(caption->Alpha(), 0.0f);

    Tap(card->Object());
    // Ten frames make 1 s, well past the 0.5 s tween. Restoring raises ResizeComplete too, hence
    // the count of 2, and it brings the caption back to full alpha.
    Frame(10);
    EXPECT_FALSE(resize->_isMaximized);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(card->Width(), 200);
    EXPECT_FLOAT_EQ(caption->Alpha(), 1.0f);
}

TEST_F(LayoutWidgets, GridHelpers)
{
    auto gridObject = SceneObject::Create("Rows", root.get());
    auto* rowsGrid = gridObject->AddComponent<UI::Grid>().get();
    rowsGrid->cellWidth = 50;
    rowsGrid->cellHeight = 50;
    auto source = SceneObject::Create("Row", root.get());
    source->SetActive(false);
    source->AddComponent<UI::Widget>()->SetDimensions(120, 30);
    auto* dup = gridObject->AddComponent<UIGridDuplicate>().get();
    dup->Duplicate(); // no source: nothing
    EXPECT_EQ(gridObject->GetTransform().ChildCount(), 0);
    dup->duplicateSource = Ref<SceneObject>(source.get());
    dup->count = 5;
    const int before = rowsGrid->RepositionCount();
    dup->Duplicate();
    ASSERT_EQ(gridObject->GetTransform().ChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SceneObject& row = gridObject->GetTransform().Child(i)->Object();
        // Copies are named after the source with a three-digit number counted from 1, so child 0
        // is Row001 and child 4 is Row005. The fixed prefix used here fits up to nine copies.
        EXPECT_EQ(row.Name(), "Row00" + std::to_string(i + 1));
        EXPECT_TRUE(row.ActiveSelf());
    }
    EXPECT_GT(rowsGrid->RepositionCount(), before);

    // Cells grow to fit a widget and its spacing, never shrink.
    auto spaced = SceneObject::Create("Spaced", gridObject.get());
    spaced->AddComponent<UI::Widget>()->SetDimensions(120, 30);
    auto* spacer = spaced->AddComponent<UIGridAutoSpacer>().get();
    spacer->_iXSpacing = 10;
    spacer->_iYSpacing = 4;
    Frame();
    // The width needed is 120 + 10 = 130, more than the cell's 50, so the cell widens. The height
    // needed is 30 + 4 = 34, less than 50, so it stays.
    EXPECT_FLOAT_EQ(rowsGrid->cellWidth, 130.0f);
    EXPECT_FLOAT_EQ(rowsGrid->cellHeight, 50.0f);

    // The list frame's top follows the last active row.
    auto frame = SceneObject::Create("Frame", root.get());
    auto* frameWidget = frame->AddComponent<UI::Widget>().get();
    auto* resizer = gridObject->AddComponent<UIGridResizer>().get();
    resizer->widget = Ref<UI::Widget>(frameWidget);
    // The spaced row is the sixth child. With it switched off, the last active row is child 4, the
    // fifth copy, and the frame must anchor to that one.
    spaced->SetActive(false);
    Frame();
    EXPECT_EQ(frameWidget->topAnchor.target.Get(), &gridObject->GetTransform().Child(4)->Object());
    EXPECT_FLOAT_EQ(frameWidget->topAnchor.relative, 0.0f);
}

TEST_F(LayoutWidgets, ShifterRaisesAboveTheSafeArea)
{
    // The flag is static, so it is cleared again once the frames have run; left on, it would shift
    // objects in later tests.
    iPhoneXScreenSafeArea::useDebug = true;
    auto object = SceneObject::Create("Bottom", root.get());
    object->GetTransform().SetLocalPosition(Vec3(0, 20, 0));
    object->AddComponent<UIIphoneXShifter>();
    Frame(3);
    iPhoneXScreenSafeArea::useDebug = false;
    // The shift is added to the starting height of 20, and only once although three frames have
    // run.
    EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().y, 20.0f + iPhoneXScreenSafeArea::size);
}

TEST_F(LayoutWidgets, PressReportAndWideMinimum)
{
    UI::Widget* w = AddWidget("Pad", 400, 300);
    auto* report = w->Object().AddComponent<UIInputReport>().get();
    std::vector<bool> presses;
    report->OnPressEvent.Subscribe(&presses, [&](bool p) { presses.push_back(p); });
    Tap(w->Object());
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));

    auto custom = SceneObject::Create("Custom", root.get());
    auto* widget = custom->AddComponent<UIWidgetCustom>().get();
    widget->SetDimensions(10, 10);
    // A request for 10 × 10 reads back as 100 × 100 with no frame in between, so the minimum does
    // not wait for a layout pass.
    EXPECT_EQ(widget->Width(), 100);
    EXPECT_EQ(widget->Height(), 100);
}

TEST_F(LayoutWidgets, CentredItemChoosesTheState)
{
    auto treeObject = SceneObject::Create("Tree");
    treeObject->SetActive(false);
    auto* home = SceneObject::Create("Home", treeObject.get())->AddComponent<LayoutHome>().get();
    SceneObject::Create("Engines", treeObject.get())->AddComponent<LayoutEngines>();
    treeObject->AddComponent<RootState>()->m_initState = Ref<BaseState>(home);
    // The tree is activated only after m_initState is set, so that it starts in LayoutHome.
    treeObject->SetActive(true);

    auto carousel = SceneObject::Create("Carousel", root.get());
    carousel->SetActive(false);
    auto* snapper = carousel->AddComponent<UISnapToTarget>().get();
    auto* chooser = carousel->AddComponent<UIChangeStateOnSnapToTarget>().get();
    // Both components are in place before activation, so the chooser can find its snapper. The
    // lonely one at the end of this test shows the other outcome: a warning, and enable turned
    // off.
    carousel->SetActive(true);
    auto engines = SceneObject::Create("EnginesItem", carousel.get());
    engines->AddComponent<UIStateHolder>()->_strTargetState = "LayoutEngines";
    auto plain = SceneObject::Create("PlainItem", carousel.get());

    LogCapture log;
    snapper->onCenter.Raise(plain.get());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Chose scroll view item does not contain a UIStateHolder."));
    EXPECT_EQ(States::current()->GetStateName(), "LayoutHome");
    // The same item is raised with the switch off and then on, so the switch alone accounts for
    // the difference. It is checked on each event, with no need to reactivate the object.
    chooser->enable = false;
    snapper->onCenter.Raise(engines.get());
    EXPECT_EQ(States::current()->GetStateName(), "LayoutHome");
    chooser->enable = true;
    snapper->onCenter.Raise(engines.get());
    EXPECT_EQ(States::current()->GetStateName(), "LayoutEngines");

    auto bare = SceneObject::Create("NoSnapper", root.get());
    auto* lonely = bare->AddComponent<UIChangeStateOnSnapToTarget>().get();
    EXPECT_FALSE(lonely->enable);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSnapper"));
}

TEST_F(LayoutWidgets, DialogueFadesInAndCallsTheChosenOption)
{
    auto dialogue = SceneObject::Create("Prize", root.get());
    dialogue->SetActive(false);
    dialogue->AddComponent<UI::Panel>()->SetAlpha(0.0f);
    UI::Widget* a = AddWidget("Take", 300, 300, 100, 40, dialogue.get());
    UI::Widget* b = AddWidget("Leave", 500, 300, 100, 40, dialogue.get());
    auto* d = dialogue->AddComponent<UISimpleDialogue>().get();
    d->OptionAButton = Ref<UI::Button>(a->Object().AddComponent<UI::Button>().get());
    d->OptionBButton = Ref<UI::Button>(b->Object().AddComponent<UI::Button>().get());
    dialogue->SetActive(true);
    // The pass on and off lets start-up code run with both buttons assigned. The dialogue then
    // waits hidden, and PresentDialoguepdate has to activate it.
    dialogue->SetActive(false);

    std::vector<std::string> chosen;
    d->PresentDialoguepdate([&] { chosen.push_back("A"); }, nullptr);
    EXPECT_TRUE(dialogue->ActiveSelf());
    Frame(10);
    EXPECT_FLOAT_EQ(dialogue->GetComponent<UI::Panel>()->Alpha(), 1.0f);
    Tap(b->Object()); // option B has no callback: the dialogue only fades out
    Frame(12);
    EXPECT_FALSE(dialogue->ActiveSelf());
    EXPECT_TRUE(chosen.empty());

    // Presenting again after a fade-out must work on the same object, with the new callbacks in
    // place of the old ones.
    d->PresentDialoguepdate([&] { chosen.push_back("A"); }, [&] { chosen.push_back("B"); });
    Frame(10);
    Tap(a->Object());
    // Checked before the fade-out frames run: the callback comes with the tap and does not wait
    // for the dialogue to close.
    EXPECT_EQ(chosen, (std::vector<std::string>{"A"}));
    Frame(12);
    EXPECT_FALSE(dialogue->ActiveSelf());
}

} // namespace
