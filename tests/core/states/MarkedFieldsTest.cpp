/*
 * Checks how fields registered in MarkForBoxing travel between objects: they are boxed in marking
 * order and written back where name and type agree and the box holds a value. The first tests box
 * and unbox directly, the next go through ClassVariableMerger, which pairs two objects, and the
 * last uses a state's own box calls. Tuning and Rival share the names count and label but disagree
 * on the type of count, which separates a match by name from a match by name and type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/states/MarkedFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "StateTestSupport.h"

using namespace Platform;

namespace {

struct Tuning : IBoxable {
    int count = 0;
    std::string label;
    void MarkForBoxing(MarkedFieldTable& table) override
    {
        table.Mark("count", count);
        table.Mark("label", label);
    }
};

// Marks of the base class come first, then its own; `hidden` is not marked.
struct CarSetup : Tuning {
    float speed = 0.0f;
    bool boosted = false;
    std::shared_ptr<int> shared;
    std::optional<int> spare;
    Ref<SceneObject> prop;
    int hidden = 0;
    void MarkForBoxing(MarkedFieldTable& table) override
    {
        // The base call has to stay first, because the order test reads boxes[0] as count and
        // boxes[1] as label.
        Tuning::MarkForBoxing(table);
        table.Mark("speed", speed);
        table.Mark("boosted", boosted);
        table.Mark("shared", shared);
        table.Mark("spare", spare);
        table.Mark("prop", prop);
    }
};

// Same names, one of another type.
struct Rival : IBoxable {
    float count = -1.0f;
    std::string label = "rival";
    void MarkForBoxing(MarkedFieldTable& table) override
    {
        table.Mark("count", count);
        table.Mark("label", label);
    }
};

TEST(MarkedFields, BoxesEveryMarkedFieldInOrderBaseFirst)
{
    CarSetup s;
    s.count = 3;
    s.label = "wide";
    auto boxes = s.BoxMarkedFields();
    std::vector<std::string> names;
    for (const auto& b : boxes)
        names.push_back(b._strVariableName);
    EXPECT_EQ(names, (std::vector<std::string>{"count", "label", "speed", "boosted", "shared", "spare", "prop"}));
    // any_cast<int> throws unless the box holds exactly an int, so this line checks the stored
    // type as well as the value.
    EXPECT_EQ(std::any_cast<int>(boxes[0]._objVariableValue), 3);
    EXPECT_EQ(boxes[1].ValueText(), "wide");
    EXPECT_FALSE(boxes[4].HasValue()) << "a null shared pointer boxes as null";
    EXPECT_FALSE(boxes[5].HasValue()) << "an empty optional boxes as null";
    EXPECT_FALSE(boxes[6].HasValue()) << "an empty reference boxes as null";
    EXPECT_TRUE(Tuning{}.BoxMarkedFields().size() == 2);
}

TEST(MarkedFields, UnboxCopiesValuesByNameAndTypeAndKeepsTheRest)
{
    Engine engine;
    auto keptProp = SceneObject::Create("Kept");
    CarSetup source;
    source.count = 5;
    source.label = "Kim";
    source.speed = 1.5f;
    source.boosted = true;
    source.hidden = 42;
    CarSetup target;
    target.shared = std::make_shared<int>(8);
    target.spare = 4;
    target.prop = keptProp;
    target.hidden = 7;

    // The source's shared, spare and prop are still null here, so their boxes arrive empty and the
    // target keeps 8, 4 and keptProp.
    target.UnboxMarkedFields(source.BoxMarkedFields(), false);
    EXPECT_EQ(target.count, 5);
    EXPECT_EQ(target.label, "Kim");
    EXPECT_FLOAT_EQ(target.speed, 1.5f);
    EXPECT_TRUE(target.boosted);
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_TRUE(target.shared);
    EXPECT_EQ(*target.shared, 8) << "null values keep the field";
    EXPECT_EQ(target.spare, 4);
    EXPECT_EQ(target.prop.Get(), keptProp.get());
    EXPECT_EQ(target.hidden, 7) << "unmarked fields are never touched";

    source.shared = std::make_shared<int>(1);
    source.prop = keptProp;
    CarSetup fresh;
    fresh.UnboxMarkedFields(source.BoxMarkedFields(), false);
    // Comparing shared pointers compares addresses, so both setups must now share one int, not
    // hold equal copies.
    EXPECT_EQ(fresh.shared, source.shared) << "a present value is carried";
    EXPECT_EQ(fresh.prop.Get(), keptProp.get());
}

TEST(MarkedFields, MergerTransfersBetweenClassesWhereTheTypesAgree)
{
    CarSetup source;
    source.count = 5;
    source.label = "Kim";
    source.boosted = true;
    Rival rival;
    LogCapture capture;
    EXPECT_TRUE(ClassVariableMerger::TransferClassValues(&source, &rival));
    EXPECT_FLOAT_EQ(rival.count, -1.0f) << "an int does not go into a float";
    EXPECT_EQ(rival.label, "Kim");
    EXPECT_TRUE(capture.Contains("Unboxing Value 5"));
    EXPECT_TRUE(capture.Contains("Unboxing Value Kim"));
    EXPECT_TRUE(capture.Contains("Unboxing Value True"));
    // Of the seven boxes shared, spare and prop are null, leaving count, label, speed and boosted.
    // All four are logged although Rival takes only label, so a log line does not prove that a
    // field was written.
    EXPECT_EQ(capture.Count(LogLevel::Info), 4) << "one line per carried value; null values are skipped";
}

TEST(MarkedFields, MergerRefusesNull)
{
    CarSetup one;
    for (auto [source, target] : {std::pair<IBoxable*, IBoxable*>{nullptr, &one}, {&one, nullptr}, {nullptr, nullptr}}) {
        // A fresh capture for each pair, so an error logged for one cannot satisfy the check of
        // the next.
        LogCapture capture;
        EXPECT_FALSE(ClassVariableMerger::TransferClassValues(source, target));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "tried to merge null values"));
    }
}

TEST(MarkedFields, StateUnboxRefusesNullBoxes)
{
    Engine engine;
    auto holder = SceneObject::Create("Holder");
    auto* state = holder->AddComponent<StateTest::Unused>().get();
    EXPECT_FALSE(state->UnboxStateVariables(nullptr));
    const std::vector<VariableTransportBox> none;
    // An empty list is a valid request with nothing to write and succeeds; only the null pointer
    // above is refused.
    EXPECT_TRUE(state->UnboxStateVariables(&none));
    EXPECT_TRUE(state->BoxStateVariables().empty());
}

} // namespace
