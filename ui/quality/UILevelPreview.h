#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform {
class SceneObject;
class Texture;
namespace UI {
class TextureWidget;
}
} // namespace Platform

// Shows the preview image of a level, "<ResourcePath><level name>", loaded in the background
// while the component is active; a newer request cancels the running one.
class UILevelPreview : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILevelPreview)
    UILevelPreview() = default;
    UILevelPreview(const UILevelPreview& other);

    Platform::Ref<Platform::UI::TextureWidget> PrievewUITexture;
    std::string ResourcePath = "UI/LevelPreview/";
    bool LoadAsync = true;
    float _loadTimeOutTime = 1.0f;

    void UpdateLevelPreview(const std::string& levelName);
    bool IsLoading() const { return _isLoading; }
    const std::string& LoadedLevelName() const { return _loadedLevelName; }

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    bool _isLoading = false;
    std::string _loadedLevelName;

private:
    Platform::Routine LoadInBackground(std::string levelName);
    void Show(const std::string& levelName, const std::shared_ptr<Platform::Texture>& texture);
    void WarnMissing(const std::string& levelName) const;
};

// The race-selection screen's level choice, as the preview follows it.
class IRaceLevelSelection {
public:
    virtual ~IRaceLevelSelection() = default;
    virtual Platform::Event<Platform::SceneObject*>& LevelSelectEvent() = 0;
    // The level selection object now chosen; none when there is none.
    virtual Platform::SceneObject* SelectedRaceMetadata() const = 0;
};

// A preview that follows the level chosen on a race-selection state.
class UILevelPreviewRaceSelect : public UILevelPreview {
public:
    PLATFORM_CLONEABLE(UILevelPreviewRaceSelect)
    UILevelPreviewRaceSelect() = default;
    UILevelPreviewRaceSelect(const UILevelPreviewRaceSelect& other);

    // Finds the level metadata component on a level selection object and returns that
    // component's object, or none. Until the catalogue installs its own, any component whose
    // class name ends in "LevelMetaData" counts.
    using MetaDataFinder = std::function<Platform::SceneObject*(Platform::SceneObject&)>;
    static void SetMetaDataFinder(MetaDataFinder finder);

    // The state is a component that offers the level choice.
    void AttachToStateMachine(IRaceLevelSelection* raceSelectState);
    void OnLevelSelect(Platform::SceneObject* levelObject);

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    IRaceLevelSelection* Parent() const;
    void Follow(IRaceLevelSelection& state);

    Platform::Ref<Platform::Component> ParentRaceOptionsState;
};
