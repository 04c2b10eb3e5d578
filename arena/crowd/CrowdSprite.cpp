/*
 * Builds the flat quads of crowd sheets, picks the frame to show and works out the box it covers.
 * Animation writes the frame number through SetAnimatedFloat; Sprite turns it into a valid entry,
 * which WorldBounds then measures.
 */
#include "arena/crowd/CrowdSprite.h"

#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

std::shared_ptr<const CrowdSprite> CrowdSprite::Quad(std::string name, std::shared_ptr<Texture> texture, float width,
                                                     float height, Vec2 uvMin, Vec2 uvMax)
{
    auto sprite = std::make_shared<CrowdSprite>();
    sprite->name = std::move(name);
    sprite->texture = std::move(texture);
    float h = width * 0.5f;
    // Width 2 and height 3 give x from -1 to 1 and y from 0 to 3. The texture coordinates below
    // must keep this corner order.
    sprite->corners = {Vec2{-h, 0.0f}, Vec2{h, 0.0f}, Vec2{-h, height}, Vec2{h, height}};
    sprite->uvs = {uvMin, Vec2{uvMax.x, uvMin.y}, Vec2{uvMin.x, uvMax.y}, uvMax};
    return sprite;
}

const CrowdSprite* CrowdSpriteRenderer::Sprite() const
{
    if (frames.empty()) return nullptr;
    // Only the lookup is clamped: with four frames, 9 shows frame 3.
    int i = std::clamp(frame, 0, static_cast<int>(frames.size()) - 1);
    return frames[static_cast<std::size_t>(i)].get();
}

bool CrowdSpriteRenderer::SetAnimatedFloat(std::string_view property, float value)
{
    if (property != "Frame") return false;
    // Rounds to the nearest frame, so 1.5 gives 2. A non-finite value keeps the current one.
    if (std::isfinite(value)) frame = static_cast<int>(std::floor(value + 0.5f));
    return true;
}

Bounds CrowdSpriteRenderer::WorldBounds() const
{
    const Transform& t = GetTransform();
    Vec3 origin = t.Position();
    Bounds box(origin, Vec3::Zero());
    const CrowdSprite* sprite = Sprite();
    if (!sprite) return box;
    // The sprite's left is the member's minus right.
    Vec3 left = -t.Right(), up = t.Up();
    for (const Vec2& c : sprite->corners) box.Encapsulate(origin + left * c.x + up * c.y);
    return box;
}
