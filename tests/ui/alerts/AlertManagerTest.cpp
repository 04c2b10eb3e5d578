/*
 * Exercises UIAlertManager on the scene built by AlertScene: a request gives an anchor name, a
 * behaviour and a payload, and the payload's type (text, number or reward info) selects the
 * template that is copied under that anchor. The tests follow a request through numbering, anchor
 * lookup, template loading and the alert's own acceptance, and check what is left behind when one
 * of these steps refuses. Others cover how anchors and the manager instance are registered,
 * replaced and forgotten. Objects that were destroyed are checked after a Frame(), because they do
 * not leave the scene at once.
 */
#include "AlertScene.h"

#include "ui/alerts/UIAlertTest.h"

using namespace Platform;

namespace {

class AlertManagerTest : public AlertScene {
protected:
    // This initializer runs after the AlertScene constructor, so the manager and the UI root
    // already exist when the anchor is activated and registers itself.
    UIAlertAnchor* anchor = AddAnchor("Alerts");
};

TEST_F(AlertManagerTest, CopiesAreNumberedByEveryRequestFailedOnesIncluded)
{
    // Three requests that succeed take the numbers 1 to 3 and three for an unknown anchor use up 4
    // to 6, so the next copy is number 7. That number shows up both in the name prefix and in the
    // widget depth.
    for (int i = 0; i < 3; ++i) manager->Alert("Alerts", UIAlertBehaviour::Flash, std::string("x"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->Alert("Nowhere", UIAlertBehaviour::Flash, 1.0f, false), nullptr);
    UIAlert* seventh = manager->Alert("Alerts", UIAlertBehaviour::Flash, 1.0f, false);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->Object().Name(), "007_UIAlertNumber");
    EXPECT_EQ(seventh->uIWidget->Depth(), 7);
    // The counter is raised before it is used, so 1233 names the next copy 1234. The padding to
    // three digits is a minimum width and does not cut longer numbers.
    manager->alertCount = 1233;
    UIAlert* later = manager->Alert("Alerts", UIAlertBehaviour::Flash, 1.0f, false);
    EXPECT_EQ(later->Object().Name(), "1234_UIAlertNumber");
}

TEST_F(AlertManagerTest, CopiesTakeTheAnchorsLayerAndARestingPose)
{
    anchor->Object().SetLayer(5);
    auto prototype = Resources::LoadTemplate("UI/UIAlert/UIAlertBasic");
    // The template itself is moved and scaled. A copy that kept the template's pose would show (3,
    // 4, 5) and a scale of 2 instead of the zero position and unit scale expected below.
    prototype->GetTransform().SetLocalPosition(Vec3(3, 4, 5));
    prototype->GetTransform().SetLocalScale(Vec3(2, 2, 2));
    UIAlert* alert = manager->Alert("Alerts", UIAlertBehaviour::Flash, std::string("x"));
    EXPECT_EQ(alert->Object().Layer(), 5);
    EXPECT_EQ(alert->GetTransform().LocalPosition(), Vec3::Zero());
    EXPECT_EQ(alert->GetTransform().LocalScale(), Vec3::One());
    EXPECT_EQ(alert->label->Text(), "x");
}

TEST_F(AlertManagerTest, UnknownAnchorWarnsAndCreatesNothing)
{
    LogCapture log;
    EXPECT_EQ(manager->Alert("Missing", UIAlertBehaviour::Flash, std::string("x")), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UIAlertAnchor with the name 'Missing' was not found!"));
    // The number is taken before the anchor is looked up, so the count rises although nothing was
    // created.
    EXPECT_EQ(manager->alertCount, 1);
    EXPECT_EQ(anchor->GetTransform().ChildCount(), 0);
}

TEST_F(AlertManagerTest, MissingTemplateWarnsAndReturnsNone)
{
    manager->alertTemplateResources = "Nowhere/";
    // A template still held in the buffer would be used without looking at the new path, so the
    // buffer is emptied as well.
    manager->uIAlertBasicBuffer.reset();
    LogCapture log;
    EXPECT_EQ(manager->Alert("Alerts", UIAlertBehaviour::Flash, std::string("x")), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to load 'UIAlertBasic' from resources folder!"));
    EXPECT_EQ(anchor->GetTransform().ChildCount(), 0);
}

TEST_F(AlertManagerTest, SmallRewardInfoAfterThePreloadedLargeOneShowsTheLarge)
{
    // The last argument asks for the small layout, but the buffer was already filled with the
    // large template when the manager started, and a filled buffer wins.
    UIAlert* alert = manager->Alert("Alerts", UIAlertBehaviour::Flash, RewardInfo(RewardType::Donut, "Donut", 1, 2, 3), true);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Object().Name(), "001_UIAlertRewardInfo");
    EXPECT_EQ(alert->uIWidget->Width(), 600) << "the large template";
}

TEST_F(AlertManagerTest, WithoutPreloadTheFirstRewardInfoRequestChoosesTheTemplateForAll)
{
    managerObject->SetActive(false);
    auto other = SceneObject::Create("SecondManager");
    // The object stays inactive until the preload flag is cleared, because activation is when the
    // manager would preload.
    other->SetActive(false);
    auto* second = other->AddComponent<UIAlertManager>().get();
    second->preloadUIAlertRewardInfo = false;
    other->SetActive(true);
    ASSERT_EQ(UIAlertManager::Instance(), second) << "the last one created wins";
    // The anchor registered with the first manager, so the second one has to be told about it by
    // hand.
    second->RegisterAnchor(anchor);
    // This request finds the buffer empty and fills it with the 400 wide template. The next one
    // asks for the large layout and still gets 400, not 600.
    UIAlert* small = second->Alert("Alerts", UIAlertBehaviour::Flash, RewardInfo(), true);
    UIAlert* large = second->Alert("Alerts", UIAlertBehaviour::Flash, RewardInfo(), false);
    EXPECT_EQ(small->uIWidget->Width(), 400);
    EXPECT_EQ(large->uIWidget->Width(), 400) << "one buffer serves both";
    EXPECT_EQ(large->Object().Name(), "002_UIAlertRewardInfo");
}

TEST_F(AlertManagerTest, DuplicateNameKeepsTheFirstAnchorUntilItIsGone)
{
    LogCapture log;
    UIAlertAnchor* twin = AddAnchor("Alerts");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Anchor 'Alerts' is already registered with UIAlertManager!"));
    EXPECT_EQ(manager->GetAnchor("Alerts"), anchor);
    UIAlert* alert = manager->Alert("Alerts", UIAlertBehaviour::Flash, std::string("x"));
    EXPECT_EQ(alert->GetTransform().Parent(), &anchor->GetTransform());

    SceneObject::Destroy(&anchor->Object());
    Frame();
    // The first duplicate warning is dropped here, otherwise it would make the negative check
    // below fail.
    log.Clear();
    // A screen built again registers its anchor under the old name.
    manager->RegisterAnchor(twin);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "already registered"));
    EXPECT_EQ(manager->GetAnchor("Alerts"), twin);
}

