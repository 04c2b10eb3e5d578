#pragma once

#include <optional>

// What the UI reads and writes of the player's live profile. The profile and its save system
// live in a library beside the UI's, so the game installs an implementation at start-up (and
// removes it before it goes). With none installed no profile counts as loaded.
class UIProfileLink {
public:
    enum class FloatField { MusicVolume, EffectsVolume, UIVolume, DrivingControlSize };
    enum class IntField {
        FreestyleTabSelectedRaceSelect,
        FreestyleTabSelectedIntro,
        FreestyleTabSelectedSummary,
        ChallengeTabSelectedRaceSelect,
        ChallengeTabSelectedIntro,
        ChallengeTabSelectedSummary,
    };

    class IProfile {
    public:
        virtual ~IProfile() = default;
        // The save system exists and holds a loaded or freshly made profile.
        virtual bool IsLoaded() const = 0;
        virtual float GetFloat(FloatField field) const = 0;
        virtual void SetFloat(FloatField field, float value) = 0;
        virtual int GetInt(IntField field) const = 0;
        virtual void SetInt(IntField field, int value) = 0;
    };

    static void Install(IProfile* profile) { s_profile = profile; }
    // Only when it is the one installed.
    static void Uninstall(IProfile* profile)
    {
        if (s_profile == profile)
            s_profile = nullptr;
    }

    // The profile while one is loaded, else null.
    static IProfile* Loaded() { return s_profile && s_profile->IsLoaded() ? s_profile : nullptr; }
    static std::optional<float> GetFloat(FloatField field)
    {
        IProfile* p = Loaded();
        return p ? std::optional<float>(p->GetFloat(field)) : std::nullopt;
    }
    static std::optional<int> GetInt(IntField field)
    {
        IProfile* p = Loaded();
        return p ? std::optional<int>(p->GetInt(field)) : std::nullopt;
    }
    // Nothing while no profile is loaded.
    static void SetFloat(FloatField field, float value)
    {
        if (IProfile* p = Loaded())
            p->SetFloat(field, value);
    }
    static void SetInt(IntField field, int value)
    {
        if (IProfile* p = Loaded())
            p->SetInt(field, value);
    }

private:
    static inline IProfile* s_profile = nullptr;
};
