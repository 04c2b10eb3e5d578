/*
 * Builds the small scenes that the GL tests draw and judges the pixels that come back. A test adds
 * cameras and meshes to the fixture's engine, renders into a target, then hands that target to the
 * golden comparison, which rests on the per-channel pixel distance. Application settings and the
 * active render texture are static, so the constructor sets them afresh for each test before it
 * makes the renderer.
 */
#include "platform/render/GlTestSupport.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

using namespace Platform;

namespace GlTest {

// The renderer may come out null here. The skip waits for SetUp, so constructors of derived
// fixtures run even without a driver and must check for it.
GlScene::GlScene()
{
    Application::Reset();
    Application::SetScreenSize(64, 48);
    RenderTexture::SetActive(nullptr);
    renderer = GlRenderer::CreateOffscreen();
}

Camera* GlScene::AddCamera(const Vec3& position, std::shared_ptr<RenderTexture> into, const Color& background)
{
    auto object = SceneObject::Create("Camera");
    object->GetTransform().SetPosition(position);
    Camera* camera = object->AddComponent<Camera>().get();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->targetTexture = std::move(into);
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100.0f;
    return camera;
}

MeshRenderer* GlScene::AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, const Vec3& position,
                               const std::string& shader, const Color& color)
{
    auto object = SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>().get();
    auto material = std::make_shared<Material>(Shader::Find(shader), name);
    material->SetMainColor(color);
    renderer->SetSharedMaterial(material);
    return renderer;
}

std::shared_ptr<RenderTexture> GlScene::Target(int width, int height)
{
    auto target = std::make_shared<RenderTexture>(width, height, 24);
    target->Create();
    return target;
}

int Distance(Color32 a, Color32 b)
{
    // The largest channel difference counts, not the sum: (250,3,0,255) against (255,0,0,255)
    // gives 5.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

bool Near(Color32 a, Color32 b, int tolerance) { return Distance(a, b) <= tolerance; }

void ExpectMatchesGolden(const Texture& image, const std::string& name, int tolerance, double outliers)
{
    std::string path = std::string(VEVOZER_SOURCE_DIR) + "/tests/platform/render/golden/" + name + ".png";
    // Returns before any comparison, so a run in this mode does not check what was drawn.
    if (const char* update = std::getenv("VEVOZER_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        auto bytes = image.EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // ASSERT leaves only this function; the calling test goes on to its later checks.
    ASSERT_TRUE(in) << "no golden image " << path << " (VEVOZER_UPDATE_GOLDEN=1 writes it)";
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D golden(1, 1);
    ASSERT_TRUE(golden.LoadImage(bytes)) << path;
    ASSERT_EQ(golden.Width(), image.Width());
    ASSERT_EQ(golden.Height(), image.Height());
    int off = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color32 a = image.GetPixel32(x, y), b = golden.GetPixel32(x, y);
            // Golden images without alpha read as opaque.
            a.a = b.a = 255;
            if (!Near(a, b, tolerance)) ++off;
        }
    // The product is cut to a whole number: 0.02 of a 64x48 image is 61.44, so 61 pixels may
    // differ and 62 fail.
    EXPECT_LE(off, static_cast<int>(outliers * image.Width() * image.Height()))
        << off << " pixels differ from " << path;
}

} // namespace GlTest
