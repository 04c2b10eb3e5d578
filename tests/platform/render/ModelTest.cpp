/*
 * Checks that glTF models are read into parts, refused with a reason when malformed, and drawn as
 * expected. The parsing tests need no GL: they assemble a one-triangle document in memory, with
 * its buffer as a base64 data URI, and damage one aspect of it at a time. The drawing tests load
 * model files, place their parts in a lit scene and compare the rendered target with golden
 * images. Parts refer to one another by index, and -1 stands for a name that was not found.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/render/Light.h"
#include "platform/render/GlTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Platform::Model;

namespace {

// One triangle on node "Tri" below "Root"; the buffer is 3 positions then 3 indices (uint16).
std::string Triangle(const std::string& bufferUri)
{
    // The accessors pick the two ranges of the buffer: bytes 0 to 35 hold three VEC3 floats (3 x
    // 12) and bytes 36 to 41 three 16-bit indices (3 x 2). The sizes here must agree with what
    // Buffer writes. The URI is inserted as it is, so a caller can also pass a plain path.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Root","children":[1]},{"name":"Tri","mesh":0,"translation":[1,2,3]}],
      "meshes":[{"name":"T","primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
      "materials":[{"name":"Paint","pbrMetallicRoughness":{"baseColorFactor":[0.5,0.25,1,1]}}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
      "buffers":[{"byteLength":44,"uri":")" + bufferUri + R"("}]})";
}

// 0,0,0  1,0,0  0,1,0 as floats, indices 0 1 <last>, two bytes of padding; base64.
std::string Buffer(int last)
{
    // Zeroed first, so the two padding bytes after the indices have a fixed value.
    unsigned char bytes[44] = {};
    float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(bytes, p, 36);
    std::uint16_t idx[3] = {0, 1, static_cast<std::uint16_t>(last)};
    std::memcpy(bytes + 36, idx, 6);
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each step packs three bytes into 24 bits and writes them as four 6-bit characters. 44 bytes
    // take 15 steps; the last one starts at byte 42 and has only two bytes left, so it ends in a
    // single '='. Bytes beyond the end count as zero and are never read.
    for (int i = 0; i < 44; i += 3) {
        unsigned v = bytes[i] << 16 | (i + 1 < 44 ? bytes[i + 1] << 8 : 0) | (i + 2 < 44 ? bytes[i + 2] : 0);
        out += table[v >> 18 & 63];
        out += table[v >> 12 & 63];
        out += i + 1 < 44 ? table[v >> 6 & 63] : '=';
        out += i + 2 < 44 ? table[v & 63] : '=';
    }
    return "data:application/octet-stream;base64," + out;
}

std::string Cycle()
{
    std::string text = Triangle(Buffer(2));
    // 12 is the length of the text being replaced, quotes included. Root already lists node 1 as
    // its child, so giving Tri the child 0 closes the loop 0, 1, 0.
    text.replace(text.find(R"("name":"Tri")"), 12, R"("name":"Tri","children":[0])");
    return text;
}

} // namespace

TEST(Model, NodesMeshesAndColoursAreReadAndEachCopyHasItsOwnMaterials)
{
    Platform::Engine engine;
    std::string error;
    auto model = Model::Parse(Triangle(Buffer(2)), error);
    ASSERT_TRUE(model) << error;
    // One part for each node, Root included although it has no mesh.
    ASSERT_EQ(model->Parts().size(), 2u);
    EXPECT_EQ(model->Find("Tri"), 1);
    EXPECT_EQ(model->Find("Nope"), -1);
    const auto& tri = model->Parts()[1];
    EXPECT_EQ(tri.parent, 0);
    EXPECT_EQ(tri.position, Platform::Vec3(1, 2, 3));
    ASSERT_TRUE(tri.mesh);
    EXPECT_EQ(tri.mesh->VertexCount(), 3);
    EXPECT_EQ(tri.mesh->Triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tri.materialName, "Paint");
    EXPECT_FLOAT_EQ(tri.color.g, 0.25f);

    auto holder = Platform::SceneObject::Create("Holder");
    // Both copies come from the same model under the same holder, so a material shared between
    // them would show up in the comparison below. The layer 7 is checked on the child, which shows
    // that it reaches beyond the top object.
    Platform::SceneObject* a = model->Instantiate(0, holder.get(), 7);
    Platform::SceneObject* b = model->Instantiate(0, holder.get(), 7);
    ASSERT_TRUE(a && b);
    Platform::Transform* ta = a->GetTransform().Find("Tri");
    Platform::Transform* tb = b->GetTransform().Find("Tri");
    ASSERT_TRUE(ta && tb);
    EXPECT_EQ(ta->Object().Layer(), 7);
    EXPECT_EQ(ta->LocalPosition(), Platform::Vec3(1, 2, 3));
    auto ma = ta->Object().GetComponent<Platform::MeshRenderer>()->SharedMaterial();
    auto mb = tb->Object().GetComponent<Platform::MeshRenderer>()->SharedMaterial();
    ASSERT_TRUE(ma && mb);
    EXPECT_NE(ma, mb) << "recolouring one copy leaves the other";
    EXPECT_EQ(ma->name, "Paint");
}

// Whatever is wrong with a file, it gives none with a reason, never a crash or a read elsewhere.
TEST(Model, BadFilesAreRefusedWithAReason)
{
    // Most cases keep the triangle document and spoil one thing: index 9 where only vertices 0 to
    // 2 exist, a path in place of the data URI, or a child that leads back to its parent. The
    // 100000 brackets are balanced, so what they try is the depth a reader can follow without
    // using up its stack.
    Platform::Engine engine;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{not json"},
        {"nested too deep", std::string(100000, '[') + std::string(100000, ']')},
        {"an index beyond the vertices", Triangle(Buffer(9))},
        {"a buffer from a file", Triangle("../../etc/passwd")},
        {"a node its own ancestor", Cycle()},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(Model::Parse(c.text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Model, AMissingFileGivesOneErrorLine)
{
    Platform::Engine engine;
    // Must exist before the load, so that the error line is captured.
    Platform::LogCapture log;
    EXPECT_FALSE(Model::Load("Models/Cars/NoSuchCar.gltf"));
    int lines = 0;
    // Only errors are counted; entries of other levels may appear without failing the test.
    for (const auto& entry : log.Entries())
        if (entry.level == Platform::LogLevel::Error) {
            ++lines;
            EXPECT_NE(entry.text.find("[Model] Models/Cars/NoSuchCar.gltf"), std::string::npos) << entry.text;
        }
    EXPECT_EQ(lines, 1);
}

namespace {

// Loads a model, builds one scene around it and gives back the rendered target. An empty part name
// means a whole car put together from its parts; otherwise the one named part is used.
class GlModel : public GlTest::GlScene {
protected:
    // The named part of the model (and all below it) at `position`, turned by `yaw` degrees,
    // under a sun, seen by a camera at the origin looking down +z.
    std::shared_ptr<Platform::RenderTexture> Draw(const std::string& path, const std::string& part, const Platform::Vec3& position,
                                                  float yaw, const Platform::Vec3& camera = Platform::Vec3::Zero(), float pitch = 0.0f)
    {
        auto model = Model::Load(path);
        EXPECT_TRUE(model) << path;
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value. Null goes back instead, and the tests assert on it.
        if (!model) return nullptr;
        auto holder = Platform::SceneObject::Create("Holder");
        holder->GetTransform().SetPosition(position);
        holder->GetTransform().SetRotation(Platform::Quat::Euler(0.0f, yaw, 0.0f));
        if (part.empty()) {
            // A car as the race dresses it: the body parts, and the unit wheels sized to a tyre.
            for (std::size_t k = 0; k < model->Parts().size(); ++k) {
                const auto& p = model->Parts()[k];
                // Only direct children of part 0 are placed here; instantiating a body part brings
                // along whatever lies below it.
                if (p.parent != 0) continue;
                // Searching backwards from position 0 can match only at the start, so this tests
                // for the prefix.
                if (p.name.rfind("Wheel_", 0) != 0) {
                    model->Instantiate(static_cast<int>(k), holder.get(), 0);
                    continue;
                }
                // The hub takes the wheel's place, 0.1 lower, and its scale makes a unit wheel
                // 0.22 wide along x and 0.33 in the other two axes. The wheel's children are
                // attached to the hub, not the wheel part itself.
                auto hub = Platform::SceneObject::Create("Hub", holder.get());
                hub->GetTransform().SetLocalPosition(p.position - Platform::Vec3(0.0f, 0.1f, 0.0f));
                hub->GetTransform().SetLocalScale({0.22f, 0.33f, 0.33f});
                // Starting at k + 1 relies on children standing after their parent in the list.
                for (std::size_t c = k + 1; c < model->Parts().size(); ++c)
                    if (model->Parts()[c].parent == static_cast<int>(k)) model->Instantiate(static_cast<int>(c), hub.get(), 0);
            }
        } else {
            EXPECT_NE(model->Instantiate(model->Find(part), holder.get(), 0), nullptr) << part;
        }
        auto sun = Platform::SceneObject::Create("Sun");
        sun->GetTransform().SetRotation(Platform::Quat::Euler(50, -30, 0));
        sun->AddComponent<Platform::Light>()->intensity = 0.9f;
        auto target = Target(96, 54);
        Platform::Camera* view = AddCamera(camera, target, {0.55f, 0.7f, 0.9f, 1.0f});
        view->GetTransform().SetRotation(Platform::Quat::Euler(pitch, 0.0f, 0.0f));
        view->fieldOfView = 40.0f;
        view->Render();
        return target;
    }
};

} // namespace

// The taxi's model seen from its front quarter, against a small golden picture.
TEST_F(GlModel, TheTaxiFromItsFrontQuarterMatchesItsGolden)
{
    // 145 degrees is 35 short of a half turn, which shows the car at an angle instead of end on.
    // On the 96x54 target, 0.03 allows 155 pixels to differ.
    auto target = Draw("Models/Cars/15_Taxi.gltf", "", {0.0f, -0.8f, 8.0f}, 145.0f);
    ASSERT_TRUE(target);
    GlTest::ExpectMatchesGolden(*target, "model_taxi", 24, 0.03);
}

// A stand of the stadium with its crowd, against a small golden picture.
TEST_F(GlModel, AStadiumStandWithItsCrowdMatchesItsGolden)
{
    // Here the camera is raised by 2 units and pitched by 5 degrees, with the stand 20 units
    // ahead.
    auto target = Draw("Models/Arenas/Rurozazizi.gltf", "Stand_North", {0.0f, 0.0f, 20.0f}, 0.0f, {0.0f, 2.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(target);
    GlTest::ExpectMatchesGolden(*target, "model_stand", 24, 0.03);
}
