#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

namespace Platform {
class Camera;
class Mesh;
class MeshFilter;
class MeshRenderer;
}
class CrowdManager;
class CrowdMember;
struct CrowdSprite;

// Draws the whole crowd as one mesh with one quad per member of a look-at group. Members keep
// animating their own sprites (their renderers are off); a quad is written again only when its
// member's frame changed, straight into the mesh, which is touched at most once a frame. Up to four
// atlases share the one material; each quad's vertex colour says which it is cut from.
class CrowdBatcher : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CrowdBatcher)
    CrowdBatcher() = default;
    CrowdBatcher(const CrowdBatcher& other);

    std::shared_ptr<const CrowdSprite> SpriteFromAtlasA, SpriteFromAtlasB, SpriteFromAtlasC, SpriteFromAtlasD;
    Platform::Ref<CrowdManager> crowdManager;

    const Platform::Mesh* CrowdMesh() const { return _crowdMesh.get(); }
    int QuadCount() const { return static_cast<int>(_quads.size()); }
    // Mesh uploads so far (one per frame at most).
    int Uploads() const { return _uploads; }

    // Every quad is rebuilt on the next update.
    void CameraChanged();
    void UpdateMesh();

    // After every other object has moved, cameras included.
    int ExecutionOrder() const override { return 5000; }
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    struct Quad {
        Platform::Ref<CrowdMember> member;
        int group = 0;                    // its look-at group
        const CrowdSprite* last = nullptr; // none: rebuild
    };
    struct Streams {
        std::vector<Platform::Vec3>* vertices = nullptr;
        std::vector<Platform::Vec2>* uv = nullptr;
        std::vector<Platform::Color>* colors = nullptr;
    };
    Platform::Color AtlasCode(const CrowdSprite& sprite) const;
    void Rebuild(std::size_t k, const CrowdSprite& sprite, const Platform::Vec3& left, Streams& out);

    std::shared_ptr<Platform::Mesh> _crowdMesh;
    std::vector<Quad> _quads;
    float _lastPhotoModeUpdateTime = 0.0f;
    Platform::Ref<Platform::Camera> _camera;
    int _uploads = 0;
    bool _ready = false;
};
