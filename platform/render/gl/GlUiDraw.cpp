/*
 * Draws the UI widgets one camera sees, as textured quads through the scene program. Draw filters
 * and sorts the widgets, then the Add methods append world-space quads to shared vertex and index
 * lists, and Finish records each widget's index range with its texture and clipping panel. The
 * lists are uploaded once, after the last widget is laid out, and the ranges are drawn in the
 * sorted order. With depth testing off, that order alone decides what covers what.
 */
#include "platform/render/gl/GlUiDraw.h"

#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextureWidget.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// The font every label prints with, shipped under data/.
constexpr const char* kFontPath = "/Fonts/DejaVuSans.ttf";

// Turns UTF-8 into code points. The lead byte tells how many bytes follow, and a bad lead byte or
// a sequence cut off by the end of the text becomes a question mark.
std::u32string Decode(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'?');
            // Moving on by a single byte lets decoding pick up at the next good lead byte. A
            // three-byte character cut after two bytes therefore gives two question marks.
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte, and each following byte adds six
        // bits. For C3 A9, C3 leaves 3, and 3 shifted by six with 29 hex added gives E9, the
        // letter é.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Walks from the widget's own object up through its parents and stops at the nearest panel that
// clips. Panels without clipping are passed over, and null means the widget is drawn unclipped.
const UI::Panel* ClippingPanel(const UI::Widget& widget)
{
    for (SceneObject* o = &widget.Object(); o; o = o->ParentObject())
        if (auto* p = o->GetComponent<UI::Panel>(); p && p->HasClipping()) return p;
    return nullptr;
}

// A widget outside any panel sorts as if its panel had depth 0.
int PanelDepth(const UI::Widget& widget)
{
    const UI::Panel* p = widget.GetPanel();
    return p ? p->Depth() : 0;
}

} // namespace

GlUiDraw::GlUiDraw(GlResources& resources, GlProgram& scene) : m_resources(resources), m_scene(scene) {}
GlUiDraw::~GlUiDraw() = default;

