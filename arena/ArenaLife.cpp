/*
 * Builds the living parts of an arena from JSON data: surfaces, force fields, swings, loose props,
 * race obstacles, triggers, screens and a crowd. BuildForScene loads the data of a scene and
 * passes it to Build, which keeps its root object inactive while the builders fill it and then
 * activates everything at once. Surfaces are the exception, as they go onto pieces the scene
 * already has. A component on the root stays behind and gives cars their collision effects as they
 * appear.
 */
#include "arena/ArenaLife.h"

#include "arena/ArenaJson.h"

#include "arena/collisions/CollisionEventConsolidator.h"
#include "arena/collisions/CollisionSounds.h"
#include "arena/collisions/ScrapeCollisionSparkEmission.h"
#include "arena/crowd/CrowdBuilder.h"
#include "arena/screens/RurozaziziScreenPan.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "scoring/props/ForceGenerator.h"
#include "scoring/props/LevelBounds.h"
#include "scoring/props/PhysicsSwing.h"
#include "scoring/props/RaceObstacle.h"
#include "vehicle/scene/RUVEXCar.h"

#include <nlohmann/json.hpp>

using namespace Platform;
using namespace CollisionEffects;
using ArenaJson::NumberOr;
using ArenaJson::TextOr;
using ArenaJson::Vec3Or;

