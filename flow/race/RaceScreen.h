#pragma once

struct RaceSession;
class UICarControlManager;
class UIDrivingInfoPanelManager;
class UIEngineHeat;
class UIGear;
class UIIntro;
class UIInGamePauseManager;
class UIPowerUpMeter;
class UIShifter;
class UISpeedometer;
class UITachometer;
class UITimer;
class UITyreWear;
class UINumber;
namespace Platform::UI {
class Label;
}

// The race screen of a race: its widgets built and bound to the session's car, the freestyle
// targets set from the opponents, the intro and the information widgets set by game mode.
struct RaceScreen {
    UIGear* gear = nullptr;
    UIShifter* shifter = nullptr;
    UISpeedometer* speedometer = nullptr;
    UITachometer* tachometer = nullptr;
    UIEngineHeat* engineHeat = nullptr;
    UITyreWear* tyres = nullptr;
    UITimer* clock = nullptr;
    UINumber* score = nullptr;
    UINumber* reputation = nullptr;
    UIPowerUpMeter* powerUp = nullptr;
    UIDrivingInfoPanelManager* info = nullptr;
    UIIntro* intro = nullptr;
    UIInGamePauseManager* pause = nullptr;
    UICarControlManager* controls = nullptr;

    Platform::UI::Label* GearLabel() const;
    Platform::UI::Label* SpeedLabel() const;
    Platform::UI::Label* ClockLabel() const;
};

RaceScreen BuildRaceScreen(RaceSession& session);
