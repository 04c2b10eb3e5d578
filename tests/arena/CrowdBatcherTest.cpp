/*
 * Builds a crowd stand, runs frames and inspects the single mesh in which the batcher draws the
 * members. Quads follow the order of the members through the look-at groups, four vertices and six
 * indices each, so member k is found at vertices 4k to 4k+3. Upload counts show when the mesh was
 * rewritten, and tests stop time where the idle animation would otherwise cause uploads of its
 * own. Changing the main camera is the usual way to force all quads to be written anew.
 */
#include "ArenaTestSupport.h"

#include "arena/crowd/CrowdBatcher.h"
#include "arena/crowd/CrowdSprite.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "scoring/props/LevelBounds.h"

#include <set>

using namespace Platform;

namespace {

// Build has to run before the mesh or the members are used. Tests that alter the scene before the
// first frame, or expect no batch, call the builder themselves.
class Batching : public ArenaScene {
protected:
    void Build(CrowdSettings s = Stand(40, 2))
    {
        built = CrowdBuilder::Build(s);
        // The batcher and its mesh are looked at after one frame, when the crowd has started and
        // its quads have been written.
        Frame();
        ASSERT_NE(built.batcher, nullptr);
        mesh = built.batcher->CrowdMesh();
        ASSERT_NE(mesh, nullptr);
    }
    // Walks groups first and members second. This order must agree with the batcher's, because the
    // tests use an index in this list as the quad number.
    std::vector<CrowdMember*> Members() const
    {
        std::vector<CrowdMember*> out;
        for (auto& g : built.crowd->LookAtGroups)
            for (auto& m : g.Members) out.push_back(m.Get());
        return out;
    }
    CrowdBuilder::Built built;
    const Mesh* mesh = nullptr;
};

// One quad per member, standing on its feet and turned to face the camera.
TEST_F(Batching, TheMeshHoldsOneQuadPerMemberFacingTheCamera)
{
    Build();
    auto members = Members();
    ASSERT_EQ(members.size(), 80u);
    EXPECT_EQ(built.batcher->QuadCount(), 80);
    // 40 places in 2 rows are 80 members, with 80 × 4 = 320 vertices and 80 × 6 = 480 indices.
    ASSERT_EQ(mesh->VertexCount(), 320);
    ASSERT_EQ(mesh->Triangles().size(), 480u);
    const Vec3 cameraAt = camera->GetTransform().Position();
    for (std::size_t k = 0; k < members.size(); ++k) {
        const auto& v = mesh->Vertices();
        const Vec3 feet = members[k]->GetTransform().Position();
        // Corners 0 and 1 are the bottom edge, with corner 2 above corner 0. The edge is 0.8 long
        // and level, the quad is 1.7 high, and the middle of the edge is the point where the
        // member stands.
        const Vec3 left = v[4 * k + 1] - v[4 * k];
        EXPECT_NEAR(left.Magnitude(), 0.8f, 1e-4f) << k;
        EXPECT_NEAR(left.y, 0.0f, 1e-4f) << k;
        EXPECT_NEAR((v[4 * k + 2] - v[4 * k]).y, 1.7f, 1e-4f) << k;
        EXPECT_NEAR(((v[4 * k] + v[4 * k + 1]) * 0.5f - feet).Magnitude(), 0.0f, 1e-4f) << "centred on the feet " << k;
        // The quad is upright and its face looks toward the camera over the ground.
        Vec3 toCamera = cameraAt - feet;
        toCamera.y = 0.0f;
        Vec3 face = Vec3::Cross(left, Vec3::Up()).Normalized();
        // The absolute value accepts either side of the quad, as the test does not fix the sign of
        // the normal. A limit of 0.9 allows about 26 degrees, since a group shares one turn and
        // its members are not aimed one by one.
        EXPECT_GT(std::fabs(Vec3::Dot(face, toCamera.Normalized())), 0.9f) << k;
        const std::vector<int> triangles = mesh->Triangles();
        const int* t = &triangles[6 * k];
        const int b = static_cast<int>(4 * k);
        // The two triangles share the diagonal between corners 1 and 2. For k = 1 the indices are
        // 4, 5, 6 and 6, 5, 7.
        EXPECT_EQ((std::vector<int>{t[0], t[1], t[2], t[3], t[4], t[5]}), (std::vector<int>{b, b + 1, b + 2, b + 2, b + 1, b + 3}));
    }
    for (CrowdMember* m : members) EXPECT_FALSE(m->Renderer->Enabled()) << "drawn by the batch only";
    // The bounds are those of the level and are not computed from the vertices.
    EXPECT_EQ(mesh->GetBounds(), LevelBounds::Current());
}

TEST_F(Batching, OnlyChangedFramesAreWrittenAndTheMeshIsUploadedOnceAFrame)
{
    Build();
    // Building has already uploaded the mesh, so only the difference over the next 60 frames is
    // judged.
    const int before = built.batcher->Uploads();
    Frame(60);
    const int uploads = built.batcher->Uploads() - before;
    EXPECT_LE(uploads, 60) << "at most one upload a frame";
    EXPECT_GT(uploads, 0) << "the idle animation changes frames";
    // Frozen frames: nothing to write, nothing uploaded.
    Time::SetTimeScale(0.0f);
    // Two frames let changes still pending from before the stop go out, so that the count taken
    // next is a steady one.
    Frame(2);
    const int frozen = built.batcher->Uploads();
    Frame(30);
    EXPECT_EQ(built.batcher->Uploads(), frozen);
}

TEST_F(Batching, ACameraChangeRebuildsEveryQuadFacingTheNewCamera)
{
    Build();
    // With time stopped the animation cannot change a frame, which leaves the camera as the one
    // cause for the upload counted below.
    Time::SetTimeScale(0.0f);
    Frame(2);
    auto other = SceneObject::Create("OtherCamera");
    other->GetTransform().SetPosition({60.0f, 5.0f, 0.0f});
    auto* second = other->AddComponent<Camera>().get();
    // The old camera loses the tag before the new one gets it, so there are never two main cameras
    // to choose from.
    cameraObject->SetTag("Untagged");
    other->SetTag("MainCamera");
    ASSERT_EQ(Camera::Main(), second);
    const int uploads = built.batcher->Uploads();
    Frame();
    // One upload carries all 80 quads; they are not sent one by one.
    EXPECT_EQ(built.batcher->Uploads(), uploads + 1);
    const auto& v = mesh->Vertices();
    auto members = Members();
    for (std::size_t k = 0; k < members.size(); ++k) {
        Vec3 left = (v[4 * k + 1] - v[4 * k]).Normalized();
        Vec3 toCamera = Vec3{60.0f, 0.0f, 0.0f} - members[k]->GetTransform().Position();
        toCamera.y = 0.0f;
        // 0.8 allows about 37 degrees between the quad's normal and the direction to the camera.
        EXPECT_GT(std::fabs(Vec3::Dot(Vec3::Cross(left, Vec3::Up()), toCamera.Normalized())), 0.8f) << k;
    }
}

// Members are turned every frame only in effect: one turned away by something else, or whose
// parent turned, or whose camera moved, faces the camera again on the next frame.
TEST_F(Batching, MembersTurnedAwayFaceTheCameraAgain)
{
    Build();
    Frame(2);
    const auto& group = built.crowd->LookAtGroups[0].Members;
    ASSERT_GE(group.size(), 2u);
    Transform& a = group[0]->GetTransform();
    Transform& b = group[1]->GetTransform();
    const Quat facing = b.Rotation();
    // Members of one group share their rotation exactly, so b can serve as the reference while a
    // is disturbed.
    EXPECT_EQ(a.Rotation(), facing);
    // Just one member is turned by hand. The group and the camera have not changed, so the
    // correction has to notice the member's own rotation.
    a.SetRotation(Quat::Euler({0.0f, 90.0f, 0.0f}));
    Frame();
    EXPECT_EQ(a.Rotation(), facing) << "turned back";
    // Turning the parent changes the world rotation of all members while their local rotations
    // stay as they were.
    built.crowd->crowdMembersParent->GetTransform().SetRotation(Quat::Euler({0.0f, 30.0f, 0.0f}));
    Frame();
    EXPECT_EQ(a.Rotation(), facing) << "the parent's turn is undone";
    EXPECT_EQ(b.Rotation(), facing);
    cameraObject->GetTransform().SetPosition(cameraObject->GetTransform().Position() + Vec3{80.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_NE(b.Rotation(), facing) << "the moved camera turns the group";
    // Equality after the camera move shows that the whole group got the same new turn, including
    // the member disturbed before.
    EXPECT_EQ(a.Rotation(), b.Rotation());
}

// A member whose object is destroyed leaves its quad as it was; the others go on.
TEST_F(Batching, ADestroyedMemberLeavesItsQuadAndTheRestGoOn)
{
    Build();
    Frame(2);
    auto members = Members();
    // A copy, because the mesh rewrites its own vertices in place.
    const std::vector<Vec3> before = mesh->Vertices();
    // Member 3 owns vertices 12 to 15. Its pointer in the list must not be used from here on.
    SceneObject::Destroy(&members[3]->Object());
    Frame();
    auto other = SceneObject::Create("OtherCamera");
    other->GetTransform().SetPosition({60.0f, 5.0f, 0.0f});
    other->AddComponent<Camera>();
    cameraObject->SetTag("Untagged");
    other->SetTag("MainCamera");
    const int uploads = built.batcher->Uploads();
    // The change of camera makes every quad due for rewriting, which is the moment when the dead
    // member would be touched if it were not skipped.
    Frame();
    EXPECT_EQ(built.batcher->Uploads(), uploads + 1);
    const auto& v = mesh->Vertices();
    for (std::size_t q = 12; q < 16; ++q) EXPECT_EQ(v[q], before[q]) << q;
    EXPECT_NE(v[0], before[0]) << "the living turned to the new camera";
}

TEST_F(Batching, AtlasesAreCodedInTheCornerColours)
{
    Build();
    auto members = Members();
    std::set<std::string> seen;
    const auto& colors = mesh->Colors();
    for (std::size_t k = 0; k < members.size(); ++k) {
        const CrowdSprite* sprite = members[k]->Renderer->Sprite();
        Color c = colors[4 * k];
        // The four corners must agree; a difference would blend across the quad and mix two
        // atlases.
        for (int q = 1; q < 4; ++q) EXPECT_EQ(colors[4 * k + q], c);
        const std::string& atlas = sprite->texture->name;
        // The first three atlases each have a colour channel of their own, and alpha stands for
        // the fourth as well as for any texture that is none of these.
        Color want = atlas == "CrowdAtlasA" ? Color{1, 0, 0, 0}
                   : atlas == "CrowdAtlasB" ? Color{0, 1, 0, 0}
                   : atlas == "CrowdAtlasC" ? Color{0, 0, 1, 0}
                                            : Color{0, 0, 0, 1};
        EXPECT_EQ(c, want) << atlas;
        seen.insert(atlas);
    }
    // Ensures that the stand used all four atlases, so no branch of the mapping above went
    // unchecked.
    EXPECT_EQ(seen.size(), 4u);
    // A sprite from none of the three first atlases is drawn from the fourth.
    auto stray = CrowdSprite::Quad("Stray", std::make_shared<Texture2D>(4, 4), 1.0f, 1.0f, {0, 0}, {1, 1});
    members[0]->Renderer->frames = {stray};
    Frame();
    EXPECT_EQ(mesh->Colors()[0], (Color{0, 0, 0, 1}));
    // Corner 3 lies opposite corner 0 and takes the upper end of the sprite's texture range.
    EXPECT_EQ(mesh->UV()[3], (Vec2{1, 1}));
}

TEST_F(Batching, AMemberOfNoLookAtGroupDrawsItself)
{
    CrowdSettings s = Stand(6, 1);
    built = CrowdBuilder::Build(s);
    // Added after the builder has formed the look-at groups but before the first frame, so the
    // loner is a member under the same parent without belonging to any group.
    auto loner = SceneObject::Create("Loner", built.crowd->crowdMembersParent.Get());
    auto* sprite = loner->AddComponent<CrowdSpriteRenderer>().get();
    loner->AddComponent<CrowdMember>();
    Frame();
    EXPECT_EQ(built.batcher->QuadCount(), 6);
    // The batch switches off the renderers of the members it draws. This one has no quad, so
    // switching it off would make it vanish.
    EXPECT_TRUE(sprite->Enabled());
}

TEST_F(Batching, AGroupThatNeverTurnedIsNotDrawn)
{
    CrowdSettings s = Stand(6, 1);
    // The tag has to go before the first frame, since a single turn would already give the groups
    // a direction.
    cameraObject->SetTag("Untagged"); // no camera: nobody turns
    built = CrowdBuilder::Build(s);
    Frame(5);
    // A zero vector is the state before the first turn. A quad gets its width along this
    // direction, so without one there is nothing to write and no upload follows.
    for (auto& g : built.crowd->LookAtGroups) EXPECT_EQ(g._lastLeft, Vec3::Zero());
    EXPECT_EQ(built.batcher->Uploads(), 0);
}

} // namespace