TEST_F(AlertManagerTest, ResetClearsLiveAnchorsAndForgetsDestroyedOnes)
{
    UIAlertAnchor* second = AddAnchor("Second");
    UIAlertAnchor* doomed = AddAnchor("Doomed");
    manager->debug = true;
    // Alerts that hold are used so that both anchors still have something to clear after the frame
    // that removes the doomed one.
    manager->Alert("Alerts", UIAlertBehaviour::Hold, std::string("a"));
    manager->Alert("Second", UIAlertBehaviour::Hold, std::string("b"));
    SceneObject::Destroy(&doomed->Object());
    Frame();
    LogCapture log;
    manager->ResetAlertManager();
    EXPECT_TRUE(anchor->alerts.empty());
    EXPECT_TRUE(second->alerts.empty());
    // Three names were registered. The two live anchors keep their entries and can take new
    // alerts, while the entry of the destroyed one is erased.
    EXPECT_EQ(manager->anchorDictionary.size(), 2u);
    EXPECT_EQ(manager->anchorDictionary.count("Doomed"), 0u);
    EXPECT_TRUE(log.Contains("UIAlertAnchor 'Alerts' cleared."));
    EXPECT_TRUE(log.Contains("UIAlertAnchor 'Doomed' removed because UIAlertAnchor no longer exists."));
    Frame();
    // The alert lists are empty right after the reset, but the alert objects themselves are gone
    // only after a frame.
    EXPECT_EQ(anchor->GetTransform().ChildCount(), 0);
    EXPECT_EQ(second->GetTransform().ChildCount(), 0);
}

TEST_F(AlertManagerTest, AKindThatRefusesTheRequestIsDroppedNotQueued)
{
    // A number request whose template carries the plain alert, which only takes text.
    manager->uIAlerNumberBuffer = Resources::LoadTemplate("UI/UIAlert/UIAlertBasic");
    LogCapture log;
    // The float payload picks the number buffer, so a plain alert is copied and then refuses the
    // number. The manager gives up that copy: the caller gets null, the anchor's list stays empty
    // and the object is gone a frame later.
    UIAlert* alert = manager->Alert("Alerts", UIAlertBehaviour::Flash, 12.0f, false);
    EXPECT_EQ(alert, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "This type of UIAlert does not support this method override."));
    EXPECT_TRUE(anchor->alerts.empty());
    Frame();
    EXPECT_EQ(anchor->GetTransform().ChildCount(), 0);
}

TEST_F(AlertManagerTest, InstanceIsFoundWhenNoneIsStoredAndClearedWhenDestroyed)
{
    EXPECT_EQ(UIAlertManager::Instance(), manager);
    SceneObject::Destroy(managerObject.get());
    Frame();
    EXPECT_EQ(UIAlertManager::Instance(), nullptr);
    auto later = SceneObject::Create("Later");
    later->SetActive(false);
    auto* found = later->AddComponent<UIAlertManager>().get();
    later->SetActive(true);
    EXPECT_EQ(UIAlertManager::Instance(), found);
}

TEST_F(AlertManagerTest, DebugComponentRaisesAComboAlertOnce)
{
    auto debugObject = SceneObject::Create("AlertTest");
    auto* tester = debugObject->AddComponent<UIAlertTest>().get();
    tester->test = true;
    Frame();
    EXPECT_FALSE(tester->test);
    ASSERT_EQ(anchor->alerts.size(), 1u);
    EXPECT_EQ(anchor->alerts[0]->label->Text(), "COMBO!");
    Frame();
    // The flag works as a one-shot button. A second frame must not raise another alert, so the
    // count stays at 1.
    EXPECT_EQ(manager->alertCount, 1);
}

TEST_F(AlertManagerTest, AnchorWithoutManagerWarnsWithItsName)
{
    SceneObject::Destroy(managerObject.get());
    Frame();
    LogCapture log;
    UIAlertAnchor* lonely = AddAnchor("Lonely");
    // AddAnchor names the object after the anchor plus "Anchor", so the warning can be traced to
    // the object in the scene.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LonelyAnchor"));
    EXPECT_FALSE(lonely->Enabled());
}

} // namespace
