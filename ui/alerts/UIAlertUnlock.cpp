/*
 * Shows an unlock text above a row of icons, one per sprite name. SetProperties works in two
 * passes: the first reuses the template's sprite and copies it for further names, the second sizes
 * the icons to a common height and sets them side by side. The row widget then takes the total
 * width. The atlas must hold the named sprites, since their proportions come from there.
 */
#include "ui/alerts/UIAlertUnlock.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

using namespace Platform;

bool UIAlertUnlock::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const std::string& text,
                                  const std::vector<std::string>& spriteNames)
{
    StoreRequest(anchor, behaviour);
    UI::Sprite* first = uISprite.Get();
    if (!first) {
        Log::Warning("[UIAlertUnlock] No icon sprite set on '" + Object().Name() + "'.", &Object());
        if (label) label->SetText(text);
        // Still true: the alert counts as filled and shows its text without icons.
        return true;
    }

    uISprites.clear();
    for (std::size_t i = 0; i < spriteNames.size(); ++i) {
        UI::Sprite* icon = first;
        // The first name uses the template's own sprite, so two names need one copy. The copies go
        // under the same parent, which puts all icons in one coordinate space for the layout.
        if (i > 0) {
            auto copy = SceneObject::Instantiate(*first, first->GetTransform().Parent()
                                                             ? &first->GetTransform().Parent()->Object()
                                                             : nullptr);
            // A failed copy drops its name, so uISprites can be shorter than spriteNames; the
            // layout below therefore counts uISprites.
            if (!copy) continue;
            icon = copy.get();
            icon->GetTransform().SetLocalScale(Vec3::One());
            icon->GetTransform().SetLocalPosition(Vec3::Zero());
        }
        icon->SetSpriteName(spriteNames[i]);
        uISprites.emplace_back(icon);
    }

    // Read once before any resizing, as the height shared by the whole row.
    float iconHeight = static_cast<float>(first->Height());
    float sum = 0.0f;
    for (std::size_t i = 0; i < uISprites.size(); ++i) {
        UI::Sprite* icon = uISprites[i].Get();
        if (!icon) continue;
        const UI::SpriteData* data = icon->GetAtlasSprite();
        if (!data) {
            const UI::Atlas* atlas = icon->GetAtlas();
            Log::Error("[UIAlertUnlock] Sprite '" + icon->SpriteName() + "' not found in atlas '" +
                           (atlas ? atlas->Object().Name() : std::string("none")) + "'.",
                       &Object());
            return true;
        }
        // Padding trimmed in the atlas counts towards the shape. A 90 x 60 sprite with padding 3
        // left and right and 2 above and below measures 96 x 64, an aspect of 1.5, so at icon
        // height 64 it becomes 96 wide. A full height of 0 gives width 0 instead of a division by
        // zero.
        int fullHeight = data->height + data->paddingTop + data->paddingBottom;
        float aspect = fullHeight > 0 ? static_cast<float>(data->paddingLeft + data->width + data->paddingRight) /
                                            static_cast<float>(fullHeight)
                                      : 0.0f;
        int iconWidth = RoundToInt(aspect * iconHeight);
        icon->SetDimensions(iconWidth, static_cast<int>(iconHeight));
        Vec3 p = icon->GetTransform().LocalPosition();
        // x is the running sum before this icon: with widths 96 and 64 and a padding of 10, the
        // icons sit at 0 and 106 and the row is 170 wide.
        icon->GetTransform().SetLocalPosition(Vec3(sum, p.y, p.z));
        sum += static_cast<float>(iconWidth);
        // Padding goes between icons, not after the last, so the row width has no empty tail.
        if (i + 1 < uISprites.size()) sum += static_cast<float>(uISpritePadding);
    }
    if (uISpriteParentWidget) uISpriteParentWidget->SetWidth(static_cast<int>(sum));
    if (label) label->SetText(text);
    return true;
}

void UIAlertUnlock::RemapReferences(const CloneMap& map)
{
    UIAlert::RemapReferences(map);
    uISpriteParentWidget = map.Remap(uISpriteParentWidget);
    uISprite = map.Remap(uISprite);
    // Icons already listed are remapped too, otherwise a copied alert would refer to the
    // original's sprites.
    for (auto& s : uISprites) s = map.Remap(s);
}
