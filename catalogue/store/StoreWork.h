#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "profile/ActionDescription.h"
#include "profile/WorkCategory.h"

class CarProfile;
class ColorProfile;
class WorkItem;

// Steps every store item shares when it turns an action into work.
namespace StoreWork {

// The `TargetCarID` of a car-item description; -1 (the active car) for any other.
int32_t TargetCarID(const ActionDescription& description);
// The `_iPriority` of a load description; 0 for any other.
int32_t Priority(const ActionDescription& description);
// A shared copy of the description for the work item to keep.
std::shared_ptr<ActionDescription> Keep(const ActionDescription& description);
// Adds the work to the car and starts it; work the player cannot pay for is taken off again,
// so nothing is left behind or charged. False then.
bool StartOnCar(CarProfile& car, const std::shared_ptr<WorkItem>& item);
// The same on the player's own work list.
bool StartOnPlayer(const std::shared_ptr<WorkItem>& item);
// The garage-store sound of that number (StoreSoundManager::SoundType).
void PlaySound(int sound);
// Whether running work of the category (on the active car, player work and work in ALL
// included) stops more; a colour picker is shown only when it does not.
bool IsWorkBlocked(WorkCategory category);
// A copy of the colour, or none.
std::shared_ptr<ColorProfile> Copy(const std::shared_ptr<ColorProfile>& colour);

} // namespace StoreWork
