#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/GlRequire.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace GlTest {

// An engine, an offscreen renderer and a small target texture for one scene.
class GlScene : public ::testing::Test {
protected:
    GlScene();
    void SetUp() override { GL_TEST_REQUIRE_RENDERER(renderer); }

    // A camera at `position` looking down +z into `target` (or the screen when null).
    Platform::Camera* AddCamera(const Platform::Vec3& position, std::shared_ptr<Platform::RenderTexture> into,
                                const Platform::Color& background = {0.0f, 0.0f, 0.0f, 1.0f});
    // An object drawing `mesh` with one material of the shader and colour.
    Platform::MeshRenderer* AddMesh(const std::string& name, std::shared_ptr<Platform::Mesh> mesh,
                                    const Platform::Vec3& position, const std::string& shader,
                                    const Platform::Color& color);

    static std::shared_ptr<Platform::RenderTexture> Target(int width = 64, int height = 48);

    Platform::Engine engine;
    std::unique_ptr<Platform::GlRenderer> renderer;
};

// Channel distance of two pixels (largest of the four).
int Distance(Platform::Color32 a, Platform::Color32 b);
bool Near(Platform::Color32 a, Platform::Color32 b, int tolerance = 8);

// Compares with tests/platform/render/golden/<name>.png: every pixel within `tolerance` per
// channel, except at most `outliers` of them (edges may differ between drivers). With
// VEVOZER_UPDATE_GOLDEN=1 in the environment the golden image is written instead.
void ExpectMatchesGolden(const Platform::Texture& image, const std::string& name, int tolerance = 24,
                         double outliers = 0.02);

} // namespace GlTest
