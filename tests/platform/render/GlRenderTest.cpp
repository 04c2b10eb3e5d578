/*
 * Renders small scenes into off-screen targets and checks the pixels that come back. A typical
 * test makes a target and a camera, adds meshes or effects, calls Render itself, and uses
 * WorldToScreenPoint to find the pixel where a world point should appear. Several tests then alter
 * the scene and render again into the same target, so they also rely on the new image replacing
 * the old one. Expected colours are mostly worked out by hand from the blend, with a tolerance
 * given to Near, and two tests also compare the whole image with a golden one.
 */
#include "platform/render/GlTestSupport.h"

#include "platform/engine/Log.h"
#include "platform/math/Quat.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

using namespace Platform;
using GlTest::Near;

namespace {

// The background the tests expect from a camera added without a colour of its own.
const Color32 kBlack(0, 0, 0, 255);
const Color32 kRed(255, 0, 0, 255);
const Color32 kGreen(0, 255, 0, 255);

// Adds nothing to GlScene, which supplies the Target, AddCamera and AddMesh helpers used below; it
// only gives the tests their suite name.
class GlRenderTest : public GlTest::GlScene {};

TEST_F(GlRenderTest, BoxInFrontOfTheCameraCoversItsProjectedRectangleAndNothingElse)
{
    auto target = Target();
    Camera* camera = AddCamera(Vec3::Zero(), target);
    AddMesh("Box", MeshShapes::Box(Vec3(1, 1, 1)), {0.5f, 0, 5}, "Unlit/Color", Color::Red());
    camera->Render();

    // The front face spans x 0..1, y -0.5..0.5 at z 4.5.
    Vec3 lo = camera->WorldToScreenPoint({0.0f, -0.5f, 4.5f}), hi = camera->WorldToScreenPoint({1.0f, 0.5f, 4.5f});
    // Both count wrong pixels, not matching ones, so zero is the passing value and one failure
    // message covers the whole image.
    int inside = 0, outside = 0;
    for (int y = 0; y < target->Height(); ++y)
        for (int x = 0; x < target->Width(); ++x) {
            // Pixel (x, y) is sampled at its centre, half a pixel in from its corner, to compare
            // with the fractional screen coordinates of lo and hi.
            float px = x + 0.5f, py = y + 0.5f;
            // Pixels within one pixel of the rectangle's edge count as neither inside nor outside,
            // because rounding decides which side they fall on.
            bool in = px > lo.x + 1 && px < hi.x - 1 && py > lo.y + 1 && py < hi.y - 1;
            bool out = px < lo.x - 1 || px > hi.x + 1 || py < lo.y - 1 || py > hi.y + 1;
            if (in) inside += Near(target->GetPixel32(x, y), kRed) ? 0 : 1;
            if (out) outside += Near(target->GetPixel32(x, y), kBlack) ? 0 : 1;
        }
    EXPECT_EQ(inside, 0) << "pixels inside the box's rectangle that are not red";
    EXPECT_EQ(outside, 0) << "pixels outside the box's rectangle that are not the background";
    // Guards the inside count: a rectangle two pixels wide or less would leave no pixel to test,
    // and zero errors would then prove nothing.
    EXPECT_GT(hi.x - lo.x, 4.0f);
    GlTest::ExpectMatchesGolden(*target, "box");
}

TEST_F(GlRenderTest, NearerOpaqueHidesFartherWhateverTheOrderAndTransparentBlendsOverBoth)
{
    auto target = Target();
    Camera* camera = AddCamera(Vec3::Zero(), target);
    // Created near first, so drawing order alone would put the far one on top.
    AddMesh("Near", MeshShapes::Quad(2, 2), {-0.5f, 0, 4}, "Unlit/Color", Color::Green());
    // Seen from the origin, the quads overlap only in part. Near spans x/z from -1.5/4 to 0.5/4,
    // about -0.375 to 0.125, and this one from -0.5/6 to 1.5/6, about -0.083 to 0.25. The probe at
    // 1.2/6 = 0.2 therefore sees only red, and the one at 0.3/4 = 0.075 lies on both.
    AddMesh("Far", MeshShapes::Quad(2, 2), {0.5f, 0, 6}, "Unlit/Color", Color::Red());
    MeshRenderer* glass = AddMesh("Glass", MeshShapes::Quad(0.6f, 0.6f), {0, 0, 3}, "Unlit/Transparent",
                                  Color(0.0f, 0.0f, 1.0f, 0.5f));
    camera->Render();

    // Takes the depth of the probed surface along with x and y, since under perspective the same x
    // and y land on different pixels at different depths.
    auto at = [&](const Vec3& world) {
        Vec3 s = camera->WorldToScreenPoint(world);
        return target->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(at({-1.2f, 0.6f, 4}), kGreen)) << "the near quad alone";
    EXPECT_TRUE(Near(at({1.2f, 0.6f, 6}), kRed)) << "the far quad where the near one does not reach";
    EXPECT_TRUE(Near(at({0.3f, -0.6f, 4}), kGreen)) << "the overlap shows the near quad";
    // Half blue over the green of the near quad.
    EXPECT_TRUE(Near(at({0, 0, 3}), Color32(0, 128, 128, 255), 12));
    GlTest::ExpectMatchesGolden(*target, "depth_and_blend");

    // A transparent object behind an opaque one stays hidden.
    glass->GetTransform().SetPosition({-1.0f, 0, 8});
    // At x/z = -1/8 the glass now falls behind the near quad. It has to be rejected by depth,
    // because blending it would tint the green.
    camera->Render();
    EXPECT_TRUE(Near(at({-1.0f, 0, 8}), kGreen));
}

TEST_F(GlRenderTest, TransparentObjectsBlendFarToNearWhateverTheirOrder)
{
    auto target = Target();
    Camera* camera = AddCamera(Vec3::Zero(), target);
    // The nearer one made first, so creation order alone would draw it under the farther one.
    AddMesh("NearBlue", MeshShapes::Quad(2, 2), {0, 0, 4}, "Unlit/Transparent", Color(0, 0, 1, 0.5f));
    // Drawn in creation order, red would be blended last and give (128, 0, 64) instead of the (64,
    // 0, 128) expected below.
    AddMesh("FarRed", MeshShapes::Quad(2, 2), {0, 0, 6}, "Unlit/Transparent", Color(1, 0, 0, 0.5f));
    camera->Render();
    // Red over black, then blue over that: a quarter red, half blue.
    EXPECT_TRUE(Near(target->GetPixel32(32, 24), Color32(64, 0, 128, 255), 6));
}

TEST_F(GlRenderTest, CameraRendersIntoATextureThatAnotherCameraShows)
{
    auto picture = Target(32, 32);
    // The inner scene sits at x = 100, far to the side of what the outer camera at the origin
    // looks at, so the box can reach the screen only by way of the texture.
    Camera* inner = AddCamera({100, 0, 0}, picture, Color(1, 1, 0, 1));
    AddMesh("Box", MeshShapes::Box(Vec3(1, 1, 1)), {100, 0, 3}, "Unlit/Color", Color::Red());
    // With the camera disabled, its picture comes from the explicit Render call on the next line,
    // which has to work on a disabled camera too.
    inner->SetEnabled(false);
    inner->Render();
    EXPECT_TRUE(Near(picture->GetPixel32(16, 16), kRed)) << "read back from the texture: the box";
    EXPECT_TRUE(Near(picture->GetPixel32(1, 1), Color32(255, 255, 0, 255))) << "and its background";

    auto screen = Target();
    Camera* outer = AddCamera(Vec3::Zero(), screen);
    MeshRenderer* board = AddMesh("Board", MeshShapes::Quad(4, 4), {0, 0, 5}, "Unlit/Texture", Color::White());
    // The render target is used directly as a texture, so inner must have rendered before outer
    // draws the board.
    board->SharedMaterial()->SetMainTexture(picture);
    outer->Render();
    // The board spans -2 to 2, so -1.8 is 5% in from its corner. That part of the picture shows
    // the yellow background, while the centre shows the box.
    Vec3 centre = outer->WorldToScreenPoint({0, 0, 5}), corner = outer->WorldToScreenPoint({-1.8f, -1.8f, 5});
    EXPECT_TRUE(Near(screen->GetPixel32(int(centre.x), int(centre.y)), kRed));
    EXPECT_TRUE(Near(screen->GetPixel32(int(corner.x), int(corner.y)), Color32(255, 255, 0, 255)));
}

TEST_F(GlRenderTest, LitFacesFollowTheLightAndVertexColoursTint)
{
    auto target = Target();
    Camera* camera = AddCamera({0, 3, -6}, target);
    // From above and in front, pitched down by 25 degrees, the camera sees both the top face at y
    // = 1 and the front face at z = -1.
    camera->GetTransform().SetRotation(Quat::Euler(25, 0, 0));
    auto sun = SceneObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->GetTransform().SetRotation(Quat::Euler(90, 0, 0)); // shining straight down
    auto mesh = MeshShapes::Box(Vec3(2, 2, 2));
    // One colour per vertex. White leaves the material's colour unchanged, so the first render
    // measures the light alone.
    std::vector<Color> tint(static_cast<std::size_t>(mesh->VertexCount()), Color::White());
    mesh->SetColors(tint);
    AddMesh("Lit", mesh, {0, 0, 0}, "Standard", Color::White());
    camera->Render();
    Color32 top = target->GetPixel32(int(camera->WorldToScreenPoint({0, 1, 0}).x), int(camera->WorldToScreenPoint({0, 1, 0}).y));
    // The light runs parallel to the front face and adds nothing to it, which leaves ambient light
    // as the source of its brightness.
    Color32 front = target->GetPixel32(int(camera->WorldToScreenPoint({0, -0.3f, -1}).x),
                                       int(camera->WorldToScreenPoint({0, -0.3f, -1}).y));
    EXPECT_GT(top.r, front.r + 80) << "the face towards the light is brighter";
    EXPECT_GT(front.r, 40) << "ambient light reaches the face turned away";

    std::fill(tint.begin(), tint.end(), Color(0, 0, 1, 1));
    // The edited colours have to be handed to the mesh again. Blue multiplies red by zero, so the
    // lit top loses its red and keeps its blue.
    mesh->SetColors(tint);
    camera->Render();
    top = target->GetPixel32(int(camera->WorldToScreenPoint({0, 1, 0}).x), int(camera->WorldToScreenPoint({0, 1, 0}).y));
    EXPECT_LT(top.r, 8);
    EXPECT_GT(top.b, 150) << "vertex colours tint the material";
}

TEST_F(GlRenderTest, SkidMarkStripDarkensTheGroundOnlyAlongItself)
{
    auto target = Target();
    Camera* camera = AddCamera({0, 10, 0}, target);
    camera->GetTransform().SetRotation(Quat::Euler(90, 0, 0)); // looking down
    AddMesh("Ground", MeshShapes::Plane(40, 40), {0, 0, 0}, "Unlit/Color", Color(0.5f, 0.5f, 0.5f, 1));
    // A strip like the wheels' skid marks: quads with vertex alpha, a transparent material.
    auto strip = std::make_shared<Mesh>();
    strip->MarkDynamic();
    std::vector<Vec3> v;
    std::vector<Color> c;
    std::vector<int> tris;
    // Nine rows of two vertices, from z = -4 to z = 4, make eight quads. The small height of 0.02
    // keeps the strip from tying with the ground in depth.
    for (int i = 0; i <= 8; ++i) {
        float z = -4.0f + i;
        v.insert(v.end(), {{-0.4f, 0.02f, z}, {0.4f, 0.02f, z}});
        c.insert(c.end(), 2, Color(0, 0, 0, 0.8f));
        if (i > 0) {
            // Index of the left vertex of the previous row. For i = 1 it is 0, giving triangles
            // (0, 2, 1) and (1, 2, 3), both clockwise as seen by the camera above.
            int a = 2 * (i - 1);
            tris.insert(tris.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    strip->SetVertices(v);
    strip->SetColors(c);
    strip->SetTriangles(tris);
    // Bounds come from the vertices, so this has to follow SetVertices; stale bounds could get the
    // strip culled.
    strip->RecalculateBounds();
    AddMesh("Skidmarks", strip, {0, 0, 0}, "Particles/Skidmarks", Color::White());
    camera->Render();
    auto at = [&](float x, float z) {
        Vec3 s = camera->WorldToScreenPoint({x, 0, z});
        return target->GetPixel32(int(s.x), int(s.y));
    };
    // Grey 128 keeps 20% of its value under black at alpha 0.8: 128 * 0.2 = 25.6, or about 26.
    EXPECT_TRUE(Near(at(0, 0), Color32(26, 26, 26, 255), 10)) << "80% black over grey";
    EXPECT_TRUE(Near(at(2, 0), Color32(128, 128, 128, 255), 3)) << "beside the strip";
    EXPECT_TRUE(Near(at(0, 6), Color32(128, 128, 128, 255), 3)) << "past its end";

    // Marks edited in place show the change, as the wheels edit theirs.
    for (Color& k : strip->EditColors()) k.a = 0.0f;
    // With alpha at zero the strip is still drawn but adds nothing, so the plain grey of the
    // ground comes back.
    camera->Render();
    EXPECT_TRUE(Near(at(0, 0), Color32(128, 128, 128, 255), 3));
}

TEST_F(GlRenderTest, ParticlesDrawAsCameraFacingSpritesWhereTheyAre)
{
    auto target = Target();
    Camera* camera = AddCamera(Vec3::Zero(), target);
    auto object = SceneObject::Create("Smoke");
    // Inactive while it is set up, so playOnAwake is already false when the object is activated
    // and the emitted particle is the only one expected.
    object->SetActive(false);
    ParticleSystem* smoke = object->AddComponent<ParticleSystem>().get();
    smoke->playOnAwake = false;
    smoke->simulationSpace = ParticleSpace::World;
    object->SetActive(true);
    EmitParams p;
    p.position = Vec3(-1, 0, 5);
    // At rest, and with no frame run before the render, the particle is still exactly where it was
    // emitted.
    p.velocity = Vec3::Zero();
    p.startSize = 1.0f;
    p.startLifetime = 5.0f;
    p.startColor = Color32(255, 255, 255, 255);
    smoke->Emit(p, 1);
    camera->Render();
    Vec3 s = camera->WorldToScreenPoint({-1, 0, 5}), away = camera->WorldToScreenPoint({1, 0, 5});
    Color32 centre = target->GetPixel32(int(s.x), int(s.y));
    EXPECT_GT(centre.r, 150) << "a bright particle at its position";
    EXPECT_TRUE(Near(target->GetPixel32(int(away.x), int(away.y)), kBlack));
    // Its edge is soft: half way out it is dimmer than at the centre.
    Vec3 edge = camera->WorldToScreenPoint({-1.3f, 0, 5});
    // The sprite is 1 wide, so the point 0.3 from its centre is still within its half width of
    // 0.5. Comparing with the centre tests the falloff without fixing its exact shape.
    EXPECT_LT(target->GetPixel32(int(edge.x), int(edge.y)).r, centre.r);
}

TEST_F(GlRenderTest, LinesAndProjectorShadowsDrawWhereTheyFall)
{
    auto target = Target();
    Camera* camera = AddCamera({0, 10, 0}, target);
    camera->GetTransform().SetRotation(Quat::Euler(90, 0, 0));
    AddMesh("Ground", MeshShapes::Plane(40, 40), {0, 0, 0}, "Unlit/Color", Color(0.8f, 0.8f, 0.8f, 1));
    auto blob = SceneObject::Create("BlobShadow");
    blob->GetTransform().SetPosition({2, 3, 0});
    // Turned to face straight down like the camera, from 3 above the ground and so well within the
    // far plane of 10.
    blob->GetTransform().SetRotation(Quat::Euler(90, 0, 0));
    Projector* projector = blob->AddComponent<Projector>().get();
    projector->orthographic = true;
    // Half the height of the projected area: the blob reaches 1 from its centre, so the probe at x
    // = 4, which is 2 away, must keep the ground's colour, 0.8 * 255 = 204.
    projector->orthographicSize = 1.0f;
    projector->farClipPlane = 10.0f;
    auto lineObject = SceneObject::Create("Line");
    LineRenderer* line = lineObject->AddComponent<LineRenderer>().get();
    line->SetPositions({{-3, 0.1f, -3}, {-3, 0.1f, 3}});
    // A width of 0.6 covers x from -3.3 to -2.7, so the probe at x = -3 is on the line and the one
    // at x = -4 is clear of it.
    line->startWidth = line->endWidth = 0.6f;
    line->startColor = line->endColor = Color::Red();
    camera->Render();
    auto at = [&](float x, float z) {
        Vec3 s = camera->WorldToScreenPoint({x, 0, z});
        return target->GetPixel32(int(s.x), int(s.y));
    };
    EXPECT_LT(at(2, 0).r, 140) << "the blob's centre darkens the ground";
    EXPECT_TRUE(Near(at(4, 0), Color32(204, 204, 204, 255), 3)) << "outside the projector";
    EXPECT_TRUE(Near(at(-3, 0), kRed)) << "the line";
    EXPECT_TRUE(Near(at(-4, 0), Color32(204, 204, 204, 255), 3));
}

// Blurs its camera's image through a material, as the pause screen does.
class BlurHook : public Component, public CameraHook {
public:
    // Each hook owns its material, and the shader is looked up when the component is constructed.
    std::shared_ptr<Material> material = std::make_shared<Material>(Shader::Find("Hidden/Blur"), "Blur");
    bool HasImageEffect() const override { return true; }
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override
    {
        // The blurred image has to be written to destination; source is only read.
        Graphics::Blit(source, destination, material.get());
    }
};

TEST_F(GlRenderTest, ImageEffectsRunOnTheCamerasOutput)
{
    auto target = Target();
    Camera* camera = AddCamera(Vec3::Zero(), target);
    // A quad 20 wide centred at x = 10 starts at x = 0, which puts its left edge on the middle
    // column of the image.
    AddMesh("Box", MeshShapes::Quad(20, 20), {10, 0, 5}, "Unlit/Color", Color::White()); // right half white
    camera->Render();
    int edge = target->Width() / 2;
    // Taken before the hook is added, this shows that the pixel is black without the blur, so
    // light found there later comes from the effect.
    EXPECT_TRUE(Near(target->GetPixel32(edge - 2, 24), kBlack));
    camera->Object().AddComponent<BlurHook>();
    camera->Render();
    // The two pixel centres lie 1.5 pixels to either side of the edge, so the blur should lift the
    // left one and dim the right one.
    Color32 left = target->GetPixel32(edge - 2, 24), right = target->GetPixel32(edge + 1, 24);
    EXPECT_GT(left.r, 10) << "light bleeds across the edge";
    EXPECT_LT(right.r, 245);
    EXPECT_TRUE(Near(target->GetPixel32(2, 24), kBlack)) << "far from the edge nothing changes";
}

TEST_F(GlRenderTest, LayersOutsideTheCullingMaskAreNotDrawn)
{
    auto target = Target();
    Camera* camera = AddCamera(Vec3::Zero(), target);
    MeshRenderer* box = AddMesh("Box", MeshShapes::Box(Vec3(2, 2, 2)), {0, 0, 5}, "Unlit/Color", Color::Red());
    box->Object().SetLayer(5);
    // The mask has one bit per layer. This one admits all layers except 5, the box's own.
    camera->cullingMask = ~(1 << 5);
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(32, 24), kBlack));
    camera->cullingMask = 1 << 5;
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(32, 24), kRed));
    // The mask still admits layer 5 here, so a black pixel can only come from disabling the
    // renderer, and from the red of the last render being cleared.
    box->SetEnabled(false);
    camera->Render();
    EXPECT_TRUE(Near(target->GetPixel32(32, 24), kBlack)) << "a disabled renderer draws nothing";
}

} // namespace
