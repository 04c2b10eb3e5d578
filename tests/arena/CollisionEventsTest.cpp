/*
 * Feeds a collision consolidator hand-built contact reports and checks which contact, enter, stay
 * and exit events reach a listener, and in what order. A fixture step hands a lambda to a feeder
 * component, runs one 0.02 s frame so that the lambda fires inside the physics step, and clears it
 * again; the events land in a recorder that keeps their sequence. One test drops a real crate
 * instead, so the physics engine makes the reports. The last tests need no scene and check how
 * surface pairs are matched, added on demand and read from JSON.
 */
#include "ArenaTestSupport.h"

#include "arena/collisions/CollisionEventConsolidator.h"
#include "arena/collisions/CollisionMatrices.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Material.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace Platform;
using namespace CollisionEffects;

namespace {

// What a responder heard, in order: "contact", "enter", "stay", "exit", with the partner.
struct Recorder : ICollisionResponder {
    // Both pointers are plain addresses, not copies. The contact may be read while it is still
    // tracked; after its exit it serves as an identity to compare.
    struct Heard {
        std::string what;
        const SceneObject* partner;
        const TrackedContact* contact;
    };
    std::vector<Heard> heard;
    void Add(const char* what, TrackedCollision& c, TrackedContact& t) { heard.push_back({what, c.TrackedObject.Get(), &t}); }
    void OnContact(TrackedCollision& c, TrackedContact& t) override { Add("contact", c, t); }
    void OnScrapeEnter(TrackedCollision& c, TrackedContact& t) override { Add("enter", c, t); }
    void OnScrapeStay(TrackedCollision& c, TrackedContact& t) override { Add("stay", c, t); }
    void OnScrapeExit(TrackedCollision& c, TrackedContact& t) override { Add("exit", c, t); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.what);
        return out;
    }
    int Count(const std::string& what, const SceneObject* partner = nullptr) const
    {
        int n = 0;
        // A null partner matches every partner, so Count("exit") adds up the exits of all bodies.
        for (const auto& h : heard) n += h.what == what && (!partner || h.partner == partner) ? 1 : 0;
        return n;
    }
};

// Hands prepared contact reports to a consolidator inside the physics step, as the world does.
class Feeder : public Component {
public:
    std::function<void()> step;
    void OnPhysicsStep() override
    {
        // Frames run outside Step and End find the function empty, and calling an empty
        // std::function would throw.
        if (step) step();
    }
};

// The consolidator under test sits on a car without a collider, so what it hears comes from the
// feeder. With a scrape time of 0.05 s and steps of 0.02 s, a lasting contact is expected to enter
// its scrape on the third step: two steps make 0.04 s, three make 0.06 s.
class Consolidating : public ArenaScene {
protected:
    Consolidating()
    {
        // Created before any partner, which gives the car the lower instance id that the test with
        // two tracking bodies depends on.
        self = SceneObject::Create("Car");
        self->AddComponent<SurfaceTypeDefinition>()->surfaceType = SurfaceType::Car;
        consolidator = self->AddComponent<CollisionEventConsolidator>().get();
        consolidator->MergeDistance = 0.25f;
        consolidator->ContactTimeForScrape = 0.05f;
        consolidator->AddResponder(recorder);
        feeder = self->AddComponent<Feeder>().get();
    }
    // Members are destroyed before the base destructor runs, so the recorder is taken off in the
    // body, while it and the car are both still alive.
    ~Consolidating() override { consolidator->RemoveResponder(recorder); }

