/*
 * Each visible frame reads the widget's current UV rectangle and adds the rate times the frame
 * time to its position, so the running offset lives in the widget and rect only holds the last
 * value written.
 */
#include "ui/tweens/UITextureUVAnimate.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/TextureWidget.h"

using namespace Platform;

void UITextureUVAnimate::OnStart()
{
    if (!uITexture) uITexture = Ref<UI::TextureWidget>(GetComponent<UI::TextureWidget>());
    if (!uITexture) {
        Log::Warning("[UITextureUVAnimate] No texture widget on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    rect = Rect();
}

void UITextureUVAnimate::OnUpdate()
{
    UI::TextureWidget* texture = uITexture.Get();
    if (!texture || texture->FinalAlpha() == 0.0f) return;
    Rect uv = texture->UVRect();
    float dt = Time::DeltaTime();
    rect = Rect(uv.x + uVOffsetRate.x * dt, uv.y + uVOffsetRate.y * dt, scale.x, scale.y);
    if (maintainScale) {
        // A widget 200 wide with size.x 100 and scale.x 1 gets a UV width of 2, so the texture
        // keeps its density; a zero size leaves the scale as it is.
        if (size.x != 0.0f) rect.width *= static_cast<float>(texture->Width()) / size.x;
        if (size.y != 0.0f) rect.height *= static_cast<float>(texture->Height()) / size.y;
    }
    texture->SetUVRect(rect);
    texture->MarkAsChanged();
}

void UITextureUVAnimate::RemapReferences(const CloneMap& map) { uITexture = map.Remap(uITexture); }
