/*
 * Fits sound, smoke and shadow components to a car according to a set of options. Fit works
 * through the options one by one, using Ensure to find or add a component and to learn whether it
 * is new, since new ones get starting values that later calls leave alone. The tyre step first
 * makes sure the scene has a surface table, and the shadow step first supplies the material that
 * new shadows copy.
 */
#include "car/effects/CarDressing.h"

#include "car/effects/DropShadow.h"
#include "car/effects/WheelSmokeKit.h"
#include "car/parts/CarWheelManager.h"
#include "car/sound/CarEngineSounds.h"
#include "car/sound/CarSoundSources.h"
#include "car/sound/REVEngineControl.h"
#include "car/sound/RUVEXTyreSound.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "vehicle/Car.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelAccessor.h"

namespace CarDressing {
namespace {

// Returns the existing component or a new one; `added` is overwritten on each call, so it must be
// read before the next Ensure.
template <class T>
T* Ensure(Platform::SceneObject& object, bool& added)
{
    T* found = object.GetComponent<T>();
    added = !found;
    return found ? found : object.AddComponent<T>().get();
}

std::shared_ptr<Platform::Material> ShadowMaterial()
{
    // Built on the first call and kept for the life of the program, so later calls return the same
    // black, 55 percent opaque material.
    static std::shared_ptr<Platform::Material> material;
    if (!material) {
        material = std::make_shared<Platform::Material>(Platform::Shader::Find("Projector/Multiply"), "CarShadow");
        material->SetMainColor(Platform::Color(0.0f, 0.0f, 0.0f, 0.55f));
    }
    return material;
}

} // namespace

void EnsureSurfaceSounds()
{
    // A provider already in the scene wins and is left untouched, so this can be called for each
    // car.
    if (Platform::SceneObject::FindObjectOfType<Ruvex::RUVEXMaterialDataProvider>()) return;
    auto object = Platform::SceneObject::Create("SurfaceSoundData");
    auto* provider = object->AddComponent<Ruvex::RUVEXMaterialDataProvider>().get();
    provider->m_materialsData.resize(1);
    provider->m_materialsData[0].tyreSkidClip = "TyreSkid_Asphalt";
    provider->m_materialsData[0].tyreRollClip = "TyreRoll_Asphalt";
}

void Fit(Platform::SceneObject& car, const Options& options)
{
    // Without the kit car nothing is fitted, whatever the options say.
    auto* kit = car.GetComponent<Ruvex::Car>();
    if (!kit) return;
    bool added = false;
    if (options.sounds.engine) {
        REVEngineControl* engine = Ensure<REVEngineControl>(car, added);
        engine->pitch = options.enginePitch;
        // The volume is set on a new engine even when it already matches; on later calls only a
        // changed value is passed on.
        if (added || engine->Volume() != options.engineVolume) engine->Volume(options.engineVolume);
        // StartEngine is called directly only for a new engine that already names the requested
        // model. Everything else, repeat calls included, goes through the EngineModelName setter.
        if (added && options.engineModel == engine->EngineModelName()) engine->StartEngine(); // loads the default model
        else engine->EngineModelName(options.engineModel);
    }
    if (options.sounds.tyres) {
        EnsureSurfaceSounds();
        CarWheelManager* wheels = car.GetComponent<CarWheelManager>();
        for (int i = 0; i < 4; ++i) {
            Platform::SceneObject* wheel = kit->WheelObject(i).Get();
            // A car may lack some wheel objects; the others still keep their own index for the
            // accessor and the wheelSound slot.
            if (!wheel) continue;
            WheelSmokeKit::EnsureWheelAccessor(*kit, *wheel, i);
            RUVEXTyreSound* tyre = Ensure<RUVEXTyreSound>(*wheel, added);
            // Four of each at once: each wheel's share of a loud, not clipping, mix.
            if (added) {
                tyre->m_skidVolume = 0.3f;
                tyre->m_rollVolume = 0.15f;
            }
            if (wheels) wheels->wheelSound[static_cast<std::size_t>(i)] = tyre;
        }
    }
    if (options.sounds.turbo) {
        RUVEXTurboSound* turbo = Ensure<RUVEXTurboSound>(car, added);
        if (added) turbo->SetSounds(CarSoundSources::Clip("TurboWhine"), CarSoundSources::Clip("TurboBlowOff"));
    }
    if (options.sounds.exhaust && !car.GetComponent<EnginePopSound>()) {
        auto holder = Platform::SceneObject::Create("Exhaust", &car);
        // The holder stays inactive until the car, clips and volumes are in place, so the
        // component is not active half set up.
        holder->SetActive(false);
        auto* pops = holder->AddComponent<EnginePopSound>().get();
        pops->car = kit;
        pops->popClip = {CarSoundSources::Clip("Pop1"), CarSoundSources::Clip("Pop2"), CarSoundSources::Clip("Pop3")};
        pops->volumeMax = 0.5f;
        pops->volumeMin = 0.15f;
        holder->SetActive(true);
    }
    if (options.smoke) WheelSmokeKit::Fit(car, options.smokeColour);
    if (options.shadow && !car.GetComponent<DropShadow>()) {
        // Shadows copy the shared material when they are made.
        if (!DropShadow::s_matCarShadowMaterial()) DropShadow::s_matCarShadowMaterial() = ShadowMaterial();
        auto* shadow = car.AddComponent<CarDropShadow>().get();
        // It falls on the ground, not on the car itself.
        shadow->_lrmProjectionTarget |= 1 << car.Layer();
        // Passes the widened mask on to the projector. The car's bit makes the mask non-zero, so
        // the default layers are not filled in by this call.
        shadow->SetLayerMaskDefaultValues();
    }
}

} // namespace CarDressing
