/*
 * Covers what happens to a move after it is scored: reward objects and their states, the per-kind
 * counters that add them up, and the collider monitors that report touches. Rewards are built by
 * hand and passed straight to the manager's list or to RecordMove, and monitor callbacks are
 * called directly, so no physics step is involved. Ongoing rewards share the manager's running
 * list and take themselves off it when they end. The statistics rows are built from the counters,
 * apart from the ride bonus, which follows the manager's value.
 */
#include "ScoringTestSupport.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "scoring/moves/ColliderMonitor.h"

#include <set>

using namespace Platform;

namespace {

TEST(Rewards, SingleIsCompleteFromTheStartAndIgnoresStates)
{
    // The last three arguments are score, reputation and rating, as the checks below read them
    // back.
    RewardSingle single(RewardType::Donut, "Donut", 40.0f, 3, 2);
    EXPECT_FALSE(single.isOngoing);
    single.SetRewardState(RewardState::Failed);
    EXPECT_EQ(single.GetRewardState(), RewardState::Completed);
    EXPECT_EQ(single.score, 40.0f);
    EXPECT_EQ(single.reputation, 3);
    EXPECT_EQ(single.rating, 2);
}

TEST(Rewards, OngoingEndsLeaveTheRunningList)
{
    Engine engine;
    ScoredCar car("Car", 0);
    auto a = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager);
    // This constructor also takes a starting reputation, 50 here; the one above leaves it out.
    auto b = std::make_shared<RewardOngoing>(RewardType::TyreFlames, "Flames", 50, car.manager);
    EXPECT_TRUE(a->isOngoing);
    EXPECT_EQ(a->GetRewardState(), RewardState::Ongoing);
    EXPECT_EQ(b->reputation, 50);
    EXPECT_EQ(a->rating, 0);
    // The list is filled directly, so the only thing under test is how a reward removes itself.
    // The local pointers keep both rewards alive after they leave it.
    car.manager->ongoingRewards = {a, b};
    a->SetRewardState(RewardState::Completed);
    ASSERT_EQ(car.manager->ongoingRewards.size(), 1u);
    EXPECT_EQ(car.manager->ongoingRewards[0], b);
    a->SetRewardState(RewardState::Completed); // twice is harmless
    a->SetRewardState(RewardState::Failed);    // no longer listed: nothing changes
    EXPECT_EQ(car.manager->ongoingRewards.size(), 1u);
    b->SetRewardState(RewardState::Ongoing); // not an end
    EXPECT_EQ(car.manager->ongoingRewards.size(), 1u);
    b->SetRewardState(RewardState::Failed);
    EXPECT_TRUE(car.manager->ongoingRewards.empty());
    // Init opens it again and keeps its measures.
    a->score = 12.0f;
    a->Init(RewardType::Vevozer, "Vevozer", car.manager);
    EXPECT_EQ(a->GetRewardState(), RewardState::Ongoing);
    EXPECT_EQ(a->score, 12.0f);
}

class Statistics : public ScoringScene {};

TEST_F(Statistics, RecordMoveAddsTheKindsOwnCounters)
{
    ScoredCar car("Car", 0);
    auto drift = std::make_shared<RewardOngoing>(RewardType::Drift, "Drift", car.manager);
    drift->distance = 12.0f;
    drift->duration = 3.0f;
    drift->score = 99.6f;
    drift->reputation = 1;
    drift->rating = 2;
    car.stats->RecordMove(*drift, 3);
    // The third argument makes the score count as a whole number: 99.6 is added as 100 here, but
    // unrounded by the call above.
    car.stats->RecordMove(*drift, 3, true);
    EXPECT_EQ(car.stats->driftCount, 2);
    EXPECT_FLOAT_EQ(car.stats->driftDistance, 24.0f);
    EXPECT_FLOAT_EQ(car.stats->driftDuration, 6.0f);
    // Both calls add 7, which fits reputation 1 plus rating 2 times the second argument 3. The
    // close call further down fits too: 0 + 3 * 1 = 3.
    EXPECT_EQ(car.stats->driftReputation, 14);
    EXPECT_FLOAT_EQ(car.stats->driftScore, 99.6f + 100.0f);
    car.stats->RecordMove(*Single(RewardType::CloseCall, 150, 0, 3), 1);
    EXPECT_EQ(car.stats->closeCallCount, 1);
    EXPECT_EQ(car.stats->closeCallReputation, 3);
    EXPECT_EQ(car.stats->Count(RewardType::CloseCall), 1);
    EXPECT_EQ(car.stats->Count(RewardType::RideBonus), 0);
}

