/*
 * Loads the car models, arena models and race atlas that the content files name, and checks that
 * they hold the parts and sprites looked up by name. The DressedRace tests run real races and hook
 * in through onSetUp, which dresses the scene, and onFrame, which samples it. The hooks write into
 * locals of the test by reference, and the expectations read those locals once the race has ended.
 * Where a test is about leaving the race alone, it compares the final stateHash with that of an
 * undressed run.
 */
#include "flow/race/RaceTestSupport.h"

#include "catalogue/CarFitting.h"
#include "flow/play/SceneDressing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Model.h"
#include "platform/render/Png.h"
#include "platform/ui/Atlas.h"
#include "ui/alerts/Reward.h"
#include "platform/render/Renderer.h"
#include "vehicle/scene/RUVEXCar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// The parts the game moves or colours by name.
std::set<std::string> Below(const Platform::Model& model, int part)
{
    // Climbs from each part through its parents until a negative parent index, so a part counts at
    // any depth below the given one. The given part itself is not in the result, which makes an
    // empty set mean that nothing hangs below it.
    std::set<std::string> names;
    for (std::size_t k = 0; k < model.Parts().size(); ++k)
        for (int p = model.Parts()[k].parent; p >= 0; p = model.Parts()[static_cast<std::size_t>(p)].parent)
            if (p == part) names.insert(model.Parts()[k].name);
    return names;
}

} // namespace

// Every car of the catalogue has its model, with the named parts for each of its wheel slots.
TEST(CarModels, EveryCatalogueCarHasItsModelWithTheNamedParts)
{
    Platform::Engine engine;
    auto index = Platform::Resources::LoadJson("Content/Catalogue.json");
    // This has to be an ASSERT: the loop below dereferences index, and the count at the end means
    // nothing without the list.
    ASSERT_TRUE(index && index->contains("cars"));
    int cars = 0;
    for (const auto& name : (*index)["cars"]) {
        const std::string chassis = name.get<std::string>();
        auto car = Platform::Resources::LoadJson("Content/Cars/" + chassis);
        ASSERT_TRUE(car) << chassis;
        auto model = Platform::Model::Load("Models/Cars/" + chassis + ".gltf");
        ASSERT_TRUE(model) << chassis << " has no model";
        ++cars;
        // Find gives an index, negative when the part is absent. EXPECT rather than ASSERT lets
        // one run report all the parts a car lacks.
        for (const char* part : {"Body", "Glass", "Trim", "Lights_Front", "Lights_Rear", "SteeringWheel", "Needle_Speed", "Needle_Rev"})
            EXPECT_GE(model->Find(part), 0) << chassis << " lacks " << part;
        int paint = model->Find("Body");
        // A negative index cast to size_t would become a huge one, so the material is looked at
        // only when the part was found.
        if (paint >= 0) {
            EXPECT_EQ(model->Parts()[static_cast<std::size_t>(paint)].materialName, "Paint") << chassis;
        }
        // The slot key builds the part names: a slot "X" needs Wheel_X, with Tyre, Rim and
        // BrakeDisc_X somewhere below it. Of the slot's position only element 2 is compared,
        // against the part's z, to within a thousandth.
        for (const auto& [slot, at] : (*car)["body"]["wheels"].items()) {
            int wheel = model->Find("Wheel_" + slot);
            ASSERT_GE(wheel, 0) << chassis << " lacks Wheel_" << slot;
            auto pose = model->Parts()[static_cast<std::size_t>(wheel)].position;
            EXPECT_NEAR(pose.z, at[2].get<float>(), 1e-3f) << chassis << " " << slot << " stands at its slot";
            auto below = Below(*model, wheel);
            // The literals are wrapped in std::string because a braced list in a range-for needs
            // elements of one type, and the third is already a string.
            for (const std::string& part : {std::string("Tyre"), std::string("Rim"), "BrakeDisc_" + slot})
                EXPECT_TRUE(below.count(part)) << chassis << " Wheel_" << slot << " lacks " << part;
        }
    }
    // Keeps the test from passing on an empty or shortened list. A car added to the catalogue
    // means a new number here.
    EXPECT_EQ(cars, 6);
}

// Adds nothing to StartedGameTest; it only gives the race tests below a suite name of their own.
class DressedRace : public StartedGameTest {};

