#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "catalogue/CarFitting.h"
#include "catalogue/UnlockableItemTracker.h"
#include "catalogue/store/CarGamePlayItem.h"
#include "core/quality/VelkorQualitySettings.h"
#include "catalogue/CarPoolManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"

namespace {

using Platform::SceneObject;

class CarPoolTest : public ::testing::Test {
protected:
    // The engine has to exist before the pool is set up, because the pool belongs to the current
    // engine. Three slots let a fourth car overflow the ring.
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<Platform::Engine>();
        CarPoolManager::SetupCarPool();
        pool = CarPoolManager::Instance();
        ASSERT_NE(pool, nullptr);
        pool->_bUseCarPool = true;
        pool->iMaxNumberOfCarsToPool = 3;
    }
    // The shared pointer kept in cars lets a test ask IsDestroyed after the scene has let the
    // object go.
    SceneObject* Car(const std::string& chassis) {
        auto car = SceneObject::Create(chassis);
        car->AddComponent<CarFitting>()->ChassisName = chassis;
        cars.push_back(car);
        return car.get();
    }
    // The chassis in the ring from the oldest to the newest.
    std::vector<std::string> Ring() const {
        // The oldest entry sits one slot after iStartIndex, and the walk wraps round. With three
        // slots and a start index of 2 the order is 0, 1, 2. Empty slots are skipped, and a ring
        // of size 0 never reaches the modulo.
        std::vector<std::string> out;
        const int n = static_cast<int>(pool->_cchCarsInPool.size());
        for (int k = 0; k < n; ++k) {
            const auto& slot = pool->_cchCarsInPool[static_cast<size_t>((pool->iStartIndex + 1 + k) % n)];
            if (!slot.Empty()) out.push_back(slot.chassis);
        }
        return out;
    }
    std::unique_ptr<Platform::Engine> engine;
    CarPoolManager* pool = nullptr;
    std::vector<std::shared_ptr<SceneObject>> cars;
};

