#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <array>
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "vehicle/scene/RUVEXCar.h"

class CarProfile;
namespace Platform {
class SceneObject;
}

// The per-car components a player record points at. The car's control, monitors, wheel
// manager, blow-out managers and reward manager implement IPlayerComponent so the players list
// can find them below a car and write the car's slot into them.
enum class PlayerRole : int32_t {
    CarControl,
    CarMonitor,
    CarMoveMonitor,
    CarWheelManager,
    EngineBlowoutManager,
    TyreBlowoutManager,
    RewardManager,
};

class IPlayerComponent {
public:
    virtual ~IPlayerComponent() = default;
    virtual PlayerRole PlayerComponentRole() const = 0;
    // The wheel manager carries no id; the others store it as their playerID.
    virtual void SetPlayerID(int /*id*/) {}
};

// The cars of the current scene: ten slots, the slot index is the player id.
class PlayerManager {
public:
    static constexpr int kMaxPlayers = 10;

    struct Player {
        int ID = -1;
        Platform::Ref<Ruvex::RUVEXCar> car;
        Platform::Ref<Platform::Component> carMoniter, carControl, carMoveMoniter, carWheelManager,
            engineBlowoutManager, tyreBlowoutManager, rewardManager;
        std::shared_ptr<CarProfile> carProfileRef;

        Platform::Ref<Platform::Component>& Component(PlayerRole role);
        // The component of a role as its own class, or none.
        template <class T>
        T* Get(PlayerRole role) {
            return dynamic_cast<T*>(Component(role).Get());
        }
    };

    // The first free slot after clearing destroyed cars; none (logged) when all ten are taken.
    static std::shared_ptr<Player> AddPlayer(Platform::SceneObject* carRoot);
    static bool HasFreeSlot();
    static std::shared_ptr<Player> GetPlayer(int id, Platform::SceneObject* carRoot);
    static void SetLocalPlayer(Platform::SceneObject* carRoot);
    static void SetLocalPlayer(Ruvex::RUVEXCar& car);
    // A fresh record with ID -1 when the slot is empty (not stored).
    static std::shared_ptr<Player> LocalPlayer();
    static void SetLocalPlayerRecord(const Player& player) { localPlayerID = player.ID; }
    static std::shared_ptr<Player> UIFocus();
    static void SetUIFocus(const Player& player);
    static int playerCount();
    static void ClearPlayers();
    static void DestroyPlayer(int id);
    // Empties every slot and both ids (tests, shutdown).
    static void Reset();

    // Binds a player's new reward-manager object to the player (the scoring sets it up).
    static inline std::function<void(Player&, Platform::SceneObject& rewardObject)> rewardManagerMade;

    static inline PerEngineStatic<struct PlayerManagerLocalPlayerID, int> localPlayerID;
    static inline PerEngineStatic<struct PlayerManagerUIFocusID, int> uIFocusID;

private:
    static std::array<std::shared_ptr<Player>, kMaxPlayers>& Slots();
};