namespace {

constexpr const char* kTag = "[ArenaLife] ";

// Each list entry must be an object with a name; others are skipped with a log line.
template <class F>
void ForEach(const nlohmann::json& life, const char* list, F&& build)
{
    // A list that is absent is normal and passes without a log line; one of the wrong kind is
    // logged. Entries are not checked for a name here, and the builders give unnamed ones a
    // default.
    if (!life.contains(list)) return;
    if (!life[list].is_array()) {
        Log::Warning(std::string(kTag) + "\"" + list + "\" is not a list; skipped.");
        return;
    }
    for (const auto& entry : life[list]) {
        if (!entry.is_object()) {
            Log::Warning(std::string(kTag) + "An entry of \"" + list + "\" is not an object; skipped.");
            continue;
        }
        build(entry);
    }
}

// A missing surface takes the fallback in silence, while a name that is not known is logged first,
// so a misspelling shows up.
SurfaceType SurfaceOr(const nlohmann::json& entry, SurfaceType fallback)
{
    std::string name = TextOr(entry, "surface", "");
    if (name.empty()) return fallback;
    auto type = SurfaceTypeFromName(name);
    if (!type) Log::Warning(std::string(kTag) + "Unknown surface \"" + name + "\"; " + std::string(ToString(fallback)) + " is used.");
    return type.value_or(fallback);
}

// Prefers a piece below the arena's root over one of the same name elsewhere, and searches
// everywhere when the root or the piece under it is not found. The result can be null.
SceneObject* FindInScene(std::string_view name, std::string_view scene)
{
    // The arena's own pieces sit under its scene root.
    if (SceneObject* root = SceneObject::Find(scene))
        if (Transform* t = root->GetTransform().Find(name)) return &t->Object();
    return SceneObject::Find(name);
}

// Reuses a definition the object already has, so calling this again changes the type instead of
// adding a second component.
void AddSurface(SceneObject& object, SurfaceType type)
{
    auto* def = object.GetComponent<SurfaceTypeDefinition>();
    if (!def) def = object.AddComponent<SurfaceTypeDefinition>().get();
    def->surfaceType = type;
}

// A loose body with its surface, contact events and impact sound.
Rigidbody* AddBody(SceneObject& object, const Vec3& size, float mass, SurfaceType surface)
{
    object.AddComponent<BoxCollider>()->SetSize(size);
    auto body = object.AddComponent<Rigidbody>();
    // Zero, negative and tiny masses from the data are raised to 0.1.
    body->SetMass(std::max(0.1f, mass));
    AddSurface(object, surface);
    object.AddComponent<CollisionEventConsolidator>();
    object.AddComponent<OneShotCollisionSound>();
    return body.get();
}

// Here the data is one object that maps piece names to surface names, not a list. A pair that
// cannot be used is logged and the others still apply.
void BuildSurfaces(const nlohmann::json& life, std::string_view scene)
{
    if (!life.contains("surfaces") || !life["surfaces"].is_object()) return;
    for (const auto& [name, value] : life["surfaces"].items()) {
        // A value that is not text counts as an unknown surface. When the piece is missing too,
        // the log line names the missing piece.
        auto type = value.is_string() ? SurfaceTypeFromName(value.get<std::string>()) : std::nullopt;
        SceneObject* piece = FindInScene(name, scene);
        if (!type || !piece) {
            Log::Warning(std::string(kTag) + "Surface of \"" + name + "\" left out: " + (piece ? "unknown surface." : "no such piece."));
            continue;
        }
        AddSurface(*piece, *type);
    }
}

void BuildProps(const nlohmann::json& life, SceneObject& root)
{
    ForEach(life, "forceFields", [&](const nlohmann::json& e) {
        auto o = SceneObject::Create(TextOr(e, "name", "ForceField"), &root);
        o->GetTransform().SetPosition(Vec3Or(e, "position", Vec3::Zero()));
        o->GetTransform().SetEulerAngles(Vec3Or(e, "rotation", Vec3::Zero()));
        auto g = o->AddComponent<ForceGenerator>();
        g->forceGeneratorTransform = Ref<SceneObject>(o.get());
        g->forceFalloffCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        // The text must match exactly; any other word gives PushPull, and the behaviour below
        // falls back to Constant in the same way.
        g->forceType = TextOr(e, "type", "PushPull") == "Directional" ? ForceType::Directional : ForceType::PushPull;
        g->forceBehaviour = TextOr(e, "behaviour", "Constant") == "Pulse" ? ForceBehaviour::Pulse : ForceBehaviour::Constant;
        // Passing the field itself as the fallback keeps the component's own default wherever the
        // data is silent.
        g->pusleWidth = NumberOr(e, "pulseWidth", g->pusleWidth);
        g->forceMax = NumberOr(e, "force", g->forceMax);
        g->forceRange = NumberOr(e, "range", g->forceRange);
        g->forceDirection = Vec3Or(e, "direction", g->forceDirection);
    });
    ForEach(life, "swings", [&](const nlohmann::json& e) {
        auto o = SceneObject::Create(TextOr(e, "name", "Swing"), &root);
        o->GetTransform().SetPosition(Vec3Or(e, "pivot", Vec3::Zero()));
        Vec3 size = Vec3Or(e, "size", Vec3{1.0f, 4.0f, 1.0f});
        // Hangs from its pivot: the box below it, the mass at the pivot, free to turn about one axis.
        auto box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        // Half the height below the pivot: with a height of 4 the centre is at -2, so the box
        // reaches from the pivot down to -4.
        box->SetCenter({0.0f, -size.y * 0.5f, 0.0f});
        auto body = o->AddComponent<Rigidbody>();
        body->SetMass(NumberOr(e, "mass", 200.0f));
        body->SetUseGravity(false);
        body->SetCenterOfMass(Vec3::Zero());
        // Only "Z" selects that axis; any other text means X. The same flag picks the frozen
        // rotation and the swing's axis, which have to agree.
        bool aboutZ = TextOr(e, "axis", "X") == "Z";
        // Position and two of the three rotations are frozen. For axis X those are Y and Z, which
        // leaves the turn about X free.
        body->SetConstraints(RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationY |
                             (aboutZ ? RigidbodyConstraints::FreezeRotationX : RigidbodyConstraints::FreezeRotationZ));
        AddSurface(*o, SurfaceOr(e, SurfaceType::Wood));
        auto swing = o->AddComponent<PhysicsSwing>();
        swing->SwingAxis = aboutZ ? PhysicsSwingAxis::Z : PhysicsSwingAxis::X;
        swing->StartAngle = NumberOr(e, "startAngle", swing->StartAngle);
        swing->SwingForce = NumberOr(e, "swingForce", swing->SwingForce);
    });
    ForEach(life, "props", [&](const nlohmann::json& e) {
        auto o = SceneObject::Create(TextOr(e, "name", "Prop"), &root);
        o->GetTransform().SetPosition(Vec3Or(e, "position", Vec3::Zero()));
        // Props get contact events and impact sounds through AddBody, with a unit box, mass 20 and
        // the barrel surface as defaults. Swings set up their body by hand and have neither events
        // nor sounds.
        AddBody(*o, Vec3Or(e, "size", Vec3::One()), NumberOr(e, "mass", 20.0f), SurfaceOr(e, SurfaceType::Barrel));
        o->AddComponent<PreventOutOfBounds>();
        o->AddComponent<ForceEffectedObject>();
    });
}

void BuildCourse(const nlohmann::json& life, SceneObject& root)
{
    ForEach(life, "obstacles", [&](const nlohmann::json& e) {
        auto o = SceneObject::Create(TextOr(e, "name", "RaceObstacle"), &root);
        o->GetTransform().SetPosition(Vec3Or(e, "position", Vec3::Zero()));
        auto obstacle = o->AddComponent<RaceObstacle>();
        std::string type = TextOr(e, "type", "Static");
        // Matched exactly; any other word gives a static obstacle.
        obstacle->obstacleType = type == "Moving" ? ObstacleType::Moving
                               : type == "Parked" ? ObstacleType::Parked
                               : type == "Jump"   ? ObstacleType::Jump
                                                  : ObstacleType::Static;
        obstacle->obstacleIndex = NumberOr(e, "index", 0);
        obstacle->obstacleAggression = NumberOr(e, "aggression", 0.0f);
        obstacle->obstacleSkill = NumberOr(e, "skill", 0.0f);
        obstacle->leftOffset = NumberOr(e, "leftOffset", 3.0f);
        obstacle->rightOffset = NumberOr(e, "rightOffset", 3.0f);
        obstacle->centreOffsetStart = NumberOr(e, "centreOffset", 4.0f);
        obstacle->waypoint = obstacleWaypoint(NumberOr(e, "waypointStart", 0), NumberOr(e, "waypointEnd", 0));
        obstacle->racePosition = obstacleRacePosition(NumberOr(e, "raceStart", 0.0f), NumberOr(e, "raceEnd", 0.0f));
        // Left, right, start and end, in the order of kHelperNames and of the four copies below.
        // With the default offsets they lie at x = -3, x = 3, z = -4 and z = 4 around the
        // obstacle.
        const Vec3 helpers[4] = {{-obstacle->leftOffset, 0, 0}, {obstacle->rightOffset, 0, 0}, {0, 0, -obstacle->centreOffsetStart},
                                 {0, 0, obstacle->centreOffsetStart}};
        for (std::size_t i = 0; i < 4; ++i)
            SceneObject::Create(RaceObstacle::kHelperNames[i], o.get())->GetTransform().SetLocalPosition(helpers[i]);
        // Must stand between placing the helpers and the copies, which read offsetHelperPosition
        // by the same indices.
        obstacle->updateOffsetHelperPosition();
        obstacle->leftHelperPosition = obstacle->offsetHelperPosition[0];
        obstacle->rightHelperPosition = obstacle->offsetHelperPosition[1];
        obstacle->centreHelperStartPosition = obstacle->offsetHelperPosition[2];
        obstacle->centreHelperEndPosition = obstacle->offsetHelperPosition[3];
    });
    ForEach(life, "positionTriggers", [&](const nlohmann::json& e) {
        auto o = SceneObject::Create(TextOr(e, "name", "RacePositionTrigger"), &root);
        // Held inactive until the box and the counts are set. Switching it on at the end does not
        // start it yet, since the root above it is still inactive.
        o->SetActive(false);
        o->GetTransform().SetPosition(Vec3Or(e, "position", Vec3::Zero()));
        auto box = o->AddComponent<BoxCollider>();
        box->SetSize(Vec3Or(e, "size", Vec3{10.0f, 4.0f, 1.0f}));
        box->SetTrigger(true);
        auto trigger = o->AddComponent<RacePositionTrigger>();
        // Read as a number and cut to a whole one, so 3.7 gives 3. No count, zero or a negative
        // one turns on the automatic count with a stored count of 0, while 14 is held to 10 with
        // the automatic count off.
        int drivers = static_cast<int>(NumberOr(e, "drivers", 0.0f));
        trigger->automaticDriverCount = drivers <= 0;
        trigger->driverCount = std::clamp(drivers, 0, 10);
        o->SetActive(true);
    });
    ForEach(life, "screens", [&](const nlohmann::json& e) {
        auto o = SceneObject::Create(TextOr(e, "name", "Screen"), &root);
        o->GetTransform().SetPosition(Vec3Or(e, "position", Vec3::Zero()));
        o->GetTransform().SetEulerAngles(Vec3Or(e, "rotation", Vec3::Zero()));
        // The mesh is a quad of 1 by 1, so the scale is the size of the screen, 8 by 4.5 by
        // default.
        o->GetTransform().SetLocalScale(Vec3Or(e, "size", Vec3{8.0f, 4.5f, 1.0f}));
        o->AddComponent<MeshFilter>()->SetSharedMesh(MeshShapes::Quad(1.0f, 1.0f));
        auto renderer = o->AddComponent<MeshRenderer>();
        // Made anew for every entry, so screens that show the same picture still have separate
        // materials.
        auto material = std::make_shared<Material>(Shader::Find("Arena/Screen"), TextOr(e, "picture", "ScreenPicture"));
        renderer->SetSharedMaterial(material);
        auto pan = o->AddComponent<RurozaziziScreenPan>();
        pan->panSpeed = NumberOr(e, "panSpeed", pan->panSpeed);
        // Lowest and highest value in the first two numbers; the third is dropped. It must be
        // present all the same, since a list of two reads as missing and gives the default range.
        Vec3 x = Vec3Or(e, "rangeX", Vec3{0.0f, 0.5f, 0.0f}), y = Vec3Or(e, "rangeY", Vec3{0.0f, 0.5f, 0.0f});
        pan->MinMax_X = {x.x, x.y};
        pan->MinMax_Y = {y.x, y.y};
    });
}

// Fits the cars that arrive in the arena, a few times a second.
class ArenaCarFitter : public Component {
public:
    PLATFORM_CLONEABLE(ArenaCarFitter)
    ArenaCarFitter() = default;
    ArenaCarFitter(const ArenaCarFitter&) = default;

