/*
 * Exercises the wheel accessor, which turns a car and a slot index into a wheel, and the force
 * display, which draws three wheel forces as lines. The accessor tests build a real car, bind
 * accessors at or below its wheel objects, then copy the car to see that the links follow the
 * copy. The force tests put a FakeWheel behind a FakeAccessor, set its forces and footprint, run
 * an engine frame and read the line ends and widths back. Both components are set up while their
 * objects are inactive where start-up must see finished wiring.
 */
#include "SceneTestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/WheelAccessor.h"
#include "vehicle/scene/WheelForces.h"

#include <gtest/gtest.h>

using Platform::Vec3;
using Ruvex::WheelIndex;
using SceneTest::FakeWheel;

TEST(WheelAccessor, FrontOnlyForTheFrontSlots)
{
    struct Case {
        int index;
        bool front;
    };
    // Negative slots are listed because a bare "index < 2" would call them front; 5 and 7 lie past
    // the last wheel.
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{5, false}, Case{7, false},
                   Case{-1, false}, Case{-2147483647, false}}) {
        Ruvex::RUVEXWheelAccessor accessor;
        accessor.index(static_cast<WheelIndex>(c.index));
        EXPECT_EQ(c.front, accessor.isFront()) << c.index;
    }
}

TEST(WheelAccessor, ReachesTheCarsWheelInItsSlot)
{
    Platform::Engine engine;
    Ruvex::BuildFlatArena(100.0f);
    std::optional<Ruvex::CarLayout> layout = Ruvex::LoadDefaultCarLayout();
    // A fatal check, since the optional is dereferenced on the next line.
    ASSERT_TRUE(layout);
    Ruvex::Car* car = Ruvex::BuildCar(*layout, Vec3(0.0f, 0.1f, 0.0f), Platform::Quat::Identity(), 8, ~(1u << 8));
    ASSERT_NE(nullptr, car);

    auto object = Platform::SceneObject::Create("Loose");
    auto accessor = object->AddComponent<Ruvex::RUVEXWheelAccessor>();
    EXPECT_EQ(nullptr, accessor->wheel()) << "no car";
    EXPECT_EQ(&object->GetTransform(), accessor->getTransform());
    accessor->car(car);
    accessor->index(WheelIndex::RearRight);
    EXPECT_EQ(car->GetWheel(3), accessor->wheel());
    // 8 is past the four slots and -1 is before them; both must give null and not a neighbouring
    // wheel.
    accessor->index(static_cast<WheelIndex>(8));
    EXPECT_EQ(nullptr, accessor->wheel());
    accessor->index(static_cast<WheelIndex>(-1));
    EXPECT_EQ(nullptr, accessor->wheel());

    // Accessors on the wheel objects (or below them) are bound to their slots.
    for (int i = 0; i < 4; ++i) {
        Platform::SceneObject* wheelObject = car->WheelObject(i).Get();
        ASSERT_NE(nullptr, wheelObject);
        // Slot 2 carries its accessor on a child object, so binding has to search below the wheel
        // object as well as on it.
        Platform::SceneObject* holder = i == 2 ? Platform::SceneObject::Create("Hub", wheelObject).get() : wheelObject;
        holder->AddComponent<Ruvex::RUVEXWheelAccessor>();
    }
    EXPECT_EQ(4, Ruvex::BindWheelAccessors(*car));
    for (int i = 0; i < 4; ++i) {
        auto* a = car->WheelObject(i)->GetComponentInChildren<Ruvex::RUVEXWheelAccessor>();
        EXPECT_EQ(car, a->car());
        EXPECT_EQ(static_cast<WheelIndex>(i), a->index());
        EXPECT_EQ(car->GetWheel(i), a->wheel());
    }

    // A car made with accessors already on its wheels binds them as it is created.
    std::shared_ptr<Platform::SceneObject> unbound = Platform::SceneObject::Instantiate(car->Object());
    // Switched off before its links are cleared, so the copy made from it is also inactive and
    // unbound until SetActive(true).
    unbound->SetActive(false);
    // Passing true includes components on inactive objects, needed because the template was just
    // switched off. With FrontLeft in all slots, slots 1 to 3 come out right only if binding
    // really ran.
    for (auto* a : unbound->GetComponentsInChildren<Ruvex::RUVEXWheelAccessor>(true)) {
        a->car(nullptr);
        a->index(WheelIndex::FrontLeft);
    }
    std::shared_ptr<Platform::SceneObject> made = Platform::SceneObject::Instantiate(*unbound);
    made->SetActive(true);
    auto* madeCar = made->GetComponent<Ruvex::Car>();
    for (int i = 0; i < 4; ++i) {
        auto* a = madeCar->WheelObject(i)->GetComponentInChildren<Ruvex::RUVEXWheelAccessor>();
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(madeCar, a->car()) << i;
        EXPECT_EQ(static_cast<WheelIndex>(i), a->index());
    }

    // A copy of the car points at the copy.
    std::shared_ptr<Platform::SceneObject> copy = Platform::SceneObject::Instantiate(car->Object());
    auto* copiedCar = copy->GetComponent<Ruvex::Car>();
    auto* copied = copy->GetComponentsInChildren<Ruvex::RUVEXWheelAccessor>()[0];
    EXPECT_EQ(copiedCar, copied->car());
}

