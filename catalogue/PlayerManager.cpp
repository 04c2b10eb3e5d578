/*
 * Keeps the table of cars in play, where a slot's index doubles as the player id. AddPlayer takes
 * a free slot, gathers the car's role components into a record and writes the id back into them;
 * the other methods find records by that id. The local player and the UI focus are stored as bare
 * ids and looked up in the table on each query, so a slot emptied in between is handled by a
 * fallback. Records whose car is gone stay until ClearPlayers runs, which AddPlayer and
 * HasFreeSlot do first.
 */
#include "catalogue/PlayerManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"

using Platform::Log;

namespace {

// The first component below the object (the object first) that plays the role.
Platform::Component* FindRole(const Platform::SceneObject& root, PlayerRole role) {
    // IPlayerComponent is not derived from Component, so the cast tests each component at run time
    // and those without the interface are passed over.
    for (auto* component : root.GetComponentsInChildren<Platform::Component>(true))
        if (auto* holder = dynamic_cast<IPlayerComponent*>(component); holder && holder->PlayerComponentRole() == role)
            return component;
    return nullptr;
}

// A null component casts to null, so a role that was not found on the car is skipped without an
// error.
void WriteId(Platform::Component* component, int id) {
    if (auto* holder = dynamic_cast<IPlayerComponent*>(component)) holder->SetPlayerID(id);
}

} // namespace

Platform::Ref<Platform::Component>& PlayerManager::Player::Component(PlayerRole role) {
    switch (role) {
    case PlayerRole::CarControl: return carControl;
    case PlayerRole::CarMonitor: return carMoniter;
    case PlayerRole::CarMoveMonitor: return carMoveMoniter;
    case PlayerRole::CarWheelManager: return carWheelManager;
    case PlayerRole::EngineBlowoutManager: return engineBlowoutManager;
    case PlayerRole::TyreBlowoutManager: return tyreBlowoutManager;
    // Breaks to the return below the switch, which also catches a value outside the enum, so a
    // reference always comes back.
    case PlayerRole::RewardManager: break;
    }
    return rewardManager;
}

std::array<std::shared_ptr<PlayerManager::Player>, PlayerManager::kMaxPlayers>& PlayerManager::Slots() {
    return Platform::PerEngineValue<PlayerManager, std::array<std::shared_ptr<Player>, kMaxPlayers>>();
}

// A record made without a car has a null reference too, so it is dropped here just like one whose
// car was destroyed.
void PlayerManager::ClearPlayers() {
    for (auto& slot : Slots())
        if (slot && slot->car == nullptr) slot.reset();
}

bool PlayerManager::HasFreeSlot() {
    ClearPlayers();
    for (const auto& slot : Slots())
        if (!slot) return true;
    return false;
}

std::shared_ptr<PlayerManager::Player> PlayerManager::AddPlayer(Platform::SceneObject* carRoot) {
    ClearPlayers();
    auto& slots = Slots();
    int n = -1;
    // Stops at the lowest free slot: with 0 and 2 taken, n becomes 1.
    for (int i = 0; i < kMaxPlayers && n < 0; ++i)
        if (!slots[static_cast<size_t>(i)]) n = i;
    if (n < 0) {
        Log::Error("[PlayerManager] We have too many players! stop now!");
        return nullptr;
    }
    auto player = std::make_shared<Player>();
    player->ID = n;
    slots[static_cast<size_t>(n)] = player;
    if (!carRoot) return player;
    if (auto* car = carRoot->GetComponent<Ruvex::RUVEXCar>()) {
        player->car = car;
        car->playerID = n;
    }
    // RewardManager is left out of this list because its object is created separately below.
    for (PlayerRole role : {PlayerRole::CarControl, PlayerRole::CarMonitor, PlayerRole::CarMoveMonitor,
                            PlayerRole::CarWheelManager, PlayerRole::EngineBlowoutManager, PlayerRole::TyreBlowoutManager}) {
        Platform::Component* component = FindRole(*carRoot, role);
        player->Component(role) = component;
        if (role != PlayerRole::CarWheelManager) WriteId(component, n);
    }
    // In the garage the record is complete without a reward manager, and its reference stays
    // empty.
    if (Platform::Scenes::ActiveSceneName() == "Garage") return player;
    // The reward manager belongs to the scene, not to the car.
    constexpr const char* kRewardManager = "DisposableManagers/RewardManager";
    if (Platform::Resources::HasTemplate(kRewardManager))
        if (auto prototype = Platform::Resources::LoadTemplate(kRewardManager)) {
            auto manager = Platform::SceneObject::Instantiate(*prototype);
            Platform::Component* reward = FindRole(*manager, PlayerRole::RewardManager);
            player->rewardManager = reward;
            WriteId(reward, n);
            // Runs after the reference and id are set, so the handler sees them. It is also called
            // when no component with the reward role was found.
            if (rewardManagerMade) rewardManagerMade(*player, *manager);
        }
    return player;
}

