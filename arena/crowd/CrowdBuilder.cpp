/*
 * Reads a crowd description from JSON and builds the scene objects for it. Parsing fills in
 * defaults and skips unusable stands and sounds, so the builder works from checked settings.
 * Building places members in rows, then adds the manager, sound, optional camera flashes and the
 * batcher that draws them all. The whole tree stays inactive until its references are wired,
 * because the start hooks depend on them.
 */
#include "arena/crowd/CrowdBuilder.h"

#include "arena/ArenaJson.h"

#include "arena/crowd/CrowdBatcher.h"
#include "arena/crowd/CrowdSound.h"
#include "arena/crowd/CrowdSprite.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <array>
#include <nlohmann/json.hpp>

using namespace Platform;
using ArenaJson::NumberOr;
using ArenaJson::Vec3At;

namespace {

// CrowdBatcher has exactly four atlas slots, which Build fills by hand, so this number cannot
// change alone.
constexpr int kAtlases = 4;
constexpr int kFramesPerAtlas = 4; // idle 0-1, cheering 2-3
constexpr float kMemberWidth = 0.8f, kMemberHeight = 1.7f;

// Four atlases, each cut into four frames along u.
std::array<std::vector<std::shared_ptr<const CrowdSprite>>, kAtlases> MakeSheets()
{
    // Frame f covers u from f / 4 to (f + 1) / 4 at full height, so frame 1 runs from 0.25 to 0.5.
    // The frames of a sheet share one texture object, which the batcher relies on to recognise the
    // atlas.
    std::array<std::vector<std::shared_ptr<const CrowdSprite>>, kAtlases> sheets;
    const char* names[kAtlases] = {"CrowdAtlasA", "CrowdAtlasB", "CrowdAtlasC", "CrowdAtlasD"};
    for (int a = 0; a < kAtlases; ++a) {
        auto texture = std::make_shared<Texture2D>(256, 128);
        texture->name = names[a];
        for (int f = 0; f < kFramesPerAtlas; ++f) {
            float u0 = static_cast<float>(f) / kFramesPerAtlas, u1 = static_cast<float>(f + 1) / kFramesPerAtlas;
            sheets[static_cast<std::size_t>(a)].push_back(CrowdSprite::Quad(std::string(names[a]) + "_" + std::to_string(f), texture,
                                                                            kMemberWidth, kMemberHeight, {u0, 0.0f}, {u1, 1.0f}));
        }
    }
    return sheets;
}

} // namespace

int CrowdSettings::MemberCount() const
{
    int n = 0;
    for (const auto& s : stands) n += s.perRow * s.rows;
    return n;
}