void GlUiDraw::Draw(const Camera& camera)
{
    std::vector<UI::Widget*> widgets;
    for (UI::Widget* w : SceneObject::FindObjectsOfType<UI::Widget>())
        if (w->IsActiveAndEnabled() && ((camera.cullingMask >> w->Object().Layer()) & 1) && w->IsVisible()) widgets.push_back(w);
    if (widgets.empty()) return;
    // Panel depth outranks widget depth: a widget of depth 0 in panel 1 draws over one of depth 50
    // in panel 0. The stable sort leaves ties in the order the widgets were found.
    std::stable_sort(widgets.begin(), widgets.end(), [](const UI::Widget* a, const UI::Widget* b) {
        int pa = PanelDepth(*a), pb = PanelDepth(*b);
        return pa != pb ? pa < pb : a->Depth() < b->Depth();
    });
    m_vertices.clear();
    m_indices.clear();
    m_items.clear();
    for (UI::Widget* w : widgets) {
        // The first matching type wins, and widgets of other types add nothing.
        if (auto* sprite = dynamic_cast<UI::Sprite*>(w)) AddSprite(*sprite);
        else if (auto* label = dynamic_cast<UI::Label*>(w)) AddLabel(camera, *label);
        else if (auto* texture = dynamic_cast<UI::TextureWidget*>(w)) AddTexture(*texture);
    }
    if (m_items.empty()) return;
    // Item ranges index into these complete lists, so the upload has to wait until all quads are
    // in and come before the first draw.
    m_stream.Upload(m_vertices, m_indices);

    m_scene.Use();
    m_scene.Set("uViewProjection", camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    // Quad has already moved the corners to world space and put the colour on the vertices, so the
    // model matrix and the uniform colour must stay neutral.
    m_scene.Set("uModel", Mat4::Identity());
    m_scene.Set("uColor", Color::White());
    m_scene.Set("uTextureST", Vec4(1, 1, 0, 0));
    m_scene.Set("uTexture", 0);
    m_scene.Set("uAlphaTexture", 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that the target's own coverage adds up properly.
    // Half-transparent UI over an opaque target gives 0.5 + 1 × 0.5 = 1, where the colour factors
    // would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Item& item : m_items) {
        glBindTexture(GL_TEXTURE_2D, m_resources.TextureFor(item.texture));
        // An item without a texture is filled with its vertex colour alone.
        m_scene.Set("uUseTexture", item.texture ? 1 : 0);
        m_scene.Set("uClip", item.clip ? 1 : 0);
        if (item.clip) {
            Vec4 r = item.clip->FinalClipRegion();
            m_scene.Set("uClipWorldToLocal", item.clip->GetTransform().WorldToLocal());
            // The region holds full width and height, while the shader compares distances from the
            // centre, hence the halves: a width of 200 becomes 100 either side.
            m_scene.Set("uClipRect", Vec4(r.x, r.y, r.z * 0.5f, r.w * 0.5f));
            m_scene.Set("uClipSoftness", item.clip->clipSoftness);
        }
        m_stream.Draw(item.first, item.count);
    }
    // Uniforms stay with the program, so clipping from the last item would otherwise carry over to
    // its next use. Depth writes and testing are likewise switched back on for what is drawn
    // afterwards.
    m_scene.Set("uClip", 0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Adds four corners and two triangles that share the lo-to-hi diagonal. Indices count from the
// start of the shared list, which lets all widgets live in one upload.
void GlUiDraw::Quad(const Mat4& toWorld, const Vec2& lo, const Vec2& hi, const Vec2& uvLo, const Vec2& uvHi, const Color& color)
{
    auto base = static_cast<std::uint32_t>(m_vertices.size());
    Vec3 n(0, 0, -1);
    m_vertices.push_back({toWorld.MultiplyPoint3x4({lo.x, lo.y, 0}), n, {uvLo.x, uvLo.y}, color});
    m_vertices.push_back({toWorld.MultiplyPoint3x4({lo.x, hi.y, 0}), n, {uvLo.x, uvHi.y}, color});
    m_vertices.push_back({toWorld.MultiplyPoint3x4({hi.x, hi.y, 0}), n, {uvHi.x, uvHi.y}, color});
    m_vertices.push_back({toWorld.MultiplyPoint3x4({hi.x, lo.y, 0}), n, {uvHi.x, uvLo.y}, color});
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Callers note the index count before adding quads and pass it as first. If nothing was added, no
// item is made. The texture is kept as a bare pointer, so its owner must hold it until Draw is
// done.
void GlUiDraw::Finish(const Texture* texture, std::size_t first, const UI::Widget& widget)
{
    if (m_indices.size() == first) return;
    m_items.push_back({texture, first, m_indices.size() - first, ClippingPanel(widget)});
}

// Without a texture the sprite becomes a plain coloured rectangle, and with a texture but no
// sprite data it shows the whole image.
void GlUiDraw::AddSprite(const UI::Sprite& sprite)
{
    const UI::Atlas* atlas = sprite.GetAtlas() ? sprite.GetAtlas()->Resolved() : nullptr;
    const UI::SpriteData* data = sprite.GetAtlasSprite();
    std::shared_ptr<Material> material = atlas ? atlas->spriteMaterial : nullptr;
    std::shared_ptr<Texture> texture = material ? material->MainTexture() : nullptr;
    auto corners = sprite.LocalCorners();
    Vec2 lo(corners[0].x, corners[0].y), hi(corners[2].x, corners[2].y);
    Vec2 uvLo(0, 0), uvHi(1, 1);
    if (texture && data && texture->Width() > 0 && texture->Height() > 0) {
        // Sprite rectangles count from the atlas image's top left.
        float W = static_cast<float>(texture->Width()), H = static_cast<float>(texture->Height());
        // Texture V runs upwards, so the rectangle is flipped. In an image 256 high, y 64 and
        // height 32 give V from 0.625 to 0.75.
        uvLo = Vec2(data->x / W, 1.0f - (data->y + data->height) / H);
        uvHi = Vec2((data->x + data->width) / W, 1.0f - data->y / H);
    }
    Color color = sprite.FinalColor();
    const Mat4& toWorld = sprite.GetTransform().LocalToWorld();
    std::size_t first = m_indices.size();
    if (sprite.type == UI::SpriteType::Filled && sprite.FillAmount() < 1.0f) {
        // Position and UV are cut by the same fraction, so the image is cropped and not squashed:
        // a fill of 0.25 on a sprite 100 high shows its lowest 25 units.
        float f = Clamp01(sprite.FillAmount());
        if (sprite.fillDirection == UI::SpriteFillDirection::Vertical) {
            hi.y = lo.y + (hi.y - lo.y) * f;
            uvHi.y = uvLo.y + (uvHi.y - uvLo.y) * f;
        } else {
            // Horizontal, and radial fills shown as a sweep from the left.
            hi.x = lo.x + (hi.x - lo.x) * f;
            uvHi.x = uvLo.x + (uvHi.x - uvLo.x) * f;
        }
        Quad(toWorld, lo, hi, uvLo, uvHi, color);
    } else if (sprite.type == UI::SpriteType::Sliced && data && texture &&
               (data->borderLeft || data->borderRight || data->borderTop || data->borderBottom)) {
        // Nine parts: borders keep their size, the middle stretches.
        float W = static_cast<float>(texture->Width()), H = static_cast<float>(texture->Height());
        // Borders are taken at one local unit per texel. A sprite from 0 to 100 with borders of 10
        // is cut at 0, 10, 90 and 100, and the UV cuts below use the same borders divided by the
        // texture size.
        float xs[4] = {lo.x, lo.x + data->borderLeft, hi.x - data->borderRight, hi.x};
        float ys[4] = {lo.y, lo.y + data->borderBottom, hi.y - data->borderTop, hi.y};
        float us[4] = {uvLo.x, uvLo.x + data->borderLeft / W, uvHi.x - data->borderRight / W, uvHi.x};
        float vs[4] = {uvLo.y, uvLo.y + data->borderBottom / H, uvHi.y - data->borderTop / H, uvHi.y};
        // Neighbouring parts use the same cut values, so they meet without gaps.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                Quad(toWorld, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
    } else {
        Quad(toWorld, lo, hi, uvLo, uvHi, color);
    }
    Finish(texture.get(), first, sprite);
}

// The UV rectangle is an origin and a size and is used unflipped, unlike sprite data.
void GlUiDraw::AddTexture(const UI::TextureWidget& widget)
{
    auto corners = widget.LocalCorners();
    Rect uv = widget.UVRect();
    std::size_t first = m_indices.size();
    Quad(widget.GetTransform().LocalToWorld(), {corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}, {uv.x, uv.y},
         {uv.x + uv.width, uv.y + uv.height}, widget.FinalColor());
    Finish(widget.MainTexture().get(), first, widget);
}

// Lays a label out line by line from its top edge, with one quad per visible glyph, all sharing
// the glyph atlas texture and so a single item.
void GlUiDraw::AddLabel(const Camera& camera, const UI::Label& label)
{
    if (!m_triedFont) {
        // Set before loading, so a font that fails to load is not tried again for each label and
        // frame.
        m_triedFont = true;
        m_glyphs = GlyphAtlas::Load(Resources::AssetsDirectory() + kFontPath);
    }
    if (!m_glyphs) return;
    const std::vector<std::string>& lines = label.PrintedLines();
    if (lines.empty()) return;

    // Colours per printed code point: the runs' colours over the label's, in text order.
    std::u32string plain;
    std::vector<Color> colors;
    for (const UI::TextRun& run : label.Runs()) {
        std::u32string text = Decode(run.text);
        plain += text;
        // One colour per decoded code point, not per byte, keeps this list in step with plain.
        colors.insert(colors.end(), text.size(), label.RunColor(run));
    }

    const Mat4& toWorld = label.GetTransform().LocalToWorld();
    auto corners = label.LocalCorners();
    // Glyphs are rasterised at the label's size on screen, so text stays sharp at any UI scale.
    Vec3 a = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(corners[0]));
    Vec3 b = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(corners[1]));
    // The lower limits keep a flat or tiny label from dividing by zero or asking for glyphs of no
    // size.
    float unitsHigh = std::max(1.0f, corners[1].y - corners[0].y);
    float pixelsPerUnit = std::max(0.05f, Vec3::Distance(Vec3(a.x, a.y, 0), Vec3(b.x, b.y, 0)) / unitsHigh);
    float fontUnits = static_cast<float>(label.FinalFontSize());
    // A label 40 units high that covers 60 pixels has 1.5 pixels per unit, so a 15-unit font asks
    // for 22.5 and gets 23 pixels. Scaling back by 15/23 keeps the layout at 15 units despite the
    // rounding.
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontUnits * pixelsPerUnit)));
    float unitsPerPixel = fontUnits / static_cast<float>(pixelSize);
    float lineStep = fontUnits + static_cast<float>(label.SpacingY());
    Vec2 pivot = UI::PivotOffset(label.GetPivot());

    // A second pass is allowed because fetching a glyph can make the atlas start over in the
    // middle of a label.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::size_t first = m_indices.size(), vertexStart = m_vertices.size();
        bool restarted = false;
        std::size_t cursor = 0; // into plain
        float top = corners[1].y;
        for (std::size_t li = 0; li < lines.size() && !restarted; ++li) {
            std::u32string line = Decode(lines[li]);
            float width = 0.0f;
            for (char32_t c : line)
                if (const GlyphAtlas::Glyph* g = m_glyphs->Get(c, pixelSize)) width += g->advance * unitsPerPixel + label.SpacingX();
            float x = corners[0].x + (corners[2].x - corners[0].x - width) * pivot.x;
            float baseline = top - lineStep * static_cast<float>(li) - m_glyphs->Ascent(pixelSize) * unitsPerPixel;
            // Printed lines can lack characters the runs hold, such as a line break, so the cursor
            // skips ahead to the next matching character to find its colour. If there is no match,
            // it runs to the end and the remaining glyphs take the label's own colour.
            for (char32_t c : line) {
                while (cursor < plain.size() && plain[cursor] != c) ++cursor;
                Color color = cursor < colors.size() ? colors[cursor] : label.FinalColor();
                if (cursor < plain.size()) ++cursor;
                const GlyphAtlas::Glyph* g = m_glyphs->Get(c, pixelSize);
                if (g == nullptr) {
                    restarted = true;
                    break;
                }
                // Glyphs without an image, such as a space, just move the pen on.
                if (g->size.x > 0 && g->size.y > 0) {
                    Vec2 lo(x + g->offset.x * unitsPerPixel, baseline + g->offset.y * unitsPerPixel);
                    Quad(toWorld, lo, lo + g->size * unitsPerPixel, g->uvMin, g->uvMax, color);
                }
                x += g->advance * unitsPerPixel + label.SpacingX();
            }
        }
        if (!restarted) {
            Finish(m_glyphs->Texture().get(), first, label);
            return;
        }
        // The atlas started over: earlier glyph places are gone, so lay the label out again.
        m_vertices.resize(vertexStart);
        // Both lists go back to where this label began, so the retry does not draw over stale
        // quads. If the second pass is broken off too, the label adds no item and is left out of
        // this frame.
        m_indices.resize(first);
    }
}

} // namespace Platform