// A miss registers carRoot as a new player, whose ID is the lowest free slot and may differ from
// the id asked for. The result is null when the table is full.
std::shared_ptr<PlayerManager::Player> PlayerManager::GetPlayer(int id, Platform::SceneObject* carRoot) {
    if (id >= 0 && id < kMaxPlayers)
        if (auto& slot = Slots()[static_cast<size_t>(id)]) return slot;
    Log::Error("[PlayerManager] player not in dictionary. this shouldn't happen, investigate");
    return AddPlayer(carRoot);
}

void PlayerManager::SetLocalPlayer(Platform::SceneObject* carRoot) {
    if (!carRoot) return;
    if (auto* car = carRoot->GetComponent<Ruvex::RUVEXCar>()) SetLocalPlayer(*car);
}

void PlayerManager::SetLocalPlayer(Ruvex::RUVEXCar& car) {
    const int id = car.playerID;
    if (id < 0 || id >= kMaxPlayers || !Slots()[static_cast<size_t>(id)]) {
        Log::Error("[PlayerManager] this really shouldn't happen. investigate why");
        AddPlayer(&car.Object());
    }
    // Read from the car again, not from the local id, because AddPlayer may just have written a
    // new slot into it.
    uIFocusID = car.playerID;
    localPlayerID = car.playerID;
}

// Never returns null, so callers may dereference the result, but changes made to the placeholder
// record are lost.
std::shared_ptr<PlayerManager::Player> PlayerManager::LocalPlayer() {
    if (localPlayerID >= 0 && localPlayerID < kMaxPlayers)
        if (auto& slot = Slots()[static_cast<size_t>(localPlayerID)]) return slot;
    return std::make_shared<Player>();
}

std::shared_ptr<PlayerManager::Player> PlayerManager::UIFocus() {
    if (uIFocusID >= 0 && uIFocusID < kMaxPlayers)
        if (auto& slot = Slots()[static_cast<size_t>(uIFocusID)]) return slot;
    return LocalPlayer();
}

// A record whose slot is empty, or the placeholder with ID -1, leaves the focus as it was.
void PlayerManager::SetUIFocus(const Player& player) {
    if (player.ID >= 0 && player.ID < kMaxPlayers && Slots()[static_cast<size_t>(player.ID)]) uIFocusID = player.ID;
}

int PlayerManager::playerCount() {
    int count = 0;
    for (const auto& slot : Slots()) count += slot ? 1 : 0;
    return count;
}

// The reward manager is not part of the car's hierarchy, so it is destroyed separately. The local
// and focus ids are not touched and may still name the emptied slot.
void PlayerManager::DestroyPlayer(int id) {
    if (id < 0 || id >= kMaxPlayers) return;
    auto& slot = Slots()[static_cast<size_t>(id)];
    if (!slot) return;
    if (auto* reward = slot->rewardManager.Get()) Platform::SceneObject::Destroy(&reward->Object());
    if (auto* car = slot->car.Get()) Platform::SceneObject::Destroy(&car->Object());
    slot.reset();
}

// Drops the records only; unlike DestroyPlayer, it leaves the car and reward objects in the scene.
void PlayerManager::Reset() {
    for (auto& slot : Slots()) slot.reset();
    localPlayerID = 0;
    uIFocusID = 0;
}
