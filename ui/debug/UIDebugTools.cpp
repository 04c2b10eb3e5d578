/*
 * Small components that drive other UI components by hand from ticked flags or log their events.
 * The flag-driven ones poll in OnUpdate and clear the flag as they read it, so one tick gives one
 * action. The listening ones subscribe to a target's event and remember that target in
 * m_listening, so that the later unsubscribe reaches the same object even if the public reference
 * has changed meanwhile. Copies do not take over m_listening, and so only the public references
 * are remapped after cloning.
 */
#include "ui/debug/UIDebugTools.h"

#include <memory>
#include <utility>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/CenterOnChild.h"
#include "platform/ui/Grid.h"
#include "ui/numbers/UILabelPunch.h"
#include "ui/numbers/UINumber.h"
#include "ui/scroll/UISnapToTarget.h"
#include "ui/scroll/UIScrollViewShowItem.h"
#include "ui/transitions/UIUniversalFade.h"

using Platform::Ref;

namespace {

// The referenced component, else the first of its type on the tool's own object.
template <class T>
T* OwnOrField(Platform::Component& tool, Ref<T>& field)
{
    // The result of the lookup is stored in the field, so the search is repeated only while
    // nothing has been found.
    if (!field)
        field = Ref<T>(tool.GetComponent<T>());
    return field.Get();
}

} // namespace

// ---- UINumberTest ------------------------------------------------------------------------

// Copies start without a listening subscription.
UINumberTest::UINumberTest(const UINumberTest& other)
    : Component(other), uINumber(other.uINumber), numberToAdd(other.numberToAdd), addNumber(other.addNumber),
      punch(other.punch), numberToSet(other.numberToSet), setNumber(other.setNumber), instant(other.instant),
      fade(other.fade), startFadeOnFinish(other.startFadeOnFinish), secondsTillFadeOut(other.secondsTillFadeOut),
      secondsTillFadeIn(other.secondsTillFadeIn)
{
}

UINumber* UINumberTest::Number() { return OwnOrField(*this, uINumber); }

void UINumberTest::OnUpdate()
{
    // Without a number the flags are left ticked, and the request is carried out in the first
    // frame that finds one.
    UINumber* number = Number();
    if (number == nullptr)
        return;
    // Adding comes before setting, so with both flags ticked in one frame the set is the later
    // call.
    if (std::exchange(addNumber, false))
        number->Add(numberToAdd, punch);
    if (!std::exchange(setNumber, false))
        return;
    number->Set(numberToSet, instant);
    if (!fade)
        return;
    // Starts the fade in the same frame as the set, without waiting for the number to finish.
    if (!startFadeOnFinish) {
        StartRoutine(FadeSequence());
        return;
    }
    // Defers the fade to the number's finish event; OnNumberFinished or OnDisable ends the
    // subscription.
    number->onFinish.Subscribe(this, &UINumberTest::OnNumberFinished);
    m_listening = Ref<UINumber>(number);
}

void UINumberTest::OnNumberFinished()
{
    // Unsubscribes on the first call, so later finishes of the same number start no further fade
    // until setNumber is ticked again.
    if (UINumber* number = m_listening.Get())
        number->onFinish.Unsubscribe(this, &UINumberTest::OnNumberFinished);
    m_listening = nullptr;
    StartRoutine(FadeSequence());
}

void UINumberTest::OnDisable()
{
    // Disabling while the number still runs cancels the pending fade. Enabling again does not
    // restore it, because setNumber was already cleared.
    if (UINumber* number = m_listening.Get())
        number->onFinish.Unsubscribe(this, &UINumberTest::OnNumberFinished);
    m_listening = nullptr;
}

Platform::Routine UINumberTest::FadeSequence()
{
    co_await Platform::Wait::Seconds(secondsTillFadeOut);
    // The flag is shared with the callback, so it stays alive for whichever of the routine and the
    // callback ends last.
    auto black = std::make_shared<bool>(false);
    UIUniversalFade::FadeToBlack([black] { *black = true; });
    auto isBlack = [black] { return *black; };
    // Holds the routine until the fade reports black, so secondsTillFadeIn counts from full black
    // and not from the start of the fade. With the defaults, 0 and 3, the fade out starts without
    // a set delay and the screen stays black for 3 seconds.
    co_await Platform::Wait::Until(isBlack);
    co_await Platform::Wait::Seconds(secondsTillFadeIn);
    UIUniversalFade::FadeFromBlack({});
}

