/*
 * Checks the bounds and button texts of the editor attributes, the class lists of the swapper
 * target and a few demo components. The attributes and the target are tested as plain objects
 * without an engine. The components sit on scene objects under an Engine, and their results are
 * read from the log, from fields or from a returned position.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "core/editor/ClassSwapper.h"
#include "core/editor/EditorAttributes.h"
#include "core/editor/EditorDemoComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

namespace {

// Reading a bound as the other kind returns 0 and logs an error naming the attribute class. There
// is no conversion: an int bound of 4 reads as 0.0 when asked for as a float.
TEST(SingleBoundAttribute, BoundsReadBackOnlyAsTheKindTheyWereSetAs)
{
    LogCapture log;
    NotLessThan intBound(4);
    EXPECT_EQ(intBound.FixedType, SingleBound::FixedTypes::Int);
    EXPECT_EQ(intBound.IntBound(), 4);
    EXPECT_EQ(intBound.FloatBound(), 0.0f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Entries().back().text, "Int is set, asked for float in NotLessThan");

    NotMoreThan floatBound(3.5f);
    EXPECT_EQ(floatBound.FloatBound(), 3.5f);
    EXPECT_EQ(floatBound.IntBound(), 0);
    EXPECT_EQ(log.Entries().back().text, "Float is set, asked for int in NotMoreThan");

    floatBound.SetIntBound(10);
    EXPECT_EQ(floatBound.IntBound(), 10) << "setting a bound switches the kind";
    // Still two errors, one for each wrong read above; after the switch to int, reading 10 as an
    // int adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(ButtonAttributeTexts, AMissingOrEmptyTextShowsTheFunctionName)
{
    ButtonAttribute single("FillTestList");
    EXPECT_EQ(single._strButtonText, (std::vector<std::string>{"FillTestList"}));

    ButtonAttribute lists({"A", "B", "C"}, {"Press A", ""});
    EXPECT_EQ(lists._strFunctionName, (std::vector<std::string>{"A", "B", "C"}));
    // Three functions meet two texts: "B" has an empty text and "C" has none, and both fall back
    // to the function name.
    EXPECT_EQ(lists._strButtonText, (std::vector<std::string>{"Press A", "B", "C"}));
}

TEST(ClassSwapperTargets, DerivedClassesComeFromTheCatalogueOnceEachInOrder)
{
    using Child = ClassSwapperUnitTest::Child;
    ClassSwapperTarget plain({typeid(ClassSwapperUnitTestChild2), typeid(ClassSwapperUnitTestChild1)});
    // The list is built on the first call of ClassList, not in the constructor, so the target
    // reports itself as not set up until then.
    EXPECT_FALSE(plain.HasBeenSetUp());
    EXPECT_EQ(plain.ClassList(), (std::vector<std::type_index>{typeid(ClassSwapperUnitTestChild2),
                                                               typeid(ClassSwapperUnitTestChild1)}));
    EXPECT_TRUE(plain.HasBeenSetUp());

    // With the second argument true, the listed classes are expanded. The result opens with Child2
    // and Child3, so Child only adds Child1, and Child itself does not appear.
    ClassSwapperTarget derived({typeid(ClassSwapperUnitTestChild2), typeid(Child)}, true);
    EXPECT_EQ(derived.ClassList(),
              (std::vector<std::type_index>{typeid(ClassSwapperUnitTestChild2), typeid(ClassSwapperUnitTestChild3),
                                            typeid(ClassSwapperUnitTestChild1)}))
        << "the abstract-free children of Child2 first, then the rest of Child's, no repeats";
}

TEST(EditorDemoComponents, ListsAndButtonsWriteTheirLines)
{
    Engine engine;
    LogCapture log;
    auto object = SceneObject::Create("Demo");
    auto* list = object->AddComponent<ReorderableArrayUnitTest>().get();
    // Printing before the fill takes the branch for a list that does not exist yet, which gives
    // the single line "Null string list".
    list->PritTestList();
    list->FillTestList();
    list->PritTestList();
    auto* buttons = object->AddComponent<ButtonUnitTest>().get();
    buttons->ParentButton3();
    buttons->nested.Pressed();
    auto* target = object->AddComponent<TemplateFileSizeUnitTestTargetChild>().get();

    std::vector<std::string> lines;
    for (const auto& e : log.Entries())
        lines.push_back(e.text);
    // The whole log is compared at once, so an extra line or a changed order fails as well.
    EXPECT_EQ(lines, (std::vector<std::string>{"Null string list", "Item 1", "Item 2", "Item 3", "Item 4", "Item 5",
                                               "Parent Button Pressed 3", "Nested Class Button Pressed"}));
    EXPECT_EQ(target->nested.value, 9001);
}

TEST(EditorDemoComponents, ThePathGuideAsksThePathInTheFormItsFlagPicks)
{
    // The two overloads return clearly different points, so the result tells which one the guide
    // called.
    struct Path : IPathPositions {
        Vec3 GetPosition(float progress, Vec3 position) const override { return position + Vec3(progress, 0, 0); }
        Vec3 GetPosition(float offset, float progress) const override { return {offset, progress, 0}; }
    } path;
    Engine engine;
    auto object = SceneObject::Create("Guide");
    auto* guide = object->AddComponent<PathTest>().get();
    // Without a path the guide returns an empty optional and not a default position.
    EXPECT_FALSE(guide->GuidePosition().has_value());
    guide->pathBase = &path;
    guide->progress = 0.25f;
    guide->position = {1, 2, 3};
    guide->pathPosition = 4.0f;
    // With the flag down, pathPosition is passed as the offset, giving (4, 0.25, 0). With it set,
    // progress is added to the position: 1 + 0.25 = 1.25. These values are exact in binary, so
    // comparing for equality is sound.
    EXPECT_EQ(guide->GuidePosition(), Vec3(4, 0.25f, 0));
    guide->test = true;
    EXPECT_EQ(guide->GuidePosition(), Vec3(1.25f, 2, 3));
}

} // namespace