TEST_F(Statistics, TwentyOneRowsSortedByScoreWithTheRideBonus)
{
    ScoredCar car("Car", 0);
    car.manager->carReputationBonus = 40;
    car.stats->vevozerCount = 2;
    car.stats->vevozerScore = 300.0f;
    car.stats->vevozerDuration = 7.0f;
    car.stats->donutCount = 1;
    car.stats->donutScore = 60.0f;
    car.stats->donutDistance = 5.0f;
    // Only two kinds have a score above zero, so just the first two places are certain; the order
    // among the zero rows is left unchecked.
    auto rows = car.stats->GetRewardStatistics();
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0]->rewardType, RewardType::Vevozer);
    auto* vevozer = dynamic_cast<RewardInfoComplex*>(rows[0].get());
    ASSERT_NE(vevozer, nullptr);
    EXPECT_FLOAT_EQ(vevozer->duration, 7.0f);
    EXPECT_EQ(rows[1]->rewardType, RewardType::Donut);
    EXPECT_EQ(dynamic_cast<RewardInfoComplex*>(rows[1].get()), nullptr); // the donut row is plain
    std::set<RewardType> kinds;
    for (const auto& row : rows) kinds.insert(row->rewardType);
    // 21 distinct kinds in 21 rows means that no kind appears twice.
    EXPECT_EQ(kinds.size(), 21u);
    EXPECT_EQ(kinds.count(RewardType::Crash), 1u);

    car.stats->ResetRewardStatistics();
    for (const auto& row : car.stats->GetRewardStatistics()) {
        EXPECT_EQ(row->count, 0) << ToString(row->rewardType);
        EXPECT_EQ(row->score, 0.0f);
        // The ride bonus row keeps its 40 after the reset because that value is the manager's
        // carReputationBonus, not a counter of the statistics.
        EXPECT_EQ(row->reputation, row->rewardType == RewardType::RideBonus ? 40 : 0);
    }
}

// A contact-mode monitor on a body and a trigger-mode one on a trigger, fed by hand.
class Monitors : public ::testing::Test {
protected:
    // The body gets its rigidbody and collider before the monitors, since a monitor that lacks its
    // part warns and is disabled. Layer 8 matches the mask 1 << 8; the ground on layer 0 is the
    // partner that must be filtered out.
    Monitors()
    {
        body = SceneObject::Create("Body");
        body->AddComponent<Rigidbody>();
        body->AddComponent<BoxCollider>();
        contact = body->AddComponent<ColliderMonitor>().get();
        contact->layerMask = 1u << 8;
        trigger = body->AddComponent<ColliderMonitor>().get();
        trigger->colliderIsTrigger = true;
        trigger->layerMask = 1u << 8;
        other = SceneObject::Create("Other");
        other->SetLayer(8);
        otherCollider = other->AddComponent<BoxCollider>().get();
        ground = SceneObject::Create("Ground");
        ground->SetLayer(0);
        groundCollider = ground->AddComponent<BoxCollider>().get();
    }
    Contact With(SceneObject* object, Collider* collider) { return Contact{object, collider, nullptr, {}, {}, {}, {}}; }

    // First among the members, so it outlives the scene objects below.
    Engine engine;
    std::shared_ptr<SceneObject> body, other, ground;
    ColliderMonitor *contact = nullptr, *trigger = nullptr;
    Collider *otherCollider = nullptr, *groundCollider = nullptr;
};

