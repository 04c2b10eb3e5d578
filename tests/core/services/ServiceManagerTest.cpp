/*
 * Checks the registry that services join by pointer and that other code searches by type or ID.
 * The fake services write to a list through g_calls, so a test can compare who was called and in
 * what order. Lookups go through a single cached hit, which must be dropped when its service is
 * removed or freed. During each engine frame the registry walks its services, updates the live
 * ones and cleans out those that have been freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/ServiceManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {

using Platform::SceneObject;
using Vumo::Services::IService;
using Vumo::Services::ServiceManager;

// Points at the list of the running test and is null between tests, so a service may record calls
// only while a test is running.
std::vector<std::string>* g_calls = nullptr;

// Records an update as its ID alone and a message as ID, colon, text, so the two cannot be mixed
// up in the list.
class Plain : public IService {
public:
    explicit Plain(std::string id) : m_id(std::move(id)) {}
    void ExternalMessage(const std::string& message) override { g_calls->push_back(m_id + ":" + message); }
    void DoUpdate() override { g_calls->push_back(m_id); }
    std::string GetServiceID() const override { return m_id; }

private:
    std::string m_id;
};
// Adds nothing but a type of its own: a search for Other skips a Plain, while a search for Plain
// accepts an Other.
class Other : public Plain {
public:
    using Plain::Plain;
};

// A service that is a component, as the game's are.
class ComponentService : public Platform::Component, public IService {
public:
    PLATFORM_CLONEABLE(ComponentService)
    ComponentService() = default;
    // A clone gets a fresh Component base and takes over only the ID.
    ComponentService(const ComponentService& o) : Platform::Component(), id(o.id) {}
    std::string id;
    void ExternalMessage(const std::string&) override {}
    void DoUpdate() override { g_calls->push_back(id); }
    std::string GetServiceID() const override { return id; }
};

class ServiceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        g_calls = &calls;
    }
    // Clears the pointer before the list it refers to is destroyed with the fixture.
    void TearDown() override { g_calls = nullptr; }
    Platform::Engine engine;
    std::vector<std::string> calls;
};

TEST_F(ServiceManagerTest, TheRegistryIsMadeOnceOnItsNamedObject) {
    auto* registry = ServiceManager::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(ServiceManager::Instance(), registry);
    EXPECT_NE(SceneObject::Find("VumoServiceManager"), nullptr);
    // The newer engine becomes the current one, and Instance answers for that engine.
    Platform::Engine second;
    EXPECT_NE(ServiceManager::Instance(), registry) << "each engine has its own";
}

TEST_F(ServiceManagerTest, LookupsHitTheLastFoundServiceFirstAndRemovalClearsIt) {
    Plain a("a"), b("b");
    Other c("c");
    ServiceManager::Add(&a);
    ServiceManager::Add(&b);
    ServiceManager::Add(&c);
    // c was added last and is a Plain as well, so adding a service does not make it the cached
    // one.
    EXPECT_EQ(ServiceManager::Get<Plain>(), &a) << "the first of the type";
    // The cached a has the wrong ID, so the list is walked and b takes its place in the cache.
    EXPECT_EQ(ServiceManager::Get<Plain>("b"), &b);
    EXPECT_EQ(ServiceManager::Get<Plain>(), &b) << "the cached hit answers a request it matches";
    EXPECT_EQ(ServiceManager::Get<Other>(), &c) << "another type walks and replaces the cache";
    EXPECT_EQ(ServiceManager::Get<Plain>(), &c) << "an Other is a Plain: still the cache";
    EXPECT_EQ(ServiceManager::Get<Plain>("a"), &a);
    EXPECT_EQ(ServiceManager::Get<Plain>("zzz"), nullptr);
    EXPECT_EQ(ServiceManager::Get<Plain>(), &a) << "a miss leaves the cache";
    // The cache holds a at this point, and a is no Other. The lookup therefore walks the list and
    // finds none left.
    ServiceManager::Remove(&c);
    EXPECT_EQ(ServiceManager::Get<Other>(), nullptr) << "nothing of the type is left";
    // Removed by ID while it is the cached service, the case in which a stale cache would hand it
    // out again.
    ServiceManager::Remove("a");
    EXPECT_EQ(ServiceManager::Get<Plain>(), &b) << "the removed cached service is not returned";
    Platform::LogCapture log;
    ServiceManager::Remove("a");
    EXPECT_TRUE(log.Contains("Service Manager does not have a service with the ID: a"));
    // With this the registry is empty before the three local services go out of scope.
    ServiceManager::Remove(&b);
}

TEST_F(ServiceManagerTest, ASecondServiceUnderAnIdIsRefused) {
    Plain a("same"), b("same");
    ServiceManager::Add(&a);
    Platform::LogCapture log;
    ServiceManager::Add(&b);
    EXPECT_TRUE(log.Contains("Service Manager already has a service with the ID: same"));
    // The first member of the pair is the list of IDs; the refused service left no second entry in
    // it.
    EXPECT_EQ(ServiceManager::Instance()->GetServices().first.size(), 1u);
    EXPECT_EQ(ServiceManager::Get<Plain>("same"), &a);
}

TEST_F(ServiceManagerTest, AFreedServiceIsDroppedInTheFrameWalkAndTheNextStillUpdates) {
    auto first = SceneObject::Create("First")->AddComponent<ComponentService>();
    first->id = "one";
    auto second = SceneObject::Create("Second")->AddComponent<ComponentService>();
    second->id = "two";
    auto third = SceneObject::Create("Third")->AddComponent<ComponentService>();
    third->id = "three";
    for (auto* s : {first.get(), second.get(), third.get()}) ServiceManager::Add(s);
    engine.RunFrame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two", "three"}));
    // Puts the service in the cache on purpose, so that freeing it below also tests the cached
    // pointer.
    ServiceManager::Get<ComponentService>("two");
    SceneObject::DestroyImmediate(&second->Object());
    // Destroying the object is not enough while the test still holds a handle; this lets go of it
    // so the service is really freed.
    second.reset();
    calls.clear();
    Platform::LogCapture log;
    engine.RunFrame(0.02f);
    // Dropping the middle entry moves "three" into its place, and a walk that stepped on
    // regardless would miss it.
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "three"})) << "the entry after the freed one is not skipped";
    // A freed service cannot be asked for its ID, so the name in this message comes from the
    // registry's own list.
    EXPECT_TRUE(log.Contains("The NULL service had the ID: two and has been cleaned up for you."));
    EXPECT_EQ(ServiceManager::Instance()->GetServices().first, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(ServiceManager::Get<ComponentService>("two"), nullptr) << "the cache never hands out a freed service";
}

TEST_F(ServiceManagerTest, ExternalMessagesReachEveryServiceInOrder) {
    Plain a("a"), b("b");
    ServiceManager::Add(&a);
    ServiceManager::Add(&b);
    ServiceManager::Instance()->ExternalMessage("hello");
    // Services are reached in the order they were added. The message goes out at once, with no
    // frame run.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:hello", "b:hello"}));
    ServiceManager::Remove(&a);
    ServiceManager::Remove(&b);
}

} // namespace
