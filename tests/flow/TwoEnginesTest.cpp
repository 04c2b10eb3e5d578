// Two game clients in one process: what one client's game sets (the level to load, its garage
// camera and shop flag, its players and their reward managers, its vehicle simulator's cars, a
// popup's answer, the summary's counters, its live profile and the events of its money) is never
// what the other one reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/cameras/GarageCamera.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/PlayerManager.h"
#include "core/gameplay/PerformanceTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"
#include "scoring/rewards/RewardManager.h"
#include "ui/popups/UIPopupWindowBase.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/Simulator.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

using Platform::Engine;
using Platform::SceneObject;

struct Client {
    // Runs f with this client's engine current, as its own frames and hooks run.
    template <class F>
    auto In(F&& f)
    {
        Engine::Scope scope(engine);
        return f();
    }

    // A kit car on a floor of its own, in the players list, with its reward manager.
    void AddCar(const std::string& name)
    {
        In([&] {
            Ruvex::BuildFlatArena(100.0f);
            const std::optional<Ruvex::CarLayout> layout = Ruvex::LoadDefaultCarLayout();
            EXPECT_TRUE(layout.has_value());
            car = &Ruvex::BuildCar(layout.value_or(Ruvex::CarLayout{}), {0.0f, 0.5f, 0.0f}, Platform::Quat::Identity(), 8,
                                   ~(1u << 8))->Object();
            car->SetName(name);
            auto player = PlayerManager::AddPlayer(car);
            rewards = SceneObject::Create(name + "Rewards");
            auto* manager = rewards->AddComponent<RewardManager>().get();
            player->rewardManager = manager;
            PlayerManager::SetLocalPlayer(car);
            return 0;
        });
    }

    Engine engine;
    SceneObject* car = nullptr;
    std::shared_ptr<SceneObject> rewards, garage;
};

TEST(TwoEngines, TheLevelToLoadIsEachClientsOwn)
{
    LevelFactory levels;
    for (const char* name : {"Yard_Freestyle_01", "River_Challenge_02"}) {
        LevelMetaData level;
        level.Name = name;
        level._sclTargetScene = "Scene_" + std::string(name);
        levels.Levels.push_back(level);
    }
    // The installed content's list when one is current (the list is the process's), else this one.
    const bool registered = LevelFactory::Register(&levels);
    const std::vector<LevelMetaData*> known = LevelFactory::GetAllLevels();
    ASSERT_GE(known.size(), 2u);
    const std::string first = known[0]->Name, second = known[1]->Name, firstScene = known[0]->_sclTargetScene;
    Client a, b;
    Platform::LogCapture quiet; // the test levels have no unlock item
    a.In([&] { LevelFactory::SetLevelToLoad(first); return 0; });
    b.In([&] { LevelFactory::SetLevelToLoad(second); return 0; });
    EXPECT_EQ(a.In([] { return LevelFactory::GetLastLevelName(); }), first);
    EXPECT_EQ(b.In([] { return LevelFactory::GetLastLevelName(); }), second);
    EXPECT_EQ(a.In([] { return std::string(LevelFactory::s_strSceneToLoad); }), firstScene);
    Client c;
    EXPECT_EQ(c.In([] { return LevelFactory::GetLastLevelMetaData(); }), nullptr) << "a new client starts with no level";
    if (registered) LevelFactory::Unregister(&levels);
}

TEST(TwoEngines, EachClientHasItsOwnGarageCameraAndShopFlag)
{
    Client a, b;
    GarageCamera* camera = a.In([&] {
        a.garage = SceneObject::Create("GarageCamera");
        GarageCamera* made = a.garage->AddComponent<GarageCamera>().get();
        GarageCamera::IsInShops(true);
        GarageCamera::CarIsAcelerating = true;
        return made;
    });
    EXPECT_EQ(a.In([] { return GarageCamera::ActiveCamera->Get(); }), camera);
    EXPECT_TRUE(a.In([] { return GarageCamera::IsInShops(); }));
    EXPECT_EQ(b.In([] { return GarageCamera::ActiveCamera->Get(); }), nullptr) << "the other client's camera leaked";
    EXPECT_FALSE(b.In([] { return GarageCamera::IsInShops(); }));
    EXPECT_FALSE(b.In([] { return GarageCamera::CarIsAcelerating.get(); }));
    EXPECT_FLOAT_EQ(b.In([] { return GarageCamera::_timeSinceShopToMenuChange.get(); }), 10.0f);
}

