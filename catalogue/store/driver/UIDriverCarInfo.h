#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/TestDriveManager.h"
#include "core/Singleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform {
class ClipPlayer;
namespace UI {
class AlphaTween;
class Label;
class TextureWidget;
class Widget;
} // namespace UI
} // namespace Platform

// The driver-car store's info panel: the centred driver car's picture and name. Pictures load
// on demand from "UI/Driver/<unlock name>"; only one load runs at a time.
class UIDriverCarInfo : public Singleton<UIDriverCarInfo> {
public:
    PLATFORM_CLONEABLE(UIDriverCarInfo)
    UIDriverCarInfo() = default;
    UIDriverCarInfo(const UIDriverCarInfo& other);

    Platform::Ref<Platform::UI::Widget> InfoWidget;
    Platform::Ref<Platform::UI::TextureWidget> PictureUITexture;
    Platform::Ref<Platform::UI::Label> NameLabel;
    Platform::Ref<Platform::ClipPlayer> Animation; // plays its default clip to show the panel
    float DefaultPos = 440.0f;                      // x when shown
    float _loadTimeOutTime = 1.0f;                  // seconds of real time
    bool UnloadOldPicture = false;
    std::vector<DriverCarInfo> DriverCarInfoList;
    Platform::Event<DriverCarInfo&> OnPictureLoaded;

    // The record of that unlock name; none (logged) when the list has none.
    DriverCarInfo* GetDriverCarInfo(const std::string& unlockName);
    const DriverCarInfo* CurrentDriver() const { return Current(); }
    // Shows that driver's info, loading the picture first when needed.
    void UpdateUI(const std::string& unlockName);
    void HideUI();
    bool IsLoading() const { return m_load.IsRunning(); }

    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    DriverCarInfo* Current() const;
    void ShowDriverInfo(DriverCarInfo& driver);
    Platform::Routine LoadPicture(std::string unlockName);
    void Forget(DriverCarInfo& driver);

    std::map<std::string, size_t> m_dict; // unlock name -> list position
    bool m_dictBuilt = false;
    std::string _currentDriver; // unlock name, "" for none
    Platform::Ref<Platform::UI::AlphaTween> _tweenAlpha;
    Platform::RoutineHandle m_load;
};
