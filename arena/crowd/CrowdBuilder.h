#pragma once

#include "arena/crowd/CrowdManager.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {
class AudioClip;
class SceneObject;
}
class CrowdBatcher;

// Rows of spectators along a stand, from one end to the other; each row further back stands
// higher.
struct CrowdStand {
    Platform::Vec3 from, to;
    int perRow = 10;
    int rows = 1;
    Platform::Vec3 rowStep{0.0f, 0.5f, 1.0f};
};

struct CrowdSoundBand {
    float start = 0.0f, end = 1.0f;
    std::shared_ptr<Platform::AudioClip> clip;
};

// What an arena's crowd looks like: its stands, its groups, its noise and whether flashes pop.
struct CrowdSettings {
    std::vector<CrowdStand> stands;
    CrowdSpanAxis spanAxis = CrowdSpanAxis::X;
    int groups = 3;
    float groupExpand = 50.0f, groupOffset = -25.0f;
    bool flashes = true;
    std::vector<CrowdSoundBand> sound;

    int MemberCount() const;
    // {"spanAxis": "X"|"Z", "groups", "groupExpand", "groupOffset", "flashes",
    //  "stands": [{"from": [x,y,z], "to": [x,y,z], "perRow", "rows", "rowStep": [x,y,z]}],
    //  "sound": [{"start", "end", "clip": {"name", "length"}}]}. Bad stands are skipped with a
    // log line; none when the data is not an object. At most kMaxMembers are built.
    static std::optional<CrowdSettings> FromJson(const nlohmann::json& data);
    static constexpr int kMaxMembers = 5000;
};

// Builds an arena's crowd: the members with their sprites and animation, the crowd manager
// with its baked look-at groups, its sound bands and flashes, and the batched mesh.
class CrowdBuilder {
public:
    static constexpr const char* kControllerPath = "Content/Crowd/CrowdMember";
    static constexpr const char* kFlashClipPath = "Content/Crowd/CameraFlash";
    static constexpr const char* kFlashTemplate = "Crowd/CameraFlash";
    static constexpr const char* kSoundTemplate = "Crowd/SoundSource";

    struct Built {
        CrowdManager* crowd = nullptr;
        CrowdBatcher* batcher = nullptr;
        Platform::SceneObject* root = nullptr;
    };

    // The flash and sound-source templates of the current engine.
    static void RegisterTemplates();
    // Under parent (the scene's roots when none); the crowd starts with the next frame.
    static Built Build(const CrowdSettings& settings, Platform::SceneObject* parent = nullptr);
};
