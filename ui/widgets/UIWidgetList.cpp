/*
 * Builds and clears the item objects of a list and fits its scroll view to them. The template's
 * Refresh drives the steps: CanBuild, ClearList, then MakeItem and PlaceItem for each element,
 * then Finish. uiItems records what was placed, so that the next ClearList can destroy it.
 */
#include "ui/widgets/UIWidgetList.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPanel.h"

// uiItems is left out, so a copy starts with no items and its ClearList cannot destroy those of
// the original.
UIWidgetListBase::UIWidgetListBase(const UIWidgetListBase& other)
    : Component(other), templateObject(other.templateObject), grid(other.grid), ScrollView(other.ScrollView),
      DragBoxCollider2D(other.DragBoxCollider2D)
{
}

void UIWidgetListBase::RemapReferences(const Platform::CloneMap& map)
{
    templateObject = map.Remap(templateObject);
    grid = map.Remap(grid);
    ScrollView = map.Remap(ScrollView);
    DragBoxCollider2D = map.Remap(DragBoxCollider2D);
    for (auto& item : uiItems)
        item = map.Remap(item);
}

bool UIWidgetListBase::CanBuild()
{
    if (templateObject && grid)
        return true;
    Platform::Log::Warning("[UIWidgetList] '" + Object().Name() + "' needs an item template and a grid.", &Object());
    SetEnabled(false);
    return false;
}

std::shared_ptr<Platform::SceneObject> UIWidgetListBase::MakeItem()
{
    return templateObject ? Platform::SceneObject::Instantiate(*templateObject) : nullptr;
}

void UIWidgetListBase::PlaceItem(Platform::SceneObject& item)
{
    grid->AddChild(&item.GetTransform(), true);
    // Set after the item joins the grid, so a scale left over from the change of parent does not
    // stay.
    item.GetTransform().SetLocalScale(Platform::Vec3::One());
    // Refresh calls SetupObject before this, so the item is already filled when it is switched on.
    item.SetActive(true);
    uiItems.emplace_back(&item);
}

void UIWidgetListBase::Finish()
{
    if (grid)
        grid->Reposition();
    ResetScrollview();
}

void UIWidgetListBase::ClearList()
{
    for (auto& ref : uiItems) {
        // An item destroyed elsewhere gives null here and is skipped.
        if (Platform::SceneObject* item = ref.Get()) {
            // Out of the grid at once; the object itself goes at the end of the frame.
            item->GetTransform().SetParent(nullptr, false);
            item->SetActive(false);
            Platform::SceneObject::Destroy(item);
        }
    }
    uiItems.clear();
    if (grid)
        grid->Reposition();
    ResetScrollview();
}

void UIWidgetListBase::ResetScrollview()
{
    Platform::UI::ScrollView* view = ScrollView.Get();
    if (view == nullptr)
        return;
    view->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
    // A spring still running would pull the view away from the start position set above.
    if (auto* spring = view->Object().GetComponent<Platform::UI::SpringPanel>()) {
        spring->SetEnabled(false);
        Platform::SceneObject::Destroy(spring);
    }
    if (Platform::UI::Panel* panel = view->GetPanel())
        panel->SetClipOffset(Platform::Vec2(0.0f, 0.0f));
    if (!DragBoxCollider2D)
        DragBoxCollider2D = Platform::Ref<Platform::UI::BoxCollider2D>(view->Object().GetComponent<Platform::UI::BoxCollider2D>());
    if (Platform::UI::BoxCollider2D* box = DragBoxCollider2D.Get()) {
        // The items have just changed, so cached bounds are dropped before they are read.
        view->InvalidateBounds();
        const Platform::Bounds bounds = view->ContentBounds();
        box->size = Platform::Vec2(bounds.Size().x, bounds.Size().y);
        // Only the vertical centre is followed: content from y = -300 to y = 100 gives a height of
        // 400 and an offset of -100.
        box->offset = Platform::Vec2(0.0f, bounds.center.y);
    }
    view->InvalidateBounds();
}