    // The caller must hold the returned pointer for as long as it reports the partner, since a
    // report carries only raw pointers to the object and its collider.
    std::shared_ptr<SceneObject> Partner(const std::string& name, SurfaceType type)
    {
        auto o = SceneObject::Create(name);
        o->AddComponent<SurfaceTypeDefinition>()->surfaceType = type;
        o->AddComponent<BoxCollider>();
        return o;
    }
    static Contact Report(SceneObject& partner, std::vector<Vec3> points, Vec3 velocity = {5.0f, 0.0f, 0.0f})
    {
        Contact c;
        c.otherObject = &partner;
        c.otherCollider = partner.GetComponent<Collider>();
        c.points = std::move(points);
        c.relativeVelocity = velocity;
        return c;
    }
    // One physics step in which each partner reports its points (enter on its first step).
    void Step(const std::vector<std::pair<SceneObject*, std::vector<Vec3>>>& reports)
    {
        // The lambda captures the parameters by reference. That holds because Frame runs it before
        // Step returns and the function is cleared right after, so no later frame can reach the
        // dead references.
        feeder->step = [&] {
            for (const auto& [partner, points] : reports) {
                Contact c = Report(*partner, points);
                // Enter or stay is chosen by what the consolidator tracks, not by a count kept
                // here. A partner it refuses to track, such as a body without a surface, therefore
                // gets an enter on every step.
                if (consolidator->IndexOfTrackedCollisionFor(partner) < 0) consolidator->OnContactEnter(c);
                else consolidator->OnContactStay(c);
            }
        };
        Frame(1, 0.02f);
        feeder->step = nullptr;
    }
    void End(SceneObject& partner)
    {
        // The exit report carries no points; the partner alone says which collision ends.
        feeder->step = [&] { consolidator->OnContactExit(Report(partner, {})); };
        Frame(1, 0.02f);
        feeder->step = nullptr;
    }

    std::shared_ptr<SceneObject> self;
    CollisionEventConsolidator* consolidator = nullptr;
    Feeder* feeder = nullptr;
    Recorder recorder;
};

// Many points of one touch are one contact; every partner gets its own events each step.
TEST_F(Consolidating, MergedContactsGiveOneEventPerPartnerPerStep)
{
    auto wall = Partner("Wall", SurfaceType::Metal);
    auto post = Partner("Post", SurfaceType::GoalPost);
    // The farthest point lies 0.2 from the first, inside the merge distance of 0.25, so the four
    // points are expected to fold into one contact. The two points of the other patch are 0.05
    // apart and belong to another partner.
    const std::vector<Vec3> patchA{{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.1f, 0.1f, 0}};
    const std::vector<Vec3> patchB{{5, 0, 0}, {5.05f, 0, 0}};
    // Ten steps split into the contact on step 1, silence on step 2, the enter on step 3 and a
    // stay on each of steps 4 to 10, which makes the 7 stays expected below.
    for (int i = 0; i < 10; ++i) Step({{wall.get(), patchA}, {post.get(), patchB}});
    for (SceneObject* partner : {wall.get(), post.get()}) {
        EXPECT_EQ(recorder.Count("contact", partner), 1);
        EXPECT_EQ(recorder.Count("enter", partner), 1);
        EXPECT_EQ(recorder.Count("stay", partner), 7) << "one a step once it scrapes";
    }
    ASSERT_EQ(consolidator->TrackedCollisions().size(), 2u);
    // Index 0 is the wall because it is reported first in every step.
    EXPECT_EQ(consolidator->TrackedCollisions()[0]->TrackedContacts.size(), 1u);
    EXPECT_EQ(consolidator->TrackedCollisions()[0]->OtherSurface(), SurfaceType::Metal);
    // The post gets no report at all during this step and is still expected to remain tracked; a
    // missing report does not count as an exit.
    End(*wall);
    EXPECT_EQ(recorder.Count("exit", wall.get()), 1);
    EXPECT_EQ(consolidator->TrackedCollisions().size(), 1u);
}

