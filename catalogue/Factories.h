#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/TemplateResourceManager.h"
#include "profile/ProfileServices.h"

// The factories as far as the profile reads them: their id maps and the catalogue data of each
// part. One instance of each kind is current; the first to register stays.
template <class Derived, class Data>
class PartFactory : public TemplateResourceManager {
public:
    std::map<std::string, Data, std::less<>> Parts;

    const Data* Get(std::string_view name) const {
        auto it = Parts.find(name);
        return it == Parts.end() ? nullptr : &it->second;
    }

    static Derived* Instance() { return s_instance; }
    // False when another instance is already current.
    static bool Register(Derived* factory) {
        if (s_instance && s_instance != factory) return false;
        s_instance = factory;
        return true;
    }
    static void Unregister(Derived* factory) {
        if (s_instance == factory) s_instance = nullptr;
    }

private:
    static inline Derived* s_instance = nullptr;
};

class CarFactory : public PartFactory<CarFactory, ProfileCatalogue::ChassisData> {
protected:
    const char* LogTag() const override { return "[CarFactory] "; }
};

class SkinFactory : public PartFactory<SkinFactory, ProfileCatalogue::SkinData> {
protected:
    const char* LogTag() const override { return "[SkinFactory] "; }
};

class EngineFactory : public PartFactory<EngineFactory, ProfileCatalogue::EngineData> {
protected:
    const char* LogTag() const override { return "[EngineFactory] "; }
};

// Rims and tyre rubbers share the tyre factory's id space.
class TireFactory : public TemplateResourceManager {
public:
    std::map<std::string, ProfileCatalogue::AlloyData, std::less<>> Alloys;
    std::map<std::string, ProfileCatalogue::RubberData, std::less<>> Rubbers;

    const ProfileCatalogue::AlloyData* GetAlloyData(std::string_view name) const;
    const ProfileCatalogue::RubberData* GetRubberData(std::string_view name) const;

    static TireFactory* Instance() { return s_instance; }
    static bool Register(TireFactory* factory);
    static void Unregister(TireFactory* factory);

protected:
    const char* LogTag() const override { return "[TireFactory] "; }

private:
    static inline TireFactory* s_instance = nullptr;
};

// The levels by name; a level's persistent id keys its statistics in the profile.
class LevelFactory : public TemplateResourceManager {
public:
    static LevelFactory* Instance() { return s_instance; }
    static bool Register(LevelFactory* factory);
    static void Unregister(LevelFactory* factory);

protected:
    const char* LogTag() const override { return "[LevelFactory] "; }

private:
    static inline LevelFactory* s_instance = nullptr;
};
