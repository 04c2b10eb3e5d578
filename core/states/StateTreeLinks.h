#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/Event.h"

class RootState;

// What the state tree calls of subsystems built above it (the UI layer, online services,
// tournaments, the stores, the animator). Each owner installs its link at start-up and
// removes it before it goes; a call through a link that is not installed does nothing.
namespace StateTreeLinks {

// Screen family of an atlas set: Garage 0, Driving 1.
enum class UIAtlasType : int { Garage = 0, Driving = 1 };

// Freezes and releases the main camera picture; calls are counted by the freezer.
class ICameraFreezer {
public:
    virtual ~ICameraFreezer() = default;
    virtual void Activate() = 0;
    virtual void Deactive() = 0;
};

// The full-screen fade from black; onDone may be empty.
class IScreenFade {
public:
    virtual ~IScreenFade() = default;
    virtual void FadeFromBlack(std::function<void()> onDone) = 0;
};

// Prepares the atlases of a screen family.
class IAtlasPreparer {
public:
    virtual ~IAtlasPreparer() = default;
    virtual void LoadAtlas(UIAtlasType type) = 0;
};

// A manager that refreshes its data in the background when a level load reaches the garage
// (the friends' scores, the player's tournaments).
class IBackgroundRefresher {
public:
    virtual ~IBackgroundRefresher() = default;
    // The manager's instance exists now.
    virtual bool HasInstance() const = 0;
    // Starts the refresh; returns at once.
    virtual void Refresh() = 0;
};

// An animator that takes named triggers, as the loading screen's root animation.
class ITriggerAnimator {
public:
    virtual ~ITriggerAnimator() = default;
    virtual void SetTrigger(std::string_view name) = 0;
};

void SetCameraFreezer(ICameraFreezer* freezer);
ICameraFreezer* CameraFreezer();
void SetScreenFade(IScreenFade* fade);
IScreenFade* ScreenFade();
void SetAtlasPreparer(IAtlasPreparer* preparer);
IAtlasPreparer* AtlasPreparer();
void SetScoreRefresher(IBackgroundRefresher* refresher);
IBackgroundRefresher* ScoreRefresher();
void SetTournamentRefresher(IBackgroundRefresher* refresher);
IBackgroundRefresher* TournamentRefresher();

// Raised by the first root at its creation, before it deactivates its tree, so that caches of
// states that must be found while still active (the driver-car store state) fill now.
Platform::Event<RootState&>& BeforeTreeDeactivation();

} // namespace StateTreeLinks