void UINumberTest::RemapReferences(const Platform::CloneMap& map) { uINumber = map.Remap(uINumber); }

// ---- UILabelPunchTest --------------------------------------------------------------------

void UILabelPunchTest::OnUpdate()
{
    // The flag is cleared before the label is looked up, so a tick without a UILabelPunch is used
    // up and not kept for later.
    if (!std::exchange(test, false))
        return;
    if (UILabelPunch* punch = OwnOrField(*this, uILabelPunch))
        punch->Punch("Hello!");
}

void UILabelPunchTest::RemapReferences(const Platform::CloneMap& map) { uILabelPunch = map.Remap(uILabelPunch); }

// ---- UIScrollViewShowItemTest ------------------------------------------------------------

void UIScrollViewShowItemTest::OnStart()
{
    // The lookup happens here alone; OnUpdate reads just the stored reference. A component added
    // to the object after the start is therefore not picked up.
    if (OwnOrField(*this, uIScrollViewShowItem) == nullptr)
        Platform::Log::Error("No UIScrollViewShowItem found on " + Object().Name() + ".", &Object());
}

void UIScrollViewShowItemTest::OnUpdate()
{
    if (!std::exchange(test, false))
        return;
    UIScrollViewShowItem* show = uIScrollViewShowItem.Get();
    Platform::SceneObject* target = testTarget.Get();
    // With either reference missing the tick is spent without effect or message.
    if (show != nullptr && target != nullptr)
        show->Show(&target->GetTransform());
}

void UIScrollViewShowItemTest::RemapReferences(const Platform::CloneMap& map)
{
    uIScrollViewShowItem = map.Remap(uIScrollViewShowItem);
    testTarget = map.Remap(testTarget);
}

// ---- UIGridTesting -----------------------------------------------------------------------

void UIGridTesting::OnUpdate()
{
    if (!std::exchange(bReposittionGrid, false))
        return;
    // The grid has to be assigned: unlike the other tools here, this one does not search its own
    // object.
    if (Platform::UI::Grid* grid = uigGridToTest.Get())
        grid->Reposition();
}

void UIGridTesting::RemapReferences(const Platform::CloneMap& map) { uigGridToTest = map.Remap(uigGridToTest); }

// ---- Delegate tests ----------------------------------------------------------------------

DelegateTest::DelegateTest(const DelegateTest& other) : Component(other), snapToTarget(other.snapToTarget) {}

void DelegateTest::OnEnable()
{
    if (UISnapToTarget* snap = OwnOrField(*this, snapToTarget)) {
        snap->onFinished.Subscribe(this, &DelegateTest::OnFinished);
        // Set only together with the subscription, so a non-empty reference means there is
        // something to undo in OnDisable.
        m_listening = Ref<UISnapToTarget>(snap);
    }
}

void DelegateTest::OnDisable()
{
    // Get gives null if nothing was subscribed, and then there is nothing to undo.
    if (UISnapToTarget* snap = m_listening.Get())
        snap->onFinished.Unsubscribe(this, &DelegateTest::OnFinished);
    m_listening = nullptr;
}

void DelegateTest::OnFinished() { Platform::Log::Info("FINISHED!", &Object()); }

void DelegateTest::RemapReferences(const Platform::CloneMap& map) { snapToTarget = map.Remap(snapToTarget); }

// As with DelegateTest, the copy begins unsubscribed.
DelegateTest2::DelegateTest2(const DelegateTest2& other) : Component(other), centerOnChild(other.centerOnChild) {}

void DelegateTest2::OnEnable()
{
    if (Platform::UI::CenterOnChild* center = OwnOrField(*this, centerOnChild)) {
        center->onCenter.Subscribe(this, &DelegateTest2::OnCenter);
        // Keeps the scroller subscribed to, for OnDisable, as centerOnChild can be reassigned in
        // between.
        m_listening = Ref<Platform::UI::CenterOnChild>(center);
    }
}

void DelegateTest2::OnDisable()
{
    if (Platform::UI::CenterOnChild* center = m_listening.Get())
        center->onCenter.Unsubscribe(this, &DelegateTest2::OnCenter);
    m_listening = nullptr;
}

void DelegateTest2::OnCenter(Platform::SceneObject* centred)
{
    // The event can pass no object; nothing is logged then.
    if (centred != nullptr)
        Platform::Log::Info("NAME: " + centred->Name(), &Object());
}

void DelegateTest2::RemapReferences(const Platform::CloneMap& map) { centerOnChild = map.Remap(centerOnChild); }
