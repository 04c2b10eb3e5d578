/*
 * Turns a level choice into a shown image. In the race-selection variant, a selection event or an
 * already chosen level reaches OnLevelSelect, which finds the metadata object and passes its name
 * to UpdateLevelPreview. That loads the texture at once or through LoadInBackground, and both ways
 * end in Show or in a warning. _loadedLevelName changes only in Show, so it names the last image
 * that was found, and _isLoading marks a running background load.
 */
#include "ui/quality/UILevelPreview.h"

#include <string_view>

#include "core/quality/TextureResources.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextureWidget.h"

namespace {

// One finder serves all previews; it is empty until SetMetaDataFinder fills it, and OnLevelSelect
// then falls back to FindByClassName.
UILevelPreviewRaceSelect::MetaDataFinder& Finder()
{
    static UILevelPreviewRaceSelect::MetaDataFinder finder;
    return finder;
}

Platform::SceneObject* FindByClassName(Platform::SceneObject& object)
{
    constexpr std::string_view suffix = "LevelMetaData";
    for (const auto& component : object.Components()) {
        if (component->TypeName().ends_with(suffix))
            return &component->Object();
    }
    return nullptr;
}

} // namespace

// The loaded name and the loading flag are not copied, so a copy loads its image afresh even for
// the same level.
UILevelPreview::UILevelPreview(const UILevelPreview& other)
    : Platform::Component(other), PrievewUITexture(other.PrievewUITexture), ResourcePath(other.ResourcePath),
      LoadAsync(other.LoadAsync), _loadTimeOutTime(other._loadTimeOutTime)
{
}

void UILevelPreview::UpdateLevelPreview(const std::string& levelName)
{
    if (levelName == _loadedLevelName)
        return;
    if (LoadAsync && Object().ActiveInHierarchy()) {
        if (_isLoading) {
            // The stopped routine never reaches its own last line, so the flag has to be cleared
            // here.
            StopAllRoutines();
            _isLoading = false;
        }
        StartRoutine(LoadInBackground(levelName));
        return;
    }
    auto texture = TextureResources::Load(ResourcePath + levelName);
    if (!texture) {
        WarnMissing(levelName);
        return;
    }
    Show(levelName, texture);
}

// The name is taken by value because the routine goes on after the caller has returned, when a
// reference could dangle.
Platform::Routine UILevelPreview::LoadInBackground(std::string levelName)
{
    _isLoading = true;
    TextureRequest request = TextureResources::LoadAsync(ResourcePath + levelName);
    // With the default of 1 second, a load begun at 12.0 is given up at 13.0; a timeout then
    // counts as a missing image and leaves the old one showing.
    const double deadline = Platform::Time::RealtimeSinceStartup() + _loadTimeOutTime;
    while (!request.IsDone() && Platform::Time::RealtimeSinceStartup() < deadline)
        co_await Platform::Wait::NextFrame();
    auto texture = request.IsDone() ? request.Texture() : nullptr;
    if (!texture)
        WarnMissing(levelName);
    else
        Show(levelName, texture);
    _isLoading = false;
}

void UILevelPreview::Show(const std::string& levelName, const std::shared_ptr<Platform::Texture>& texture)
{
    if (Platform::UI::TextureWidget* widget = PrievewUITexture.Get()) {
        // The image shown before is released on every path, so browsing levels does not pile
        // up textures.
        if (auto previous = widget->MainTexture(); previous && previous != texture) {
            // If the load returned the very texture already shown, it is kept, since unloading it
            // would take away the image about to be set.
            TextureResources::Unload(*previous);
            widget->SetMainTexture(nullptr);
        }
        widget->SetMainTexture(texture);
    }
    _loadedLevelName = levelName;
}

void UILevelPreview::WarnMissing(const std::string& levelName) const
{
    Platform::Log::Warning("No preview image for level '" + levelName + "' found!", &Object());
}

void UILevelPreview::RemapReferences(const Platform::CloneMap& map) { PrievewUITexture = map.Remap(PrievewUITexture); }

UILevelPreviewRaceSelect::UILevelPreviewRaceSelect(const UILevelPreviewRaceSelect& other)
    : UILevelPreview(other), ParentRaceOptionsState(other.ParentRaceOptionsState)
{
}

void UILevelPreviewRaceSelect::SetMetaDataFinder(MetaDataFinder finder) { Finder() = std::move(finder); }

// The reference is held as a component and cast across to the interface, so the result is null
// both when it is empty and when the component offers no level choice.
IRaceLevelSelection* UILevelPreviewRaceSelect::Parent() const
{
    return dynamic_cast<IRaceLevelSelection*>(ParentRaceOptionsState.Get());
}

void UILevelPreviewRaceSelect::Follow(IRaceLevelSelection& state)
{
    auto& event = state.LevelSelectEvent();
    // Attaching and enabling can both lead here for the same state; unsubscribing first keeps it
    // to one subscription.
    event.Unsubscribe(this, &UILevelPreviewRaceSelect::OnLevelSelect);
    event.Subscribe(this, &UILevelPreviewRaceSelect::OnLevelSelect);
    // The event tells only of later choices, so the present one is fetched directly.
    if (Platform::SceneObject* selected = state.SelectedRaceMetadata())
        OnLevelSelect(selected);
}

void UILevelPreviewRaceSelect::AttachToStateMachine(IRaceLevelSelection* raceSelectState)
{
    // The old state must be left before the reference is overwritten, as Parent finds it through
    // that reference. Passing null just detaches.
    if (IRaceLevelSelection* previous = Parent())
        previous->LevelSelectEvent().Unsubscribe(this, &UILevelPreviewRaceSelect::OnLevelSelect);
    ParentRaceOptionsState = Platform::Ref<Platform::Component>(dynamic_cast<Platform::Component*>(raceSelectState));
    if (raceSelectState != nullptr)
        Follow(*raceSelectState);
}

void UILevelPreviewRaceSelect::OnLevelSelect(Platform::SceneObject* levelObject)
{
    Platform::SceneObject* level = nullptr;
    if (levelObject != nullptr)
        level = Finder() ? Finder()(*levelObject) : FindByClassName(*levelObject);
    if (level == nullptr) {
        Platform::Log::Warning("No LevelMetaData found!", &Object());
        return;
    }
    UpdateLevelPreview(level->Name());
}

void UILevelPreviewRaceSelect::OnEnable()
{
    if (IRaceLevelSelection* state = Parent())
        Follow(*state);
}

// Choices made while disabled are not heard; OnEnable catches up through Follow, which reads the
// current selection.
void UILevelPreviewRaceSelect::OnDisable()
{
    if (IRaceLevelSelection* state = Parent())
        state->LevelSelectEvent().Unsubscribe(this, &UILevelPreviewRaceSelect::OnLevelSelect);
}

void UILevelPreviewRaceSelect::RemapReferences(const Platform::CloneMap& map)
{
    UILevelPreview::RemapReferences(map);
    ParentRaceOptionsState = map.Remap(ParentRaceOptionsState);
}