TEST(TwoEngines, PlayersRewardManagersAndSimulatedCarsStayWithTheirClient)
{
    Client a, b;
    a.AddCar("CarA");
    b.AddCar("CarB");
    EXPECT_EQ(a.In([] { return PlayerManager::playerCount(); }), 1);
    EXPECT_EQ(b.In([] { return PlayerManager::playerCount(); }), 1);
    // Both clients' cars take slot 0, each in its own list.
    EXPECT_EQ(a.In([] { return PlayerManager::LocalPlayer()->car.Get(); }), a.car->GetComponent<Ruvex::RUVEXCar>());
    EXPECT_EQ(b.In([] { return PlayerManager::LocalPlayer()->car.Get(); }), b.car->GetComponent<Ruvex::RUVEXCar>());
    EXPECT_EQ(a.In([] { return RewardManager::Local(); }), a.rewards->GetComponent<RewardManager>());
    EXPECT_EQ(b.In([] { return RewardManager::Local(); }), b.rewards->GetComponent<RewardManager>());
    // Each client's simulator steps only the cars of its own engine.
    a.engine.RunFrames(2, 0.02f);
    b.engine.RunFrames(2, 0.02f);
    ASSERT_EQ(a.In([] { return Ruvex::Simulator::Cars().size(); }), 1u);
    ASSERT_EQ(b.In([] { return Ruvex::Simulator::Cars().size(); }), 1u);
    EXPECT_EQ(&a.In([] { return Ruvex::Simulator::Cars().front().Get(); })->Object(), a.car);
    EXPECT_NE(a.In([] { return Ruvex::Simulator::instance(); }), b.In([] { return Ruvex::Simulator::instance(); }));
}

TEST(TwoEngines, APopupAnswerAndTheSummaryCountersBelongToOneClient)
{
    Client a, b;
    a.In([] { UITwoButtonPopup::s_prvPlayerSelection = PopupReturnValue::OPTION2; return 0; });
    EXPECT_EQ(a.In([] { return PopupReturnValue(UITwoButtonPopup::s_prvPlayerSelection); }), PopupReturnValue::OPTION2);
    EXPECT_EQ(b.In([] { return PopupReturnValue(UITwoButtonPopup::s_prvPlayerSelection); }), PopupReturnValue::NO_SELECTION);

    float paidA = 0, paidB = 0;
    a.In([&] { PerformanceTargetLinks::freestyle->addMoney = [&](float v, bool) { paidA += v; }; return 0; });
    b.In([&] { PerformanceTargetLinks::freestyle->addMoney = [&](float v, bool) { paidB += v; }; return 0; });
    PerformanceTargetScore target(1000, 0, 250, "Opponent", "Face");
    a.In([&] { target.Reward(); return 0; });
    EXPECT_EQ(paidA, 250.0f);
    EXPECT_EQ(paidB, 0.0f) << "the other client's summary counted the reward";
}

TEST(TwoEngines, TheLiveProfileItsMoneyEventsAndTheSaveRecordAreEachClientsOwn)
{
    Client a, b;
    auto profileA = ProfileSave::CreateDefault();
    a.In([&] {
        VelkorSaveSystemBase::Data = profileA;
        ProfileSave::SetLive(profileA);
        return 0;
    });
    EXPECT_EQ(a.In([] { return ProfileSave::Live(); }), profileA);
    EXPECT_EQ(b.In([] { return ProfileSave::Live(); }), nullptr) << "the other client's profile leaked";
    EXPECT_FALSE(b.In([] { return static_cast<bool>(VelkorSaveSystemBase::Data); }));

    // A listener of one client never hears the other client's money change.
    int heardA = 0, heardB = 0;
    a.In([&] { ProfileSave::OnMoneyChange->Subscribe(&heardA, [&](float, float) { ++heardA; }); return 0; });
    b.In([&] { ProfileSave::OnMoneyChange->Subscribe(&heardB, [&](float, float) { ++heardB; }); return 0; });
    a.In([&] { return profileA->AddMoney(500.0f); });
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 0) << "the other client's listener heard this client's money";
    EXPECT_EQ(a.In([] { return VelkorSaveSystemBase::Data->GetPlayerMoney(); }), profileA->GetPlayerMoney());
    a.In([&] { VelkorSaveSystemBase::Data.reset(); ProfileSave::SetLive(nullptr); return 0; });
}

} // namespace