TEST_F(Monitors, ContactsOfTheLayerSetTheStateAndEvents)
{
    std::vector<std::string> heard;
    contact->collisionEnter.Subscribe(this, [&] { heard.push_back("enter"); });
    contact->collisionStay.Subscribe(this, [&] { heard.push_back("stay"); });
    contact->collisionExit.Subscribe(this, [&] { heard.push_back("exit"); });
    // Layer 0 is outside the mask, so this start changes no state and raises no event.
    contact->OnContactEnter(With(ground.get(), groundCollider));
    EXPECT_EQ(contact->colliderState, ColliderState::Null);
    contact->OnContactEnter(With(other.get(), otherCollider));
    EXPECT_EQ(contact->colliderState, ColliderState::Colliding);
    EXPECT_EQ(contact->collidingWith.Get(), otherCollider);
    // An end of any partner clears the state until the next stay.
    contact->OnContactExit(With(ground.get(), groundCollider));
    EXPECT_EQ(contact->colliderState, ColliderState::Null);
    EXPECT_FALSE(contact->collidingWith);
    contact->OnContactStay(With(other.get(), otherCollider));
    EXPECT_EQ(contact->colliderState, ColliderState::Colliding);
    // The exit was raised by the ground, although its layer is not watched: contact ends are not
    // filtered by layer as starts are.
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "exit", "stay"}));
    // The trigger monitor on the same object heard none of it.
    EXPECT_EQ(trigger->colliderState, ColliderState::Null);
}

TEST_F(Monitors, TriggersOfTheLayerOnlyInTriggerMode)
{
    int enters = 0, exits = 0;
    trigger->triggerEnter.Subscribe(this, [&] { ++enters; });
    trigger->triggerExit.Subscribe(this, [&] { ++exits; });
    trigger->OnTriggerEnter(*groundCollider);
    // A monitor in contact mode ignores trigger calls, even from a partner on its own layer.
    contact->OnTriggerEnter(*otherCollider);
    EXPECT_EQ(contact->colliderState, ColliderState::Null);
    trigger->OnTriggerEnter(*otherCollider);
    EXPECT_EQ(trigger->colliderState, ColliderState::Colliding);
    trigger->OnTriggerExit(*groundCollider); // other layer: ignored
    EXPECT_EQ(trigger->colliderState, ColliderState::Colliding);
    // A contact end would clear a contact monitor at once, but in trigger mode it has no effect.
    trigger->OnContactExit(With(other.get(), otherCollider));
    EXPECT_EQ(trigger->colliderState, ColliderState::Colliding);
    trigger->OnTriggerExit(*otherCollider);
    EXPECT_EQ(trigger->colliderState, ColliderState::Null);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(Monitors, AMaskOfTwoLayersNeverMatches)
{
    // The mask is 256 + 1 = 257, while the partners' layer bits are 256 and 1. Neither equals the
    // whole mask, so neither matches; a monitor watches exactly one layer.
    contact->layerMask = (1u << 8) | (1u << 0);
    contact->OnContactEnter(With(other.get(), otherCollider));
    contact->OnContactEnter(With(ground.get(), groundCollider));
    EXPECT_EQ(contact->colliderState, ColliderState::Null);
}

TEST(MonitorCreation, MissingPartsWarnOnceAndNotificationsStillCount)
{
    Engine engine;
    LogCapture log;
    auto bare = SceneObject::Create("Bare");
    auto* contact = bare->AddComponent<ColliderMonitor>().get();
    EXPECT_FALSE(contact->enable);
    EXPECT_TRUE(log.Contains("Unable to find rigidbody!"));
    // Bare lacks a collider too, yet a monitor in contact mode reports just the rigidbody.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    auto bareTrigger = SceneObject::Create("BareTrigger");
    // Inactive while the monitor is added, so that trigger mode is set before activation checks
    // for the needed part. Otherwise the check would look for a rigidbody.
    bareTrigger->SetActive(false);
    auto* trigger = bareTrigger->AddComponent<ColliderMonitor>().get();
    trigger->colliderIsTrigger = true;
    bareTrigger->SetActive(true);
    EXPECT_TRUE(log.Contains("Unable to find collider!"));
    auto other = SceneObject::Create("Other");
    other->AddComponent<BoxCollider>();
    // Bit 0, because the partner stays on the default layer 0.
    contact->layerMask = 1u;
    // The monitor is disabled at this point, but a notification passed to it by hand still sets
    // its state.
    contact->OnContactEnter(Contact{other.get(), other->GetComponent<Collider>(), nullptr, {}, {}, {}, {}});
    EXPECT_EQ(contact->colliderState, ColliderState::Colliding);
}

} // namespace
