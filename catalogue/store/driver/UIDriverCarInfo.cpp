/*
 * Turns an unlock name into a visible panel. UpdateUI looks the record up; if it already holds its
 * picture, ShowDriverInfo runs at once, otherwise LoadPicture polls a texture request frame by
 * frame, stores the result in the record and raises OnPictureLoaded, to which ShowDriverInfo is
 * subscribed. Lookups go through m_dict, an index built on first use, and _currentDriver remembers
 * by name whose record was asked for last. Pictures stay in their records until Forget releases
 * them, either on a change of driver or in OnDisable.
 */
#include "catalogue/store/driver/UIDriverCarInfo.h"

#include "core/quality/TextureResources.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Routine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

// A copy keeps the scene values and builds its own dictionary and loads.
UIDriverCarInfo::UIDriverCarInfo(const UIDriverCarInfo& other)
    : Singleton<UIDriverCarInfo>(other), InfoWidget(other.InfoWidget), PictureUITexture(other.PictureUITexture),
      NameLabel(other.NameLabel), Animation(other.Animation), DefaultPos(other.DefaultPos),
      _loadTimeOutTime(other._loadTimeOutTime), UnloadOldPicture(other.UnloadOldPicture),
      DriverCarInfoList(other.DriverCarInfoList)
{
}

// Returns a pointer into DriverCarInfoList, so it must not be held across anything that can resize
// the list. If two records share an unlock name the first one wins, because emplace leaves an
// existing key alone.
DriverCarInfo* UIDriverCarInfo::GetDriverCarInfo(const std::string& unlockName)
{
    if (!m_dictBuilt) {
        Log::Info("Initializing dictionary.", &Object());
        for (size_t i = 0; i < DriverCarInfoList.size(); ++i)
            m_dict.emplace(DriverCarInfoList[i].UnlockName, i);
        m_dictBuilt = true;
    }
    auto it = m_dict.find(unlockName);
    // The position test covers a list that became shorter after the index was built.
    if (it == m_dict.end() || it->second >= DriverCarInfoList.size()) {
        Log::Warning("Dictionary does not contain key '" + unlockName + "'.", &Object());
        return nullptr;
    }
    return &DriverCarInfoList[it->second];
}

// Does not build the index: _currentDriver is non-empty only after GetDriverCarInfo has found that
// name, so the index exists by then. A miss here is silent.
DriverCarInfo* UIDriverCarInfo::Current() const
{
    if (_currentDriver.empty())
        return nullptr;
    auto it = m_dict.find(_currentDriver);
    if (it == m_dict.end() || it->second >= DriverCarInfoList.size())
        return nullptr;
    return const_cast<DriverCarInfo*>(&DriverCarInfoList[it->second]);
}

// Unloads by the same path that LoadPicture requested. A record without a picture is skipped, so
// calling this twice is harmless.
void UIDriverCarInfo::Forget(DriverCarInfo& driver)
{
    if (!driver.Picture)
        return;
    TextureResources::Unload(driver.GetPicturePath());
    driver.Picture.reset();
}

void UIDriverCarInfo::UpdateUI(const std::string& unlockName)
{
    // Must run before _currentDriver is overwritten, because Current() reads it. Asking for the
    // same driver again keeps the picture, which can then be shown without a load.
    if (DriverCarInfo* current = Current(); UnloadOldPicture && current && current->UnlockName != unlockName)
        Forget(*current);
    DriverCarInfo* driver = GetDriverCarInfo(unlockName);
    // An unknown name clears the current driver, while the widgets keep showing what they had.
    _currentDriver = driver ? unlockName : std::string();
    if (driver == nullptr) {
        Log::Error("Driver info not found for '" + unlockName + "'.", &Object());
        return;
    }
    if (driver->Picture) {
        ShowDriverInfo(*driver);
        return;
    }
    // Unsubscribing first keeps a single subscription however often UpdateUI is called; otherwise
    // one load would show the panel several times.
    OnPictureLoaded.Unsubscribe(this, &UIDriverCarInfo::ShowDriverInfo);
    OnPictureLoaded.Subscribe(this, &UIDriverCarInfo::ShowDriverInfo);
    // Stopping the earlier load keeps its late picture from replacing the one requested now.
    m_load.Stop();
    m_load = StartRoutine(LoadPicture(unlockName));
}

