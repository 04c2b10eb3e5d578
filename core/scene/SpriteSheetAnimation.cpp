/*
 * Animates a sprite sheet by moving the texture offset of a shared material, so other renderers
 * using that material show the same frame. Enabling may draw a random start and then runs Play,
 * which waits a frame, scales the texture to one cell and calls Step once per interval until
 * disabling stops it. The index field carries the position from step to step and, without a random
 * start, from one enabling to the next.
 */
#include "core/scene/SpriteSheetAnimation.h"

#include "core/HelperMethods.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {

Platform::Material* SharedMaterialOf(const Platform::Component& component)
{
    auto* renderer = component.Object().GetComponent<Platform::Renderer>();
    return renderer != nullptr ? renderer->SharedMaterial().get() : nullptr;
}

} // namespace

void SpriteSheetAnimation::OnEnable()
{
    // Without a material the routine is not started at all, so one assigned later has no effect
    // until the component is enabled again.
    if (SharedMaterialOf(*this) == nullptr)
        return;
    if (randomizeStart)
        index = Platform::Random::Engine().Range(0, columns * rows - 1);
    StartRoutine(Play());
}

void SpriteSheetAnimation::OnDisable() { StopAllRoutines(); }

void SpriteSheetAnimation::Step()
{
    Platform::Material* material = SharedMaterialOf(*this);
    if (material == nullptr || columns <= 0 || rows <= 0 || !(material->MainColor().a > 0.0f))
        return;
    // Wraps after the last frame, and also catches an index set out of range from outside or left
    // over from a larger sheet.
    if (index >= columns * rows || index < 0)
        index = 0;
    const int row = index / columns;
    // With 4 columns, 4 rows and the full ranges, index 6 is in row 1: u is 6 / 4 - 1 = 0.5 and v
    // is 1 / 4 = 0.25.
    const float u = HelperMethods::Remap(static_cast<float>(index) / static_cast<float>(columns) - static_cast<float>(row),
                                         0.0f, 1.0f, uRange.x, uRange.y);
    const float v = HelperMethods::Remap(static_cast<float>(row) / static_cast<float>(rows), 0.0f, 1.0f, vRange.x,
                                         vRange.y);
    material->SetTextureOffset(kTextureProperty, {u, v});
    ++index;
}

Platform::Routine SpriteSheetAnimation::Play()
{
    co_await Platform::Wait::NextFrame();
    // One cell's share of the range: 4 columns over a uRange of 0 to 0.5 give a horizontal scale
    // of 0.125. This is set once per enabling, so later changes to the columns, rows or ranges
    // reach only the offsets.
    if (Platform::Material* material = SharedMaterialOf(*this); material != nullptr && columns > 0 && rows > 0)
        material->SetTextureScale(kTextureProperty,
                                  {1.0f / static_cast<float>(columns) * (uRange.y - uRange.x),
                                   1.0f / static_cast<float>(rows) * (vRange.y - vRange.x)});
    const double interval = framesPerSecond > 0.0f ? 1.0 / framesPerSecond : 0.0;
    for (;;) {
        Step();
        co_await Platform::Wait::Seconds(interval);
    }
}
