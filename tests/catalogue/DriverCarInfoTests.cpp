/*
 * Runs the driver panel through engine frames and checks what its label, picture, position and
 * alpha show. The fixture registers two small textures, builds the widget tree by hand and
 * switches the panel on only when it is wired. Tests ask for a driver by picture name and run
 * frames until the load has arrived, been replaced or timed out. The texture registry, load delay
 * and console logging are static and outlive a test, so the destructor resets them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/store/driver/UIDriverCarInfo.h"
#include "core/quality/TextureResources.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/Widget.h"

using namespace Platform;

namespace {

// The panel with two drivers whose pictures take `loadFrames` frames to arrive; frames are 0.1 s.
class DriverInfoTest : public ::testing::Test {
protected:
    DriverInfoTest()
    {
        Log::SetConsoleEnabled(false);
        TextureResources::Clear();
        for (const char* name : {"Ann_Car_Unlock", "Bob_Car_Unlock"})
            TextureResources::Register(std::string("UI/Driver/") + name, std::make_shared<Texture2D>(4, 4));
        root = SceneObject::Create("DriverInfo");
        auto widgetObject = SceneObject::Create("Info", root.get());
        auto* widget = widgetObject->AddComponent<UI::Widget>().get();
        // The handle from Create is dropped at once here; the picture lives on because its parent
        // holds it, so a plain pointer is enough.
        auto* picture = SceneObject::Create("Picture", widgetObject.get())->AddComponent<UI::TextureWidget>().get();
        auto* name = SceneObject::Create("Name", widgetObject.get())->AddComponent<UI::Label>().get();
        // The panel is added and wired while root is inactive, so the activation at the end meets
        // a panel with its widgets and driver list already set.
        root->SetActive(false);
        panel = root->AddComponent<UIDriverCarInfo>().get();
        panel->InfoWidget = Ref<UI::Widget>(widget);
        panel->PictureUITexture = Ref<UI::TextureWidget>(picture);
        panel->NameLabel = Ref<UI::Label>(name);
        panel->DriverCarInfoList = {{"Ann", "Ann_Car_Unlock", "https://example.com/ann", nullptr},
                                    {"Bob", "Bob_Car_Unlock", "https://example.com/bob", nullptr}};
        root->SetActive(true);
    }
    ~DriverInfoTest() override
    {
        // The scene goes first, so the panel is taken down while its textures are still
        // registered.
        root.reset();
        TextureResources::SetAsyncLoadFrames(1);
        TextureResources::Clear();
        Log::SetConsoleEnabled(true);
    }
    void Frames(int n) { engine.RunFrames(n, 0.1f); }
    std::string Shown() const { return panel->NameLabel->Text(); }
    float X() const { return panel->InfoWidget->GetTransform().LocalPosition().x; }

    Engine engine;
    std::shared_ptr<SceneObject> root;
    // Borrowed from root, and dangling once root is reset.
    UIDriverCarInfo* panel = nullptr;
};

TEST_F(DriverInfoTest, ADriverIsShownOnceItsPictureArrivesAndAtOnceTheNextTime)
{
    TextureResources::SetAsyncLoadFrames(3);
    // Start values that a show has to overwrite with x = 440, y = 0 and alpha 1.
    panel->InfoWidget->GetTransform().SetLocalPosition(Vec3(-900, 5, 0));
    panel->InfoWidget->SetAlpha(0.0f);
    panel->UpdateUI("Ann_Car_Unlock");
    EXPECT_EQ(Shown(), "") << "not before the picture";
    Frames(5);
    EXPECT_EQ(Shown(), "Ann");
    EXPECT_FLOAT_EQ(X(), 440.0f);
    EXPECT_FLOAT_EQ(panel->InfoWidget->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(panel->InfoWidget->Alpha(), 1.0f);
    ASSERT_NE(panel->DriverCarInfoList[0].Picture, nullptr);
    EXPECT_EQ(panel->PictureUITexture->MainTexture(), panel->DriverCarInfoList[0].Picture);

    panel->HideUI();
    Frames(1);
    EXPECT_FLOAT_EQ(panel->InfoWidget->Alpha(), 0.0f);
    panel->UpdateUI("Ann_Car_Unlock");
    EXPECT_FALSE(panel->IsLoading()) << "a loaded picture shows at once";
    EXPECT_FLOAT_EQ(panel->InfoWidget->Alpha(), 1.0f) << "the show stops the fade";
    // One more frame would lower the alpha again if the fade begun by HideUI were still running.
    Frames(1);
    EXPECT_FLOAT_EQ(panel->InfoWidget->Alpha(), 1.0f);
}

TEST_F(DriverInfoTest, CentringAnotherDriverWhileLoadingShowsOnlyTheSecond)
{
    TextureResources::SetAsyncLoadFrames(4);
    panel->UpdateUI("Ann_Car_Unlock");
    // Two of Ann's four frames pass, so her picture would arrive two frames after Bob is asked
    // for, and two before his own.
    Frames(2);
    panel->UpdateUI("Bob_Car_Unlock");
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        // Only changes are stored, so a name shown for a single frame still leaves an entry and
        // fails the comparison.
        if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Bob"}));
    EXPECT_EQ(panel->DriverCarInfoList[0].Picture, nullptr) << "the first load was stopped";
}

TEST_F(DriverInfoTest, APictureSlowerThanTheTimeOutShowsNothing)
{
    TextureResources::SetAsyncLoadFrames(30);
    LogCapture log;
    panel->UpdateUI("Ann_Car_Unlock");
    // The load needs 30 frames, 3 s, and 40 are run, so a picture accepted late would still show
    // up in the label.
    Frames(40);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No picture for driver 'Ann' found or load failed."));
}

TEST_F(DriverInfoTest, UnknownDriversAreLoggedAndTheDictionaryIsBuiltOnce)
{
    // Capture starts before the first lookup, because that lookup builds the dictionary and logs
    // it.
    LogCapture log;
    panel->UpdateUI("Nobody");
    panel->UpdateUI("Nobody");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dictionary does not contain key 'Nobody'."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Driver info not found for 'Nobody'."));
    int builds = 0;
    for (const auto& e : log.Entries()) builds += e.text == "Initializing dictionary.";
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(panel->CurrentDriver(), nullptr);
    EXPECT_FALSE(panel->IsLoading());
}

TEST_F(DriverInfoTest, OldPicturesAreDroppedWhenAskedAndAllWhenThePanelIsDisabled)
{
    panel->UnloadOldPicture = true;
    panel->UpdateUI("Ann_Car_Unlock");
    Frames(3);
    ASSERT_NE(panel->DriverCarInfoList[0].Picture, nullptr);
    panel->UpdateUI("Bob_Car_Unlock");
    // No frame has run since the request: the old picture is dropped inside UpdateUI, not when the
    // new one arrives.
    EXPECT_EQ(panel->DriverCarInfoList[0].Picture, nullptr);
    EXPECT_FALSE(TextureResources::IsLoaded("UI/Driver/Ann_Car_Unlock"));
    Frames(3);
    ASSERT_NE(panel->DriverCarInfoList[1].Picture, nullptr);
    root->SetActive(false);
    EXPECT_EQ(panel->DriverCarInfoList[1].Picture, nullptr);
    EXPECT_FALSE(TextureResources::IsLoaded("UI/Driver/Bob_Car_Unlock"));
}

} // namespace
