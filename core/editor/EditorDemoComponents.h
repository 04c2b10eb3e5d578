#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/editor/ClassSwapper.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

// Components that only serve the authoring tools: markers and examples of the attributes.

// Marks objects for the authoring tools' size report.
class TemplateFileSizeCalculator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TemplateFileSizeCalculator)
    TemplateFileSizeCalculator() = default;
    TemplateFileSizeCalculator(const TemplateFileSizeCalculator&) = default;
};

// A path's position lookups, as the race paths give them.
class IPathPositions {
public:
    virtual ~IPathPositions() = default;
    virtual Platform::Vec3 GetPosition(float progress, Platform::Vec3 position) const = 0;
    virtual Platform::Vec3 GetPosition(float pathOffset, float progress) const = 0;
};

// Shows where a path puts a point: a sphere of `radius` at the guide position.
class PathTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PathTest)
    PathTest() = default;
    PathTest(const PathTest&) = default;

    const IPathPositions* pathBase = nullptr;
    float progress = 0.0f;
    Platform::Vec3 position;
    float radius = 0.1f;
    bool test = false;
    float pathPosition = 0.0f;

    // The sphere's centre; none without a path.
    std::optional<Platform::Vec3> GuidePosition() const;
};

class DropdownSubtypesOfExample : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DropdownSubtypesOfExample)
    DropdownSubtypesOfExample() = default;
    DropdownSubtypesOfExample(const DropdownSubtypesOfExample&) = default;
    std::string MyType;
};

class SingleBoundExamples : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SingleBoundExamples)
    SingleBoundExamples() = default;
    SingleBoundExamples(const SingleBoundExamples&) = default;
    float NotMoreThan3f = 0.0f;
    int NotMoreThan10 = 0;
    float NotLessThan4f = 5.0f;
    int NotLessThanMinus3 = 0;
};

class MagicStringsUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MagicStringsUnitTest)
    MagicStringsUnitTest() = default;
    MagicStringsUnitTest(const MagicStringsUnitTest&) = default;
    std::string _strTest;
};

class ClassSwapperUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ClassSwapperUnitTest)
    ClassSwapperUnitTest() = default;
    ClassSwapperUnitTest(const ClassSwapperUnitTest&) = default;
    ClassSwapper cspClassSwapeprTest;

    class Child {
    public:
        virtual ~Child() = default;
    };
};
class ClassSwapperUnitTestChild1 : public ClassSwapperUnitTest::Child {};
class ClassSwapperUnitTestChild2 : public ClassSwapperUnitTest::Child {};
class ClassSwapperUnitTestChild3 : public ClassSwapperUnitTestChild2 {};

class CleanInspectorNameUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CleanInspectorNameUnitTest)
    CleanInspectorNameUnitTest() = default;
    CleanInspectorNameUnitTest(const CleanInspectorNameUnitTest&) = default;
};

// Buttons "Parent Button Pressed 1" to "4", and a nested one that logs its text.
class ButtonUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ButtonUnitTest)
    ButtonUnitTest() = default;
    ButtonUnitTest(const ButtonUnitTest&) = default;

    struct NestedButtons {
        std::string strTextToShow = "Nested Class Button Pressed";
        void Pressed() const;
    };
    NestedButtons nested;

    void ParentButton1() const;
    void ParentButton2() const;
    void ParentButton3() const;
    void ParentButton4() const;
};

class ReorderableArrayUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ReorderableArrayUnitTest)
    ReorderableArrayUnitTest() = default;
    ReorderableArrayUnitTest(const ReorderableArrayUnitTest&) = default;

    std::optional<std::vector<std::string>> _strStringList1;

    // "Item 1" to "Item 5".
    void FillTestList();
    // Each item, or "Null string list" when there is no list.
    void PritTestList() const;
};

class TemplateFileSizeUnitTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TemplateFileSizeUnitTest)
    TemplateFileSizeUnitTest() = default;
    TemplateFileSizeUnitTest(const TemplateFileSizeUnitTest&) = default;
};

class TemplateFileSizeUnitTestTarget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TemplateFileSizeUnitTestTarget)
    TemplateFileSizeUnitTestTarget() = default;
    TemplateFileSizeUnitTestTarget(const TemplateFileSizeUnitTestTarget&) = default;
    std::string strTest1 = "Test";
    std::string strTest2 = "Test";
    std::string strTest3 = "Test";
};

class TemplateFileSizeUnitTestTargetChild : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TemplateFileSizeUnitTestTargetChild)
    TemplateFileSizeUnitTestTargetChild() = default;
    TemplateFileSizeUnitTestTargetChild(const TemplateFileSizeUnitTestTargetChild&) = default;

    struct Nested {
        int value = 0;
    };
    std::string strTestPublic = "TestPublic";
    Nested nested;

    void OnCreate() override { nested.value = 9001; }

protected:
    std::string strTestProtected = "TestProtected";

private:
    std::string strTestPrivate = "TestPrivate";
};
