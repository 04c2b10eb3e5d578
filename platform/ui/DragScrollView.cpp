/*
 * Passes pointer input on an item to its scroll view. Each handler asks Target, which searches
 * from the item's parent upwards on first need and keeps what it finds; a failed search is
 * repeated on the next call. Input is dropped while the view is missing, inactive or disabled.
 */
#include "platform/ui/DragScrollView.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ScrollView.h"

namespace Platform::UI {

ScrollView* DragScrollView::Target()
{
    if (!scrollView) {
        if (SceneObject* parent = Object().ParentObject()) scrollView = Ref<ScrollView>(parent->GetComponentInParent<ScrollView>());
    }
    return scrollView.Get();
}

void DragScrollView::RemapReferences(const CloneMap& map) { scrollView = map.Remap(scrollView); }

void DragScrollView::OnPress(bool pressed)
{
    if (ScrollView* sv = Target(); sv && sv->IsActiveAndEnabled()) sv->Press(pressed);
}

void DragScrollView::OnDrag(Vec2 delta)
{
    if (ScrollView* sv = Target(); sv && sv->IsActiveAndEnabled()) sv->Drag(delta);
}

void DragScrollView::OnScroll(float delta)
{
    if (ScrollView* sv = Target(); sv && sv->IsActiveAndEnabled()) sv->Scroll(delta);
}

} // namespace Platform::UI