    // Cars already in the scene are fitted at once instead of after the first wait.
    void OnStart() override { Fit(); }
    void OnUpdate() override
    {
        // Counts unscaled time, so slowing the game down does not delay the fitting of a new car.
        m_wait -= Time::UnscaledDeltaTime();
        if (m_wait > 0.0f) return;
        // Set back to the full wait instead of adding to what is left, so a long frame leads to
        // one pass and not to several in a row.
        m_wait = 0.25f;
        Fit();
    }

private:
    static void Fit()
    {
        // Goes over all cars on each pass; those already fitted return at the first test of
        // FitCarCollisionEffects.
        for (Ruvex::RUVEXCar* car : SceneObject::FindObjectsOfType<Ruvex::RUVEXCar>()) ArenaLife::FitCarCollisionEffects(car->Object());
    }
    float m_wait = 0.25f;
};

} // namespace

// Gives a car its surface, contact events, sounds and sparks once. The consolidator doubles as the
// mark of a fitted car, so a car that got one elsewhere is left without the rest.
void ArenaLife::FitCarCollisionEffects(SceneObject& car)
{
    if (car.GetComponent<CollisionEventConsolidator>()) return;
    AddSurface(car, SurfaceType::Car);
    auto consolidator = car.AddComponent<CollisionEventConsolidator>();
    // Cars get their own merge distance, scrape time and impact speeds here, while the props from
    // AddBody keep the defaults of these components.
    consolidator->MergeDistance = 0.3f;
    consolidator->ContactTimeForScrape = 0.15f;
    auto impacts = car.AddComponent<OneShotCollisionSound>();
    impacts->MinVelocity = 2.0f;
    impacts->MaxVelocity = 14.0f;
    car.AddComponent<ScrapeCollisionSound>();
    car.AddComponent<ScrapeCollisionSparkEmission>();
}

