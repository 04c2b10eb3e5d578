#include "core/editor/EditorDemoComponents.h"

#include "platform/engine/Log.h"

namespace {

const bool s_childrenRegistered =
    ClassCatalog::Register<ClassSwapperUnitTestChild1, ClassSwapperUnitTest::Child>("ClassSwapperUnitTestChild1") &&
    ClassCatalog::Register<ClassSwapperUnitTestChild2, ClassSwapperUnitTest::Child>("ClassSwapperUnitTestChild2") &&
    ClassCatalog::Register<ClassSwapperUnitTestChild3, ClassSwapperUnitTestChild2, ClassSwapperUnitTest::Child>(
        "ClassSwapperUnitTestChild3");

} // namespace

std::optional<Platform::Vec3> PathTest::GuidePosition() const
{
    if (pathBase == nullptr)
        return std::nullopt;
    return test ? pathBase->GetPosition(progress, position) : pathBase->GetPosition(pathPosition, progress);
}

void ButtonUnitTest::NestedButtons::Pressed() const { Platform::Log::Info(strTextToShow); }
void ButtonUnitTest::ParentButton1() const { Platform::Log::Info("Parent Button Pressed 1"); }
void ButtonUnitTest::ParentButton2() const { Platform::Log::Info("Parent Button Pressed 2"); }
void ButtonUnitTest::ParentButton3() const { Platform::Log::Info("Parent Button Pressed 3"); }
void ButtonUnitTest::ParentButton4() const { Platform::Log::Info("Parent Button Pressed 4"); }

void ReorderableArrayUnitTest::FillTestList()
{
    _strStringList1 = std::vector<std::string>{};
    for (int i = 1; i <= 5; ++i)
        _strStringList1->push_back("Item " + std::to_string(i));
}

void ReorderableArrayUnitTest::PritTestList() const
{
    if (!_strStringList1) {
        Platform::Log::Info("Null string list");
        return;
    }
    for (const std::string& item : *_strStringList1)
        Platform::Log::Info(item);
}
