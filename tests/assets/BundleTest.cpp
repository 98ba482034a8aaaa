/*
 * Loads assets from baked bundles and checks when these bundles open, stay open and go. The
 * constructor writes a config, bakes kContent and starts the asset system; the tests then load
 * through R, let go of assets and call Idle. Unloading takes two steps, as a thread of its own
 * picks the bundles that have been idle long enough and the main thread unloads them in a frame,
 * so both need a turn. Much of this is visible only in the log, which is why the tests count its
 * messages.
 */
#include "assets/bundles/AssetBundleManager.h"
#include "assets/bundles/AssetBundleWrapper.h"
#include "base/files/File.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Folders.h"
#include "engine/render/Texture.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/RawImage.h"
#include "support/assets/AssetsTest.h"
#include "support/base/BlockUntil.h"

namespace QEL::AssetSystem {
namespace {

using testing::UnorderedElementsAre;

// Hut and Inn lie in bundles of their own but share the wall from art, so art has to stay until
// both are gone. Hen and Egg use each other's texture, which makes their bundles depend on each
// other in a ring.
constexpr const char* kContent = R"(
bundle: art
texture wall: {size: 4, fill: "#808080"}
bundle: hut
template Hut: {size: 10, RawImage: wall}
bundle: inn
template Inn: {size: 10, RawImage: wall}
text Sign: open
bundle: hen
texture feather: {size: 4, fill: "#ffffff"}
template Hen: {size: 10, RawImage: shell}
bundle: egg
texture shell: {size: 4, fill: "#ffffff"}
template Egg: {size: 10, RawImage: feather}
)";

// The wait time of 60 is the reason why the tests move the clock on by 61 seconds. The entry
// Unknown must not keep the system from starting.
constexpr const char* kEagerConfig = R"({
  "AssetSystem": {"BundleSaveName": "bundles", "AssetListFileName": "assetlist.bytes"},
  "BundleManager": {"AutoUnloadBundleTimer": 0.00003, "AccessingBundleWaitTime": 60, "Unknown": 1}})";

/// The auto-unload thread makes a pass every few milliseconds here, but idle time is that of the manual clock.
class BundleTest : public test::AssetsTest
{
protected:
    BundleTest()
    {
        // The order counts: the config is written before the bake, and the start comes last
        // because it reads what both have left.
        m_Content.Write("assets/asset_system_config.json", kEagerConfig);
        m_Content.Bake();
        test::StartAssets(*this);
    }

    static std::vector<std::string> OpenBundles()
    {
        std::vector<std::string> names;
        for (const Ptr<Bundle>& bundle : Bundle::AllOpen()) {
            names.push_back(Replace(Replace(bundle->Name(), "bundles/", ""), ".ab", ""));
        }
        // One bundle has the name of the folder and is none of those in kContent, so it is kept
        // out of the comparisons.
        std::erase(names, "bundles");
        return names;
    }

    static AssetBundleState StateOf(const std::string& name)
    {
        return AssetBundleManager::I().GetAssetBundle("bundles/" + name + ".ab")->State();
    }

    static Ref<Texture> PictureOf(const Ref<Node>& node) { return node->GetComponent<RawImage>()->GetTexture(); }

    /// Lets the wait time pass, and enough passes for a chain of dependencies to go.
    void Idle()
    {
        TheClock.AdvanceSeconds(61);
        // The thread writes this line as it makes its passes. Waiting for four more of them gives
        // a bundle that is freed in one pass the time to release its dependency in a later one.
        const int passes = Log.Count("wait unload count") + 4;
        PumpUntil([&] { return Log.Count("wait unload count") >= passes; });
    }

private:
    test::PackagedContent m_Content{kContent};
};

TEST_F(BundleTest, AnIdleBundleUnloadsAndReopensWhole)
{
    const Ref<Node> hut = R::Load<Node>("Hut.prefab");
    const Ref<Node> inn = R::Load<Node>("Inn.prefab");
    const Ref<Texture> wall = PictureOf(hut);
    EXPECT_EQ(StateOf("hut"), AssetBundleState::Accessing);
    Idle();
    EXPECT_EQ(StateOf("hut"), AssetBundleState::AssetUsed);
    // No test object was loaded from art directly; it is held by the open bundles hut and inn,
    // which depend on it.
    EXPECT_EQ(StateOf("art"), AssetBundleState::BundleRefCounter);

    DestroyImmediate(hut);
    Idle();
    EXPECT_THAT(OpenBundles(), UnorderedElementsAre("inn", "art"));
    EXPECT_TRUE(wall);

    DestroyImmediate(inn);
    Idle();
    EXPECT_THAT(OpenBundles(), testing::IsEmpty());
    // With its last user gone, art has been unloaded and has taken the texture with it, so the
    // reference no longer holds.
    EXPECT_FALSE(wall);

    EXPECT_EQ(PictureOf(Await(R::LoadAsync<Node>("Hut.prefab")))->Name, "wall");
    EXPECT_THAT(OpenBundles(), UnorderedElementsAre("hut", "art"));
    EXPECT_EQ(Log.Count("load from file failed"), 0);
}