std::optional<CrowdSettings> CrowdSettings::FromJson(const nlohmann::json& data)
{
    // This is the one case that yields no settings. An empty object is valid and gives the
    // defaults with no stands.
    if (!data.is_object()) {
        Log::Error("[CrowdBuilder] The crowd is not an object.");
        return std::nullopt;
    }
    CrowdSettings s;
    // A string other than "Z" selects X, while a missing or non-string value keeps the default.
    if (data.contains("spanAxis") && data["spanAxis"].is_string()) s.spanAxis = data["spanAxis"] == "Z" ? CrowdSpanAxis::Z : CrowdSpanAxis::X;
    s.groups = std::max(1, NumberOr(data, "groups", s.groups));
    s.groupExpand = NumberOr(data, "groupExpand", s.groupExpand);
    s.groupOffset = NumberOr(data, "groupOffset", s.groupOffset);
    s.flashes = ArenaJson::FlagOr(data, "flashes", s.flashes);
    int total = 0;
    if (data.contains("stands") && data["stands"].is_array())
        for (const auto& entry : data["stands"]) {
            auto from = entry.is_object() ? Vec3At(entry, "from") : std::nullopt;
            auto to = entry.is_object() ? Vec3At(entry, "to") : std::nullopt;
            if (!from || !to) {
                Log::Warning("[CrowdBuilder] A stand needs \"from\" and \"to\" points; skipped.");
                continue;
            }
            // Counts below 1 are raised to 1, which keeps the divisions and row offsets in Build
            // meaningful. Rows without a rowStep rise by 0.5 and move back by 1 along z.
            CrowdStand stand{*from, *to, std::max(1, NumberOr(entry, "perRow", 10)), std::max(1, NumberOr(entry, "rows", 1)),
                             Vec3At(entry, "rowStep").value_or(Vec3{0.0f, 0.5f, 1.0f})};
            // A stand that would pass the cap is dropped whole instead of being shortened. The
            // loop carries on, so a smaller stand later in the list can still fit.
            if (total + stand.perRow * stand.rows > kMaxMembers) {
                Log::Warning("[CrowdBuilder] The crowd is capped at " + std::to_string(kMaxMembers) + " members; a stand is left out.");
                continue;
            }
            total += stand.perRow * stand.rows;
            s.stands.push_back(stand);
        }
    if (data.contains("sound") && data["sound"].is_array())
        for (const auto& entry : data["sound"]) {
            if (!entry.is_object() || !entry.contains("clip")) continue;
            auto clip = AudioClip::FromJson(entry["clip"]);
            // A band whose clip cannot be read is dropped, so the bands that are kept have a clip.
            if (!clip) continue;
            s.sound.push_back({NumberOr(entry, "start", 0.0f), NumberOr(entry, "end", 1.0f), clip});
        }
    return s;
}

void CrowdBuilder::RegisterTemplates()
{
    Resources::RegisterTemplate(kFlashTemplate, [](SceneObject& root) {
        root.AddComponent<CrowdCameraFlash>();
        auto player = root.AddComponent<ClipPlayer>();
        player->clip = AnimationClip::Load(kFlashClipPath);
        player->wrapMode = WrapMode::Once;
    });
    Resources::RegisterTemplate(kSoundTemplate, [](SceneObject& root) {
        auto src = root.AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->loop = true;
    });
}

