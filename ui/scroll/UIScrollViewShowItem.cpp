/*
 * Works out where a scroll view must stand for an item to be seen and springs it there. Show asks
 * MoveFor for the position, starts the spring and listens for its end, which OnSpringFinished
 * passes on through onFinished. OnStart must have found a scroll view, or one must be assigned,
 * before Show does anything.
 */
#include "ui/scroll/UIScrollViewShowItem.h"

#include "core/TextFormat.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPanel.h"

#include <algorithm>

using namespace Platform;

void UIScrollViewShowItem::OnStart()
{
    if (!uIScrollView) uIScrollView = Ref<UI::ScrollView>(GetComponent<UI::ScrollView>());
    if (!uIScrollView) Log::Error("[UIScrollViewShowItem] No scroll view found on '" + Object().Name() + "'.", &Object());
}

bool UIScrollViewShowItem::MoveFor(const Transform& target, bool restrictWithinPanel, float& move) const
{
    UI::ScrollView* view = uIScrollView.Get();
    UI::Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel) return false;
    Bounds bounds = view->ContentBounds();
    Vec4 clip = panel->FinalClipRegion();
    if (springDirection == SpringDirection::Vertical) {
        float y = target.LocalPosition().y, content = bounds.Size().y, window = clip.w;
        // Content shorter than the window has nowhere to scroll; Show then starts no spring and
        // onFinished is not raised.
        if (content < window) return false;
        float c = window + y + offset;
        // Items lie at negative y. With a window of 400 and no offset, an item at -600 gives c =
        // -200 and a move of 200, while one at -300 gives c = 100 and a move of 0, the top.
        move = c > 0.0f ? 0.0f : -c;
        // Stops the view at the end of its content: for content of 1000 in a window of 400, a move
        // of 700 becomes 600.
        if (restrictWithinPanel) move = std::min(move, content - window);
    } else {
        float x = target.LocalPosition().x, content = bounds.Size().x, window = clip.z;
        if (content < window) return false;
        if (!restrictWithinPanel) {
            move = -(window + x);
        } else {
            float c = window + x + offset;
            move = c > 0.0f ? 0.0f : std::min(-c, content - window);
        }
    }
    if (debug) {
        std::string line = springDirection == SpringDirection::Vertical ? "target: " + target.Object().Name() + "  " : "";
        line += "scrollViewSize: " + TextFormat::FloatText(springDirection == SpringDirection::Vertical ? bounds.Size().y : bounds.Size().x) +
                "  panelSize: " + TextFormat::FloatText(springDirection == SpringDirection::Vertical ? clip.w : clip.z) +
                "  targetPosition: " +
                TextFormat::FloatText(springDirection == SpringDirection::Vertical ? target.LocalPosition().y : target.LocalPosition().x) +
                "  panelPosition: " + TextFormat::FloatText(move);
        Log::Info("[UIScrollViewShowItem] " + line, &Object());
    }
    return true;
}

void UIScrollViewShowItem::Show(Transform* target, bool restrictWithinPanel)
{
    UI::ScrollView* view = uIScrollView.Get();
    float move = 0.0f;
    if (!target || !view || !MoveFor(*target, restrictWithinPanel, move)) return;
    // The move serves as a position on the scroll axis, not as a step from where the view stands,
    // so showing the same item twice asks for the same place.
    Vec3 position = springDirection == SpringDirection::Vertical ? Vec3(0.0f, move, 0.0f) : Vec3(move, 0.0f, 0.0f);
    UI::SpringPanel* s = UI::SpringPanel::Begin(view->Object(), position, 8.0f);
    spring = Ref<UI::SpringPanel>(s);
    IsSpringing = true;
    if (s) s->onFinished.Subscribe(this, &UIScrollViewShowItem::OnSpringFinished);
}

void UIScrollViewShowItem::OnSpringFinished()
{
    // Cleared before the event, so listeners already see the spring as ended.
    IsSpringing = false;
    onFinished.Raise();
}

void UIScrollViewShowItem::Reset()
{
    // This drops all listeners, so they must subscribe again before the next Show; the spring
    // destroyed below does not report an end to them.
    onFinished.Clear();
    IsSpringing = false;
    if (UI::SpringPanel* s = spring.Get()) SceneObject::Destroy(s);
    spring.Reset();
}

void UIScrollViewShowItem::RemapReferences(const CloneMap& map)
{
    uIScrollView = map.Remap(uIScrollView);
    spring = map.Remap(spring);
}
