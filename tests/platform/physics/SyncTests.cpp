/*
 * Drives a table of small scenes through the physics world to check that edits to transforms,
 * parents, colliders, layers and bodies show up in raycasts. A case builds its scene, one frame
 * places it, the change is applied, and then either Physics::SyncTransforms or another frame
 * carries it over. One downward ray reads the result back as the name of the object hit and the
 * height of the hit. The table runs once for each of the two routes, with a new Engine per case.
 */
#include "platform/physics/PhysicsFixture.h"

#include <functional>
#include <optional>

using namespace PhysicsTest;

namespace {

class PhysicsSync : public PhysicsFixture {
protected:
    // A miss becomes "none", so hits and misses compare as plain strings and a failed check prints
    // what was found instead.
    static std::string NameOf(const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->Object().Name() : "none";
    }
};

// Every kind of change to what a collider hangs on, made after the world has placed it, is
// seen by the next query, after SyncTransforms or after a step alike.
TEST_F(PhysicsSync, ChangesByGameCodeReachTheWorld) {
    // Members a builder does not set stay null. staticPlate leaves mid and carrier empty, so a
    // change paired with it may touch only frame and plate.
    struct Scene {
        std::shared_ptr<SceneObject> frame;  // a root above the plate or the carrier
        std::shared_ptr<SceneObject> mid;    // between the carrier and the plate
        std::shared_ptr<SceneObject> carrier;  // a weightless body, when the case has one
        std::shared_ptr<SceneObject> plate;  // a 1 x 0.2 x 1 box named "Plate"
    };
    auto plateUnder = [](SceneObject* parent, const Vec3& local) {
        auto p = SceneObject::Create("Plate", parent);
        p->GetTransform().SetLocalPosition(local);
        // The height of 0.2 puts the top 0.1 above the plate's centre. The expected heights in the
        // table start from that 0.1, times the y scales that apply to the plate.
        p->AddComponent<BoxCollider>()->SetSize({1, 0.2f, 1});
        return p;
    };
    // A static plate, top at y = 1.1, under a root frame at the origin.
    auto staticPlate = [&] {
        Scene s;
        s.frame = SceneObject::Create("Frame");
        s.plate = plateUnder(s.frame.get(), {0, 1, 0});
        return s;
    };
    // A weightless body at y = 5 (under the frame) carrying the plate through a middle object.
    auto carriedPlate = [&] {
        Scene s;
        s.frame = SceneObject::Create("Frame");
        s.carrier = SceneObject::Create("Carrier", s.frame.get());
        s.carrier->GetTransform().SetLocalPosition({0, 5, 0});
        // With gravity on, the frames run below would pull the carrier under y = 5 and shift the
        // expected heights.
        s.carrier->AddComponent<Rigidbody>()->SetUseGravity(false);
        // Mid gets neither a body nor a collider, so the cases that move it test a plain link
        // between the body and its shape.
        s.mid = SceneObject::Create("Mid", s.carrier.get());
        s.plate = plateUnder(s.mid.get(), {0, 0, 0});
        return s;
    };
    struct Case {
        const char* name;
        std::function<Scene()> build;
        std::function<void(Scene&)> change;
        float rayX;           // a ray straight down from (rayX, 20, 0)
        // Clearing a layer's bit lets the ray pass through objects on that layer: with bit 5
        // clear, a plate moved to layer 5 is skipped and the ground below is hit.
        std::uint32_t mask;
        const char* hit;      // what it hits
        // World height of the surface hit. Scaling the frame by 2 in y moves a static plate's
        // centre from 1 to 2 and its half height from 0.1 to 0.2, giving 2.2; a carried plate goes
        // from 5 to 10, giving 10.2.
        float hitY;
    };
    const std::uint32_t all = kAllLayers;
    const Case cases[] = {
        {"static moved", staticPlate, [](Scene& s) { s.plate->GetTransform().SetPosition({3, 1, 0}); }, 3, all,
         "Plate", 1.1f},
        {"static's parent moved", staticPlate, [](Scene& s) { s.frame->GetTransform().SetPosition({3, 0, 0}); }, 3,
         all, "Plate", 1.1f},
        {"static's parent scaled", staticPlate,
         [](Scene& s) { s.frame->GetTransform().SetLocalScale({1, 2, 1}); }, 0, all, "Plate", 2.2f},
        {"static scaled", staticPlate, [](Scene& s) { s.plate->GetTransform().SetLocalScale({1, 5, 1}); }, 0, all,
         "Plate", 1.5f},
        {"static mirrored", staticPlate,
         [](Scene& s) {
             // The box needs an off-centre shape for mirroring to show. A centre at x = 1 under a
             // scale of -1 lands at x = -1, where the ray is cast.
             s.plate->GetComponent<BoxCollider>()->SetCenter({1, 0, 0});
             s.plate->GetTransform().SetLocalScale({-1, 1, 1});
         },
         -1, all, "Plate", 1.1f},
        {"static resized", staticPlate, [](Scene& s) { s.plate->GetComponent<BoxCollider>()->SetSize({1, 2, 1}); },
         0, all, "Plate", 2.0f},
        {"static on another layer", staticPlate, [](Scene& s) { s.plate->SetLayer(5); }, 0, ~(1u << 5), "Ground",
         0.0f},
        {"static disabled", staticPlate, [](Scene& s) { s.plate->GetComponent<BoxCollider>()->SetEnabled(false); },
         0, all, "Ground", 0.0f},
        {"static deactivated", staticPlate, [](Scene& s) { s.plate->SetActive(false); }, 0, all, "Ground", 0.0f},
        {"static made a trigger", staticPlate,
         [](Scene& s) { s.plate->GetComponent<BoxCollider>()->SetTrigger(true); }, 0, all, "Ground", 0.0f},
        {"static moved to a new parent", staticPlate,
         [](Scene& s) {
             auto other = SceneObject::Create("Other");
             other->GetTransform().SetPosition({3, 2, 0});
             // Passing false keeps the local position (0, 1, 0), so under a parent at (3, 2, 0)
             // the plate lands at (3, 3, 0) with its top at 3.1.
             s.plate->GetTransform().SetParent(other.get(), false);
         },
         3, all, "Plate", 3.1f},
        {"carried plate moved", carriedPlate, [](Scene& s) { s.plate->GetTransform().SetLocalPosition({2, 0, 0}); },
         2, all, "Plate", 5.1f},
        {"carried plate's middle link moved", carriedPlate,
         [](Scene& s) { s.mid->GetTransform().SetLocalPosition({2, 1, 0}); }, 2, all, "Plate", 6.1f},
        {"carried plate's middle link turned", carriedPlate,
         [](Scene& s) {
             s.plate->GetTransform().SetLocalPosition({2, 0, 0});
             // Syncing here leaves the turn of the middle link as the one change still pending at
             // the final sync or step. The half turn about the up axis then swings the plate from
             // x = 2 to x = -2.
             Physics::SyncTransforms();
             s.mid->GetTransform().SetLocalRotation(Quat::AngleAxis(180, Vec3::Up()));
         },
         -2, all, "Plate", 5.1f},
        {"carried plate scaled", carriedPlate, [](Scene& s) { s.plate->GetTransform().SetLocalScale({1, 5, 1}); },
         0, all, "Plate", 5.5f},
        {"carrier scaled", carriedPlate, [](Scene& s) { s.carrier->GetTransform().SetLocalScale({1, 5, 1}); }, 0,
         all, "Plate", 5.5f},
        {"carrier's parent scaled", carriedPlate,
         [](Scene& s) { s.frame->GetTransform().SetLocalScale({1, 2, 1}); }, 0, all, "Plate", 10.2f},
        {"carried plate resized", carriedPlate,
         [](Scene& s) { s.plate->GetComponent<BoxCollider>()->SetSize({1, 2, 1}); }, 0, all, "Plate", 6.0f},
        {"carried plate on another layer", carriedPlate, [](Scene& s) { s.plate->SetLayer(5); }, 0, ~(1u << 5),
         "Ground", 0.0f},
        {"carried plate disabled", carriedPlate,
         [](Scene& s) { s.plate->GetComponent<BoxCollider>()->SetEnabled(false); }, 0, all, "Ground", 0.0f},
        {"carried plate let go", carriedPlate,
         [](Scene& s) {
             s.plate->GetTransform().SetParent(nullptr);
             // Moving the old carrier away shows that the plate has really left it: a shape still
             // tied to the body would go to x = 4, and the ray at x = 0 would reach the ground.
             s.carrier->GetTransform().SetLocalPosition({4, 5, 0});
         },
         0, all, "Plate", 5.1f},
        {"carrier's body disabled", carriedPlate,
         [](Scene& s) {
             s.carrier->GetComponent<Rigidbody>()->SetEnabled(false);
             // The frame moves only after the body is off, so the plate has to follow the plain
             // hierarchy, from (0, 5, 0) to (3, 5, 0).
             s.frame->GetTransform().SetPosition({3, 0, 0});
         },
         3, all, "Plate", 5.1f},
    };
    for (const char* via : {"sync", "step"}) {
        for (const Case& c : cases) {
            // Declared ahead of the scene and the hit, so it is destroyed after both of them.
            Engine local;
            Ground();
            Scene s = c.build();
            // This frame places the shapes before the change. Without it the case would only test
            // how a new object is first added.
            local.RunFrame(kDt);
            c.change(s);
            if (std::string(via) == "sync")
                Physics::SyncTransforms();
            else
                local.RunFrame(kDt);
            // The start at y = 20 lies above the highest expected top, 10.2, and the length of 100
            // reaches well past the ground at y = 0.
            auto hit = Physics::Raycast({c.rayX, 20, 0}, {0, -1, 0}, 100.0f, c.mask);
            EXPECT_EQ(NameOf(hit), c.hit) << c.name << " (" << via << ")";
            // The name check above does not stop the test, so a miss must be kept from being
            // dereferenced here.
            if (hit) {
                EXPECT_NEAR(hit->point.y, c.hitY, 1e-4f) << c.name << " (" << via << ")";
            }
        }
    }
}

} // namespace