TEST_F(BundleTest, ABundleThatIsUsedAfterThePassStays)
{
    R::Load<TextAsset>("Sign");
    R::UnloadAsset("Sign");
    TheClock.AdvanceSeconds(61);
    // No frame runs, so the hand-over waits, and the thread says so at its next turn.
    test::BlockUntil([this] { return Log.Count("wait main thead unload complete, count: 1") > 0; });
    // This load comes between the hand-over and the frame that carries it out, so the main thread
    // has to look again and leave the bundle that is in use once more.
    const Ref<TextAsset> sign = R::Load<TextAsset>("Sign");
    Step();
    // The unload did start with this one bundle, so the asset was kept by the second look and not
    // because no unload was due.
    EXPECT_EQ(Log.Count("main thead unload start: 1"), 1);
    EXPECT_TRUE(sign);
}

TEST_F(BundleTest, ALoadThatOvertakesAnotherStillOpensTheDependencies)
{
    const Task<Ref<Node>> first = R::LoadAsync<Node>("Hut.prefab");
    // Stops in the frame in which hut is open and art is not yet, so the loads below meet one that
    // is half done.
    RunUntil([] { return !OpenBundles().empty(); });
    ASSERT_THAT(OpenBundles(), UnorderedElementsAre("hut"));

    // Asked for as another type meanwhile, it is none, as it would be with no load under way.
    test::ExpectError("asset load failed: Hut.prefab");
    EXPECT_FALSE(R::Load<TextAsset>("Hut.prefab"));
    const Ref<Node> second = R::Load<Node>("Hut.prefab");
    EXPECT_TRUE(PictureOf(second));
    EXPECT_EQ(PictureOf(Await(first)), PictureOf(second));
    EXPECT_EQ(Log.Count("async load asset exist: Hut.prefab"), 2);
    EXPECT_EQ(Log.Count("load from file failed"), 0);
}

TEST_F(BundleTest, BundlesThatDependOnEachOtherLoadSideBySide)
{
    // Hen is asked for twice, so the ring is entered from both sides and once more while it is
    // under way. Loads that each waited for the other to be complete would never end.
    const std::array loads{R::LoadAsync<Node>("Hen.prefab"), R::LoadAsync<Node>("Egg.prefab"),
                           R::LoadAsync<Node>("Hen.prefab")};
    for (const Task<Ref<Node>>& load : loads) {
        EXPECT_TRUE(PictureOf(Await(load)));
    }
}

TEST_F(BundleTest, AMissingDependencyIsPassedOverButAMissingBundleThrows)
{
    // Both hut and inn depend on art. Sign lies in inn but needs no picture, so it still loads and
    // the lack of art is only reported.
    File::Delete(Folders::ReadOnly() + "/bundles/art.ab");
    test::ExpectError("get location from asset pack failed");
    test::ExpectError("load depend bundle error: bundles/art.ab");
    EXPECT_EQ(R::Load<TextAsset>("Sign")->Text, "open");

    File::WriteText(Folders::ReadOnly() + "/bundles/hut.ab", "damaged");
    test::ExpectError("cannot open the bundle");
    EXPECT_THROW(R::Load<Node>("Hut.prefab"), std::runtime_error);
    EXPECT_THROW(Await(R::LoadAsync<Node>("Hut.prefab")), std::runtime_error);
    // One message for each of the two loads: the first failure is not remembered, and the second
    // load tries the file again.
    EXPECT_EQ(Log.Count("reload bundle failed: bundles/hut.ab"), 2);
}

TEST_F(BundleTest, ASecondStartTakesOverTheBundlesThatAreStillOpen)
{
    // Held by a Ptr, so that the object can still be asked whether it is destroyed after its
    // bundle has been unloaded.
    const Ptr<TextAsset> sign = R::Load<TextAsset>("Sign");
    R::DeInit();
    EXPECT_FALSE(R::AssetExist("Sign"));
    // The open bundle is taken as it is: its file is not read again.
    File::WriteText(Folders::ReadOnly() + "/bundles/inn.ab", "damaged");
    Await(R::Init());
    EXPECT_EQ(R::Load<TextAsset>("Sign"), sign);
    EXPECT_EQ(Log.Count("load from file failed"), 0);

    // With false, the loaded asset outlives the unloading of its bundle. The name may be given
    // without its ending, as the error below shows.
    AssetBundleManager::I().UnloadAssetBundle("bundles/inn", false);
    EXPECT_FALSE(sign->IsDestroyed());
    Idle();
    EXPECT_THAT(OpenBundles(), testing::IsEmpty());
    test::ExpectError("bundle not loaded: bundles/inn.ab");
    AssetBundleManager::I().UnloadAssetBundle("bundles/inn", false);
}

} // namespace
} // namespace QEL::AssetSystem
