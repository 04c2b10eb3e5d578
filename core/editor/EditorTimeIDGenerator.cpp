#include "core/editor/EditorTimeIDGenerator.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/editor/IUniqueIDGenerator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Random.h"

namespace {

// The engine's shared generator starts from the same seed every run, so authoring sessions
// would draw the same ids one after another; the ids come from a generator seeded by the system.
std::int32_t SystemDraw()
{
    static Platform::Random random = [] {
        std::array<std::uint8_t, 4> bytes{};
        int seed = 0;
        if (Platform::CryptoRandomBytes(bytes))
            seed = static_cast<int>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                    (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                    (static_cast<std::uint32_t>(bytes[3]) << 24));
        else
            seed = static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count());
        return Platform::Random(seed);
    }();
    return random.Range(0, EditorTimeIDGenerator::kMaxID + 1);
}

} // namespace

std::string EditorTimeIDGenerator::Describe(IUniqueIDGenerator* item)
{
    if (auto* component = dynamic_cast<Platform::Component*>(item))
        return "'" + component->Object().Name() + "' (" + component->TypeName() + ")";
    return "an item";
}

EditorTimeIDGenerator::Result EditorTimeIDGenerator::GenerateIDs() { return GenerateIDs(SystemDraw); }

EditorTimeIDGenerator::Result EditorTimeIDGenerator::GenerateIDs(const IdDraw& draw)
{
    Result result;
    std::vector<IUniqueIDGenerator*> items = Object().GetComponentsInChildren<IUniqueIDGenerator>(true);
    for (IUniqueIDGenerator* item : items)
        item->ValidateID();
    result.validated = static_cast<int>(items.size());

    std::unordered_map<int, IUniqueIDGenerator*> used;
    std::vector<IUniqueIDGenerator*> needing;
    for (IUniqueIDGenerator* item : items) {
        const int id = item->CurrentID();
        if (id == -1) {
            needing.push_back(item);
            continue;
        }
        auto [at, inserted] = used.emplace(id, item);
        if (!inserted) {
            Platform::Log::Error("[EditorTimeIDGenerator] ID conflict: " + Describe(at->second) + " and " +
                                     Describe(item) + " both hold id " + std::to_string(id) +
                                     "; resolve it before the next release",
                                 &Object());
            result.conflict = true;
            return result;
        }
    }
    for (IUniqueIDGenerator* item : needing) {
        int id = -1;
        // A draw outside the range counts as taken, so a broken source cannot hand it out.
        do {
            id = draw();
        } while (id < 0 || id > kMaxID || used.count(id) != 0);
        used.emplace(id, item);
        item->SetNewID(id);
        ++result.assigned;
    }
    return result;
}

void EditorTimeIDGenerator::RunOutsidePlay()
{
    if (s_bAuthoring || !Platform::Application::IsPlaying())
        GenerateIDs();
}

void EditorTimeIDGenerator::OnCreate() { RunOutsidePlay(); }
void EditorTimeIDGenerator::OnEnable() { RunOutsidePlay(); }
void EditorTimeIDGenerator::OnDisable() { RunOutsidePlay(); }
void EditorTimeIDGenerator::OnDestroy() { RunOutsidePlay(); }
