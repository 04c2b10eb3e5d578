/*
 * Adapts the live profile to the interface that UIProfileLink works with, and stays registered
 * there for exactly its own lifetime. Getters and setters fetch ProfileSave::Live() on every call
 * and turn the field enum into a member through the private Field overloads, so a replaced profile
 * is used from the next call on. Without a live profile, reads give 0 and writes are dropped.
 */
#pragma once

#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"
#include "ui/widgets/UIProfileLink.h"

#include <functional>

// The UI's view of the live profile, as the game's start-up installs it: the volumes, the control
// size and the remembered tabs are fields of ProfileSave::Live(), counted as loaded while the
// save system holds a profile.
class ProfileSaveLink : public UIProfileLink::IProfile {
public:
    // A caller can pass its own test for "loaded", for instance when a profile is made live
    // without the save system.
    explicit ProfileSaveLink(std::function<bool()> isLoaded = &VelkorSaveSystem::ExistsAndIsInitialized)
        : m_isLoaded(std::move(isLoaded))
    {
        UIProfileLink::Install(this);
    }
    ~ProfileSaveLink() override { UIProfileLink::Uninstall(this); }
    // The registration holds this object's address, so a copy would be a second link that was
    // never installed but still calls Uninstall when destroyed.
    ProfileSaveLink(const ProfileSaveLink&) = delete;
    ProfileSaveLink& operator=(const ProfileSaveLink&) = delete;

    // The order matters: calling an empty std::function throws, so it is checked before the call.
    // The getters and setters do not consult this result.
    bool IsLoaded() const override { return ProfileSave::Live() && m_isLoaded && m_isLoaded(); }

    float GetFloat(UIProfileLink::FloatField field) const override
    {
        const auto& p = ProfileSave::Live();
        return p ? *Field(*p, field) : 0.0f;
    }
    void SetFloat(UIProfileLink::FloatField field, float value) override
    {
        if (const auto& p = ProfileSave::Live())
            *Field(*p, field) = value;
    }
    int GetInt(UIProfileLink::IntField field) const override
    {
        const auto& p = ProfileSave::Live();
        return p ? *Field(*p, field) : 0;
    }
    void SetInt(UIProfileLink::IntField field, int value) override
    {
        if (const auto& p = ProfileSave::Live())
            *Field(*p, field) = value;
    }

private:
    // Reading and writing share this one mapping. The pointer leads into p and is valid only as
    // long as that profile is.
    static float* Field(ProfileSave& p, UIProfileLink::FloatField field)
    {
        switch (field) {
        case UIProfileLink::FloatField::MusicVolume: return &p._fMusicVolume;
        case UIProfileLink::FloatField::EffectsVolume: return &p._fEffectsVolume;
        case UIProfileLink::FloatField::UIVolume: return &p._fUIVolume;
        case UIProfileLink::FloatField::DrivingControlSize: return &p.DrivingControlSize;
        }
        // Reached only by a value outside the cases above; it keeps the result non-null, since
        // callers dereference it unchecked.
        return &p._fUIVolume;
    }
    static int32_t* Field(ProfileSave& p, UIProfileLink::IntField field)
    {
        switch (field) {
        case UIProfileLink::IntField::FreestyleTabSelectedRaceSelect: return &p.FreestyleTabSelectedRaceSelect;
        case UIProfileLink::IntField::FreestyleTabSelectedIntro: return &p.FreestyleTabSelectedIntro;
        case UIProfileLink::IntField::FreestyleTabSelectedSummary: return &p.FreestyleTabSelectedSummary;
        case UIProfileLink::IntField::ChallengeTabSelectedRaceSelect: return &p.ChallengeTabSelectedRaceSelect;
        case UIProfileLink::IntField::ChallengeTabSelectedIntro: return &p.ChallengeTabSelectedIntro;
        case UIProfileLink::IntField::ChallengeTabSelectedSummary: return &p.ChallengeTabSelectedSummary;
        }
        return &p.FreestyleTabSelectedRaceSelect;
    }

    std::function<bool()> m_isLoaded;
};
