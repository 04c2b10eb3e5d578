#pragma once

#include <functional>
#include <memory>

#include "core/ComponentLogging.h"

class ProfileSave;

// Where a save source keeps its copy.
enum class SaveSource { Local = 0, Cloud = 1 };

// One source of the player's save. The engine's pause and quit hooks reach the source through
// its SaveBeforePause, SaveBeforeQuit and SaveAfterPause; the rest is the source's own load,
// save and conflict handling. A cloud source (the backend account's saved game) implements the
// same operations.
class ISaveSourceHandler {
public:
    using OnComplete = std::function<void()>;
    // (mine, theirs)
    using OnConflict = std::function<void(std::shared_ptr<ProfileSave>, std::shared_ptr<ProfileSave>)>;

    virtual ~ISaveSourceHandler() = default;
    virtual SaveSource Source() const = 0;
    // Saves at once, without callbacks; a save already being written is left to finish.
    virtual void SaveBeforePause() = 0;
    virtual void SaveBeforeQuit() = 0;
    virtual void SaveAfterPause(OnComplete onComplete, OnConflict onConflict) = 0;
    virtual void Save(OnComplete onComplete, OnConflict onConflict) = 0;
    virtual void Load(OnComplete onComplete, OnConflict onConflict, std::shared_ptr<ProfileSave> defaultSave) = 0;
    virtual std::shared_ptr<ProfileSave> GetActiveProfileSave() const = 0;
    virtual void ResolveActiveConflict(std::shared_ptr<ProfileSave> resolveDecision, OnConflict onConflict) = 0;
    virtual bool IsInConflict() const = 0;
    // Removes the handler (its component).
    virtual void CleanUp() = 0;
    virtual void DeleteSave() = 0;
    virtual void ResetSave() = 0;
};

// A handler that lives on a scene object: going to the background saves before the pause and
// again after it when a save had to wait; a quit saves before the engine stops.
class SaveSourceHandlerComponent : public ComponentLogging, public ISaveSourceHandler {
public:
    void OnPause(bool paused) override {
        if (paused) SaveBeforePause();
        else SaveAfterPause(nullptr, nullptr);
    }
    void OnQuit() override { SaveBeforeQuit(); }
    void CleanUp() override;

    // The engine's save source, made on an object kept across loads when missing.
    static ISaveSourceHandler* Current();
};

// The save source of this platform's own copy: the save system's live profile, written by the
// save system to "/Save.dat" (and its generations). A save is refused while the store is busy
// with another one or in conflict; a pause save refused so is made after the pause, once the
// store is idle. A hook that comes while a save of this handler runs does not start another.
class LocalSaveSourceHandler : public SaveSourceHandlerComponent {
public:
    PLATFORM_CLONEABLE(LocalSaveSourceHandler)
    LocalSaveSourceHandler() = default;
    LocalSaveSourceHandler(const LocalSaveSourceHandler& other) : SaveSourceHandlerComponent(other) {}

    SaveSource Source() const override { return SaveSource::Local; }
    void SaveBeforePause() override;
    void SaveBeforeQuit() override;
    void SaveAfterPause(OnComplete onComplete, OnConflict onConflict) override;
    void Save(OnComplete onComplete, OnConflict onConflict) override;
    void Load(OnComplete onComplete, OnConflict onConflict, std::shared_ptr<ProfileSave> defaultSave) override;
    std::shared_ptr<ProfileSave> GetActiveProfileSave() const override;
    void ResolveActiveConflict(std::shared_ptr<ProfileSave> resolveDecision, OnConflict onConflict) override;
    bool IsInConflict() const override;
    void DeleteSave() override;
    void ResetSave() override;

    bool IsWriting() const { return m_writing; }
    bool HasPendingSave() const { return m_pending; }

private:
    // Starts a save of the live profile; false (and pending when asked) when it cannot now.
    bool SaveNow(const char* why, bool keepPending, std::function<void(bool)> done = nullptr);
    Platform::Routine SaveWhenIdle(OnComplete onComplete);

    std::shared_ptr<ProfileSave> _activeProfileSave;
    bool m_writing = false;
    bool m_pending = false;
};
