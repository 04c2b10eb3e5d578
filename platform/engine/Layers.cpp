/*
 * Holds one process-wide table of layer names behind a mutex, which both lookups and renames take.
 */
#include "platform/engine/Layers.h"

#include <array>
#include <mutex>

namespace Platform {
namespace {

struct LayerTable {
    std::mutex mutex;
    std::array<std::string, Layers::kCount> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

LayerTable& Table()
{
    static LayerTable table;
    return table;
}

} // namespace

int Layers::NameToLayer(std::string_view name)
{
    // Slots without a name hold an empty string, so an empty search would otherwise match the
    // first of them.
    if (name.empty())
        return -1;
    LayerTable& t = Table();
    std::lock_guard lock(t.mutex);
    // Names may repeat, since SetLayerName does not check; the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (t.names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer)
{
    if (layer < 0 || layer >= kCount)
        return {};
    LayerTable& t = Table();
    std::lock_guard lock(t.mutex);
    // The copy is made under the lock, so later renames cannot touch it.
    return t.names[static_cast<std::size_t>(layer)];
}

void Layers::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= kCount)
        return;
    LayerTable& t = Table();
    std::lock_guard lock(t.mutex);
    t.names[static_cast<std::size_t>(layer)] = std::move(name);
}

} // namespace Platform
