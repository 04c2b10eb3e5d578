/*
 * Either frees a rectangle from its anchors or ties it to the first UI root. The releasing
 * components all end in LetAnchorsGo and differ in when they call it: at creation, a frame after
 * start or on a press. The two anchoring components share the lookups RectOf and FirstRootObject
 * and apply their offsets in Refresh, which runs at start when a root exists and can be called
 * again later.
 */
#include "ui/widgets/AnchorHelpers.h"

#include "core/safearea/iPhoneXScreenSafeArea.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Root.h"
#include "platform/ui/Widget.h"

namespace {

// With no target on any side and updates limited to OnEnable, the rectangle can be moved without
// being pulled back.
void LetAnchorsGo(Platform::UI::UIRect& rect)
{
    rect.updateAnchors = Platform::UI::AnchorUpdate::OnEnable;
    rect.leftAnchor.Clear();
    rect.rightAnchor.Clear();
    rect.topAnchor.Clear();
    rect.bottomAnchor.Clear();
}

// Fills the cached reference on first use and returns null when the object has no rectangle, which
// both Refresh methods check.
Platform::UI::UIRect* RectOf(Platform::Component& self, Platform::Ref<Platform::UI::UIRect>& cached)
{
    if (!cached)
        cached = Platform::Ref<Platform::UI::UIRect>(self.Object().GetComponent<Platform::UI::UIRect>());
    return cached.Get();
}

Platform::SceneObject* FirstRootObject()
{
    const auto& roots = Platform::UI::Root::List();
    return roots.empty() ? nullptr : &roots.front()->Object();
}

} // namespace

void AnchorOnSceneLoad::OnCreate()
{
    if (auto* panel = Object().GetComponent<Platform::UI::Panel>()) {
        // The anchors must be applied before they are cleared, as their targets are lost
        // afterwards.
        panel->ResetAndUpdateAnchors();
        LetAnchorsGo(*panel);
    }
    Object().SetActive(false);
}

void DisableAnchorAfterFirstUpdate::OnStart() { StartRoutine(AfterAFrame()); }

Platform::Routine DisableAnchorAfterFirstUpdate::AfterAFrame()
{
    // Waiting a frame lets the anchors place the rectangle once before they go.
    co_await Platform::Wait::NextFrame();
    if (auto* panel = Object().GetComponent<Platform::UI::Panel>())
        LetAnchorsGo(*panel);
    if (auto* widget = Object().GetComponent<Platform::UI::Widget>())
        LetAnchorsGo(*widget);
}

void DisableAnchorOnPress::RemapReferences(const Platform::CloneMap& map) { uIWidget = map.Remap(uIWidget); }

void DisableAnchorOnPress::OnCreate()
{
    if (!uIWidget)
        uIWidget = Platform::Ref<Platform::UI::Widget>(Object().GetComponent<Platform::UI::Widget>());
}

void DisableAnchorOnPress::OnPress(bool)
{
    if (uIWidget)
        LetAnchorsGo(*uIWidget);
}

void DynamicUIRootAnchor::RemapReferences(const Platform::CloneMap& map) { _uiRect = map.Remap(_uiRect); }

void DynamicUIRootAnchor::OnStart()
{
    if (!Platform::UI::Root::List().empty())
        Refresh();
}

void DynamicUIRootAnchor::Refresh()
{
    Platform::UI::UIRect* rect = RectOf(*this, _uiRect);
    Platform::SceneObject* root = FirstRootObject();
    if (rect == nullptr || root == nullptr) {
        Platform::Log::Warning("[DynamicUIRootAnchor] '" + Object().Name() + "' needs a rectangle and a UI root.",
                               &Object());
        return;
    }
    // Comes before the per-side calls, so their offsets are the ones that stand.
    rect->SetAnchor(root);
    // Relative 0 is the root's left or bottom edge and 1 its right or top; the absolute part is an
    // offset from there.
    rect->leftAnchor.Set(root, leftAnchorRelative, leftAnchorAbsolute);
    rect->rightAnchor.Set(root, rightAnchorRelative, rightAnchorAbsolute);
    rect->bottomAnchor.Set(root, bottomAnchorRelative, bottomAnchorAbsolute);
    rect->topAnchor.Set(root, topAnchorRelative, topAnchorAbsolute);
    Platform::Log::Info("[DynamicUIRootAnchor] refreshing dynamic roots", &Object());
    rect->updateAnchors = Platform::UI::AnchorUpdate::OnUpdate;
    rect->ResetAndUpdateAnchors();
    // Runs last so it works from the refreshed anchors.
    if (auto* handler = Object().GetComponent<iPhoneXScreenUIHandler>())
        handler->UpdateAnchors();
}

void SetAnchorToUIRoot::RemapReferences(const Platform::CloneMap& map) { _uiRect = map.Remap(_uiRect); }

void SetAnchorToUIRoot::OnStart()
{
    if (!Platform::UI::Root::List().empty())
        Refresh();
}

void SetAnchorToUIRoot::Refresh()
{
    Platform::UI::UIRect* rect = RectOf(*this, _uiRect);
    Platform::SceneObject* root = FirstRootObject();
    if (rect == nullptr || root == nullptr) {
        Platform::Log::Warning("[SetAnchorToUIRoot] '" + Object().Name() + "' needs a rectangle and a UI root.",
                               &Object());
        return;
    }
    // A side whose flag is off keeps the anchor it already had.
    if (anchorToTop)
        rect->topAnchor.Set(root, 1.0f, topAnchor);
    if (anchorToBottom)
        rect->bottomAnchor.Set(root, 0.0f, bottomAnchor);
    if (anchorToLeft)
        rect->leftAnchor.Set(root, 0.0f, leftAnchor);
    if (anchorToRight)
        rect->rightAnchor.Set(root, 1.0f, rightAnchor);
    rect->updateAnchors = Platform::UI::AnchorUpdate::OnUpdate;
    rect->ResetAndUpdateAnchors();
}
