#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "ui/alerts/UIServiceHooks.h"
#include "ui/colours/UIColorLibrary.h"
#include "ui/colours/UIColorManager.h"
#include "ui/colours/UIColorSet.h"
#include "ui/colours/UIColorType.h"
#include "ui/colours/UILabelSetColorType.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

using namespace Platform;

namespace {

void ExpectColor(const Color& actual, const Color& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(UIColorTypeTest, MembersAscendByValueWithUniqueNamesThatReadBack)
{
    auto all = AllUIColorTypes();
    ASSERT_EQ(all.size(), 57u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(static_cast<int>(all[i]), static_cast<int>(i));
        const std::string name = ToString(all[i]);
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(FindUIColorTypeByName(name), all[i]) << name;
    }
    // Out-of-run values sit where the scene data expects them.
    EXPECT_EQ(static_cast<int>(UIColorType::ButtonDisabled), 48);
    EXPECT_EQ(static_cast<int>(UIColorType::PanelTextSolid), 53);
    EXPECT_EQ(static_cast<int>(UIColorType::Drivers), 56);
    EXPECT_EQ(ToString(static_cast<UIColorType>(99)), "99");
    EXPECT_EQ(FindUIColorTypeByName("money"), UIColorType::Undefined); // exact names only
    EXPECT_EQ(FindUIColorTypeByName(""), UIColorType::Undefined);
}

TEST(UIColorLibraryTest, ShippedLibraryNamesEveryColourOnce)
{
    auto library = UIColorLibrary::Load();
    ASSERT_TRUE(library);
    LogCapture log;
    std::set<std::string> seen;
    for (const auto* group : {&library->generalColors, &library->buttonColors, &library->barColors,
                              &library->panelColors, &library->gameColors, &library->storeColors})
        for (const UIColor& entry : *group)
            EXPECT_TRUE(seen.insert(entry.colorName).second) << entry.colorName << " named twice";
    for (UIColorType type : AllUIColorTypes()) {
        if (type == UIColorType::Undefined)
            continue;
        EXPECT_EQ(library->GetUIColor(type).colorName, ToString(type));
        EXPECT_NE(library->GetColor(type), library->debugColor) << ToString(type);
    }
    EXPECT_EQ(seen.size(), 56u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(library->defaultFadedAlphaHex, "808080");
    EXPECT_FLOAT_EQ(library->defaultFadedAlpha, 0.2f);
}

TEST(UIColorLibraryTest, LookupsByTypeAndByColour)
{
    UIColorLibrary library;
    library.debugColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    library.buttonColors = {{"Money", Color(0, 0, 1)}};
    library.panelColors = {{"Money", Color(1, 0, 0)}, {"Blackout", Color(0, 0, 0, 0.5f)}};
    LogCapture log;

    // Undefined quietly gets the debug colour; a member without an entry says so.
    ExpectColor(library.GetColor(UIColorType::Undefined), library.debugColor);
    EXPECT_EQ(library.GetUIColor(UIColorType::Undefined).colorName, "Unidentified");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    ExpectColor(library.GetColor(UIColorType::Star), library.debugColor);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Star' UIColorType not found in UIColorLibrary!"));

    // Groups are searched in their order: the button entry wins over the panel one.
    ExpectColor(library.GetColor(UIColorType::Money), Color(0, 0, 1));

    // SetColor writes into the entry found; for an unknown name nothing in the library changes.
    library.SetColor(UIColorType::Money, Color(0, 1, 0));
    ExpectColor(library.buttonColors[0].color, Color(0, 1, 0));
    ExpectColor(library.panelColors[0].color, Color(1, 0, 0));
    library.SetColor(UIColorType::Star, Color(0.9f, 0.9f, 0.9f));
    ExpectColor(library.GetColor(UIColorType::Star), library.debugColor);

    // Back from a colour to its name.
    EXPECT_EQ(library.GetUIColorType(Color(0, 0, 0, 0.5f)), UIColorType::Blackout);
    EXPECT_EQ(library.GetUIColorType(Color(0, 0, 0, 0.5001f)), UIColorType::Undefined);
    ASSERT_NE(library.GetUIColor(Color(0, 1, 0)), nullptr);
    EXPECT_EQ(library.GetUIColor(Color(0, 1, 0))->colorName, "Money");
    library.storeColors = {{"NoSuchName", Color(0.3f, 0.3f, 0.3f)}};
    EXPECT_EQ(library.GetUIColorType(Color(0.3f, 0.3f, 0.3f)), UIColorType::Undefined);
}

TEST(UIColorLibraryTest, DataWithBadEntriesKeepsTheGoodOnes)
{
    const auto data = nlohmann::json::parse(R"({
        "debugColor": [0.5, 0.5, 0.5],
        "generalColors": [{"colorName": "Money", "color": "FF8000"}, {"colorName": "Score"},
                          {"color": "FFFFFF"}, {"colorName": "Star", "color": "nothex"}],
        "buttonColors": "oops",
        "gameColors": [{"colorName": "Nitro", "color": [0, 0.5, 1, 0.25]}]
    })");
    LogCapture log;
    auto library = UIColorLibrary::FromJson(data);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->generalColors.size(), 1u);
    EXPECT_TRUE(library->buttonColors.empty());
    ExpectColor(library->GetColor(UIColorType::Money), Color(1, 128 / 255.0f, 0));
    ExpectColor(library->GetColor(UIColorType::Nitro), Color(0, 0.5f, 1, 0.25f));
    ExpectColor(library->debugColor, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_FALSE(UIColorLibrary::FromJson(nlohmann::json::array()));
}

class ColourScene : public ::testing::Test {
protected:
    ColourScene()
    {
        managerObject = SceneObject::Create("ColourManager");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<UIColorManager>().get();
        library = std::make_shared<UIColorLibrary>();
        library->generalColors = {{"Money", Color(1, 0.5f, 0, 1)}, {"Score", Color(0.2f, 0.4f, 0.6f, 0.8f)}};
        library->panelColors = {{"PanelText", Color(1, 0, 0, 1)}};
        manager->colorLibrary = library;
        managerObject->SetActive(true);
    }

    Engine engine;
    std::shared_ptr<SceneObject> managerObject;
    UIColorManager* manager = nullptr;
    std::shared_ptr<UIColorLibrary> library;
};

TEST_F(ColourScene, LabelTokensBecomeColourCodes)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // 0.5 × 255 = 127.5 rounds to the even 128.
        {"[Money]100[-] and [Money]200[-]", "[FF8000]100[-] and [FF8000]200[-]"},
        {"[Undefined]x [Nothing] [b]bold[/b] [ff0000]red[-]", "[Undefined]x [Nothing] [b]bold[/b] [ff0000]red[-]"},
        {"[Score]s [PanelText]p", "[336699]s [FF0000]p"}, // alpha dropped
        {"[Mon\ney] [[Money]", "[Mon\ney] [[Money]"},     // no run across a line break; "[Money" names nothing
        {"[Mon\n[Money]", "[Mon\n[FF8000]"},
        {"[Money", "[Money"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UILabelSetColorType::InsertColorTypeHexCode(c.text), c.expected) << c.text;
}

TEST_F(ColourScene, LabelComponentShowsTheCodesAndKeepsItsText)
{
    auto object = SceneObject::Create("Caption");
    auto* label = object->AddComponent<UI::Label>().get();
    auto* setter = object->AddComponent<UILabelSetColorType>().get();
    EXPECT_EQ(setter->GetUILabel(), label);
    setter->Text = "Cash [Money]1[-]";
    setter->UpdateUILabel();
    EXPECT_EQ(label->Text(), "Cash [FF8000]1[-]");
    setter->UpdateUILabel("[Score]9");
    EXPECT_EQ(label->Text(), "[336699]9");
    EXPECT_EQ(setter->Text, "Cash [Money]1[-]");
    label->SetText("Localised [PanelText]!");
    setter->OnLocalizeDone();
    EXPECT_EQ(setter->Text, "Localised [PanelText]!");
    EXPECT_EQ(label->Text(), "Localised [FF0000]!");

    LogCapture log;
    auto bare = SceneObject::Create("NoLabel");
    bare->AddComponent<UILabelSetColorType>()->UpdateUILabel("x");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoLabel"));
}

TEST_F(ColourScene, ColourSetColoursItsWidgetOnceAndSwitchesOff)
{
    struct Case {
        UIColorType type;
        float hue, saturation, brightness, alpha;
        Color expected;
    };
    const Case cases[] = {
        {UIColorType::Money, 0, 0, 0, 0, Color(1, 0.5f, 0, 1)},
        {UIColorType::Score, 0, 0, 0, 0.5f, Color(0.2f, 0.4f, 0.6f, 1)},   // alpha held to 1
        {UIColorType::Score, 0, 0, 0, -0.3f, Color(0.2f, 0.4f, 0.6f, 0.5f)},
        {UIColorType::PanelText, 1.0f / 3.0f, 0, 0, 0, Color(0, 1, 0, 1)}, // red turned a third
        {UIColorType::PanelText, -1.0f / 3.0f, 0, 0, 0, Color(0, 0, 1, 1)},
        {UIColorType::PanelText, 0, -1.0f, 0, 0, Color(1, 1, 1, 1)},       // no saturation left
        {UIColorType::PanelText, 0, 0, -0.5f, 0, Color(0.5f, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        auto object = SceneObject::Create("Tinted");
        object->SetActive(false);
        auto* widget = object->AddComponent<UI::Widget>().get();
        auto* set = object->AddComponent<UIColorSet>().get();
        set->colorType = c.type;
        set->hueOffset = c.hue;
        set->saturationOffset = c.saturation;
        set->brightnessOffset = c.brightness;
        set->alphaOffset = c.alpha;
        object->SetActive(true);
        SCOPED_TRACE(ToString(c.type));
        ExpectColor(widget->GetColor(), c.expected);
        EXPECT_FALSE(set->Enabled());
        EXPECT_EQ(set->colorTypeOld, c.type);
        EXPECT_EQ(set->colorTypeNameOld, ToString(c.type));
        EXPECT_FLOAT_EQ(set->hueOffsetOld, c.hue);
    }
}

TEST_F(ColourScene, ColourSetWithoutWidgetWarnsAndStaysOff)
{
    LogCapture log;
    auto object = SceneObject::Create("Bare");
    auto* set = object->AddComponent<UIColorSet>().get();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Bare'"));
    EXPECT_FALSE(set->Enabled());

    // A widget of another object is not coloured: the set takes its own object's widget.
    auto other = SceneObject::Create("Other");
    auto* otherWidget = other->AddComponent<UI::Widget>().get();
    auto mine = SceneObject::Create("Mine");
    mine->SetActive(false);
    auto* myWidget = mine->AddComponent<UI::Widget>().get();
    auto* set2 = mine->AddComponent<UIColorSet>().get();
    set2->uIWidget = Ref<UI::Widget>(otherWidget);
    set2->colorType = UIColorType::Money;
    mine->SetActive(true);
    ExpectColor(myWidget->GetColor(), Color(1, 0.5f, 0, 1));
    ExpectColor(otherWidget->GetColor(), Color::White());
}

TEST_F(ColourScene, ManagerIsSingleKeptAcrossLoadsAndFeedsTheAlertHooks)
{
    EXPECT_EQ(UIColorManager::Instance(), manager);
    auto second = SceneObject::Create("SecondManager");
    second->AddComponent<UIColorManager>();
    Scenes::Register("Next", [] {});
    Scenes::Load("Next");
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(UIColorManager::Instance(), manager);
    EXPECT_EQ(SceneObject::Find("SecondManager"), nullptr);

    auto hooked = UIColorManager::NamedColor("Money");
    ASSERT_TRUE(hooked);
    ExpectColor(*hooked, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(UIColorManager::FadedAlphaHex(), std::optional<std::string>("808080"));

    LogCapture log;
    manager->colorLibrary.reset();
    ExpectColor(manager->GetColor(UIColorType::Money), Color::Magenta());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No UIColorLibrary selected in UIColorManager!"));
    EXPECT_FALSE(UIColorManager::FadedAlphaHex());
    manager->SetColor(UIColorType::Money, Color::White());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    SceneObject::DestroyImmediate(managerObject.get());
    EXPECT_EQ(UIColorManager::Instance(), nullptr);
    EXPECT_FALSE(UIColorManager::NamedColor("Money"));
}

} // namespace
