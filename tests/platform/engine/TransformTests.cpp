/*
 * Checks how local and world poses follow from each other through a tree of scene objects, and how
 * re-parenting, sibling order, path lookup and the moving helpers change them. The tests set one
 * side of a pose, local or world, and read the other, using 90 degree turns so that the results
 * can be worked out by hand. A turn of +90 about y takes +z to +x and +x to -z, which is behind
 * most of the expected numbers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

// Compares each component with a tolerance, since rotated values carry rounding errors; the text
// tells which check failed.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class Transforms : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(Transforms, WorldPoseComposesDownTheTree)
{
    auto parent = SceneObject::Create("Parent");
    Transform& p = parent->GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(Quat::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    auto child = SceneObject::Create("Child", parent.get());
    Transform& c = child->GetTransform();
    c.SetLocalPosition({0, 0, 1});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's
    // 10, giving 12.
    ExpectNear(c.Position(), {12, 0, 0}, "forward of a parent turned to +x, scaled 2");
    ExpectNear(c.Forward(), {1, 0, 0}, "forward");
    ExpectNear(c.LossyScale(), {2, 2, 2}, "scale");
    // One unit ahead of the child is (0, 0, 2) in the parent's space, which scale and turn make
    // (4, 0, 0), so 14. For the same input a direction is only turned and keeps length 1, while a
    // vector is turned and scaled to 2 but not moved.
    ExpectNear(c.TransformPoint({0, 0, 1}), {14, 0, 0}, "point");
    ExpectNear(c.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores scale");
    ExpectNear(c.TransformVector({0, 0, 1}), {2, 0, 0}, "vector takes scale");
    ExpectNear(c.InverseTransformPoint({14, 0, 0}), {0, 0, 1}, "inverse point");
    ExpectNear(c.InverseTransformDirection({1, 0, 0}), {0, 0, 1}, "inverse direction");
    ExpectNear(c.InverseTransformVector({2, 0, 0}), {0, 0, 1}, "inverse vector");

    const Mat4& m = c.LocalToWorld();
    ExpectNear({m.Column(3).x, m.Column(3).y, m.Column(3).z}, {12, 0, 0}, "column 3 is the position");
    ExpectNear({m.Column(2).x, m.Column(2).y, m.Column(2).z}, {2, 0, 0}, "column 2 is the scaled forward");

    p.SetPosition({0, 5, 0});
    ExpectNear(c.Position(), {2, 5, 0}, "children follow a moved parent");
    c.SetPosition({0, 0, 0});
    // The world origin lies (0, -5, 0) from the parent. The turn about y leaves that as it is, and
    // the scale of 2 halves it.
    ExpectNear(c.LocalPosition(), {0.0f, -2.5f, 0.0f}, "a world position set on a child");
    c.SetRotation(Quat::Identity());
    EXPECT_EQ(c.LocalRotation(), Quat::Euler(0, -90, 0));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalValues)
{
    auto a = SceneObject::Create("A");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    auto b = SceneObject::Create("B");
    b->GetTransform().SetLocalPosition({1, 1, 1});

    b->GetTransform().SetParent(a.get(), true);
    ExpectNear(b->GetTransform().Position(), {1, 1, 1}, "kept world");
    // (1, 1, 1) minus A's position is (-4, 1, 1); undoing the 90 degree turn takes x to z and z to
    // -x, giving (-1, 1, -4).
    ExpectNear(b->GetTransform().LocalPosition(), {-1, 1, -4}, "local follows");

    b->GetTransform().SetParent(nullptr);
    // With no parent, local and world agree, so the second half starts from the same pose as the
    // first.
    b->GetTransform().SetLocalPosition({1, 1, 1});
    b->GetTransform().SetParent(a.get(), false);
    ExpectNear(b->GetTransform().LocalPosition(), {1, 1, 1}, "kept local");
    // This time the local (1, 1, 1) is turned to (1, 1, -1) and then moved by A's 5 along x.
    ExpectNear(b->GetTransform().Position(), {6, 1, -1}, "world follows");

    LogCapture capture;
    // B is a child of A here, so this would close a loop. The call is refused with one error and A
    // stays a root.
    a->GetTransform().SetParent(b.get());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr) << "no cycles";
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(Transforms, SiblingOrderAndFindByPath)
{
    auto root = SceneObject::Create("Root");
    auto a = SceneObject::Create("A", root.get());
    auto b = SceneObject::Create("B", root.get());
    auto c = SceneObject::Create("C", root.get());
    auto deep = SceneObject::Create("Deep", b.get());
    // Inactive on purpose: the path lookup below has to find it all the same.
    deep->SetActive(false);
    Transform& r = root->GetTransform();
    auto names = [&] {
        std::string s;
        for (int i = 0; i < r.ChildCount(); ++i)
            s += r.Child(i)->Object().Name();
        return s;
    };
    EXPECT_EQ(names(), "ABC");
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(names(), "CAB");
    c->GetTransform().SetAsLastSibling();
    EXPECT_EQ(names(), "ABC");
    // The index is the place the child ends up in, counted after it has been taken out: A goes
    // from 0 to 1 and B moves up.
    a->GetTransform().SetSiblingIndex(1);
    EXPECT_EQ(names(), "BAC");
    EXPECT_EQ(a->GetTransform().SiblingIndex(), 1);
    b->GetTransform().SetParent(c.get());
    EXPECT_EQ(names(), "AC");
    b->GetTransform().SetParent(root.get());
    EXPECT_EQ(names(), "ACB") << "a re-parented child goes last";

    EXPECT_EQ(r.Find("B/Deep"), &deep->GetTransform());
    EXPECT_EQ(r.Find("Deep"), nullptr) << "direct children only";
    EXPECT_EQ(r.Find("B/Nope"), nullptr);
    EXPECT_EQ(&deep->GetTransform().Root(), &r);
    EXPECT_TRUE(deep->GetTransform().IsChildOf(r));
}

TEST_F(Transforms, MovingHelpers)
{
    auto o = SceneObject::Create("O");
    Transform& t = o->GetTransform();
    t.SetRotation(Quat::Euler(0, 90, 0));
    t.Translate({0, 0, 2});
    ExpectNear(t.Position(), {2, 0, 0}, "translate in own space");
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.Position(), {2, 0, 2}, "translate in world space");
    t.LookAt({2, 0, 10});
    ExpectNear(t.Forward(), {0, 0, 1}, "look at");
    // The offset from the pivot is (2, 0, 0); turned by 90 it becomes (0, 0, -2), which lands on
    // the origin.
    t.RotateAround({0, 0, 2}, Vec3::Up(), 90);
    ExpectNear(t.Position(), {0, 0, 0}, "rotate around");
    ExpectNear(t.EulerAngles(), {0, 90, 0}, "rotate around turns too");
    EXPECT_TRUE(t.HasChanged());
}

// The one-call local pose leaves what the two setters in turn leave, to the bit: the rotation
// made unit, the children's world poses refreshed, the change flag set.
TEST_F(Transforms, LocalPositionAndRotationInOneCallAsInTwo)
{
    auto one = SceneObject::Create("One");
    auto two = SceneObject::Create("Two");
    auto oneChild = SceneObject::Create("OneChild", one.get());
    auto twoChild = SceneObject::Create("TwoChild", two.get());
    oneChild->GetTransform().SetLocalPosition({0, 0, 1});
    twoChild->GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(oneChild->GetTransform().Position(), {0, 0, 1}, "before");  // the world poses are built
    // Cleared so that a set flag further down can only come from the one-call setter.
    one->GetTransform().SetHasChanged(false);

    const Vec3 p{1.5f, -2.0f, 0.25f};
    // The squared length is 0.01 + 0.49 + 0.04 + 0.81 = 1.35, so a setter that skipped normalising
    // would fail the unit check below.
    const Quat q{0.1f, 0.7f, -0.2f, 0.9f};  // not unit
    one->GetTransform().SetLocalPositionAndRotation(p, q);
    two->GetTransform().SetLocalPosition(p);
    two->GetTransform().SetLocalRotation(q);

    const Transform& a = one->GetTransform();
    const Transform& b = two->GetTransform();
    EXPECT_TRUE(a.HasChanged());
    const Quat ra = a.LocalRotation(), rb = b.LocalRotation();
    // Comparing bytes is stricter than comparing floats with ==, which takes 0.0 and -0.0 as
    // equal.
    EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0);
    const Vec3 pa = a.LocalPosition(), pb = b.LocalPosition();
    EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0);
    EXPECT_NEAR(Quat::Dot(ra, ra), 1.0f, 1e-6f);
    const Vec3 ca = oneChild->GetTransform().Position(), cb = twoChild->GetTransform().Position();
    EXPECT_EQ(std::memcmp(&ca, &cb, sizeof ca), 0);
    ExpectNear(ca, p + q.Normalized() * Vec3{0, 0, 1}, "the child follows");
}

} // namespace
