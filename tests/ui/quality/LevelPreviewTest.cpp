/*
 * Checks that a level preview shows the image registered for a level's name, releases the one
 * before it, and keeps the shown image when a new one cannot be found. Direct loads show within
 * the call, while background loads need frames and can be overtaken or time out. The race-select
 * variant gets its level names from a selection state, by event and by reading the current
 * selection. The tests observe all this through the name of the widget's texture and the load
 * records of TextureResources.
 */
#include <string>

#include "core/quality/TextureResources.h"
#include "platform/engine/Event.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextureWidget.h"
#include "ui/quality/UILevelPreview.h"
#include "ui/transitions/UITestWorld.h"

namespace UITest {
namespace {

using Platform::SceneObject;

std::shared_ptr<Platform::Texture2D> Image(const char* name)
{
    // The name is what the tests compare; the size plays no part.
    auto texture = std::make_shared<Platform::Texture2D>(4, 2);
    texture->name = name;
    return texture;
}

class Preview : public World {
protected:
    Preview()
    {
        // The texture registry is static, so entries and load counts of earlier tests are cleared
        // before the images are registered.
        TextureResources::Clear();
        TextureResources::Register("UI/LevelPreview/Docks", Image("Docks"));
        TextureResources::Register("UI/LevelPreview/Quarry", Image("Quarry"));
        object = SceneObject::Create("Preview", uiRoot.get());
        widget = object->AddComponent<Platform::UI::TextureWidget>().get();
    }
    ~Preview() override { TextureResources::Clear(); }

    template <class T>
    T* Make()
    {
        // The widget is assigned after the component was added, so it must be set here before the
        // first preview request.
        T* preview = object->AddComponent<T>().get();
        preview->PrievewUITexture = widget;
        return preview;
    }
    // An empty string means that the widget has no texture yet.
    std::string Shown() const { return widget->MainTexture() ? widget->MainTexture()->name : ""; }

    std::shared_ptr<SceneObject> object;
    Platform::UI::TextureWidget* widget = nullptr;
};

TEST_F(Preview, WithoutBackgroundLoadsTheImageShowsAtOnceAndTheOldOneIsReleased)
{
    auto* preview = Make<UILevelPreview>();
    preview->LoadAsync = false;
    preview->UpdateLevelPreview("Docks");
    EXPECT_EQ(Shown(), "Docks");
    // Asking for the level already shown must not load again, so the count stays at one.
    preview->UpdateLevelPreview("Docks");
    EXPECT_EQ(TextureResources::LoadCount("UI/LevelPreview/Docks"), 1);

    preview->UpdateLevelPreview("Quarry");
    EXPECT_EQ(Shown(), "Quarry");
    EXPECT_FALSE(TextureResources::IsLoaded("UI/LevelPreview/Docks"));

    // Nothing is registered for this level. The old image may be released only once a new one is
    // there, or the widget would go blank.
    preview->UpdateLevelPreview("Moon");
    EXPECT_EQ(Shown(), "Quarry") << "a missing image keeps the one shown";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "No preview image for level 'Moon' found!"));
}

TEST_F(Preview, ANewerBackgroundRequestCancelsTheRunningOne)
{
    // Docks is asked for at frame 0 and would be ready at 3; Quarry is asked for at frame 1 and is
    // ready at 4. At frame 3 nothing may show, and by frame 5 Quarry must.
    TextureResources::SetAsyncLoadFrames(3);
    auto* preview = Make<UILevelPreview>();
    preview->UpdateLevelPreview("Docks");
    EXPECT_TRUE(preview->IsLoading());
    Frame();
    preview->UpdateLevelPreview("Quarry");
    Frames(2);
    EXPECT_EQ(Shown(), "") << "the first load finished, but was not shown";
    Frames(2);
    EXPECT_EQ(Shown(), "Quarry");
    EXPECT_FALSE(preview->IsLoading());
    EXPECT_EQ(preview->LoadedLevelName(), "Quarry");

    preview->UpdateLevelPreview("Docks");
    // One frame more than the load takes.
    Frames(4);
    EXPECT_EQ(Shown(), "Docks");
    EXPECT_FALSE(TextureResources::IsLoaded("UI/LevelPreview/Quarry")) << "released on the background path too";
}

TEST_F(Preview, ABackgroundLoadGivesUpAfterItsTimeout)
{
    TextureResources::SetAsyncLoadFrames(100);
    auto* preview = Make<UILevelPreview>();
    // The load would need 100 frames and only ten are run, so loading can have ended only through
    // the timeout.
    preview->_loadTimeOutTime = 0.1f;
    preview->UpdateLevelPreview("Docks");
    Frames(10);
    EXPECT_FALSE(preview->IsLoading());
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "No preview image for level 'Docks' found!"));
}

// A race-selection state as the preview sees it.
class RaceSelect : public Platform::Component, public IRaceLevelSelection {
public:
    Platform::Event<SceneObject*> onSelect;
    // Separate from the event: raising onSelect does not change it, so a test can let the two
    // differ.
    SceneObject* selected = nullptr;
    Platform::Event<SceneObject*>& LevelSelectEvent() override { return onSelect; }
    SceneObject* SelectedRaceMetadata() const override { return selected; }
};

// Stands for the catalogue's level metadata on a selection object.
class LevelMetaData : public Platform::Component {};

TEST_F(Preview, TheRaceSelectPreviewFollowsTheChosenLevel)
{
    auto* state = SceneObject::Create("RaceSelect")->AddComponent<RaceSelect>().get();
    auto docks = SceneObject::Create("Docks");
    // The component marks the object as a level; the object's own name picks the image.
    docks->AddComponent<LevelMetaData>();
    auto quarry = SceneObject::Create("Quarry");
    quarry->AddComponent<LevelMetaData>();
    state->selected = docks.get();

    auto* preview = Make<UILevelPreviewRaceSelect>();
    preview->LoadAsync = false;
    preview->AttachToStateMachine(state);
    // Attaching again to the same state must not subscribe twice, or each selection would be
    // handled twice.
    preview->AttachToStateMachine(state);
    EXPECT_EQ(Shown(), "Docks");
    EXPECT_EQ(state->onSelect.Count(), 1u) << "held once";

    state->onSelect.Raise(quarry.get());
    EXPECT_EQ(Shown(), "Quarry");

    // Disabling drops the subscription, and enabling takes it up again on the remembered state
    // without a new attach. The level is then read from the state, which still says Docks although
    // the last event said Quarry.
    object->SetActive(false);
    EXPECT_EQ(state->onSelect.Count(), 0u);
    object->SetActive(true);
    EXPECT_EQ(state->onSelect.Count(), 1u);
    EXPECT_EQ(Shown(), "Docks") << "shows the level now selected again";

    auto plain = SceneObject::Create("Plain");
    // An object without level metadata is reported and leaves the image alone.
    state->onSelect.Raise(plain.get());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "No LevelMetaData found!"));
    EXPECT_EQ(Shown(), "Docks");
}

} // namespace
} // namespace UITest