// The name is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine UIDriverCarInfo::LoadPicture(std::string unlockName)
{
    DriverCarInfo* driver = GetDriverCarInfo(unlockName);
    if (driver == nullptr)
        co_return;
    const std::string path = driver->GetPicturePath();
    TextureRequest request = TextureResources::LoadAsync(path);
    const double started = Time::RealtimeSinceStartup();
    while (!request.IsDone() && Time::RealtimeSinceStartup() - started < _loadTimeOutTime)
        co_await Wait::NextFrame();
    // The list may have changed while waiting: look the record up again.
    driver = GetDriverCarInfo(unlockName);
    if (driver == nullptr)
        co_return;
    // A request that timed out and one that finished without a texture both end up null here and
    // share the error path.
    std::shared_ptr<Texture> picture = request.IsDone() ? request.Texture() : nullptr;
    if (!picture) {
        Log::Error("No picture for driver '" + driver->DisplayName + "' found or load failed.", &Object());
        co_return;
    }
    // Stored before the event is raised, since ShowDriverInfo reads the picture from the record.
    driver->Picture = std::move(picture);
    OnPictureLoaded.Raise(*driver);
}

// Stops the clip and disables the fade left by HideUI before resetting position and alpha, so
// neither overwrites the reset values; the clip is started last. Each reference is tested on its
// own, so a missing widget does not keep the others from updating.
void UIDriverCarInfo::ShowDriverInfo(DriverCarInfo& driver)
{
    if (ClipPlayer* animation = Animation.Get())
        animation->Stop();
    if (UI::AlphaTween* fade = _tweenAlpha.Get())
        fade->SetEnabled(false);
    if (UI::Widget* widget = InfoWidget.Get()) {
        widget->GetTransform().SetLocalPosition(Vec3(DefaultPos, 0.0f, 0.0f));
        widget->SetAlpha(1.0f);
    }
    if (UI::TextureWidget* picture = PictureUITexture.Get())
        picture->SetMainTexture(driver.Picture);
    if (UI::Label* name = NameLabel.Get())
        name->SetText(driver.DisplayName);
    if (ClipPlayer* animation = Animation.Get())
        animation->Play();
}

void UIDriverCarInfo::HideUI()
{
    UI::Widget* widget = InfoWidget.Get();
    if (widget == nullptr)
        return;
    UI::AlphaTween* fade = UI::AlphaTween::Begin(widget->Object(), 0.0f, 0.0f, 0.0f);
    if (fade != nullptr)
        fade->method = UI::TweenMethod::EaseInOut;
    // Kept so that ShowDriverInfo can disable this fade when the panel is shown again.
    _tweenAlpha = Ref<UI::AlphaTween>(fade);
}

void UIDriverCarInfo::OnDisable()
{
    // The load is stopped first, or it could put a picture into a record that has just been
    // released. _currentDriver stays set, and the next UpdateUI loads again because the record is
    // empty.
    m_load.Stop();
    for (DriverCarInfo& driver : DriverCarInfoList)
        Forget(driver);
}

// A new Ref member has to be added here too, or it keeps the value the copy constructor gave it.
void UIDriverCarInfo::RemapReferences(const CloneMap& map)
{
    InfoWidget = map.Remap(InfoWidget);
    PictureUITexture = map.Remap(PictureUITexture);
    NameLabel = map.Remap(NameLabel);
    Animation = map.Remap(Animation);
    _tweenAlpha = map.Remap(_tweenAlpha);
}