TEST_F(Consolidating, AContactBecomesAScrapeWhenItLasts)
{
    auto wall = Partner("Wall", SurfaceType::Metal);
    std::vector<std::vector<std::string>> perStep;
    for (int i = 0; i < 4; ++i) {
        // Clearing before each step leaves just that step's events, so the second entry proves
        // that a step of waiting is silent.
        recorder.heard.clear();
        Step({{wall.get(), {{0, 0, 0}}}});
        perStep.push_back(recorder.Names());
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(perStep, (std::vector<V>{{"contact"}, {}, {"enter"}, {"stay"}}));
    // A contact gone before it scraped vanishes silently.
    auto pin = Partner("Pin", SurfaceType::BowlingPin);
    recorder.heard.clear();
    // The pin touches for a single step of 0.02 s, short of the 0.05 s needed, and is then
    // reported without points. The wall keeps touching in both steps, so the exit count over all
    // partners must stay 0.
    Step({{wall.get(), {{0, 0, 0}}}, {pin.get(), {{3, 0, 0}}}});
    Step({{wall.get(), {{0, 0, 0}}}, {pin.get(), {}}});
    EXPECT_EQ(recorder.Count("exit"), 0);
    EXPECT_EQ(recorder.Count("contact", pin.get()), 1);
}

// A point that drifts by less than the merge distance keeps its contact; a jump ends it.
TEST_F(Consolidating, ADriftingPointKeepsItsContactAndAJumpStartsANewOne)
{
    auto wall = Partner("Wall", SurfaceType::Metal);
    // Each step moves the point 0.2, under the limit of 0.25, but the six steps cover 1.0 in
    // total. One contact can survive that only if each point is compared with the contact's latest
    // position rather than its first.
    for (int i = 0; i < 6; ++i) Step({{wall.get(), {{0.2f * static_cast<float>(i), 0, 0}}}});
    ASSERT_EQ(recorder.Count("contact"), 1);
    const TrackedContact* first = recorder.heard.front().contact;
    EXPECT_NEAR(first->Point.x, 1.0f, 1e-5f) << "the contact follows its point";
    // From 1.0 to 3.0 is a jump of 2.0, far over the merge distance.
    Step({{wall.get(), {{3.0f, 0, 0}}}});
    EXPECT_EQ(recorder.Count("exit"), 1);
    // The new contact is announced before the old one ends, so a responder briefly knows both.
    EXPECT_EQ(recorder.heard[recorder.heard.size() - 2].what, "contact");
    EXPECT_EQ(recorder.heard.back().what, "exit");
    // Compared by address only, since the contact need not exist any longer once its exit has been
    // heard.
    EXPECT_EQ(recorder.heard.back().contact, first);
}

TEST_F(Consolidating, WithNoScrapeTimeANewContactScrapesAtOnce)
{
    consolidator->ContactTimeForScrape = 0.0f;
    auto wall = Partner("Wall", SurfaceType::Metal);
    Step({{wall.get(), {{0, 0, 0}}}});
    // All three events come in one step here. With a positive scrape time the step that enters has
    // no stay, and the first stay follows one step later.
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"contact", "enter", "stay"}));
}

TEST_F(Consolidating, GrassAndBodiesWithoutASurfaceMakeNoEvents)
{
    // The lawn is marked as grass twice, in its surface definition and in its vehicle material, so
    // the silence does not show which of the two is decisive.
    auto lawn = Partner("Lawn", SurfaceType::Grass);
    lawn->AddComponent<Ruvex::RUVEXMaterial>()->surfaceType(Ruvex::SurfaceType::Grass);
    auto bare = SceneObject::Create("Bare");
    bare->AddComponent<BoxCollider>();
    // Switched on so that skipping the bare body leaves a trace in the log; the capture has to be
    // in place before the first step.
    consolidator->LogWarningForMissingSurfaceTypeDefs = true;
    LogCapture log;
    for (int i = 0; i < 5; ++i) Step({{lawn.get(), {{0, 0, 0}}}, {bare.get(), {{4, 0, 0}}}});
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(log.Contains("missing a 'SurfaceTypeDefinition' script"));
    EXPECT_EQ(consolidator->IndexOfTrackedCollisionFor(bare.get()), -1);
}

// Of two tracking bodies only the one on the object with the greater id reports the pair.
TEST_F(Consolidating, OfTwoTrackingBodiesOnlyOneReports)
{
    auto other = Partner("OtherCar", SurfaceType::Car);
    auto* theirs = other->AddComponent<CollisionEventConsolidator>().get();
    Recorder theirRecorder;
    theirs->AddResponder(theirRecorder);
    // A precondition rather than a result: if the ids came out the other way round, the
    // expectations below would have to swap sides.
    ASSERT_GT(other->InstanceId(), self->InstanceId());
    // Both sides get their report in the same physics step, each naming the other as partner.
    // Without the id rule the pair would be announced twice.
    feeder->step = [&] {
        Contact mine = Report(*other, {{0, 0, 0}});
        Contact back = Report(*self, {{0, 0, 0}});
        // The car of the fixture has no collider, so the report about it names none.
        back.otherCollider = nullptr;
        consolidator->OnContactEnter(mine);
        theirs->OnContactEnter(back);
    };
    Frame(1, 0.02f);
    EXPECT_TRUE(recorder.heard.empty()) << "the lower id stays silent";
    EXPECT_EQ(theirRecorder.Count("contact"), 1);
    // The local recorder is destroyed before the other car, which was declared earlier, so it has
    // to be unregistered first.
    theirs->RemoveResponder(theirRecorder);
}

