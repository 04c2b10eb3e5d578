/*
 * Holds a texture and a UV rectangle, marks the widget changed when they change, and sizes it from
 * both.
 */
#include "platform/ui/TextureWidget.h"

#include "platform/math/Scalar.h"
#include "platform/render/Texture.h"

#include <cmath>

namespace Platform::UI {

void TextureWidget::SetMainTexture(std::shared_ptr<Texture> texture)
{
    m_texture = std::move(texture);
    MarkAsChanged();
}

void TextureWidget::SetUVRect(const Rect& rect)
{
    if (rect == m_uvRect) return;
    m_uvRect = rect;
    MarkAsChanged();
}

void TextureWidget::MakePixelPerfect()
{
    Widget::MakePixelPerfect();
    if (!m_texture) return;
    // A negative UV size still gives a positive one: 256 pixels at width -0.5 give 128.
    SetDimensions(RoundToInt(m_texture->Width() * std::fabs(m_uvRect.width)),
                  RoundToInt(m_texture->Height() * std::fabs(m_uvRect.height)));
}

} // namespace Platform::UI
