#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "profile/SaveStore.h"

class ProfileSave;
namespace Platform {
class Component;
}

// The game's conflict resolver: waits for a moment at which the game can be interrupted, then
// opens the conflict screen with both copies; the player's choice goes back to the save system.
// Only readable copies are offered: with one readable copy there is nothing to choose and it
// is taken as it is; with none the conflict is logged and left alone.
class QVConflictResolver : public Nembi::SaveSystems::Full::ConflictResolver<ProfileSave>,
                           public std::enable_shared_from_this<QVConflictResolver> {
public:
    // host: the component the watcher and the deferred choice run on (the save system's).
    explicit QVConflictResolver(Platform::Component* host = nullptr);

    std::shared_ptr<ProfileSave> CurrentMine;
    std::shared_ptr<ProfileSave> CurrentTheirs;
    OnConflictResolved ToCallOnceResolved;

    void BeginConflict(std::vector<std::shared_ptr<ProfileSave>> conflictingSaves,
                       OnConflictResolved onConflictResolved) override;

    // The safe-moment watcher: a routine that waits for the state change to end, for the
    // long-loading state and any loading scene to be left, for the race (or, in the garage, its
    // base state) to be left, then three more frames, and calls onResolutionAllowed.
    static Platform::Routine ConflictResolutionOpertunityWatcher(std::function<void()> onResolutionAllowed);

    void OnResolutionAllowed();
    // The player's choice. While a save is on its way to the server the choice waits for its
    // answer, so neither reply is lost; the choice is never dropped.
    void OnCurrentConflictResolve(std::shared_ptr<ProfileSave> selectedSave);

    // True from BeginConflict until the choice has been handed on.
    bool IsResolving() const { return m_open; }

private:
    Platform::Component* Host() const;

    Platform::Ref<Platform::Component> m_host;
    bool m_open = false;
};
