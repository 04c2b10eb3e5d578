#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"

namespace Platform::UI {
class TextureWidget;
}

// Scrolls a texture widget's texture coordinates while it is visible.
class UITextureUVAnimate : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITextureUVAnimate)
    UITextureUVAnimate() = default;
    UITextureUVAnimate(const UITextureUVAnimate&) = default;

    Platform::Ref<Platform::UI::TextureWidget> uITexture; // own object's when unset
    Platform::Vec2 uVOffsetRate;                          // per second of game time
    Platform::Vec2 size{1.0f, 1.0f};                      // widget size the scale is for
    Platform::Vec2 scale{1.0f, 1.0f};
    Platform::Rect rect;
    bool maintainScale = false;

    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
