/*
 * Checks the template resource tree and what rests on it: name lookup, the id and name maps,
 * address conversion, metadata, loading, and the prefetch tracker's memory budget. A manager's
 * Root holds nodes that carry TemplateAsset components. Lookups walk these nodes, while IDToNames
 * and NameToID are filled from them by InitializeDictionaries. The plain tests need only a tree,
 * TemplateEngineTest adds an engine for loaded objects and the tracker, and the last test runs on
 * the shipped content. Several cases read the log, because a refused or failed call gives its
 * reason there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "catalogue/AsyncPrefetchTracker.h"
#include "catalogue/TemplateResourceManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

namespace {

// Log lines of one test.
class LogLines {
public:
    // Collecting starts here, so the object has to be declared before the call whose line is
    // wanted. Has looks for a fragment in all lines since then, so a text logged by an earlier
    // step of the test counts too.
    LogLines() {
        m_id = Platform::Log::AddListener([this](const Platform::LogEntry& e) { lines.push_back(e.text); });
    }
    // The listener captures this and would otherwise write into a vector that no longer exists.
    ~LogLines() { Platform::Log::RemoveListener(m_id); }
    bool Has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int m_id;
};

class Manager : public TemplateResourceManager {};

// A component type of the tests' own; value tells two of them on one node apart.
struct Marked : ResourceComponent {
    int value = 0;
};

// Changes the tree only. The id is written straight into the component, and the manager's maps do
// not know the node until InitializeDictionaries runs.
ResourceNode& Asset(ResourceNode& parent, const std::string& name, int id) {
    ResourceNode& node = parent.AddChild(name);
    node.AddComponent<TemplateAsset>().PersistantID = id;
    return node;
}

TEST(TemplateResource, ResourceNamesCutTheirMarkers) {
    // A marker begins with its space, and everything from it on is dropped, so "Taxi <Scene>
    // <Resource>" loses both markers in the first cut.
    const std::pair<const char*, const char*> cases[] = {
        {"Taxi <Scene>", "Taxi"},
        {"Taxi <Resource>", "Taxi"},
        {"Taxi <Scene> <Resource>", "Taxi"},
        {"Taxi", "Taxi"},
        {" <Scene>", " <Scene>"},       // the marker at the start is kept
        {" <Resource>x", " <Resource>x"},
        {"A <Resource> <Scene>", "A"},   // cut at " <Scene>" first, then " <Resource>"
        {"", ""},
    };
    for (const auto& [name, resource] : cases)
        EXPECT_EQ(TemplateResourceManager::GetResourceName(name), resource) << name;
    // The cast selects the overload that takes a node; a null node has an empty name.
    EXPECT_EQ(TemplateResourceManager::GetResourceName(static_cast<const ResourceNode*>(nullptr)), "");
}

TEST(TemplateResource, SearchIsDepthFirstFindsMarkedNamesAndCachesTheLastHit) {
    Manager m;
    ResourceNode& first = m.Root().AddChild("First");
    ResourceNode& deep = Asset(first, "Wanted <Scene>", 1);
    ResourceNode& shallow = Asset(m.Root(), "Wanted", 2);
    first.SetActive(false); // inactive nodes are searched too
    EXPECT_EQ(m.SearchForResource("Wanted"), &deep) << "a deeper node under an earlier child wins";
    // The cache answers the same name even from another start node.
    EXPECT_EQ(m.SearchForResource("Wanted", &shallow), &deep);
    EXPECT_TRUE(m.HasResource("Wanted"));
    // The marker is cut from the node's name but not from the name asked for, so asking with the
    // marker finds nothing.
    EXPECT_FALSE(m.HasResource("Wanted <Scene>"));
    // This hit replaces "Wanted" as the cached one, so the next search has to find deep and cache
    // it again before it is removed.
    EXPECT_EQ(m.SearchForResource("First"), &first);
    // A removed cached node is no cache.
    EXPECT_EQ(m.SearchForResource("Wanted"), &deep);
    // Takes deep out of the tree while it is the cached hit. The next search must notice this and
    // walk the tree again, where shallow is now the first match.
    first.ClearChildren();
    EXPECT_EQ(m.SearchForResource("Wanted"), &shallow);
    EXPECT_EQ(m.SearchForResource("Missing"), nullptr);
    EXPECT_EQ(m.SearchForResource("Missing", nullptr), nullptr);
}

TEST(TemplateResource, PathLookupWalksOneLevelPerName) {
    Manager m;
    ResourceNode& group = m.Root().AddChild("Group <Scene>");
    ResourceNode& leaf = Asset(group, "Leaf", 1);
    Asset(group.AddChild("Inner"), "Deep", 2);
    LogLines log;
    // Each name is matched among the direct children of the node before it, with markers cut, so
    // "Group" finds "Group <Scene>". "Deep" lies below "Inner" and is therefore not found straight
    // from "Group".
    EXPECT_EQ(m.SearchForResourceViaTree({"Group", "Leaf"}), &leaf);
    EXPECT_EQ(m.SearchForResourceViaTree({"Group"}), &group);
    EXPECT_EQ(m.SearchForResourceViaTree({"Deep"}), nullptr) << "not a direct child of the manager";
    EXPECT_EQ(m.SearchForResourceViaTree({"Group", "Deep"}), nullptr);
    EXPECT_EQ(m.SearchForResourceViaTree({}), nullptr);
    EXPECT_EQ(m.GetResourceViaTree({"Nowhere"}), nullptr);
    EXPECT_TRUE(log.Has("Search For Asset Failed"));
}

TEST(TemplateResource, DictionariesKeepTheFirstOfEachKeyAndReportClashes) {
    Manager m;
    Asset(m.Root(), "A", 1);
    ResourceNode& group = m.Root().AddChild("Group");
    Asset(group, "B <Scene>", 2);
    Asset(group, "C", 1); // id taken: left out of both maps
    Asset(m.Root(), "A", 3); // new id, name taken: IDToNames only
    // The maps leave out inactive nodes, although SearchForResource finds them.
    Asset(m.Root(), "Off", 4).SetActive(false);
    ResourceNode& disabled = Asset(m.Root(), "Disabled", 5);
    disabled.GetComponent<TemplateAsset>()->enabled = false;
    LogLines log;
    m.InitializeDictionaries();
    // The first A takes id 1 and the name. C fails on the id and is dropped whole, and the second
    // A enters under id 3 alone, so three ids stand against two names and GetID("A") stays 1.
    // Names go in with their markers uncut.
    EXPECT_EQ(m.IDToNames, (std::map<int32_t, std::string>{{1, "A"}, {2, "B <Scene>"}, {3, "A"}}));
    EXPECT_EQ(m.NameToID.size(), 2u);
    EXPECT_EQ(m.GetID("A"), 1);
    EXPECT_EQ(m.GetID("B <Scene>"), 2);
    EXPECT_TRUE(log.Has("String was C"));
    EXPECT_TRUE(log.Has("String was A"));
}

TEST(TemplateResource, AddressesConvertToResourcePaths) {
    ResourceNode node("Taxi");
    auto& asset = node.AddComponent<TemplateAsset>();
    LogLines log;
    EXPECT_EQ(asset.ConvertAddressToResourceAddress("Assets/Resources/Cars/Taxi.prefab"), "Cars/Taxi");
    // The path starts after the last "Resources/" and ends at the first dot of the file name.
    EXPECT_EQ(asset.ConvertAddressToResourceAddress("Assets/Resources/A/Resources/B.x.y"), "B");
    // An address without an extension counts as a folder, to which the node's name is added, or
    // overrideResourceName when that is set.
    EXPECT_EQ(asset.ConvertAddressToResourceAddress("Assets/Resources/Cars"), "Cars/Taxi");
    asset.overrideResourceName = "Van";
    EXPECT_EQ(asset.ConvertAddressToResourceAddress("Assets/Resources/Cars"), "Cars/Van");
    EXPECT_FALSE(log.Has("Did not Refference"));
    // Without a Resources folder the address comes back unchanged. The log is checked just before
    // as well, which ties the line to this call.
    EXPECT_EQ(asset.ConvertAddressToResourceAddress("Assets/Cars/Taxi"), "Assets/Cars/Taxi");
    EXPECT_TRUE(log.Has("Address Assets/Cars/Taxi Did not Refference Resource Folder"));
}

TEST(TemplateResource, IdAndPrefetchFlags) {
    ResourceNode node("Part");
    auto& asset = node.AddComponent<TemplateAsset>();
    // -1 stands for an asset that has not been given an id, and ValidateID turns it down.
    EXPECT_EQ(asset.CurrentID(), -1);
    EXPECT_FALSE(asset.ValidateID());
    // Records the node's name at this moment along with the id; renaming the node afterwards
    // changes neither.
    asset.SetNewID(42);
    node.SetName("Renamed");
    EXPECT_EQ(asset.CurrentID(), 42);
    EXPECT_EQ(asset.NameWhenIDWasGenerated, "Part");

    LogLines log;
    asset._iAssetPrefetchPriority = 7;
    asset.PrefetchAsset(INT_MIN);
    EXPECT_EQ(asset.GetAssetPriority(), 7) << "the smallest int keeps the earlier priority";
    EXPECT_TRUE(asset._bIsFetching);
    EXPECT_TRUE(log.Has("Starting fetching "));
    // A request during a running fetch is only logged, and its priority 3 does not replace the 7.
    asset.PrefetchAsset(3);
    EXPECT_TRUE(log.Has("item already fetching "));
    EXPECT_EQ(asset.GetAssetPriority(), 7);
    // Only a prefetched asset in resource form is released.
    asset.UnloadAsset();
    EXPECT_TRUE(asset._bIsFetching);
    // Set by hand, because the unload just before had no effect while only the fetching flag was
    // set.
    asset._bIsPrefetched = true;
    asset.UnloadAsset();
    EXPECT_FALSE(asset._bIsFetching);
    EXPECT_FALSE(asset._bIsPrefetched);
}

TEST(TemplateResource, EmbeddedMetaDataByNameAndType) {
    Manager m;
    ResourceNode& node = Asset(m.Root(), "Part", 1);
    auto& meta = node.AddComponent<EmbededAssetMetaData>();
    meta.MetaDataDictionary()["Power"] = 250;
    // The explicit std::string fixes the type of the stored value, since a lookup answers only for
    // the type that was stored.
    meta.MetaDataDictionary()["Label"] = std::string("V8");
    EXPECT_EQ(*m.GetEmbededMetaData<int>("Part", "Power"), 250);
    EXPECT_EQ(*m.GetMetaData<std::string>("Part", "Label"), "V8");
    EXPECT_EQ(m.GetEmbededMetaData<float>("Part", "Power"), nullptr) << "a value of another type";
    EXPECT_EQ(m.GetEmbededMetaData<int>("Part", "Missing"), nullptr);
    EXPECT_EQ(m.GetEmbededMetaData<int>("Part", ""), nullptr);
    EXPECT_EQ(m.GetEmbededMetaData<int>("Other", "Power"), nullptr);
    EXPECT_EQ(meta.GetEmbededMetaData(""), nullptr);
    // Metadata components of the node itself, by type.
    node.AddComponent<Marked>().value = 1;
    node.AddComponent<Marked>().value = 2;
    // With two components of one type, the single lookup gives the one added first.
    EXPECT_EQ(m.GetResourceMetaData<Marked>("Part")->value, 1);
    EXPECT_EQ(m.GetAllResourceMetaData<Marked>("Part").size(), 2u);
    EXPECT_TRUE(m.GetAllResourceMetaData<Marked>("Other").empty());
    EXPECT_EQ(m.GetResourceMetaDataObject("Part"), &node);
}

// Templates live in an engine.
class TemplateEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<Platform::Engine>();
    }
    // Outlives the locals of each test body, so objects held there are let go while the engine
    // still exists.
    std::unique_ptr<Platform::Engine> engine;
};

// Carries no data, as only its type is looked for. Clone has to return a Probe, since a copy of
// the base type would not be found by that search.
struct Probe : Platform::Component {
    std::shared_ptr<Platform::Component> Clone() const override { return std::make_shared<Probe>(*this); }
};

TEST_F(TemplateEngineTest, GetResourceLoadsByAddressOrTakesTheSceneChild) {
    Platform::Resources::RegisterTemplate("Things/Box", [](Platform::SceneObject& root) {
        auto child = Platform::SceneObject::Create("Inner", &root);
        child->AddComponent<Probe>();
    });
    Manager m;
    auto& byAddress = *Asset(m.Root(), "Box", 1).GetComponent<TemplateAsset>();
    // Without an extension this is a folder, and the node's name completes it to "Things/Box", the
    // path registered above. The address for "Wrong" below names a file, so it becomes
    // "Things/Nothing" and the node's name is not added.
    byAddress._strResourceAddress = "Assets/Resources/Things";
    Asset(m.Root(), "NoAddress", 2);
    auto& wrong = *Asset(m.Root(), "Wrong", 3).GetComponent<TemplateAsset>();
    wrong._strResourceAddress = "Assets/Resources/Things/Nothing.prefab";
    m.Root().AddChild("Bare");
    LogLines log;
    auto box = m.GetResource("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Name(), "Box");
    EXPECT_NE(m.GetResourceComponent<Probe>("Box"), nullptr) << "found below the template's root";
    EXPECT_EQ(m.GetResource(""), nullptr);
    EXPECT_TRUE(log.Has("Requested empty resource"));
    EXPECT_EQ(m.GetResource("NoAddress"), nullptr);
    EXPECT_TRUE(log.Has("Empty Address Passed"));
    EXPECT_EQ(m.GetResource("Wrong"), nullptr);
    EXPECT_TRUE(log.Has("Template at address Things/Nothing Not Found"));
    // "Bare" has no TemplateAsset and so no address to load from.
    EXPECT_EQ(m.GetResource("Bare"), nullptr);
    // Of the four nodes only "Box" yields an object; those that fail to load are passed over and
    // do not end the search.
    EXPECT_EQ(m.GetResourceComponents<Probe>().size(), 1u);
    EXPECT_EQ(m.GetResourcesWithComponent<Probe>(), std::vector<std::string>{"Box"});

    // The scene form: the node's child object, and its component types on demand.
    auto scene = Platform::SceneObject::Create("Shown");
    scene->AddComponent<Probe>();
    auto& shown = *Asset(m.Root(), "Shown", 4).GetComponent<TemplateAsset>();
    shown._sorCurrentResourceState = StateOfResource::SCENE_ASSET;
    EXPECT_FALSE(shown.ContainsComponent<Probe>());
    shown.SetSceneChild(scene);
    // Makes the next query build the type list again from the scene child; the query above was
    // answered when there was none yet.
    shown._bHasTypeList = false;
    EXPECT_EQ(m.GetResource("Shown"), scene);
    EXPECT_TRUE(shown.ContainsComponent<Probe>());
    EXPECT_TRUE(shown.ContainsComponent<Platform::Component>()) << "a kind of the listed type";
    EXPECT_TRUE(shown.SaveToTemplateEnabledState());
}

TEST_F(TemplateEngineTest, PreloadAsksTheTrackerAndLogsMissingNodes) {
    Manager m;
    auto& asset = *Asset(m.Root(), "Part", 1).GetComponent<TemplateAsset>();
    m.Root().AddChild("Bare");
    LogLines log;
    // The 9 becomes the asset's own priority, which the tracker later compares when it has to make
    // room.
    m.PreloadResource("Part", 9);
    EXPECT_EQ(asset.GetAssetPriority(), 9);
    EXPECT_TRUE(log.Has("Loading Asset Part"));
    m.PreloadResource("Nothing", 1);
    EXPECT_TRUE(log.Has("Resource not found"));
    // This node exists but has no TemplateAsset, which is reported differently from a name that is
    // not in the tree.
    m.UnloadResource("Bare");
    EXPECT_TRUE(log.Has("Resource not set up"));
    // The test makes no tracker itself: the preload set one up on demand.
    EXPECT_EQ(Platform::SceneObject::FindObjectsOfType<AsyncPrefetchTracker>(true).size(), 1u);
}

TEST_F(TemplateEngineTest, PrefetchCapAdmitsRefusesAndEvictsTheLowestPriority) {
    ResourceNode root("Assets");
    // The returned references point to components on root's nodes, so they can be used until
    // ClearChildren at the end.
    auto make = [&](const std::string& name, int priority, float cost) -> TemplateAsset& {
        auto& a = root.AddChild(name).AddComponent<TemplateAsset>();
        a._iAssetPrefetchPriority = priority;
        a._fAssetMemoryCost = cost;
        return a;
    };
    TemplateAsset& asking = make("Asking", 1, 5.0f);
    AsyncPrefetchTracker* tracker = AsyncPrefetchTracker::SetupPrefetchTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(AsyncPrefetchTracker::SetupPrefetchTracker(), tracker) << "one tracker per engine";
    tracker->_fMaxAssetPrefetchAmount = 5.0f;
    // A request only asks for room. The usage rises in AddLoadedAsset, which is why it is 3 and
    // not 8 after the three adds below.
    EXPECT_TRUE(AsyncPrefetchTracker::RequestAssetLoad(&asking)) << "usage 0 + cost 5 fits a cap of 5";
    tracker->_fMaxAssetPrefetchAmount = 4.0f;
    LogLines log;
    // Cost 5 is over the cap of 4, and with nothing tracked there is nothing to evict.
    EXPECT_FALSE(AsyncPrefetchTracker::RequestAssetLoad(&asking));
    EXPECT_TRUE(log.Has("no tracked assets to remove to make room unable to prefetch asset"));
    EXPECT_FALSE(AsyncPrefetchTracker::RequestAssetLoad(nullptr));

    TemplateAsset& p3 = make("P3", 3, 1.0f);
    TemplateAsset& p1a = make("P1a", 1, 1.0f);
    TemplateAsset& p1b = make("P1b", 1, 1.0f);
    for (auto* a : {&p3, &p1a, &p1b}) AsyncPrefetchTracker::AddLoadedAsset(a);
    AsyncPrefetchTracker::AddLoadedAsset(&p3); // already tracked
    // 1 + 1 + 1: adding P3 a second time did not count its cost again.
    EXPECT_FLOAT_EQ(tracker->_fEstematedMemoryUsage, 3.0f);
    EXPECT_EQ(AsyncPrefetchTracker::GetLowestPriorityAsset(), &p1a) << "ties keep the earliest";
    // Set by hand so that an eviction can be seen, as it clears both flags.
    p1a._bIsPrefetched = p1a._bIsFetching = true;
    // Usage 3 plus cost 5 is over the cap of 4, so a request needs an eviction. Priority 0 is
    // below the lowest tracked priority, 1, and is refused; the equal priority of asking is
    // enough.
    TemplateAsset& low = make("Low", 0, 5.0f);
    EXPECT_FALSE(AsyncPrefetchTracker::RequestAssetLoad(&low));
    EXPECT_TRUE(log.Has("no assets tracked that are lower priority available to remove to make room"));
    EXPECT_TRUE(p1a._bIsPrefetched);
    EXPECT_TRUE(AsyncPrefetchTracker::RequestAssetLoad(&asking)) << "priority 1 evicts the first priority 1";
    EXPECT_FALSE(p1a._bIsPrefetched);
    EXPECT_FALSE(p1a._bIsFetching);
    EXPECT_FLOAT_EQ(tracker->_fEstematedMemoryUsage, 3.0f) << "an eviction keeps its cost counted";

    // Unload bookkeeping and the unload pass's threshold.
    AsyncPrefetchTracker::AddAssetToBeUnloaded(&p3);
    // P3's cost moves from one sum to the other: usage goes from 3 to 2, and the amount free for
    // cleaning from 0 to 1.
    EXPECT_FLOAT_EQ(tracker->_fEstematedMemoryUsage, 2.0f);
    EXPECT_FLOAT_EQ(tracker->_fEstematedAmountFreeForCleaning, 1.0f);
    // The first call took P3 off the record, so the second only logs.
    AsyncPrefetchTracker::AddAssetToBeUnloaded(&p3);
    EXPECT_TRUE(log.Has("Asset was not on record for being loaded"));
    EXPECT_EQ(AsyncPrefetchTracker::GetLowestPriorityAsset(), &p1a);
    // With 1 free for cleaning, a minimum of 2 holds the pass back, while a minimum of 1 is met
    // exactly and starts it.
    tracker->_fMinimumUnloadAmount = 2.0f;
    AsyncPrefetchTracker::UnloadUnusedPrefechAssets();
    EXPECT_TRUE(log.Has("not enough loose assets to justify cleanup"));
    tracker->_fMinimumUnloadAmount = 1.0f;
    AsyncPrefetchTracker::UnloadUnusedPrefechAssets();
    EXPECT_TRUE(log.Has("async Unload Started"));
    // The pass ends in a later frame than the call that starts it, so the engine has to run before
    // its last line is logged.
    engine->RunFrame(0.02f);
    engine->RunFrame(0.02f);
    EXPECT_TRUE(log.Has("async Unload Finished"));
    // A node that is gone is never the lowest.
    root.ClearChildren();
    // P1a and P1b were still on record, so the tracker has to notice by itself that their nodes
    // are gone.
    EXPECT_EQ(AsyncPrefetchTracker::GetLowestPriorityAsset(), nullptr);
}

TEST_F(TemplateEngineTest, ASecondTrackerRemovesItself) {
    AsyncPrefetchTracker* first = AsyncPrefetchTracker::SetupPrefetchTracker();
    auto other = Platform::SceneObject::Create("Other");
    // Adding the component directly goes past SetupPrefetchTracker, which would have returned the
    // first tracker. The extra one takes its whole object with it once a frame has run.
    other->AddComponent<AsyncPrefetchTracker>();
    engine->RunFrame(0.02f);
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(AsyncPrefetchTracker::SetupPrefetchTracker(), first);
}

// The game's content fills the managers' trees, and their maps come from the trees.
TEST_F(ContentTest, ContentFillsTheResourceManagers) {
    auto* chassis = content->Cars.GetResourceMetaData<ChassisAsset>("15_Taxi");
    ASSERT_NE(chassis, nullptr);
    // Both ways of asking must give the same object, not an equal copy, so that a change made
    // through one is seen through the other.
    EXPECT_EQ(chassis, content->Cars.Get("15_Taxi"));
    ASSERT_TRUE(content->Cars.GetResource("15_Taxi")) << "the chassis template by its address";
    EXPECT_EQ(content->Cars.GetResource("15_Taxi")->Name(), "15_Taxi");
    // The entry's prefetch figures and metadata come from its file.
    auto* taxi = content->Cars.GetResourceMetaData<TemplateAsset>("15_Taxi");
    EXPECT_EQ(taxi->GetAssetPriority(), 2);
    EXPECT_FLOAT_EQ(taxi->_fAssetMemoryCost, 40.0f);
    ASSERT_NE((content->Cars.GetEmbededMetaData<std::string>("15_Taxi", "Class")), nullptr);
    EXPECT_EQ(*content->Cars.GetEmbededMetaData<std::string>("15_Taxi", "Class"), "Taxi");
    for (const auto& [name, part] : content->Engines.Parts) {
        // The address of the map's entry is compared, so the part itself must be the component
        // that the tree finds.
        EXPECT_EQ(content->Engines.GetResourceMetaData<EngineAsset>(name), &part);
        EXPECT_EQ(content->Engines.GetResourceMetaData<TemplateAsset>(name)->CurrentID(), part.ID);
    }
    EXPECT_EQ(content->Tires.GetResourceMetaData<AlloyAsset>(content->Tires._pfaDefaultAlloy),
              content->Tires.GetAlloyData(content->Tires._pfaDefaultAlloy));
    for (const auto& level : content->Levels.Levels) {
        EXPECT_EQ(content->Levels.GetResourceMetaData<LevelMetaData>(level.Name), &level);
        // Levels are grouped in the tree under one parent name per target scene, made of the
        // scene's name and " Levels".
        EXPECT_EQ(content->Levels.SearchForResource(level.Name)->Parent()->Name(), level._sclTargetScene + " Levels");
    }
    // Rebuilding the maps from the trees gives the maps the loader entered.
    for (TemplateResourceManager* manager : std::initializer_list<TemplateResourceManager*>{
             &content->Cars, &content->Engines, &content->Skins, &content->Tires, &content->Levels}) {
        // These are copies: a reference would see the rebuilt map, and the comparison below could
        // not fail.
        const auto ids = manager->IDToNames;
        const auto names = manager->NameToID;
        manager->InitializeDictionaries();
        EXPECT_EQ(manager->IDToNames, ids);
        EXPECT_EQ(manager->NameToID, names);
        // Two empty maps would compare equal as well, so this rules out a check that passes on
        // nothing.
        EXPECT_FALSE(ids.empty());
    }
}

} // namespace