// The looks are records only: the same race ends in the same state with the car's model, with
// boxes, and undressed; a model that cannot be read leaves one line and the boxes.
TEST_F(DressedRace, ModelsLeaveTheRaceAloneAndAMissingOneFallsBackToBoxes)
{
    RaceOptions options;
    options.seconds = 6.0f;
    // The baseline. The same options object serves the later runs, so they differ from this one in
    // their hooks and not in car, arena or length.
    const std::uint64_t plain = Run(options).stateHash;

    int modelParts = 0;
    options.onSetUp = [&](RaceSession& session) {
        Vevozer::DressCatalogueCar(*session.car);
        modelParts = static_cast<int>(session.car->Object().GetComponentsInChildren<Platform::MeshRenderer>(true).size());
        return true;
    };
    EXPECT_EQ(Run(options).stateHash, plain) << "with the model";
    // Four wheels of four parts make 16, so passing 20 takes at least five more renderers from the
    // rest of the car.
    EXPECT_GT(modelParts, 20) << "the model's parts, four wheels of four";

    std::vector<Platform::LogEntry> lines;
    // Both start at the value that fails, so a hook that did not run cannot pass the test.
    bool boxes = false, model = true;
    options.onSetUp = [&](RaceSession& session) {
        // The name is changed before the dressing is called, and to one that has no model file.
        session.car->Object().GetComponent<CarFitting>()->ChassisName = "NoSuchChassis";
        // The capture lives only inside this hook, so its entries are copied to the outer vector.
        // That keeps what the rest of the race logs out of the error count.
        Platform::LogCapture log;
        Vevozer::DressCatalogueCar(*session.car);
        lines = log.Entries();
        Platform::Transform& t = session.car->GetTransform();
        boxes = t.Find("Body") && t.Find("Cabin");
        model = t.Find("CarModel") != nullptr;
        return true;
    };
    options.printMoves = false;
    std::ostringstream out;
    RaceReport report = RunRace(out, options);
    EXPECT_EQ(report.stateHash, plain) << "with the boxes";
    EXPECT_TRUE(boxes);
    EXPECT_FALSE(model);
    int errors = 0;
    // Each comparison adds 0 or 1, so this counts the error lines and passes over lines of other
    // levels.
    for (const auto& line : lines) errors += line.level == Platform::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // logged.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("[Model] Models/Cars/NoSuchChassis.gltf"), std::string::npos) << lines.back().text;
}

// Every catalogue car raced with its model: the dressing finds the parts it moves where the
// model puts them, so the steering wheel turns with the steering, the needles with speed and
// revs, and each of the kit's wheels carries its tyre, rim and brake disc round.
TEST_F(DressedRace, EveryCatalogueCarMovesItsModelsNamedParts)
{
    std::vector<std::string> chassis;
    {
        // This engine lives only for the block that reads the catalogue and is gone before the
        // first race starts, which is why the names are copied out as strings.
        Platform::Engine engine;
        auto index = Platform::Resources::LoadJson("Content/Catalogue.json");
        ASSERT_TRUE(index && index->contains("cars"));
        for (const auto& name : (*index)["cars"]) chassis.push_back(name.get<std::string>());
    }
    ASSERT_FALSE(chassis.empty());
    for (const std::string& car : chassis) {
        RaceOptions options;
        options.car = car;
        options.seconds = 6.0f;
        int wheels = 0;
        std::vector<std::string> missing;
        // Set in onSetUp and followed in onFrame while the race's objects exist. After Run they
        // are only tested for null, never dereferenced. They are declared inside the loop, so one
        // car's pointers do not reach the next.
        Platform::Transform *steering = nullptr, *speed = nullptr, *revs = nullptr;
        Platform::Quat steeringRest, speedRest, revsRest;
        float steered = 0.0f, speedSwing = 0.0f, revsSwing = 0.0f;
        options.onSetUp = [&](RaceSession& session) {
            Vevozer::DressCatalogueCar(*session.car);
            Platform::Transform* look = session.car->GetTransform().Find("CarModel");
            // The race still runs without a model: the three pointers stay null, onFrame returns
            // at once, and the expectations after the run report the failure.
            if (!look) {
                missing.push_back("CarModel");
                return true;
            }
            steering = look->Find("SteeringWheel");
            speed = look->Find("Needle_Speed");
            revs = look->Find("Needle_Rev");
            // Tries eight wheel slots and skips the empty ones; the test later asks for at least
            // four filled. A wheel without its WheelModel child is reported as lacking all three
            // parts.
            for (int w = 0; w < 8; ++w) {
                Platform::SceneObject* wheel = session.car->WheelObject(w).Get();
                if (!wheel) continue;
                ++wheels;
                Platform::Transform* hub = wheel->GetTransform().Find("WheelModel");
                for (const std::string& part : {std::string("Tyre"), std::string("Rim"), "BrakeDisc_" + wheel->Name()})
                    if (!hub || !hub->Find(part)) missing.push_back(wheel->Name() + "/" + part);
            }
            return true;
        };
        float steer = 0.0f; // the most the car steered, and how far the wheel turned then
        options.onFrame = [&](RaceSession& session) {
            if (!steering || !speed || !revs) return;
            // The rest poses are overwritten in each frame before 0.05 s, so the last of those
            // frames sets the pose that later angles are measured from.
            if (session.time < 0.05f) {
                steeringRest = steering->LocalRotation();
                speedRest = speed->LocalRotation();
                revsRest = revs->LocalRotation();
                return;
            }
            // Keeps the wheel's angle at the moment of the strongest steering, not the largest
            // angle seen. If the steering goes 0.2, 0.5, 0.4, the angle kept is the one from the
            // 0.5 frame.
            if (std::fabs(session.car->GetSteer()) > steer) {
                steer = std::fabs(session.car->GetSteer());
                steered = Platform::Quat::Angle(steeringRest, steering->LocalRotation());
            }
            // The speed needle is judged only above 30 km/h, while the rev needle counts at any
            // speed. Both keep their largest swing from rest.
            if (session.car->speedKMH() > 30.0f) speedSwing = std::max(speedSwing, Platform::Quat::Angle(speedRest, speed->LocalRotation()));
            revsSwing = std::max(revsSwing, Platform::Quat::Angle(revsRest, revs->LocalRotation()));
        };
        Run(options);
        EXPECT_GE(wheels, 4) << car;
        EXPECT_TRUE(missing.empty()) << car << " lacks " << ::testing::PrintToString(missing);
        // A failed ASSERT leaves the whole test, so the cars after this one are not raced. The two
        // expectations above come first so that their details are still reported.
        ASSERT_TRUE(steering && speed && revs) << car << ": steering wheel " << !!steering << ", speed needle " << !!speed << ", rev needle " << !!revs;
        ASSERT_GT(steer, 0.05f) << car << " was not steered";
        EXPECT_GT(steered, 15.0f) << car << ": the steering wheel stays put while the car steers " << steer;
        EXPECT_GT(speedSwing, 20.0f) << car << ": the speed needle stays put above 30 km/h";
        EXPECT_GT(revsSwing, 20.0f) << car << ": the rev needle stays put";
    }
}