TEST_F(Consolidating, DisablingEndsEveryScrape)
{
    auto wall = Partner("Wall", SurfaceType::Metal);
    // The points are 2 apart and stay two contacts. Over four steps each gives a contact, an enter
    // on step 3 and one stay on step 4, hence 2 stays in total and later one exit for each.
    for (int i = 0; i < 4; ++i) Step({{wall.get(), {{0, 0, 0}, {2, 0, 0}}}});
    ASSERT_EQ(recorder.Count("stay"), 2);
    consolidator->SetEnabled(false);
    EXPECT_EQ(recorder.Count("exit"), 2);
    EXPECT_TRUE(consolidator->TrackedCollisions().empty());
}

// Bullet's own reports: a crate dropped on the ground touches it, then rests as a scrape.
TEST_F(Consolidating, AFallingCrateOnTheGroundTouchesThenScrapes)
{
    auto ground = SceneObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    // With a height of 1, a centre at -0.5 puts the top of the ground at y = 0.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<SurfaceTypeDefinition>()->surfaceType = SurfaceType::Asphalt;
    auto crate = SceneObject::Create("Crate");
    crate->GetTransform().SetPosition({0, 0.8f, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetMass(10.0f);
    crate->AddComponent<SurfaceTypeDefinition>()->surfaceType = SurfaceType::Barrel;
    // The crate carries the consolidator and the ground has none, so the crate's side reports the
    // pair. The fixture's own car takes no part.
    auto* c = crate->AddComponent<CollisionEventConsolidator>().get();
    c->ContactTimeForScrape = 0.1f;
    Recorder heard;
    c->AddResponder(heard);
    // 1.5 s at 0.02 s make 75 steps. The scrape needs 0.1 s, or about 5 of them, which leaves
    // ample room after the fall for more than ten stays.
    RunFor(1.5f, 0.02f);
    // Ranges instead of exact counts, because the engine decides how many points it reports and in
    // which step.
    EXPECT_GE(heard.Count("contact", ground.get()), 1);
    EXPECT_LE(heard.Count("contact", ground.get()), 4) << "a face lands on at most its four corners";
    EXPECT_GE(heard.Count("enter"), 1);
    EXPECT_GT(heard.Count("stay"), 10);
    ASSERT_EQ(c->TrackedCollisions().size(), 1u);
    // The speed is the one stored at the first touch; by now the crate has come to rest.
    EXPECT_GT(c->TrackedCollisions()[0]->InitialRelativeVelocity.Magnitude(), 1.0f) << "it fell before it touched";
    c->RemoveResponder(heard);
}

// ---- surface pairs ----

struct Entry : SurfaceTypeMatrixObjectBase {
    // Zero marks a blank entry, so an entry made on demand stays invalid until a tag is written to
    // it.
    int tag = 0;
    bool IsValid() const override { return tag != 0; }
    std::string InfoString() const override { return std::to_string(tag); }
};
class Matrix : public SurfaceTypeObjectMatrix<Entry> {
protected:
    Entry GenerateNewEntry(const SurfaceTypePair& pair) const override
    {
        Entry e;
        // The pair must be stored in the entry, because later lookups match on it; without it the
        // same pair would not be found again.
        e.Surfaces = pair;
        return e;
    }
};

TEST(SurfacePairs, PairsMatchByTheirKindsInEitherOrder)
{
    Matrix m;
    Entry authored;
    authored.Surfaces = SurfaceTypePair::Get(SurfaceType::Metal, SurfaceType::Car);
    authored.tag = 7;
    m.MatrixObjects.push_back(authored);
    EXPECT_EQ(m.Find(SurfaceType::Car, SurfaceType::Metal).tag, 7);
    EXPECT_EQ(m.Find(SurfaceType::Metal, SurfaceType::Car).tag, 7);
    // Neither lookup added an entry, so both orders found the authored one.
    EXPECT_EQ(m.MatrixObjects.size(), 1u);
    // A missing pair is added once, smaller kind first, and found again reversed.
    Entry& fresh = m.Find(SurfaceType::Grass, SurfaceType::Wood);
    EXPECT_EQ(fresh.Surfaces.SurfaceTypeA, SurfaceType::Wood);
    EXPECT_EQ(fresh.Surfaces.SurfaceTypeB, SurfaceType::Grass);
    EXPECT_FALSE(fresh.IsValid());
    // Find returns a reference to the stored entry, so the tag written through it is there for the
    // next lookup, whichever order that uses.
    m.Find(SurfaceType::Wood, SurfaceType::Grass).tag = 3;
    EXPECT_EQ(m.Find(SurfaceType::Grass, SurfaceType::Wood).tag, 3);
    EXPECT_EQ(m.MatrixObjects.size(), 2u);
    // Every distinct pair of kinds is its own entry: no two pairs can share one.
    for (int a = 0; a < kSurfaceTypeCount; ++a)
        for (int b = 0; b < kSurfaceTypeCount; ++b) m.Find(static_cast<SurfaceType>(a), static_cast<SurfaceType>(b));
    // Pairs without order, equal kinds included, number n(n+1)/2; three kinds would give 6. The
    // two entries made above are met again by the loops and not added twice.
    EXPECT_EQ(m.MatrixObjects.size(), static_cast<std::size_t>(kSurfaceTypeCount * (kSurfaceTypeCount + 1) / 2));
    EXPECT_EQ(SurfaceTypePair::Get(SurfaceType::Car, SurfaceType::Asphalt).ToString(), "Car and Asphalt");
}

TEST(SurfacePairs, MatricesReadFromDataSkipWhatTheyCannotUse)
{
    LogCapture log;
    // Of the five rows only the first is usable. The second is the same pair reversed, the third
    // names an unknown surface, the fourth lacks a side and the last is not an object; each is
    // dropped without losing the rest.
    auto m = CollisionSoundMatrix::FromJson(nlohmann::json::parse(R"({
        "defaultClip": {"name": "thud", "length": 0.5},
        "pairs": [
            {"a": "Car", "b": "Metal", "clips": [{"name": "clang", "length": 0.7}]},
            {"a": "Metal", "b": "Car", "clips": [{"name": "other", "length": 0.7}]},
            {"a": "Car", "b": "Lava"},
            {"b": "Car"},
            7
        ]})"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->MatrixObjects.size(), 1u);
    // The seed has no influence on the result, since each list to draw from holds a single clip.
    Random random(1);
    // Getting "clang" and not "other" shows that the first listing of a pair wins.
    EXPECT_EQ(m->GetRandomClip(SurfaceType::Metal, SurfaceType::Car, random)->Name(), "clang");
    // No row covers this pair, so the default clip steps in.
    EXPECT_EQ(m->GetRandomClip(SurfaceType::Car, SurfaceType::Wood, random)->Name(), "thud");
    EXPECT_TRUE(log.Contains("Unknown surface"));
    EXPECT_TRUE(log.Contains("listed twice"));
    // A root that is not an object gives no matrix at all, in contrast to a bad row, which is
    // merely skipped.
    EXPECT_EQ(CollisionSoundMatrix::FromJson(nlohmann::json::array()), nullptr);
    auto sparks = SparkEmissionMatrix::FromJson(nlohmann::json::parse(R"({"pairs": [{"a": "Car", "b": "Wood", "emission": "NoSparks"},
                                                                                    {"a": "Car", "b": "Metal", "emission": 3}]})"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->Find(SurfaceType::Wood, SurfaceType::Car).EmissionType, SparkEmissionType::NoSparks);
    // The emission is read by its name; a number is not converted to the enum and leaves the type
    // undefined.
    EXPECT_EQ(sparks->Find(SurfaceType::Car, SurfaceType::Metal).EmissionType, SparkEmissionType::Undefined);
}

} // namespace
