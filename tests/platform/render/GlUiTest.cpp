/*
 * Draws labels, textures and sprites through a UI panel and checks the pixels that reach an
 * offscreen target. The fixture sets up one orthographic camera and one root panel; each test adds
 * widgets below that panel, renders, and samples the target, often changing one property and
 * rendering again. World units match pixels and the world origin falls on pixel (32, 24), so the
 * sampled coordinates follow directly from widget positions and sizes.
 */
#include "platform/render/GlTestSupport.h"

#include "platform/render/Texture.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextureWidget.h"

#include <gtest/gtest.h>

using namespace Platform;
using GlTest::Near;

namespace {

// A UI camera (orthographic, size 32 units high, 1 unit a pixel) over a 64x48 target, and a
// root panel on the UI layer.
class GlUiTest : public GlTest::GlScene {
protected:
    static constexpr int kUi = 5;
    GlUiTest()
    {
        target = Target();
        // This constructor runs before SetUp can skip the test, so without a renderer it stops
        // here and leaves camera, root and panel null.
        if (!renderer) return;
        camera = AddCamera(Vec3::Zero(), target, Color(0, 0, 0, 1));
        camera->orthographic = true;
        // Half the view height: 48 units cover the 48 pixel rows, and world x = -28 lands on pixel
        // column 32 - 28 = 4.
        camera->orthographicSize = 24.0f;
        // The widgets lie at z = 0, the same depth as the camera. The near plane of 0.1 from
        // AddCamera would cut them off, so it is moved behind the camera.
        camera->nearClipPlane = -10.0f;
        camera->cullingMask = 1 << kUi;
        root = SceneObject::Create("Panel");
        root->SetLayer(kUi);
        panel = root->AddComponent<UI::Panel>().get();
    }
    // Without a parent the widget goes below the root panel. The layer is set on each object
    // because the camera's mask lets through layer 5 alone.
    template <class W>
    W* Add(const char* name, const Vec3& at, SceneObject* parent = nullptr)
    {
        auto o = SceneObject::Create(name, parent ? parent : root.get());
        o->SetLayer(kUi);
        o->GetTransform().SetLocalPosition(at);
        return o->AddComponent<W>().get();
    }
    // Pixels in the screen rectangle of a widget that are not the background.
    int Drawn(const UI::Widget& w)
    {
        auto c = w.WorldCorners();
        Vec3 lo = camera->WorldToScreenPoint(c[0]), hi = camera->WorldToScreenPoint(c[2]);
        int n = 0;
        // Corners 0 and 2 are opposite ones. The bounds are clamped to the target, so a widget
        // reaching past the edge is counted only where pixels exist. Near's default tolerance of 8
        // means that almost black pixels count as background.
        for (int y = std::max(0, int(lo.y)); y < std::min(target->Height(), int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x < std::min(target->Width(), int(hi.x)); ++x)
                n += Near(target->GetPixel32(x, y), Color32(0, 0, 0, 255)) ? 0 : 1;
        return n;
    }

    std::shared_ptr<RenderTexture> target;
    Camera* camera = nullptr;
    std::shared_ptr<SceneObject> root;
    UI::Panel* panel = nullptr;
};

TEST_F(GlUiTest, LabelTextIsDrawnInItsRectangleInItsMarkupColours)
{
    UI::Label* label = Add<UI::Label>("Label", {0, 0, 0});
    // A pivot change keeps the rectangle where it was; place the label after it.
    label->SetPivot(UI::Pivot::Left);
    // With the left pivot, the text starts at pixel column 4.
    label->GetTransform().SetLocalPosition({-28, 0, 0});
    label->SetOverflow(UI::Overflow::ResizeFreely);
    label->SetFontSize(16);
    label->SetText("[ff0000]Hi[-] there");
    camera->Render();
    EXPECT_GT(Drawn(*label), 20) << "glyph pixels inside the label";
    // Red markup on the first word, the label's white on the rest.
    int red = 0, white = 0;
    for (int y = 0; y < target->Height(); ++y)
        for (int x = 0; x < target->Width(); ++x) {
            Color32 c = target->GetPixel32(x, y);
            // Dim pixels at glyph edges pass neither test, so both counts hold only clearly
            // coloured ones.
            if (c.r > 150 && c.g < 60) ++red;
            if (c.r > 150 && c.g > 150 && c.b > 150) ++white;
        }
    GlTest::ExpectMatchesGolden(*target, "label");
    EXPECT_GT(red, 5);
    EXPECT_GT(white, 5);

    label->SetText("");
    camera->Render();
    EXPECT_EQ(Drawn(*label), 0) << "no text, nothing drawn";
}

TEST_F(GlUiTest, PanelClippingCutsWidgetsAtItsRegionAndAlphaFades)
{
    auto texture = std::make_shared<Texture2D>(2, 2);
    // All four texels are alike, so filtering cannot change the sampled colour.
    std::vector<Color32> white(4, Color32(255, 255, 255, 255));
    texture->SetPixels32(white);
    texture->Apply();
    UI::TextureWidget* wide = Add<UI::TextureWidget>("Wide", {0, 0, 0});
    wide->SetMainTexture(texture);
    wide->SetDimensions(60, 10);
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(4, 24), Color32(255, 255, 255, 255))) << "unclipped, it spans the view";