TEST_F(CarPoolTest, AFullRingDropsItsOldestCarAndReusesInOrder) {
    SceneObject* a = Car("A");
    // The braces are evaluated from left to right after A was made, so cars holds A to D in that
    // order and cars[2] below is C.
    for (SceneObject* car : {a, Car("B"), Car("C"), Car("D")}) CarPoolManager::DestroyCar(car);
    EXPECT_EQ(Ring(), (std::vector<std::string>{"B", "C", "D"}));
    // Destruction takes effect with the next frame, so one has to run before IsDestroyed is asked.
    engine->RunFrame(0.02f);
    EXPECT_TRUE(a->IsDestroyed()) << "the oldest car was destroyed to make room";
    EXPECT_TRUE(pool->HadCarBeenBuilt("C"));
    EXPECT_FALSE(pool->HadCarBeenBuilt("A"));
    SceneObject* c = cars[2].get();
    EXPECT_FALSE(c->ActiveSelf()) << "pooled cars wait inactive under the pool";
    EXPECT_EQ(c->GetTransform().Parent(), &pool->Object().GetTransform());
    EXPECT_EQ(pool->GetCar("C"), c);
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_EQ(c->GetTransform().Parent(), nullptr);
    EXPECT_EQ(Ring(), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(pool->GetCar("C"), nullptr);
    // Two more fill the ring again; the next drops the oldest, B.
    CarPoolManager::DestroyCar(Car("E"));
    EXPECT_EQ(Ring(), (std::vector<std::string>{"B", "D", "E"}));
    CarPoolManager::DestroyCar(Car("F"));
    EXPECT_EQ(Ring(), (std::vector<std::string>{"D", "E", "F"}));
}

TEST_F(CarPoolTest, ACarAddedAgainMovesToTheNewEnd) {
    SceneObject* a = Car("A");
    pool->AddCarToPoolList(a);
    pool->AddCarToPoolList(Car("B"));
    // A car that is already pooled is not stored twice; its old entry goes and it counts as the
    // newest.
    pool->AddCarToPoolList(a);
    EXPECT_EQ(Ring(), (std::vector<std::string>{"B", "A"}));
    pool->AddCarToPoolList(nullptr);
    EXPECT_EQ(Ring(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(CarPoolTest, WithoutAPoolOrRingCarsAreDestroyed) {
    pool->_bUseCarPool = false;
    SceneObject* a = Car("A");
    CarPoolManager::DestroyCar(a);
    engine->RunFrame(0.02f);
    EXPECT_TRUE(a->IsDestroyed());
    pool->_bUseCarPool = true;
    pool->iMaxNumberOfCarsToPool = 0;
    SceneObject* b = Car("B");
    pool->ReturnCarToPool(b);
    engine->RunFrame(0.02f);
    EXPECT_TRUE(b->IsDestroyed()) << "a ring of size 0 keeps nothing";
    CarPoolManager::SetupCarPool(); // already there: refused
    EXPECT_EQ(CarPoolManager::Instance(), pool);
}

TEST_F(CarPoolTest, TakingOutRemovesTheEntryItGives) {
    // Slots 1 and 2 hold two cars of one chassis; slot order gives the older one first.
    SceneObject* older = Car("A");
    SceneObject* newer = Car("A");
    CarPoolManager::DestroyCar(older);
    CarPoolManager::DestroyCar(newer);
    CarPoolManager::DestroyCar(Car("B"));
    EXPECT_EQ(pool->GetCar("A"), older);
    EXPECT_EQ(Ring(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(pool->GetCar("A"), newer) << "the other car of that chassis is still there to reuse";
    EXPECT_EQ(pool->GetCar("A"), nullptr) << "and no car is handed out twice";
    EXPECT_EQ(newer->GetTransform().Parent(), nullptr);
}

// Unlike GetCar, which hands out the older of two equal cars above, RemoveCar drops the newer.
// From A, B, A the last entry goes and A, B stays; taking the first would leave B, A.
TEST_F(CarPoolTest, RemoveCarTakesTheNewestOfThatChassis) {
    struct Case {
        std::vector<std::string> pooled;
        std::string removed;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{"A", "B", "A"}, "A", {"A", "B"}},
        {{"A", "B", "C"}, "A", {"B", "C"}},
        {{"A", "B", "C"}, "C", {"A", "B"}},
        {{"A", "B"}, "Z", {"A", "B"}},
        {{"A", "B", "C", "D", "B'"}, "B", {"C", "D"}},
    };
    for (const Case& c : cases) {
        // The cases share one pool, so slots and both indices are put back by hand.
        for (auto& slot : pool->_cchCarsInPool) slot = {};
        pool->iStartIndex = pool->iFinishIndex = 0;
        std::vector<SceneObject*> made;
        // In the last case D pushes out A, the returning B moves behind D, and removing B leaves C
        // and D.
        for (const std::string& entry : c.pooled) {
            // "B'" is the earlier B coming back, not another car of that chassis.
            SceneObject* car = nullptr;
            if (entry.back() == '\'')
                for (SceneObject* m : made)
                    if (m->Name() + "'" == entry) car = m;
            // A new car is stored in car and remembered in made by the same statement, so a later
            // quoted entry can find it by name.
            if (!car) made.push_back(car = Car(entry));
            pool->AddCarToPoolList(car);
        }
        pool->RemoveCar(c.removed);
        EXPECT_EQ(Ring(), c.left) << "removing " << c.removed;
    }
}

TEST_F(CarPoolTest, SlotsDestroyedByIndexOnlyInRange) {
    // The first car added goes into slot 1, so slot 0 is empty. Indices -1 and 3 lie just outside
    // the three slots and must leave the car alone.
    SceneObject* a = Car("A");
    pool->AddCarToPoolList(a);
    pool->DestroyCarAtIndex(-1);
    pool->DestroyCarAtIndex(3);
    pool->DestroyCarAtIndex(0); // empty slot
    engine->RunFrame(0.02f);
    EXPECT_FALSE(a->IsDestroyed());
    pool->DestroyCarAtIndex(1);
    engine->RunFrame(0.02f);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_FALSE(pool->HadCarBeenBuilt("A")) << "a destroyed car no longer counts";
}

TEST_F(CarPoolTest, EachEngineHasItsOwnPool) {
    SceneObject* a = Car("A");
    CarPoolManager::DestroyCar(a);
    {
        // The scope makes the second engine current. It ends before that engine does, as locals
        // are destroyed in reverse order, and the first engine's pool is found again with its car.
        Platform::Engine other;
        Platform::Engine::Scope scope(other);
        EXPECT_EQ(CarPoolManager::Instance(), nullptr);
        EXPECT_FALSE(CarPoolManager::IsSetup());
        CarPoolManager::SetupCarPool();
        EXPECT_NE(CarPoolManager::Instance(), pool);
    }
    EXPECT_EQ(CarPoolManager::Instance(), pool);
    EXPECT_TRUE(pool->HadCarBeenBuilt("A"));
}

TEST_F(CarPoolTest, PreloadCountFollowsTheQualityLevel) {
    pool->_sacPreloadCarCountAtPerf = ScaledAnimationCurve(1.0f, 4.0f);
    const std::pair<VelkorQualityLevel, int> cases[] = {
        {VelkorQualityLevel::Low, 1}, {VelkorQualityLevel::Medium, 2}, {VelkorQualityLevel::High, 4}};
    for (auto [level, count] : cases) {
        VelkorQualitySettings::SetQualityLevel(level);
        EXPECT_EQ(pool->GetNumberOfCarsToPreload(), count) << "2.5 cars at medium count as 2";
    }
    // The quality level is shared beyond this test, so the override is dropped at the end.
    VelkorQualitySettings::ForgetActiveQualityLevel();
}

class CarPoolContentTest : public ContentTest {};

TEST_F(CarPoolContentTest, ProfilesOfTheUnlockListByChassis) {
    CarPoolManager::SetupCarPool();
    CarPoolManager* pool = CarPoolManager::Instance();
    const auto& cars = UnlockableItemTracker::Active()->CarUnlocks();
    ASSERT_GE(cars.size(), 3u);
    // The null entry keeps its place in the profile list, so the third car is still found at index
    // 2.
    pool->_cgiCarUnlockList = {cars[0], nullptr, cars[2]};
    EXPECT_EQ(pool->GetCarProfileBuildIndex(cars[2]->_cprCarProfile), 0) << "no profiles taken yet";
    pool->GetCarProfilesFromUnlockList();
    ASSERT_EQ(pool->_cprCarProfiles.size(), 3u);
    EXPECT_EQ(pool->_cprCarProfiles[0], cars[0]->_cprCarProfile);
    EXPECT_EQ(pool->_cprCarProfiles[1], nullptr);
    // A null profile gives -1, which sets it apart from an unknown chassis, for which the answer
    // is 0.
    EXPECT_EQ(pool->GetCarProfileBuildIndex(nullptr), -1);
    EXPECT_EQ(pool->GetCarProfileBuildIndex(cars[0]->_cprCarProfile), 0);
    EXPECT_EQ(pool->GetCarProfileBuildIndex(cars[2]->_cprCarProfile->Clone()), 2) << "matched by chassis name";
    EXPECT_EQ(pool->GetCarProfileBuildIndex(cars[1]->_cprCarProfile), 0) << "no match gives 0";
}

TEST(FactorySingletonTest, TheFirstStaysAndLaterOnesRemoveThemselves) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine engine;
    auto first = SceneObject::Create("Factories");
    auto* kept = first->AddComponent<FactorySingleton>().get();
    auto second = SceneObject::Create("Factories2");
    second->AddComponent<FactorySingleton>();
    // The extra object removes itself by the end of a frame, so the check waits for one.
    engine.RunFrame(0.02f);
    EXPECT_EQ(FactorySingleton::Instance(), kept);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(first->IsDestroyed());
}

} // namespace
