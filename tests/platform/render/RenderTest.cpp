/*
 * Exercises cameras, render targets, materials, meshes, temporary textures and lines without a
 * display. Each test builds scene objects, then either calls a component directly or lets the
 * fixture's engine run frames, and reads the outcome back as pixels, bounds or property values.
 * The screen target, the active target and the application facts are shared static state, so the
 * fixture sets them afresh before each test. Pixel checks count rows from the bottom, while PNG
 * rows run from the top.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Png.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Platform;

namespace {

// The engine member is constructed before the constructor body runs, so the reset and the 320 by
// 240 screen size are applied with the engine already in place. Tests below rely on that size for
// pixel counts and screen centres.
class RenderTest : public ::testing::Test {
protected:
    RenderTest()
    {
        Application::Reset();
        Application::SetScreenSize(320, 240);
        RenderTexture::SetActive(nullptr);
    }
    Engine engine;
};

// Paints the left half of its source red, as a stand-in for a blur.
class HalfRed : public Component, public CameraHook {
public:
    int images = 0;
    bool HasImageEffect() const override { return true; }
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override
    {
        ++images;
        // The copy has to come first: it fills the whole destination, and the loop then covers
        // only the left half, leaving the right half as the camera drew it.
        Graphics::Blit(source, destination);
        for (int y = 0; y < destination.Height(); ++y)
            for (int x = 0; x < destination.Width() / 2; ++x) destination.SetPixel32(x, y, Color32(255, 0, 0, 255));
    }
};

TEST_F(RenderTest, CameraRendersItsBackgroundIntoTheTargetAndPixelsReachAValidPng)
{
    auto camObject = SceneObject::Create("Capture");
    Camera* cam = camObject->AddComponent<Camera>().get();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.0f, 0.5f, 1.0f, 1.0f);
    auto target = std::make_shared<RenderTexture>(16, 8, 24);
    ASSERT_TRUE(target->Create());
    cam->targetTexture = target;
    // No frame is run in this test, and the camera is off as well, so the events counted below can
    // only come from the direct call to Render.
    cam->SetEnabled(false);
    int pre = 0, post = 0;
    cam->onPreRender.Subscribe(&pre, [&](Camera&) { ++pre; });
    cam->onPostRender.Subscribe(&post, [&](Camera&) { ++post; });
    cam->Render(); // a disabled camera renders when asked
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(post, 1);

    // ReadPixels takes its pixels from the active target, so the target is made active for the
    // read and released afterwards.
    RenderTexture::SetActive(target.get());
    Texture2D shot(16, 8, TextureFormat::RGB24);
    ASSERT_TRUE(shot.ReadPixels(Rect(0, 0, 16, 8), 0, 0));
    shot.Apply();
    RenderTexture::SetActive(nullptr);
    // Half of 255 is 127.5, which rounds to 128. RGB24 stores no alpha, so the pixel reads back as
    // opaque.
    EXPECT_EQ(shot.GetPixel32(3, 4), Color32(0, 128, 255, 255));

    auto png = shot.EncodeToPNG();
    auto decoded = Png::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 8);
    // The whole picture has one colour, so the first decoded pixel can be checked without regard
    // to row order.
    EXPECT_EQ(decoded->rgba[0], 0);
    EXPECT_EQ(decoded->rgba[1], 128);
    EXPECT_EQ(decoded->rgba[2], 255);
}

// Headless, a camera's clear fills nothing until something reads or changes the pixels; what
// is read is then the same as had the clear been written at once.
TEST_F(RenderTest, HeadlessClearsFillNoPixelsUntilTheyAreRead)
{
    auto camObject = SceneObject::Create("Main");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>().get();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.0f, 0.5f, 1.0f, 1.0f);
    RenderTexture& screen = RenderTexture::Screen();
    // The counter is shared by all textures and keeps running, so the checks compare it with this
    // starting value instead of with zero.
    const std::uint64_t before = Texture::PixelsFilled();
    const std::uint64_t revision = screen.Stamp().Revision();
    engine.RunFrames(50, 0.02f);
    EXPECT_EQ(Texture::PixelsFilled(), before) << "fifty screen clears were written though nobody read them";
    EXPECT_GT(screen.Stamp().Revision(), revision) << "a renderer's copy of the target must see it change";
    const Color32 sky(0, 128, 255, 255);
    // The far corner of the 320 by 240 screen, answered from the pending clear without writing any
    // pixels.
    EXPECT_EQ(screen.GetPixel32(319, 239), sky);
    EXPECT_EQ(Texture::PixelsFilled(), before) << "one pixel read fills the whole target";

    // Changing one pixel writes the clear first, so the others keep it.
    screen.SetPixel32(5, 6, Color32(255, 0, 0, 255));
    // The pending clear is written once, 76,800 pixels; the single pixel set afterwards adds
    // nothing to the counter.
    EXPECT_EQ(Texture::PixelsFilled(), before + 320u * 240u);
    EXPECT_EQ(screen.GetPixel32(5, 6), Color32(255, 0, 0, 255));
    EXPECT_EQ(screen.GetPixel32(6, 6), sky);
    const auto& pixels = screen.Pixels32();
    // Every pixel but the changed one still has the sky colour: 76,799 of 76,800.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), sky), 320 * 240 - 1);

    // The next clear replaces the changed pixel too, seen through every way of reading.
    engine.RunFrame(0.02f);
    EXPECT_EQ(screen.GetPixel32(5, 6), sky);
    auto decoded = Png::Decode(screen.EncodeToPNG());
    ASSERT_TRUE(decoded);
    // Row 6 from the bottom is row 233 from the top, so the pixel index is 233 * 320 + 5 = 74,565,
    // and its bytes start at four times that.
    const std::size_t topRow = std::size_t(240 - 1 - 6) * 320 + 5; // PNG rows run from the top
    EXPECT_EQ(decoded->rgba[topRow * 4], 0);
    EXPECT_EQ(decoded->rgba[topRow * 4 + 2], 255);
    // A fresh frame before each way of reading leaves a new clear pending, so ReadPixels is not
    // merely given pixels that the PNG encoding had already filled.
    engine.RunFrame(0.02f);
    RenderTexture::SetActive(&screen);
    Texture2D shot(4, 4, TextureFormat::RGB24);
    ASSERT_TRUE(shot.ReadPixels(Rect(3, 4, 4, 4), 0, 0));
    RenderTexture::SetActive(nullptr);
    // The read starts at (3, 4), so pixel (2, 2) of the shot is screen pixel (5, 6), the one that
    // was red earlier.
    EXPECT_EQ(shot.GetPixel32(2, 2), sky);
    engine.RunFrame(0.02f);
    const std::vector<Color32> drawn(320u * 240u, Color32(1, 2, 3, 255));
    // Takes one colour for each screen pixel. The clear of the frame just run must not come back
    // over them on a later read.
    ASSERT_TRUE(screen.WritePixels(drawn)); // what a renderer writes back replaces the clear
    EXPECT_EQ(screen.GetPixel32(10, 10), Color32(1, 2, 3, 255));
    EXPECT_EQ(screen.Pixels32(), drawn);
}

// The camera with the higher depth is created first, so an order by creation would give Late
// before Main and fail.
TEST_F(RenderTest, EnabledCamerasRenderEachFrameInDepthOrderWithImageEffects)
{
    std::vector<std::string> order;
    auto a = SceneObject::Create("Late");
    Camera* late = a->AddComponent<Camera>().get();
    late->depth = 5;
    late->onPreRender.Subscribe(&order, [&](Camera&) { order.push_back("Late"); });
    auto b = SceneObject::Create("Main");
    b->SetTag("MainCamera");
    Camera* main = b->AddComponent<Camera>().get();
    main->depth = -1;
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = Color::Green();
    // A target of its own keeps Main's pixels apart from Late, which is given no target, so the
    // colours below are Main's alone.
    main->targetTexture = std::make_shared<RenderTexture>(8, 4, 24);
    HalfRed* effect = b->AddComponent<HalfRed>().get();
    main->onPreRender.Subscribe(&order, [&](Camera&) { order.push_back("Main"); });
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"Main", "Late", "Main", "Late"}));
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(effect->images, 2);
    // The target is 8 wide, so columns 0 to 3 are painted red by the effect and columns 4 to 7
    // keep the green background.
    EXPECT_EQ(main->targetTexture->GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(main->targetTexture->GetPixel32(7, 3), Color32(0, 255, 0, 255));
    late->SetEnabled(false);
    engine.RunFrame(0.1f);
    // Four entries from the first two frames plus one from Main; the disabled camera adds none.
    EXPECT_EQ(order.size(), 5u);
}

// The z of a screen point is the distance in front of the camera, and ScreenToWorldPoint needs it
// to find the way back. With the camera at z -10, the three points lie 10, 15 and 30 ahead.
TEST_F(RenderTest, ScreenAndWorldPointsRoundTripForBothProjections)
{
    auto o = SceneObject::Create("Cam");
    o->GetTransform().SetPosition({1, 2, -10});
    Camera* cam = o->AddComponent<Camera>().get();
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vec3 world : {Vec3(1, 2, 0), Vec3(3, -1, 5), Vec3(-2, 4, 20)}) {
            Vec3 screen = cam->WorldToScreenPoint(world);
            Vec3 back = cam->ScreenToWorldPoint(screen);
            EXPECT_NEAR((back - world).Magnitude(), 0.0f, 1e-3f) << ortho;
        }
    }
    cam->orthographic = false;
    Vec3 centre = cam->WorldToScreenPoint({1, 2, 0});
    // A point straight ahead lands in the middle of the 320 by 240 screen, and its z is the 10
    // units from -10 to 0.
    EXPECT_NEAR(centre.x, 160.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 120.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    CameraRay ray = cam->ScreenPointToRay({160, 120, 0});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    // The projection matrix agrees: the point in front maps to the centre of clip space.
    Vec3 clip = (cam->ProjectionMatrix() * cam->WorldToCameraMatrix()).MultiplyPoint(Vec3(1, 2, 0));
    EXPECT_NEAR(clip.x, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.y, 0.0f, 1e-5f);
}

TEST_F(RenderTest, RenderersCopyMaterialsOnceAndKeepPropertyBlocksApart)
{
    auto shader = Shader::Find("Game/Car");
    shader->properties = {"_Color", "_UpVector"};
    auto shared = std::make_shared<Material>(shader, "Paint");
    shared->SetMainColor(Color::Red());
    auto o = SceneObject::Create("Car");
    MeshRenderer* r = o->AddComponent<MeshRenderer>().get();
    r->SetSharedMaterial(shared);
    EXPECT_TRUE(shared->HasProperty("_UpVector")) << "declared by the shader";
    EXPECT_FALSE(shared->HasProperty("_Nope"));
    // The first GetMaterial replaces the shared material with a private copy under a marked name;
    // later calls return that same copy. Changes through it therefore leave other users of the
    // shared material alone.
    auto own = r->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Paint (Instance)");
    own->SetMainColor(Color::Blue());
    EXPECT_EQ(shared->MainColor(), Color::Red());
    EXPECT_EQ(r->GetMaterial(), own) << "copied once";
    MaterialPropertyBlock block;
    block.SetFloat(MaterialProperties::PropertyToId("_BendMinHeight"), 2.5f);
    r->SetPropertyBlock(block);
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read);
    // Written by id and read by name, so both routes must lead to the same property.
    EXPECT_FLOAT_EQ(read.GetFloat("_BendMinHeight"), 2.5f);
    EXPECT_EQ(MaterialProperties::PropertyToId("_BendMinHeight"), MaterialProperties::PropertyToId("_BendMinHeight"));
    own->SetRenderQueue(3000);
    EXPECT_EQ(own->RenderQueue(), 3000);
    EXPECT_EQ(shared->RenderQueue(), 2000);
}

TEST_F(RenderTest, RunTimeMeshesKeepStreamsCheckIndicesAndGiveBounds)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // Makes room for both index lists before they are set.
    mesh->SetSubMeshCount(2);
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(mesh->SetTriangles({0, 2, 3}, 1));
    LogCapture log;
    // Index 9 lies beyond the four vertices, and two indices make no whole triangle. Each refusal
    // logs one error and leaves the submesh's earlier triangles as they were.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 9}, 0));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}, 1));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // The submeshes' lists come joined in submesh order.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    mesh->RecalculateNormals();
    // For the first face the edges (0, 1, 0) and (1, 1, 0) have the cross product (0, 0, -1).
    for (const Vec3& n : mesh->Normals()) EXPECT_EQ(n, Vec3(0, 0, -1)) << "clockwise faces look at -z";
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetBounds().Min(), Vec3(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().Max(), Vec3(1, 1, 0));

    auto o = SceneObject::Create("Tyre");
    o->GetTransform().SetPosition({10, 0, 0});
    o->GetTransform().SetLocalScale({2, 2, 2});
    MeshFilter* filter = o->AddComponent<MeshFilter>().get();
    filter->SetSharedMesh(mesh);
    MeshRenderer* r = o->AddComponent<MeshRenderer>().get();
    // Scale applies before position: x runs from 10 + 2 * 0 to 10 + 2 * 1, and y from 0 to 2.
    EXPECT_EQ(r->WorldBounds().Min(), Vec3(10, 0, 0));
    EXPECT_EQ(r->WorldBounds().Max(), Vec3(12, 2, 0));
    // Like GetMaterial, the first GetMesh makes a private copy and later calls return it, so
    // cutting it to one vertex leaves the shared mesh with four.
    auto copy = filter->GetMesh();
    copy->SetVertices({{0, 0, 0}});
    EXPECT_EQ(mesh->VertexCount(), 4) << "the shared mesh stays as authored";
    EXPECT_EQ(filter->GetMesh(), copy);
}

TEST_F(RenderTest, TemporaryTexturesAreReusedAndLinesReportBounds)
{
    auto a = RenderTexture::GetTemporary(32, 32);
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(32, 32);
    // A released texture of the same size is handed out again. It is then in use, so the next
    // request must get another one.
    EXPECT_EQ(a, b);
    auto c = RenderTexture::GetTemporary(32, 32);
    EXPECT_NE(b, c);
    auto o = SceneObject::Create("Line");
    LineRenderer* line = o->AddComponent<LineRenderer>().get();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {4, 0, 0});
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    // Halfway between the two widths: 0.5 + (0.1 - 0.5) * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.3f);
    EXPECT_EQ(line->WorldBounds().Size(), Vec3(4.5f, 0.5f, 0.5f));
    Texture2D tex(2, 2);
    // Bytes that are no image are refused, and the texture keeps its size.
    EXPECT_FALSE(tex.LoadImage(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(tex.Width(), 2);
    EXPECT_TRUE(tex.LoadImage(tex.EncodeToPNG()));
}

} // namespace