// Every arena of the catalogue has its model: the ground's colour and a piece for each solid box
// and each level prop, so no box of the physics goes undressed.
TEST(ArenaModels, EveryCatalogueArenaHasAPieceForEachBoxAndProp)
{
    Platform::Engine engine;
    auto index = Platform::Resources::LoadJson("Content/Catalogue.json");
    ASSERT_TRUE(index && index->contains("arenas"));
    int arenas = 0;
    for (const auto& name : (*index)["arenas"]) {
        auto arena = Platform::Resources::LoadJson("Content/Arenas/" + name.get<std::string>());
        ASSERT_TRUE(arena) << name;
        // The model is named after the arena's scene, not after its catalogue entry.
        const std::string scene = (*arena)["scene"].get<std::string>();
        auto model = Platform::Model::Load("Models/Arenas/" + scene + ".gltf");
        ASSERT_TRUE(model) << scene << " has no model";
        ++arenas;
        EXPECT_GE(model->Find("Ground"), 0) << scene;
        std::vector<std::string> pieces;
        for (const auto& box : (*arena)["boxes"]) pieces.push_back(box["name"].get<std::string>());
        // Props are gathered from all levels, and a level without a props list is skipped. A name
        // used in two levels is simply checked twice.
        for (const auto& level : (*arena)["levels"])
            if (level.contains("props"))
                for (const auto& prop : level["props"]) pieces.push_back(prop["name"].get<std::string>());
        for (const std::string& piece : pieces) {
            int part = model->Find(piece);
            EXPECT_GE(part, 0) << scene << " lacks " << piece;
            if (part >= 0) {
                // The named part alone is not enough: its shapes hang below it, so a piece with no
                // parts under it fails.
                EXPECT_FALSE(Below(*model, part).empty()) << scene << " " << piece << " has no shape";
            }
        }
    }
    // As with the cars, a fixed count keeps a shortened list from passing.
    EXPECT_EQ(arenas, 3);
}

// The arena's dressing changes nothing the race computes, and hangs the model's pieces on the
// boxes of those names.
TEST_F(DressedRace, AnArenaModelLeavesTheRaceAlone)
{
    RaceOptions options;
    options.seconds = 6.0f;
    const std::uint64_t plain = Run(options).stateHash;
    bool dressed = false;
    options.onSetUp = [&](RaceSession&) {
        Vevozer::DressArena(220.0f, "ShippingYard");
        // Each lookup guards the next, so a missing wall, Look or cap leaves dressed false instead
        // of following a null pointer.
        Platform::SceneObject* wall = Platform::SceneObject::Find("Wall_North");
        Platform::Transform* look = wall ? wall->GetTransform().Find("Look") : nullptr;
        dressed = look && look->Find("Wall_North_Cap");
        return true;
    };
    EXPECT_EQ(Run(options).stateHash, plain);
    EXPECT_TRUE(dressed) << "the wall wears its model's piece";
}

