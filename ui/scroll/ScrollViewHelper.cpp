/*
 * Measures scroll views: the gap between content and window at the bottom, and an object's
 * distance from its panel.
 */
#include "ui/scroll/ScrollViewHelper.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"

using namespace Platform;

int ScrollViewHelper::DistanceBetweenContentBtmToScrollViewBtm(UI::ScrollView& scrollView)
{
    UI::Panel* panel = scrollView.GetPanel();
    if (!panel) return 0;
    Vec4 clip = panel->FinalClipRegion();
    // The clip region holds its centre in y and its height in w. A centre of -100 and a height of
    // 400 put the lower edge at -300, so content ending at -250 gives 50; a negative result means
    // content reaches below the window.
    return RoundToInt(scrollView.ContentBounds().Min().y - (clip.y - clip.w * 0.5f));
}

float ScrollViewScale::Measure()
{
    if (!_scrScrollView) _scrScrollView = Ref<UI::ScrollView>(Object().GetComponentInParent<UI::ScrollView>(true));
    UI::ScrollView* view = _scrScrollView.Get();
    UI::Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel) {
        Log::Error("[ScrollViewScale] scroll view scale not put  on an object in a scroll view", &Object());
        return 0.0f;
    }
    _vecDebugDistance = panel->GetTransform().Position() - GetTransform().Position();
    return _vecDebugDistance.Magnitude();
}

void ScrollViewScale::RemapReferences(const CloneMap& map) { _scrScrollView = map.Remap(_scrScrollView); }
