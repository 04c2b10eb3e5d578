/*
 * Turns camera controllers on and off by index: OnStart applies the index that OnCreate set to 0,
 * NextCameraCtrl steps it round the list, and replay mode leaves it untouched so that the same
 * controller comes back afterwards.
 */
#include "arena/cameras/CameraSwitch.h"

#include "arena/cameras/CameraManager.h"

void CameraSwitch::OnCreate()
{
    m_curCtrlIndex = 0;
    if (m_cameras.empty()) SetEnabled(false);
}

void CameraSwitch::OnStart()
{
    SwitchCameraCtrl(m_curCtrlIndex);
}

void CameraSwitch::SwitchCameraCtrl(int cameraCtrlIndex)
{
    for (std::size_t i = 0; i < m_cameras.size(); ++i)
        if (Platform::Component* camera = m_cameras[i].Get()) camera->SetEnabled(static_cast<int>(i) == cameraCtrlIndex);
}

void CameraSwitch::NextCameraCtrl()
{
    if (m_cameras.empty() || CameraManager::FirstPersonRuleHolds()) return;
    // With three entries, index 2 steps to (2 + 1) % 3 = 0.
    m_curCtrlIndex = (m_curCtrlIndex + 1) % static_cast<int>(m_cameras.size());
    SwitchCameraCtrl(m_curCtrlIndex);
}

void CameraSwitch::SetReplayMode(bool onOff)
{
    Platform::Component* replay = m_replayCameraCtrl.Get();
    if (!replay) return;
    if (onOff) {
        SwitchCameraCtrl(-1);
        replay->SetEnabled(true);
    } else {
        replay->SetEnabled(false);
        SwitchCameraCtrl(m_curCtrlIndex);
    }
}
