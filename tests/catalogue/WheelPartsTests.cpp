/*
 * Fits rims, rubbers, tyre smoke and engines through the static methods of the part factories,
 * then checks the scene objects and the logged messages. WheelPartsTest builds bare wheels under a
 * car, with chosen parts left out, and small recording components show what the tyre factory
 * passed to them. EngineStepsTest works on a whole car that the car factory builds from the
 * profile. The statics reach their factory through the installed content, so uninstalling it makes
 * them refuse, and the tests that do so install it again at their end.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "catalogue/WheelParts.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "profile/ColorProfile.h"
#include "vehicle/scene/WheelMorph.h"

namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SceneObject;

// Tells the rim swap which child is the caliper and which the rotor. Both use this one type and
// differ in the flag alone, so a wheel needs one of each.
class BrakePart : public Platform::Component, public IWheelBrakePart {
public:
    PLATFORM_CLONEABLE(BrakePart)
    explicit BrakePart(bool caliper = true) : caliper(caliper) {}
    BrakePart(const BrakePart&) = default;
    bool IsBrakeCaliper() const override { return caliper; }
    bool caliper;
};

class WeightHolder : public Platform::Component, public IAlloyWeightHolder {
public:
    PLATFORM_CLONEABLE(WeightHolder)
    WeightHolder() = default;
    WeightHolder(const WeightHolder&) = default;
    void AlloyWeight(float w) override { weight = w; }
    // Starts at -1 so that a test can tell that no weight has arrived yet.
    float weight = -1.0f;
};

// Records what the smoke change hands to a wheel. The two side flags choose the corner and accept
// decides the answer, so a refusing wheel can be played with accept = false.
class SmokeSlot : public Platform::Component, public IWheelSmokeSlot {
public:
    PLATFORM_CLONEABLE(SmokeSlot)
    SmokeSlot() = default;
    SmokeSlot(const SmokeSlot&) = default;
    bool IsFrontWheel() const override { return front; }
    bool IsRightSideWheel() const override { return right; }
    bool ReplaceRubberSmoke(const std::vector<const SceneObject*>& s, const std::vector<const SceneObject*>& g,
                            const std::shared_ptr<ColorProfile>& c) override {
        // Names are appended, not replaced, so emitters handed over twice would show up twice.
        for (auto* o : s) smoke.push_back(o->Name());
        for (auto* o : g) grass.push_back(o->Name());
        colour = c;
        return accept;
    }
    bool front = true, right = false, accept = true;
    std::vector<std::string> smoke, grass;
    std::shared_ptr<ColorProfile> colour;
};

// Reads the tint under the same property the factory names for it, so a test sees the colour the
// factory wrote.
Platform::Color Tint(const Platform::Material& m) { return m.GetColor(TireFactory::kAlloyTint); }

class WheelPartsTest : public ContentTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the tyre factory comes with the content it installs.
        ContentTest::SetUp();
        tyres = TireFactory::Instance();
        ASSERT_TRUE(tyres);
        car = SceneObject::Create("Car").get();
        // The holder sits on the car, so a rim swap has to find it from the wheel through its
        // parent.
        holder = car->AddComponent<WeightHolder>().get();
    }
    // A wheel as the rim swap expects it: mesh, renderer, morph and both brake parts.
    SceneObject* Wheel(int materialSlots = 1, bool filter = true, bool renderer = true, bool morph = true,
                       bool caliper = true, bool rotor = true) {
        SceneObject* wheel = SceneObject::Create("Wheel", car).get();
        // Each part can be left out on its own, which lets a test break exactly one requirement of
        // the swap.
        if (filter) wheel->AddComponent<Platform::MeshFilter>();
        if (renderer) {
            auto* r = wheel->AddComponent<Platform::MeshRenderer>().get();
            std::vector<std::shared_ptr<Platform::Material>> list;
            for (int i = 0; i < materialSlots; ++i)
                list.push_back(std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), "Old" + std::to_string(i)));
            r->SetSharedMaterials(list);
        }
        if (morph) wheel->AddComponent<Ruvex::RUVEXWheelMorph>();
        if (caliper) SceneObject::Create("Caliper", wheel)->AddComponent<BrakePart>(true);
        if (rotor) SceneObject::Create("Rotor", wheel)->AddComponent<BrakePart>(false);
        return wheel;
    }
    // Slot 0 holds the rim and slot 1 the rubber. The reference is to the renderer's own list, not
    // to a copy made for the test.
    static std::vector<std::shared_ptr<Platform::Material>>& Slots(SceneObject* wheel) {
        return wheel->GetComponent<Platform::MeshRenderer>()->Materials();
    }
    // Turns a profile's channel A into the form that Tint returns. ToRGB gives three values, so
    // the alpha is copied over separately.
    static Platform::Color Rgb(const ColorProfile& c) {
        float r, g, b;
        c.ChannelA.ToRGB(r, g, b);
        return {r, g, b, c.ChannelA.a};
    }

    TireFactory* tyres = nullptr;
    SceneObject* car = nullptr;
    WeightHolder* holder = nullptr;
};

TEST_F(WheelPartsTest, ARimSwapFitsTheMeshTheTintedRimMaterialAndTheWeight) {
    SceneObject* wheel = Wheel(1);
    auto blue = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.6f, 1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(TireFactory::ChangeWheelAlloy(wheel, "Alloy_07", blue));
    const AlloyAsset& alloy = tyres->Alloys.at("Alloy_07");
    EXPECT_EQ(wheel->GetComponent<Platform::MeshFilter>()->SharedMesh()->name, alloy._mshAlloyMesh);
    EXPECT_EQ(TireFactory::GetAlloyMesh("Alloy_07"), wheel->GetComponent<Platform::MeshFilter>()->SharedMesh());
    EXPECT_FLOAT_EQ(holder->weight, alloy._fAlloyWeight);
    auto& slots = Slots(wheel);
    ASSERT_EQ(slots.size(), 2u) << "one slot becomes the rim's and the rubber's";
    EXPECT_EQ(slots[1], nullptr) << "the tyre slot stays empty until a rubber is fitted";
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0]->name, "Alloy");
    EXPECT_EQ(Tint(*slots[0]), Rgb(*blue));

    // With a rubber on, the next swap recolours the rim's own material and keeps the rubber.
    ASSERT_TRUE(TireFactory::ChangeWheelRubberMaterial(wheel, "02_Street"));
    // Held by value: it keeps the material alive across the swap, so comparing pointers afterwards
    // proves reuse.
    const auto rim = Slots(wheel)[0];
    // Hue 0 at full saturation and half brightness is (0.5, 0, 0) in RGB, well apart from the blue
    // before it, so a skipped recolour would be noticed.
    auto red = std::make_shared<ColorProfile>(FinishType::Matte, HSBColor{0.0f, 1.0f, 0.5f, 1.0f});
    ASSERT_TRUE(TireFactory::ChangeWheelAlloy(wheel, "Alloy_12", red));
    EXPECT_EQ(Slots(wheel)[0], rim);
    EXPECT_EQ(Tint(*rim), Rgb(*red));
    EXPECT_EQ(Slots(wheel)[1], tyres->Rubbers.at("02_Street")._matTireRubber);
    EXPECT_EQ(wheel->GetComponent<Platform::MeshFilter>()->SharedMesh()->name, tyres->Alloys.at("Alloy_12")._mshAlloyMesh);
    EXPECT_FLOAT_EQ(holder->weight, tyres->Alloys.at("Alloy_12")._fAlloyWeight);
}

TEST_F(WheelPartsTest, ARimIsOnlySwappedOnACompleteWheel) {
    struct Case {
        const char* what;
        bool filter, renderer, morph, caliper, rotor;
    };
    // Each row lacks one part and has the other four, so each requirement is shown to count by
    // itself.
    const Case cases[] = {
        {"no mesh filter", false, true, true, true, true}, {"no renderer", true, false, true, true, true},
        {"no wheel morph", true, true, false, true, true}, {"no caliper", true, true, true, false, true},
        {"no rotor", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        // A capture per row keeps one row's message from passing the next row's check.
        LogCapture log;
        SceneObject* wheel = Wheel(1, c.filter, c.renderer, c.morph, c.caliper, c.rotor);
        EXPECT_FALSE(TireFactory::ChangeWheelAlloy(wheel, "Alloy_07", nullptr)) << c.what;
        EXPECT_TRUE(log.Contains("Target Object is missing importatnt components and can not be converted")) << c.what;
        // Still at -1: an incomplete wheel is turned down before the new weight reaches the car.
        EXPECT_FLOAT_EQ(holder->weight, -1.0f) << c.what;
    }
    LogCapture log;
    SceneObject* wheel = Wheel(2);
    EXPECT_FALSE(TireFactory::ChangeWheelAlloy(wheel, "Alloy_99", nullptr));
    EXPECT_TRUE(log.Contains("Replacement values for wheel Alloy_99 were not found wheel can not be converted"));
    // The suffix shows that the renderer hands out its own copies, not the shared materials given
    // to it in Wheel().
    EXPECT_EQ(Slots(wheel)[0]->name, "Old0 (Instance)") << "a failed swap leaves the materials";
    EXPECT_FALSE(TireFactory::ChangeWheelAlloy(nullptr, "Alloy_07", nullptr));
}

TEST_F(WheelPartsTest, AnEmptyRimNameIsTheDefaultRim) {
    EXPECT_TRUE(tyres->ContainsAlloy(""));
    // An address comparison: the factory returns its stored entry, so a change to the entry is
    // seen by later callers.
    ASSERT_EQ(tyres->GetAlloyData(""), &tyres->Alloys.at(tyres->_pfaDefaultAlloy));
    SceneObject* wheel = Wheel(2);
    ASSERT_TRUE(TireFactory::ChangeWheelAlloy(wheel, "", nullptr));
    EXPECT_EQ(wheel->GetComponent<Platform::MeshFilter>()->SharedMesh()->name,
              tyres->Alloys.at(tyres->_pfaDefaultAlloy)._mshAlloyMesh);
    EXPECT_EQ(tyres->GetAlloyData("Alloy_07"), tyres->GetAlloyData("Alloy_07"));
    EXPECT_EQ(tyres->GetAlloyData("Alloy_07"), &tyres->Alloys.at("Alloy_07"));
    // Kept aside because the default name belongs to the factory; with it cleared, an empty rim
    // name has nothing to stand for.
    const std::string saved = tyres->_pfaDefaultAlloy;
    tyres->_pfaDefaultAlloy.clear();
    EXPECT_FALSE(tyres->ContainsAlloy(""));
    tyres->_pfaDefaultAlloy = saved;
}

TEST_F(WheelPartsTest, RecolouringTouchesTheRimMaterialOnly) {
    SceneObject* wheel = Wheel(2);
    ASSERT_TRUE(TireFactory::ChangeWheelAlloy(wheel, "Alloy_07", nullptr));
    ASSERT_TRUE(TireFactory::ChangeWheelRubberMaterial(wheel, "02_Street"));
    // Kept to show that recolouring leaves the mesh alone, although it is given a rim name.
    auto mesh = wheel->GetComponent<Platform::MeshFilter>()->SharedMesh();
    auto gold = std::make_shared<ColorProfile>(FinishType::Chrome, HSBColor{0.12f, 0.8f, 0.9f, 1.0f});
    ASSERT_TRUE(TireFactory::ChangeWheelAlloyMaterial(wheel, "Alloy_07", gold));
    EXPECT_EQ(Tint(*Slots(wheel)[0]), Rgb(*gold));
    EXPECT_EQ(Slots(wheel)[1], tyres->Rubbers.at("02_Street")._matTireRubber);
    EXPECT_EQ(wheel->GetComponent<Platform::MeshFilter>()->SharedMesh(), mesh);
    LogCapture log;
    EXPECT_FALSE(TireFactory::ChangeWheelAlloyMaterial(nullptr, "Alloy_07", gold));
    EXPECT_TRUE(log.Contains("Target wheeel is null can not convert"));
    // The third argument leaves out the renderer, the component that holds the materials to be
    // tinted.
    EXPECT_FALSE(TireFactory::ChangeWheelAlloyMaterial(Wheel(1, true, false), "Alloy_07", gold));
    EXPECT_TRUE(log.Contains("unable to get renderer off the wheel"));
}

TEST_F(WheelPartsTest, TheRubberMaterialGoesInTheTyreSlot) {
    struct Case {
        const char* what;
        // A function instead of a wheel, so each row builds its own when its turn comes and the
        // first row can give null.
        std::function<SceneObject*()> wheel;
        std::string rubber;
        const char* message;
    };
    const Case failures[] = {
        {"no wheel", [] { return nullptr; }, "02_Street", "taarget wheel is null unable to change wheel rubber"},
        {"empty name", [&] { return Wheel(2); }, "", "passed rubber name is empty unable to change rubber material"},
        {"unknown rubber", [&] { return Wheel(2); }, "99_Slick", "could not find rubber data called 99_Slick"},
        {"no renderer", [&] { return Wheel(2, true, false); }, "02_Street", "Mesh rederer not found on target wheel"},
    };
    for (const Case& c : failures) {
        LogCapture log;
        EXPECT_FALSE(TireFactory::ChangeWheelRubberMaterial(c.wheel(), c.rubber)) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
    {
        LogCapture log;
        // The rubber data is shared by the factory's callers, so its material is put back after
        // the case. The entry is still there, which makes this a different failure from an unknown
        // name.
        auto saved = tyres->Rubbers.at("02_Street")._matTireRubber;
        tyres->Rubbers.at("02_Street")._matTireRubber = nullptr;
        EXPECT_FALSE(TireFactory::ChangeWheelRubberMaterial(Wheel(2), "02_Street"));
        EXPECT_TRUE(log.Contains("does not have rubber material set"));
        tyres->Rubbers.at("02_Street")._matTireRubber = saved;
    }
    SceneObject* single = Wheel(1);
    const auto rim = Slots(single)[0];
    ASSERT_TRUE(TireFactory::ChangeWheelRubberMaterial(single, "02_Street"));
    ASSERT_EQ(Slots(single).size(), 2u) << "a single slot grows rather than being written past";
    EXPECT_EQ(Slots(single)[0], rim);
    EXPECT_EQ(Slots(single)[1], TireFactory::GetRubberMaterial("02_Street"));
    EXPECT_NE(TireFactory::GetRubberMaterial("02_Street"), TireFactory::GetRubberMaterial("01_ReTread"));
}

TEST_F(WheelPartsTest, SmokeEmittersOfTheWheelsCorner) {
    // The templates are empty because the test looks at the names of the emitters alone.
    for (const char* path : {WheelEmitterPaths::kInitSmoke, WheelEmitterPaths::kTyreSmoke, WheelEmitterPaths::kGrassSet})
        Platform::Resources::RegisterTemplate(path, [](SceneObject&) {});
    RubberAsset& street = tyres->Rubbers.at("02_Street");
    // The rear right wheel gets a shorter list than the front ones, so the test shows that each
    // corner reads its own list.
    street._wseRRSmokeEmitters = {WheelEmitterPaths::kTyreSmoke};
    struct Corner {
        bool front, right;
        std::vector<std::string> smoke;
    };
    // Front left, front right and rear right, in that order; the rear left wheel is kept for the
    // failures below.
    const Corner corners[] = {{true, false, {"InitSmoke", "TyreSmoke"}},
                              {true, true, {"InitSmoke", "TyreSmoke"}},
                              {false, true, {"TyreSmoke"}}};
    auto colour = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.3f, 0.5f, 0.5f, 1.0f});
    for (const Corner& c : corners) {
        auto* slot = SceneObject::Create("Smoke", car)->AddComponent<SmokeSlot>().get();
        slot->front = c.front;
        slot->right = c.right;
        EXPECT_TRUE(TireFactory::ChangeWheelSmoke(slot, "02_Street", colour));
        EXPECT_EQ(slot->smoke, c.smoke);
        EXPECT_EQ(slot->grass, std::vector<std::string>{"01_Grass"});
        EXPECT_EQ(slot->colour, colour);
    }
    auto* rearLeft = SceneObject::Create("Smoke", car)->AddComponent<SmokeSlot>().get();
    // With right already false, this makes the slot the rear left one, whose list is emptied next.
    rearLeft->front = false;
    street._wseRLSmokeEmitters.clear();
    {
        LogCapture log;
        EXPECT_FALSE(TireFactory::ChangeWheelSmoke(rearLeft, "02_Street", colour));
        EXPECT_TRUE(log.Contains("Replacement Smoke Does Not Exist On Rubber"));
        EXPECT_TRUE(rearLeft->smoke.empty()) << "that wheel's smoke stays as it was";
    }
    LogCapture log;
    EXPECT_FALSE(TireFactory::ChangeWheelSmoke(rearLeft, "99_Slick", colour));
    EXPECT_TRUE(log.Contains("Target rubber :99_Slick data does not exist on this Tire Factory"));
    // Back to front left, whose list still has emitters, so the failure now comes from the slot's
    // refusal.
    rearLeft->front = true;
    rearLeft->accept = false;
    EXPECT_FALSE(TireFactory::ChangeWheelSmoke(rearLeft, "02_Street", colour));
    EXPECT_TRUE(log.Contains("Error occured changing the smoke emitters attaches to the wheel smoke manager"));
    EXPECT_FALSE(TireFactory::ChangeWheelSmoke(nullptr, "02_Street", colour));
}

TEST_F(WheelPartsTest, AWheelModelHasTheRimMeshAndBothMaterials) {
    auto colour = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.9f, 0.7f, 0.8f, 1.0f});
    SceneObject* model = TireFactory::CreateWheelModel("Alloy_12", colour, "02_Street", nullptr, true);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetComponent<Platform::MeshFilter>()->SharedMesh(), TireFactory::GetAlloyMesh("Alloy_12"));
    auto& slots = Slots(model);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(Tint(*slots[0]), Rgb(*colour));
    // The template has to stay white: tinting it directly would colour wheels made from it later.
    EXPECT_NE(slots[0], tyres->TemplateAlloyMaterial) << "a copy of the template rim material";
    EXPECT_EQ(Tint(*tyres->TemplateAlloyMaterial), Platform::Color::White());
    EXPECT_EQ(slots[1], tyres->Rubbers.at("02_Street")._matTireRubber);
    // An object passed in is itself returned, instead of a new one being made.
    SceneObject* given = SceneObject::Create("Given").get();
    EXPECT_EQ(TireFactory::CreateWheelModel("Alloy_12", colour, "02_Street", given, false), given);
    LogCapture log;
    EXPECT_FALSE(TireFactory::CreateWheelModel("Alloy_12", colour, "99_Slick", nullptr, false));
    EXPECT_TRUE(log.Contains("Rubber 99_Slick Does not exists"));
    EXPECT_FALSE(TireFactory::CreateWheelModel("Alloy_99", colour, "02_Street", nullptr, false));
    EXPECT_TRUE(log.Contains("Alloy Alloy_99 does not exist"));
}

TEST_F(WheelPartsTest, WithoutATyreFactoryTheStaticsRefuse) {
    SceneObject* wheel = Wheel(2);
    // The wheel is built first, so the calls below differ from working ones in the missing factory
    // alone.
    content->Uninstall();
    LogCapture log;
    EXPECT_FALSE(TireFactory::ChangeWheelAlloy(wheel, "Alloy_07", nullptr));
    EXPECT_FALSE(TireFactory::ChangeWheelRubberMaterial(wheel, "02_Street"));
    EXPECT_FALSE(TireFactory::GetRubberMaterial("02_Street"));
    EXPECT_FALSE(TireFactory::GetAlloyMesh("Alloy_07"));
    // Four refusals, four errors. The recolour isn't among them, which is why the log is cleared
    // before it.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("Tire factory not set up"));
    log.Clear();
    EXPECT_FALSE(TireFactory::ChangeWheelAlloyMaterial(wheel, "Alloy_07", nullptr));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the recolour refuses silently";
    // Put back so that the teardown meets the same state SetUp() left.
    content->Install();
}

class EngineStepsTest : public ContentTest {
protected:
    // Builds the profile's car at index 1 through the car factory and returns its scene object.
    // The caller gets a reference, so the car has to live on in the scene after the local player
    // is gone.
    Platform::SceneObject& BuiltCar() {
        auto player = CarFactory::Instance()->GetCar(profile->_crpCarProfile[1]);
        EXPECT_TRUE(player);
        return player->car.Get()->Object();
    }
};

TEST_F(EngineStepsTest, TheBlownStateAndSmokeOnTheFitting) {
    SceneObject& car = BuiltCar();
    auto* fitting = car.GetComponent<CarFitting>();
    // Blown comes first, so the second row also shows that the state can go back to Running.
    const std::pair<bool, EngineState> cases[] = {{true, EngineState::BlownGarage}, {false, EngineState::Running}};
    for (auto [blown, state] : cases) {
        EXPECT_TRUE(EngineFactory::SetEngineBlownState(&car, blown));
        EXPECT_EQ(fitting->engineState, state);
        // The engine's own name is passed again, so the blown flag is what this change is about.
        ASSERT_TRUE(EngineFactory::ChangeCarEngine(&car, fitting->EngineName, 0.5f, blown));
        EXPECT_EQ(fitting->engineState, state) << "the engine change sets it too";
    }
    EXPECT_FALSE(EngineFactory::SetEngineBlownState(nullptr, true));
    EXPECT_TRUE(EngineFactory::SetEngineSmokeMultiplyer(&car, 2.5f));
    EXPECT_FLOAT_EQ(fitting->_fEngineSmokeEmitMultiplyer, 2.5f);
    LogCapture log;
    EXPECT_FALSE(EngineFactory::SetEngineSmokeMultiplyer(nullptr, 1.0f));
    EXPECT_TRUE(log.Contains("unable to change the car smoke emit multiplyers"));
}

TEST_F(EngineStepsTest, TheEngineSoundFollowsTheUpgradeLevel) {
    SceneObject& car = BuiltCar();
    auto* fitting = car.GetComponent<CarFitting>();
    const EngineAsset* engine = EngineFactory::GetEngineData(fitting->EngineName);
    ASSERT_TRUE(engine);
    // Levels above 1 count as 1: at 1.5 the curves are read at 1.0.
    for (float u : {0.0f, 0.5f, 1.0f, 1.5f}) {
        ASSERT_TRUE(EngineFactory::SetEngineSoundsRev(&car, engine, u));
        EXPECT_FLOAT_EQ(fitting->EnginePitch, engine->_sacPitch.Evaluate(std::min(u, 1.0f))) << u;
        EXPECT_FLOAT_EQ(fitting->EngineVolume, engine->_sacEngineVolume.Evaluate(std::min(u, 1.0f))) << u;
        EXPECT_EQ(fitting->EngineModelName, engine->_strRevSoundName);
    }
    LogCapture log;
    EXPECT_FALSE(EngineFactory::SetEngineSoundsRev(&car, nullptr, 0.5f));
    EXPECT_TRUE(log.Contains("Engine was not found on this object"));
    EXPECT_FALSE(EngineFactory::GetEngineData("NoEngine"));
    EXPECT_TRUE(log.Contains("Engine called NoEngine Does not exist on this factory"));
    content->Uninstall();
    // The car outlives the content here, so its engine name can still be read.
    EXPECT_FALSE(EngineFactory::GetEngineData(fitting->EngineName));
    EXPECT_TRUE(log.Contains("Engien factory not set up unable to get engine data"));
    content->Install();
}

TEST_F(EngineStepsTest, EngineMetadataOnTheNodeMatchesTheEngine) {
    // An empty map would let the loop pass without checking anything.
    ASSERT_FALSE(content->Engines.Parts.empty());
    for (const auto& [name, engine] : content->Engines.Parts) {
        const EngineMetadata* meta = content->Engines.GetResourceMetaData<EngineMetadata>(name);
        ASSERT_TRUE(meta) << name;
        EXPECT_FLOAT_EQ(meta->_fHighPerfMaxRev, engine._fHighPerfMaxRev) << name;
        EXPECT_FLOAT_EQ(meta->_fLowPerfMaxTorque, engine._fLowPerfMaxTorque) << name;
        EXPECT_FLOAT_EQ(meta->_fRep, engine._fRep) << name;
        // The curves are compared at both ends and the middle of the 0 to 1 range.
        for (float u : {0.0f, 0.5f, 1.0f}) {
            EXPECT_FLOAT_EQ(meta->_sacEngineWeight.Evaluate(u), engine.GetWeight(u)) << name;
            EXPECT_FLOAT_EQ(meta->_sacEngineHeatLoss.Evaluate(u), engine._sacEngineHeatLoss.Evaluate(u)) << name;
        }
    }
    EXPECT_EQ(SkinFactory::GetCarSkin(""), SkinFactory::Instance()->BlockingGetCarSkin(""));
    LogCapture log;
    EXPECT_FALSE(SkinFactory::GetCarSkin("NoSkin"));
    EXPECT_TRUE(log.Contains("skin NoSkin was not found"));
}

TEST_F(EngineStepsTest, AnEmptySkinNameIsTheDefaultSkinWhenOneIsSet) {
    ASSERT_FALSE(content->Skins.Parts.empty());
    const std::string name = content->Skins.Parts.begin()->first;
    content->Skins._pfaDefaultSkin = name;
    EXPECT_EQ(SkinFactory::GetCarSkin(""), content->Skins.Get(name));
    // Rules out that the comparison above held because both sides were null.
    ASSERT_TRUE(content->Skins.Get(name));
    content->Skins._pfaDefaultSkin.clear();
    LogCapture log;
    EXPECT_FALSE(SkinFactory::GetCarSkin(""));
    // The two spaces surround the empty name in the message.
    EXPECT_TRUE(log.Contains("skin  was not found"));
}

} // namespace