// Registers the crowd's templates and the spark emitter. The emitter is built in code under the
// path that ScrapeCollisionSparkEmission names, so the two must keep using the same constant.
void ArenaLife::RegisterTemplates()
{
    CrowdBuilder::RegisterTemplates();
    Resources::RegisterTemplate(ScrapeCollisionSparkEmission::kEmitterPath, [](SceneObject& root) {
        auto sparks = root.AddComponent<ParticleSystem>();
        // In world space the sparks stay where they were thrown off while the car moves on.
        sparks->simulationSpace = ParticleSpace::World;
        // Emission and looping are off, so a new emitter does not throw sparks of its own accord.
        sparks->emissionEnabled = false;
        sparks->loop = false;
        sparks->startLifetime = 0.4f;
        sparks->startSpeed = 6.0f;
        sparks->startSize = 0.05f;
        sparks->startColor = Color{1.0f, 0.75f, 0.3f, 1.0f};
        sparks->gravityModifier = 1.0f;
        sparks->shapeRadius = 0.05f;
        sparks->maxParticles = 400;
    });
}

// Null when the scene has no life data or it does not load, so callers must expect an arena
// without any. Checking for the file first keeps its absence from being treated as a failed load.
SceneObject* ArenaLife::BuildForScene(std::string_view scene)
{
    const std::string path = AssetPath(scene);
    if (!Resources::HasJson(path)) return nullptr;
    auto life = Resources::LoadJson(path);
    return life ? Build(*life, scene) : nullptr;
}

