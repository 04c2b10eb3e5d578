/*
 * Collects an obstacle's named helper children with their ground positions, and records which
 * numbered cars enter a trigger. Updating the positions looks the helpers up again first, so it
 * follows changes among the children.
 */
#include "scoring/props/RaceObstacle.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

using namespace Platform;

void RaceObstacle::RemapReferences(const CloneMap& map)
{
    // Entries are remapped one by one in place, which keeps their order matched to kHelperNames.
    for (auto& h : offsetHelpers) h = map.Remap(h);
}

void RaceObstacle::findOffsetHelpers()
{
    // Each search starts from empty references, so a helper that has since been removed does not
    // linger.
    offsetHelpers.assign(kHelperNames.size(), Ref<SceneObject>());
    const Transform& t = GetTransform();
    for (int c = 0; c < t.ChildCount(); ++c) {
        Transform* child = t.Child(c);
        // Only direct children are looked at, and the first child with a given name keeps the
        // entry.
        for (std::size_t i = 0; i < kHelperNames.size(); ++i)
            if (!offsetHelpers[i] && child->Object().Name() == kHelperNames[i]) offsetHelpers[i] = Ref<SceneObject>(&child->Object());
    }
}

void RaceObstacle::updateOffsetHelperPosition()
{
    findOffsetHelpers();
    if (offsetHelperPosition.size() != kHelperNames.size()) offsetHelperPosition.assign(kHelperNames.size(), Vec3::Zero());
    for (std::size_t i = 0; i < kHelperNames.size(); ++i) {
        const SceneObject* helperObject = offsetHelpers[i].Get();
        const Transform* helper = helperObject ? &helperObject->GetTransform() : nullptr;
        if (!helper) Log::Warning(std::string("[RaceObstacle] Missing helper ") + kHelperNames[i] + " under " + Object().Name(), &Object());
        offsetHelperPosition[i] = vector3ZeroY(helper ? helper->Position() : GetTransform().Position());
    }
}

void RacePositionTrigger::OnCreate()
{
    if (automaticDriverCount) {
        driverCount = 0;
        triggered.clear();
    } else {
        triggered.assign(static_cast<std::size_t>(std::max(driverCount, 0)), false);
    }
}

void RacePositionTrigger::ResetTrigger()
{
    triggered.assign(static_cast<std::size_t>(std::max(driverCount, 0)), false);
    triggerCount = 0;
}

void RacePositionTrigger::OnTriggerEnter(Collider& other)
{
    if (triggerCount >= driverCount) return;
    const std::string& tag = other.Object().Tag();
    // Exactly one digit may follow the prefix: "Car_3" gives 3, while "Car_12" has six characters
    // and is ignored.
    if (tag.size() != 5 || tag.compare(0, 4, "Car_") != 0 || tag[4] < '0' || tag[4] > '9') return;
    std::size_t n = static_cast<std::size_t>(tag[4] - '0');
    // The digit is used as an index, so a car numbered beyond the driver count must be turned away
    // before the write.
    if (n >= triggered.size()) return;
    triggered[n] = true;
    ++triggerCount;
}