// The arena's trigger zones (the start, half-way and finish gates) stay unseen: drawn, a gate
// stood as a slab across the arena and hid the car from the chase camera.
TEST_F(DressedRace, TheArenasTriggersAreNotDrawn)
{
    for (const char* arena : {"ShippingYard_Freestyle_01", "ConcreteRiver", "Rurozazizi"}) {
        RaceOptions options;
        options.arena = arena;
        // Everything is checked during set-up, so the race itself can be very short.
        options.seconds = 0.1f;
        int triggers = 0, solids = 0;
        std::string drawn;
        options.onSetUp = [&](RaceSession&) {
            // The scene name is read from the loaded scene because it can differ from the arena's,
            // as ShippingYard does from ShippingYard_Freestyle_01.
            Vevozer::DressArena(220.0f, Platform::Scenes::ActiveSceneName());
            for (Platform::BoxCollider* box : Platform::SceneObject::FindObjectsOfType<Platform::BoxCollider>()) {
                // Boxes on or under a Rigidbody are left out, so only the fixed ones are judged.
                if (box->Object().GetComponentInParent<Platform::Rigidbody>()) continue;
                const bool seen = !box->Object().GetComponentsInChildren<Platform::MeshRenderer>(true).empty();
                if (!box->IsTrigger()) {
                    ++solids;
                    // One string gathers both kinds of failure, solid boxes without a renderer and
                    // triggers with one, and must end up empty.
                    if (!seen) drawn += box->Object().Name() + " (solid, unseen) ";
                    continue;
                }
                ++triggers;
                if (seen) drawn += box->Object().Name() + " ";
            }
            return true;
        };
        Run(options);
        EXPECT_GT(solids, 0) << arena;
        EXPECT_TRUE(drawn.empty()) << arena << ": " << drawn;
        // Only this arena is required to have triggers; the other two may have none. The
        // std::string makes this a comparison of text rather than of pointers.
        if (std::string(arena) == "ConcreteRiver") {
            EXPECT_GT(triggers, 0) << "its gates";
        }
    }
}

// The race screen's atlas holds an icon for every kind of move and alert and the gauge pieces
// the race frames look up by name.
TEST(RaceAtlas, HoldsAnIconForEveryMoveAndEachGaugePiece)
{
    Platform::Engine engine;
    auto data = Platform::Resources::LoadJson("UI/Atlases/RaceScreen");
    ASSERT_TRUE(data);
    auto object = Platform::SceneObject::Create("Atlas");
    auto* atlas = object->AddComponent<Platform::UI::Atlas>().get();
    ASSERT_TRUE(atlas->LoadJson(*data));
    // Walks the reward types by number, so a new type without an icon of its name fails here.
    for (int t = 0; t < kRewardTypeCount; ++t) {
        const std::string name = std::string("Icon_") + ToString(static_cast<RewardType>(t));
        const Platform::UI::SpriteData* sprite = atlas->GetSprite(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_GE(sprite->width, 32) << name;
    }
    for (const char* piece : {"Plate", "Knob", "Shaft", "Bar", "Glint", "Warning", "Fire", "Tread", "ShiftLight", "Panel"})
        EXPECT_TRUE(atlas->GetSprite(piece)) << piece;
    auto bytes = Platform::Resources::LoadBytes("UI/Atlases/RaceScreen.png");
    ASSERT_TRUE(bytes);
    auto image = Platform::Png::Decode(*bytes);
    ASSERT_TRUE(image);
    for (const auto& sprite : atlas->sprites) {
        EXPECT_LE(sprite.x + sprite.width, image->width) << sprite.name;
        EXPECT_LE(sprite.y + sprite.height, image->height) << sprite.name;
        // Something is drawn in each: not a blank rectangle.
        int opaque = 0;
        // Pixels are stored row by row, four bytes each with alpha last. In an image 256 wide, the
        // alpha of x 3, y 2 is at (2 * 256 + 3) * 4 + 3 = 2063.
        for (int y = sprite.y; y < sprite.y + sprite.height; ++y)
            for (int x = sprite.x; x < sprite.x + sprite.width; ++x)
                opaque += image->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)) * 4 + 3] > 128;
        // More than a tenth must be drawn: a 40 by 40 sprite needs over 160 opaque pixels out of
        // 1600.
        EXPECT_GT(opaque, sprite.width * sprite.height / 10) << sprite.name;
    }
}