namespace {

// The engine is the first member, so it exists before the constructor body creates scene objects.
struct ForcesRig {
    Platform::Engine engine;
    FakeWheel wheel;
    Ruvex::RUVEXWheelForces* forces = nullptr;

    ForcesRig()
    {
        wheel.FootprintAt(2.0f, 3.0f);
        std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Wheel");
        // Kept inactive while the accessor and material are put in place: activation builds the
        // lines, and they take the material set by then.
        object->SetActive(false);
        object->AddComponent<SceneTest::FakeAccessor>(&wheel);
        forces = object->AddComponent<Ruvex::RUVEXWheelForces>().get();
        forces->m_material = std::make_shared<Platform::Material>(Platform::Shader::Find("Lines"), "ForceLines");
        object->SetActive(true);
    }
};

} // namespace

TEST(WheelForces, LinesFollowTheWheelForces)
{
    ForcesRig rig;
    Platform::SceneObject& wheelObject = rig.forces->Object();
    // No frame has run yet, so the three lines come from activation alone.
    ASSERT_EQ(3, wheelObject.GetTransform().ChildCount());
    for (int i = 0; i < 3; ++i) EXPECT_EQ("forceline", wheelObject.GetTransform().Child(i)->Object().Name());
    Platform::LineRenderer* lines[3] = {rig.forces->m_longForceLine.Get(), rig.forces->m_latForceLine.Get(),
                                        rig.forces->m_vertForceLine.Get()};
    for (Platform::LineRenderer* line : lines) {
        ASSERT_NE(nullptr, line);
        EXPECT_EQ(2, line->PositionCount());
        EXPECT_TRUE(line->useWorldSpace);
        EXPECT_FALSE(line->useLightProbes);
        EXPECT_EQ("ForceLines", line->SharedMaterial()->name);
    }

    rig.wheel.longF = Vec3(0.0f, 0.0f, 2000.0f);
    rig.wheel.latF = Vec3(-1000.0f, 0.0f, 0.0f);
    rig.wheel.vertF = Vec3(0.0f, 4000.0f, 0.0f);
    rig.engine.RunFrame(0.02f);
    const Vec3 o(2.0f, 0.05f, 3.0f);  // 5 cm above the contact point
    EXPECT_EQ(o, lines[0]->GetPosition(0));
    EXPECT_EQ(o - Vec3(0.0f, 0.0f, 1.0f), lines[0]->GetPosition(1));  // 2000 N is 1 m, drawn against the force
    EXPECT_FLOAT_EQ(0.002f, lines[0]->startWidth);
    // The end width grows with the force too: 2000 N gives 0.04, 1000 N gives 0.02 and 4000 N
    // gives 0.08, which is force / 50000.
    EXPECT_FLOAT_EQ(0.04f, lines[0]->endWidth);
    // The lateral line is also drawn against its force: -1000 N along x becomes +0.5 m.
    EXPECT_EQ(o + Vec3(0.5f, 0.0f, 0.0f), lines[1]->GetPosition(1));
    EXPECT_FLOAT_EQ(0.02f, lines[1]->endWidth);
    EXPECT_EQ(o + Vec3(0.0f, 2.0f, 0.0f), lines[2]->GetPosition(1));  // load drawn upward
    EXPECT_FLOAT_EQ(0.08f, lines[2]->endWidth);

    // Airborne: all lines off; back on the ground they show again.
    rig.wheel.contact = false;
    rig.engine.RunFrame(0.02f);
    for (Platform::LineRenderer* line : lines) EXPECT_FALSE(line->Enabled());
    rig.wheel.contact = true;
    // A force too small to see keeps its line where it was.
    rig.wheel.longF = Vec3(0.0f, 0.0f, 0.0005f);
    // Moving the contact point from x = 2 to x = 5 tells the lines apart: the first keeps its old
    // end at (2, 0.05, 2), while the vertical one starts from the new place.
    rig.wheel.FootprintAt(5.0f, 3.0f);
    rig.engine.RunFrame(0.02f);
    for (Platform::LineRenderer* line : lines) EXPECT_TRUE(line->Enabled());
    EXPECT_EQ(o - Vec3(0.0f, 0.0f, 1.0f), lines[0]->GetPosition(1));
    EXPECT_EQ(Vec3(5.0f, 0.05f, 3.0f), lines[2]->GetPosition(0));

    // Disabled: the lines go.
    rig.forces->SetEnabled(false);
    // The children are counted after a further frame, by which time the removal has taken effect.
    rig.engine.RunFrame(0.02f);
    EXPECT_EQ(0, wheelObject.GetTransform().ChildCount());
    EXPECT_FALSE(rig.forces->m_longForceLine);
}

TEST(WheelForces, WithoutAWheelTheLinesStay)
{
    ForcesRig rig;
    // With the accessor gone the lifted wheel can't be read, so the lines stay on, still at the
    // zero positions they began with.
    rig.forces->m_wheelAccessor.Reset();
    rig.wheel.contact = false;
    rig.engine.RunFrame(0.02f);
    EXPECT_TRUE(rig.forces->m_longForceLine->Enabled());
    EXPECT_EQ(Vec3::Zero(), rig.forces->m_longForceLine->GetPosition(1));
}
