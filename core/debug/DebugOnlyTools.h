#pragma once

#include "core/debug/DebugToolsConfig.h"

#if VEVOZER_DEBUG_TOOLS_ENABLED

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/debug/DebugPanels.h"
#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"

// Tools that change the player's money and reputation, call backend functions, delete saves
// or end the program. They exist only in debug builds, and even there a tool acts only while
// the application runs as a debug build: one left in a scene switches itself off.

// The profile, the freestyle statistics and the reputation widgets as the tools touch them;
// the profile layer installs it in debug builds.
class IDebugEconomy {
public:
    virtual ~IDebugEconomy() = default;
    virtual float GetPlayerRep() const = 0;
    virtual void SetPlayerRep(float value) = 0;
    virtual float GetPlayerMoney() const = 0;
    virtual void SetPlayerMoney(float value) = 0;
    virtual float GetWinLossRatio() const = 0;
    virtual float GetAverageScore() const = 0;
    virtual void FillResults(float winLossRatio, float averageScore) = 0;
    virtual void AddMoney(float amount) = 0;
    virtual void AddPlayerRep(float amount, bool flag) = 0;
    virtual void AddCarRep(float amount) = 0;
    virtual void UpdateReputationUI(bool player, bool car, bool instant) = 0;
};

// The backend's named cloud functions; the reply comes later with a result or errors.
class IDebugCloudFunctions {
public:
    struct Reply {
        bool ok = false;
        std::string result;
        std::vector<std::string> errors;
    };
    virtual ~IDebugCloudFunctions() = default;
    virtual void Call(const std::string& name, const std::map<std::string, std::string>& parameters,
                      std::function<void(const Reply&)> onDone) = 0;
};

// The platform's saved-game picker.
class IDebugSavedGames {
public:
    virtual ~IDebugSavedGames() = default;
    virtual void ShowSelectUI(const std::string& title, int maxDisplayed, bool allowCreate, bool allowDelete) = 0;
};

struct DebugToolLinks {
    static void SetEconomy(IDebugEconomy* economy);
    static IDebugEconomy* Economy();
    static void SetCloudFunctions(IDebugCloudFunctions* functions);
    static IDebugCloudFunctions* CloudFunctions();
    static void SetSavedGames(IDebugSavedGames* savedGames);
    static IDebugSavedGames* SavedGames();
    // How CrashMe ends the program; std::abort by default.
    static void SetCrashHandler(std::function<void()> crash);
    static void Crash();
};

// Switches itself off at creation unless the application runs as a debug build.
class DebugOnlyTool : public Platform::Component {
public:
    void OnCreate() override;

protected:
    DebugOnlyTool() = default;
    DebugOnlyTool(const DebugOnlyTool&) = default;
    // Enabled and allowed.
    bool MayAct() const;
};

// Shows the profile's values each frame; a ticked flag writes its new value once.
class PlayerValueAdjuster : public DebugOnlyTool {
public:
    PLATFORM_CLONEABLE(PlayerValueAdjuster)
    PlayerValueAdjuster() = default;
    PlayerValueAdjuster(const PlayerValueAdjuster&) = default;

    float _fCurrentPlayerRep = 0.0f;
    float _fCurrentPlayerMoney = 0.0f;
    float _fCurrentPlayerFreestyleWinLoss = 0.0f;
    float _fCurerntPlayerFreestyleAverageScore = 0.0f;
    bool _bSetNewRep = false;
    float _fNewRep = 0.0f;
    bool _bSetNewMoney = false;
    float _fNewMoney = 0.0f;
    bool _bSetNewWinLossAndScore = false;
    float _fNewWinLossRatio = 0.0f;
    float _fNewAverageScore = 0.0f;

    void OnUpdate() override;
};

// Adds money when its button is pressed.
class AddMoney : public DebugOnlyTool, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(AddMoney)
    AddMoney() = default;
    AddMoney(const AddMoney&) = default;

    float money = 100.0f;

    void OnPress(bool pressed) override;
};

// Adds reputation to the player and the car when its button is pressed.
class AddReputation : public DebugOnlyTool, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(AddReputation)
    AddReputation() = default;
    AddReputation(const AddReputation&) = default;

    float reputation = 100.0f;

    void OnPress(bool pressed) override;
};

class UIReputationTest : public DebugOnlyTool {
public:
    PLATFORM_CLONEABLE(UIReputationTest)
    UIReputationTest() = default;
    UIReputationTest(const UIReputationTest&) = default;

    float reputation = 0.0f;
    bool instant = false;
    bool player = false;
    bool car = false;
    bool test = false;

    void OnUpdate() override;
};

// Calls a backend cloud function on the hot key and logs the reply.
class CloudFunctionTester : public FunctionTester {
public:
    PLATFORM_CLONEABLE(CloudFunctionTester)
    CloudFunctionTester() = default;
    CloudFunctionTester(const CloudFunctionTester&) = default;

    struct Parameter {
        std::string key;
        std::string value;
    };
    std::string functionName = "testUser";
    std::vector<Parameter> parameters;

    void OnCreate() override;
    void Execute() override;
};

// Ends the program abnormally on click.
class CrashMe : public DebugOnlyTool, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(CrashMe)
    CrashMe() = default;
    CrashMe(const CrashMe&) = default;

    void OnClick() override;
};

// Opens the saved-game picker with deletion allowed on click.
class GarbageCollect : public DebugOnlyTool, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(GarbageCollect)
    GarbageCollect() = default;
    GarbageCollect(const GarbageCollect&) = default;

    void OnClick() override;
};

#endif
