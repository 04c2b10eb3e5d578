/*
 * Stands in for a stored profile: it registers with UIProfileLink while it lives, so code that
 * reads settings through the link gets the values a test has put into the public members.
 */
#pragma once

#include "ui/widgets/UIProfileLink.h"

#include <map>

// A profile held in memory for the UI's tests; installed while it lives.
class FakeUIProfile : public UIProfileLink::IProfile {
public:
    FakeUIProfile() { UIProfileLink::Install(this); }
    ~FakeUIProfile() override { UIProfileLink::Uninstall(this); }
    // The link is given this object's address, so a copy would be an object that was never
    // installed but still calls Uninstall when it dies.
    FakeUIProfile(const FakeUIProfile&) = delete;
    FakeUIProfile& operator=(const FakeUIProfile&) = delete;

    bool loaded = true;
    std::map<UIProfileLink::FloatField, float> floats{
        {UIProfileLink::FloatField::MusicVolume, 1.0f},
        {UIProfileLink::FloatField::EffectsVolume, 1.0f},
        {UIProfileLink::FloatField::UIVolume, 1.0f},
        {UIProfileLink::FloatField::DrivingControlSize, 0.5f},
    };
    std::map<UIProfileLink::IntField, int> ints;

    bool IsLoaded() const override { return loaded; }
    float GetFloat(UIProfileLink::FloatField field) const override
    {
        auto it = floats.find(field);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloat(UIProfileLink::FloatField field, float value) override { floats[field] = value; }
    int GetInt(UIProfileLink::IntField field) const override
    {
        auto it = ints.find(field);
        // An integer field that was never set reads as 1, while a missing float reads as 0.
        return it == ints.end() ? 1 : it->second;
    }
    void SetInt(UIProfileLink::IntField field, int value) override { ints[field] = value; }
};
