#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Ruvex {
class Car;
}

// Switches between plain camera controllers: one enabled at a time, or the replay controller.
// It leaves the camera manager alone but holds its tournament rule: no switching while a race
// is held at first person.
class CameraSwitch : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CameraSwitch)
    CameraSwitch() = default;
    CameraSwitch(const CameraSwitch&) = default;

    Platform::Ref<Ruvex::Car> m_target;
    std::vector<Platform::Ref<Platform::Component>> m_cameras;
    Platform::Ref<Platform::Component> m_replayCameraCtrl;
    int m_curCtrlIndex = 0;

    // Enables entry index and disables the others; -1 disables all.
    void SwitchCameraCtrl(int cameraCtrlIndex);
    void NextCameraCtrl();
    void SetReplayMode(bool onOff);

    void OnCreate() override;
    void OnStart() override;
};