SceneObject* ArenaLife::Build(const nlohmann::json& life, std::string_view scene)
{
    if (!life.is_object()) {
        Log::Error(std::string(kTag) + "The life of " + std::string(scene) + " is not an object.");
        return nullptr;
    }
    // The spark template stands for the whole set, since RegisterTemplates registers the crowd's
    // along with it. This keeps a second arena from registering them again.
    if (!Resources::HasTemplate(ScrapeCollisionSparkEmission::kEmitterPath)) RegisterTemplates();
    auto root = SceneObject::Create("ArenaLife");
    root->SetActive(false); // every field set before the first hook
    // Bounds are added only when the key is present. A value without a usable center or size still
    // gives a box of 1000 on each side around the origin.
    if (life.contains("levelBounds")) {
        const auto& box = life["levelBounds"];
        root->AddComponent<LevelBounds>()->Bounds =
            Bounds(Vec3Or(box, "center", Vec3::Zero()), Vec3Or(box, "size", Vec3{1000.0f, 1000.0f, 1000.0f}));
    }
    // Runs before the props exist, so a surface name cannot match an object that this build
    // creates.
    BuildSurfaces(life, scene);
    BuildProps(life, *root);
    BuildCourse(life, *root);
    // Settings that FromJson does not accept leave the arena without a crowd, and the rest is
    // still built.
    if (life.contains("crowd"))
        if (auto settings = CrowdSettings::FromJson(life["crowd"])) CrowdBuilder::Build(*settings, root.get());
    root->AddComponent<ArenaCarFitter>();
    // Wakes the root and the objects built under it together, after the last of them has been set
    // up.
    root->SetActive(true);
    return root.get();
}
