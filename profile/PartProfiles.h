#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/ColorProfile.h"
#include "profile/IntIDs.h"

// An owned engine.
class EngineProfile {
public:
    int32_t TargetEngineFactoryID = IntIDs::NULL_ID;
    float _fUpgradeLevel = 0.0f; // 0 stock .. 1 fully upgraded
    bool _bIsEngineBlown = false;

    EngineProfile() = default;
    EngineProfile(std::string_view engineName, float upgradeLevel, bool blown);

    // Through the engine factory's maps; nullopt when the id is unknown.
    std::optional<std::string> _strEngineName() const;
    // False (and logged) when the factory does not know the name.
    bool Set_strEngineName(std::string_view name);

    std::shared_ptr<EngineProfile> Clone() const;

    friend bool operator==(const EngineProfile&, const EngineProfile&) = default;
};

struct TireProfileInternal {
    std::shared_ptr<::ColorProfile> ColorProfile;
    friend bool operator==(const TireProfileInternal& a, const TireProfileInternal& b);
};

// An owned tyre.
class TireProfile {
public:
    int32_t TargetTireFactoryID = IntIDs::NULL_ID;
    float _fTireWear = 1.0f; // 1 new .. 0 worn through
    std::shared_ptr<TireProfileInternal> Internals = std::make_shared<TireProfileInternal>();

    TireProfile() = default;

    std::optional<std::string> _strTireName() const;
    bool Set_strTireName(std::string_view name);

    // The own colour, else the rubber's default (stored as own colour when paintable).
    std::shared_ptr<ColorProfile> GetColorProfile();
    void SetColorProfile(std::shared_ptr<ColorProfile> colour, bool skipCheck = false);

    std::shared_ptr<TireProfile> Clone() const;

    friend bool operator==(const TireProfile& a, const TireProfile& b);
};

struct SkinProfileInternal {
    std::shared_ptr<::ColorProfile> ColorProfile;
    friend bool operator==(const SkinProfileInternal& a, const SkinProfileInternal& b);
};

// An owned paint skin.
class SkinProfile {
public:
    int32_t TargetSkinFactoryID = IntIDs::NULL_ID;
    float burnValue = 0.0f; // above 0 is burnt
    std::shared_ptr<SkinProfileInternal> Internals = std::make_shared<SkinProfileInternal>();

    SkinProfile() = default;

    // "" (logged) when the skin factory does not know the id.
    std::string _strSkinName() const;
    bool Set_strSkinName(std::string_view name);

    std::shared_ptr<ColorProfile> GetColorProfile();
    void SetColorProfile(std::shared_ptr<ColorProfile> colour);

    // The burn value is not copied.
    std::shared_ptr<SkinProfile> Clone() const;

    friend bool operator==(const SkinProfile& a, const SkinProfile& b);
};

struct AlloyProfileInternal {
    std::shared_ptr<::ColorProfile> ColorProfile;
    friend bool operator==(const AlloyProfileInternal& a, const AlloyProfileInternal& b);
};

// An owned rim (rims share the tyre factory's id space).
class AlloyProfile {
public:
    int32_t TargetAlloyFactoryID = IntIDs::NULL_ID;
    std::shared_ptr<AlloyProfileInternal> Internals = std::make_shared<AlloyProfileInternal>();

    AlloyProfile() = default;
    explicit AlloyProfile(std::string_view alloyName);

    // "" when the tyre factory does not know the id.
    std::string _strAlloyName() const;
    bool Set_strAlloyName(std::string_view name);

    std::shared_ptr<ColorProfile> GetColorProfile();
    void SetColorProfile(std::shared_ptr<ColorProfile> colour);

    std::shared_ptr<AlloyProfile> Clone() const;

    friend bool operator==(const AlloyProfile& a, const AlloyProfile& b);
};