    panel->clipping = UI::Clipping::SoftClip;
    panel->clipSoftness = Vec2(0, 0);
    // Centre and size: 20 units wide around 0 covers columns 22 to 42, which keeps 32 and cuts 4
    // and 50.
    panel->SetBaseClipRegion(Vec4(0, 0, 20, 40));
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(32, 24), Color32(255, 255, 255, 255))) << "inside the clip region";
    EXPECT_TRUE(Near(target->GetPixel32(4, 24), Color32(0, 0, 0, 255))) << "cut outside it";
    EXPECT_TRUE(Near(target->GetPixel32(50, 24), Color32(0, 0, 0, 255)));

    // The region now covers columns 38 to 58, so 50 comes into view.
    panel->SetClipOffset(Vec2(16, 0));
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(50, 24), Color32(255, 255, 255, 255))) << "the region moves with the offset";

    // White at half alpha over black is 127.5, hence 128 with a little room for rounding.
    panel->SetAlpha(0.5f);
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(50, 24), Color32(128, 128, 128, 255), 6)) << "panel alpha";
}

TEST_F(GlUiTest, SpritesShowTheirAtlasRectangleFilledAndInDepthOrder)
{
    // A 4x2 atlas: left half red, right half green (rows from the top in sprite data).
    auto image = std::make_shared<Texture2D>(4, 2);
    // Two texels are stretched over up to 40 pixels; point sampling keeps red and green from
    // blending where they meet.
    image->filterMode = TextureFilter::Point;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image->SetPixel32(x, y, x < 2 ? Color32(255, 0, 0, 255) : Color32(0, 255, 0, 255));
    image->Apply();
    UI::Atlas* atlas = root->AddComponent<UI::Atlas>().get();
    atlas->sprites.push_back({"Red", 0, 0, 2, 2});
    atlas->sprites.push_back({"Green", 2, 0, 2, 2});
    atlas->spriteMaterial = std::make_shared<Material>(Shader::Find("UI/Atlas"), "Atlas");
    atlas->spriteMaterial->SetMainTexture(image);

    // Back covers columns 12 to 52 and front 22 to 42, so column 32 tells which one is on top
    // while 16 sees back alone.
    UI::Sprite* back = Add<UI::Sprite>("Back", {0, 0, 0});
    back->SetAtlas(atlas);
    back->SetSpriteName("Red");
    back->SetDimensions(40, 40);
    back->SetDepth(1);
    UI::Sprite* front = Add<UI::Sprite>("Front", {0, 0, 0});
    front->SetAtlas(atlas);
    front->SetSpriteName("Green");
    front->SetDimensions(20, 20);
    front->SetDepth(2);
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(32, 24), Color32(0, 255, 0, 255))) << "the deeper sprite on top";
    EXPECT_TRUE(Near(target->GetPixel32(16, 24), Color32(255, 0, 0, 255)));

    front->SetDepth(0);
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(32, 24), Color32(255, 0, 0, 255))) << "depth decides, not creation order";

    // A quarter of 40 is 10 pixels, so the fill covers columns 12 to 22. Front now shows through
    // in columns 22 to 42, which is why the samples at 14 and 45 lie outside it.
    back->type = UI::SpriteType::Filled;
    back->fillDirection = UI::SpriteFillDirection::Horizontal;
    back->SetFillAmount(0.25f);
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(14, 24), Color32(255, 0, 0, 255))) << "the filled quarter";
    EXPECT_TRUE(Near(target->GetPixel32(45, 24), Color32(0, 0, 0, 255))) << "past the fill";
}

} // namespace