CrowdBuilder::Built CrowdBuilder::Build(const CrowdSettings& settings, SceneObject* parent)
{
    // Either template missing causes both to be registered, so callers need not do it beforehand.
    if (!Resources::HasTemplate(kFlashTemplate) || !Resources::HasTemplate(kSoundTemplate)) RegisterTemplates();
    auto root = SceneObject::Create("Crowd", parent);
    root->SetActive(false); // fields first, hooks once it is whole
    auto members = SceneObject::Create("CrowdMembers", root.get());
    auto controller = AnimatorController::Load(kControllerPath);
    auto sheets = MakeSheets();

    // Runs on across rows and stands, which keeps object names unique and deals the atlases out in
    // turn: member 5 gets sheet 5 % 4 = 1.
    int index = 0;
    for (const auto& stand : settings.stands)
        for (int row = 0; row < stand.rows; ++row)
            for (int i = 0; i < stand.perRow; ++i, ++index) {
                // Spreads the row evenly with both ends occupied: five members sit at 0, 0.25,
                // 0.5, 0.75 and 1. A lone member stands in the middle, which also avoids dividing
                // by zero.
                float t = stand.perRow > 1 ? static_cast<float>(i) / static_cast<float>(stand.perRow - 1) : 0.5f;
                Vec3 at = Vec3::Lerp(stand.from, stand.to, t) + stand.rowStep * static_cast<float>(row);
                auto m = SceneObject::Create("CrowdMember_" + std::to_string(index), members.get());
                m->GetTransform().SetPosition(at);
                auto sprite = m->AddComponent<CrowdSpriteRenderer>();
                sprite->frames = sheets[static_cast<std::size_t>(index % kAtlases)];
                auto animator = m->AddComponent<Animator>();
                if (controller) animator->SetController(controller);
                auto member = m->AddComponent<CrowdMember>();
                member->Renderer = Ref<CrowdSpriteRenderer>(sprite);
                member->animator = Ref<Animator>(animator);
                // The back rows go first when the device is slow.
                member->MinQualityForVisibility = row >= 2 ? VelkorQualityLevel::Medium : VelkorQualityLevel::Low;
            }

    auto crowd = root->AddComponent<CrowdManager>();
    crowd->crowdMembersParent = Ref<SceneObject>(members.get());
    crowd->crowdSpanAxis = settings.spanAxis;
    crowd->crowdGroupCount = settings.groups;
    crowd->crowdGroupExpand = settings.groupExpand;
    crowd->crowdGroupOffset = settings.groupOffset;
    // Called once the members exist and the span and group settings are in place, so keep it after
    // them.
    crowd->Bake();

    auto sound = root->AddComponent<CrowdSound>();
    sound->volumeCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    for (const auto& band : settings.sound) {
        CrowdSound::SoundRange range;
        range.start = band.start;
        range.end = band.end;
        range.audioClip = band.clip;
        sound->soundRanges.push_back(std::move(range));
    }
    // Without sound bands there is nothing to play, so the source template is left unset.
    if (!settings.sound.empty()) sound->audioSourceTemplate = Resources::LoadTemplate(kSoundTemplate);
    crowd->crowdSound = Ref<CrowdSound>(sound);

    if (settings.flashes) {
        auto regions = SceneObject::Create("FlashRegions", root.get());
        for (std::size_t s = 0; s < settings.stands.size(); ++s) {
            const CrowdStand& stand = settings.stands[s];
            auto region = SceneObject::Create("FlashRegion_" + std::to_string(s), regions.get());
            // Offset from the first row to the last. Three rows with a step of (0, 0.5, 1) give
            // (0, 1, 2), and a single row gives zero.
            Vec3 back = stand.rowStep * static_cast<float>(stand.rows - 1);
            // The middle of the stand, raised by 0.6 of a member's height, about 1.02. For those
            // three rows between (-10, 0, 0) and (10, 0, 0) the centre is (0, 1.52, 1).
            region->GetTransform().SetPosition((stand.from + stand.to + back) * 0.5f + Vec3{0.0f, kMemberHeight * 0.6f, 0.0f});
            auto r = region->AddComponent<CrowdCameraFlashRegion>();
            Vec3 span = stand.to - stand.from;
            // These are half sizes, kept at 0.5 or more in x and z so that a thin stand still has
            // some volume. The same stand gives (10, 1, 1).
            r->flashRegionExtents = {std::max(0.5f, std::fabs(span.x) * 0.5f), 0.5f + back.y * 0.5f,
                                     std::max(0.5f, std::fabs(span.z) * 0.5f + std::fabs(back.z) * 0.5f)};
        }
        auto flashes = root->AddComponent<CrowdCameraFlashTrigger>();
        flashes->flashTemplate = Resources::LoadTemplate(kFlashTemplate);
        flashes->flashFrequency = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        flashes->flashRegionsParent = Ref<SceneObject>(regions.get());
        crowd->crowdCameraFlashTrigger = Ref<CrowdCameraFlashTrigger>(flashes);
    }

    auto meshObject = SceneObject::Create("CrowdMesh", root.get());
    meshObject->AddComponent<MeshFilter>();
    auto renderer = meshObject->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Crowd/BatchedSprites"), "CrowdBatched"));
    auto batcher = meshObject->AddComponent<CrowdBatcher>();
    // The first frame of each sheet is enough here, since the batcher uses these sprites just for
    // their texture. The order must follow the slots A to D.
    batcher->SpriteFromAtlasA = sheets[0][0];
    batcher->SpriteFromAtlasB = sheets[1][0];
    batcher->SpriteFromAtlasC = sheets[2][0];
    batcher->SpriteFromAtlasD = sheets[3][0];
    batcher->crowdManager = Ref<CrowdManager>(crowd);

    // Activation comes last because the batcher's start-up needs the manager, its groups and the
    // mesh components to be present.
    root->SetActive(true);
    return {crowd.get(), batcher.get(), root.get()};
}
