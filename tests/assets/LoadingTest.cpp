/*
 * Checks how assets are found, loaded, counted and given back, by running the loader on small
 * content that is described in text. A test that needs assets first bakes and starts its content,
 * then loads through R or ResourceMgr and compares the result and the reference count kept for the
 * path. Loads that end later are driven by Await or by stepping frames, so the order of the calls
 * matters. An error that the loader will report is announced with ExpectError before the call that
 * causes it. The last tests cover the configuration, the clock and a start that must fail.
 */
#include "assets/AssetSystemConfig.h"
#include "assets/Install.h"
#include "assets/StopWatchEx.h"
#include "assets/loading/AssetReferenceCounter.h"
#include "assets/table/AssetHashCode.h"
#include "base/files/File.h"
#include "base/json/Json.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Folders.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "support/assets/AssetsTest.h"

namespace QEL::AssetSystem {
namespace {

// Entries after a bundle line belong to that bundle, and the folder line puts Assets/ before their
// paths. The tests reach an entry with the ending of its kind: sprite red is Assets/red.png and
// template Card is Assets/Card.prefab. Red and blue must stay in different bundles, because the
// image test relies on one being open while the other is not.
constexpr const char* kContent = R"(
folder: Assets
bundle: icons
sprite red: {size: 4, fill: "#ff0000"}
texture wall: {size: 4, fill: "#808080"}
bundle: more
sprite blue: {size: 4, fill: "#0000ff"}
bundle: windows
template Card: {size: 10, Image: red}
template Hidden: {active: false}
text Note.txt: hello
text Prices.json: {json: {wood: 3}}
file Plain.txt: loose
)";

class LoadingTest : public test::AssetsTest
{
protected:
    // The path is passed on exactly as spelled, because counts are kept per spelling and not per
    // asset.
    static int Count(const std::string& path) { return AssetReferenceCounter::Count(path); }
};

TEST_F(LoadingTest, SharesAnAssetAndCountsByTheSpellingOfItsPath)
{
    Bake(kContent);
    const Ptr<TextAsset> note = R::Load<TextAsset>("Assets/Note.txt");
    EXPECT_EQ(note->Text, "hello");
    EXPECT_EQ(R::Load<TextAsset>("Assets/Note.txt"), note);
    EXPECT_EQ(R::Load<TextAsset>("ASSETS/note.txt"), note);

    // This third spelling was never loaded, so giving it back must leave the two loads of
    // Assets/Note.txt counted.
    R::UnloadAsset("assets/note.txt");
    EXPECT_EQ(Count("Assets/Note.txt"), 2);
    // Two loads are given back by the first two rounds; the third finds the count at zero and must
    // not take it below.
    for (int left : {1, 0, 0}) {
        R::UnloadAsset("Assets/Note.txt");
        EXPECT_EQ(Count("Assets/Note.txt"), left);
    }
    // The load through the other spelling keeps its own count of one, although it returned the
    // same object.
    EXPECT_EQ(Count("ASSETS/note.txt"), 1);
}

TEST_F(LoadingTest, EachInstanceAndEachCloneHoldsItsTemplateUntilItIsDestroyed)
{
    Bake(kContent);
    // Hidden starts inactive, so the counting may not depend on a node that has been active.
    for (const std::string path : {"Assets/Card.prefab", "Assets/Hidden.prefab"}) {
        const Ref<Node> first = R::Load<Node>(path);
        const Ref<Node> second = Await(ResourceMgr::LoadGameObjectAsync(path));
        const Ref<Node> clone = Instantiate(first);
        EXPECT_NE(first, second);
        // Three holders: the direct load, the asynchronous one and the clone. The clone counts
        // although it was made without going through a load.
        EXPECT_EQ(Count(path), 3);

        DestroyImmediate(first);
        DestroyImmediate(second);
        EXPECT_EQ(Count(path), 1);
        DestroyImmediate(clone);
        EXPECT_EQ(Count(path), 0);
    }
}

TEST_F(LoadingTest, ReportsWhatCannotBeLoadedAndCountsNothing)
{
    Bake(kContent);
    test::ExpectError("asset not exist: Assets/Nothing");
    test::ExpectError("asset load failed: Assets/Note.txt");
    EXPECT_FALSE(R::Load<Node>("Assets/Nothing"));
    EXPECT_FALSE(Await(R::LoadAsync<Node>("Assets/Nothing")));
    // The asset exists but is a text and not a node. The failed load must give back whatever it
    // took, hence the count of zero below.
    EXPECT_FALSE(R::Load<Node>("Assets/Note.txt"));
    EXPECT_EQ(Count("Assets/Note.txt"), 0);
    EXPECT_FALSE(R::AssetExist(""));

    // A loose file exists for AssetExist and can be read as bytes, but it is not an asset that
    // Load can make. For a text in a bundle it is the other way round: Load works and LoadBytes
    // throws.
    EXPECT_TRUE(R::AssetExist("Assets/Plain.txt"));
    EXPECT_THROW(R::Load<TextAsset>("Assets/Plain.txt"), std::out_of_range);
    EXPECT_EQ(ToText(R::LoadBytes("Assets/Plain.txt")), "loose");
    EXPECT_THROW(R::LoadBytes("Assets/Note.txt"), IoError);
}

TEST_F(LoadingTest, AnAsynchronousLoadNeverEndsInsideTheCall)
{
    Bake(kContent);
    const Ptr<Sprite> red = R::Load<Sprite>("Assets/red.png");
    const Task<Ptr<Sprite>> again = R::LoadAsync<Sprite>("Assets/red.png");
    // The sprite is already loaded, so the result could be handed over at once. Callers may still
    // rely on the task being open when the call returns.
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_EQ(Await(again), red);
    // The template's image must point to the very object that a direct load returns, not to a
    // second copy of the sprite.
    EXPECT_EQ(R::Load<Node>("Assets/Card.prefab")->GetComponent<Image>()->GetSprite(), red);
}

TEST_F(LoadingTest, ReadsJsonFromATextOrElseFromItsBsonForm)
{
    // The BSON form is looked up by the hash of the asset's path, so the file's name is computed
    // here and put ahead of the folder line. Its content x is no valid document, which gives the
    // malformed case first.
    const std::string bsonName = Format(".bson/{0}.bson", AssetHashCode::GetAssetPathHashCode("Assets/Sizes.json"));
    Bake(Concat("file ", bsonName, ": x\n", kContent));
    EXPECT_EQ(R::LoadJson("Assets/Prices.json").value().Dump(), R"({"wood":3})");
    // LoadJson hands out a parsed value and not the asset, so it must give its load of the text
    // back itself.
    EXPECT_EQ(Count("Assets/Prices.json"), 0);
    EXPECT_THROW(R::LoadJson("Assets/Note.txt"), FormatError);

    test::ExpectError("Malformed BSON");
    EXPECT_FALSE(R::LoadJson("Assets/Sizes.json"));
    // Replaces the malformed content in place. The same document reads as an object with the keys
    // 0 and 1, or, when the second argument is true, as an array of their values.
    File::WriteBytes(Folders::ReadOnly() + "/" + bsonName,
                     Bytes{19, 0, 0, 0, 0x10, '0', 0, 7, 0, 0, 0, 0x10, '1', 0, 9, 0, 0, 0, 0});
    EXPECT_EQ(R::LoadJson("Assets/Sizes.json").value().Dump(), R"({"0":7,"1":9})");
    EXPECT_EQ(R::LoadJson("Assets/Sizes.json", true).value().Dump(), "[7,9]");

    test::ExpectError("asset not exist: Assets/Other.json");
    EXPECT_FALSE(R::LoadJson("Assets/Other.json"));
}

TEST_F(LoadingTest, AnAtlasRequestWaitsForTheStartAndKeepsNoCount)
{
    const std::string tag = "Assets/Atlases/icons/Sprites.atlas";
    Install();
    Ptr<SpriteAtlas> supplied;
    // The request is made before any content has been started, so it must be kept rather than
    // answered with nothing.
    SpriteAtlas::Requested().Invoke(tag, [&](const Ptr<SpriteAtlas>& atlas) { supplied = atlas; });
    StepFrames(3);
    EXPECT_FALSE(supplied);

    Bake(kContent);
    // One step after the start is enough for the waiting request to be answered. The atlas goes to
    // the callback without leaving a count behind.
    Step();
    EXPECT_TRUE(supplied->GetSprite("red"));
    EXPECT_EQ(Count(tag), 0);
}

TEST_F(LoadingTest, AnImageShowsThePictureThatWasAskedForLast)
{
    Bake(kContent);
    const Ref<Image> image = Node::Create("Icon")->AddComponent<Image>();
    // Opens the bundle of blue beforehand, so that the later load of blue overtakes that of red.
    R::Load<Sprite>("Assets/blue.png");
    // Loads of one path end in the order that they were asked for, so once a load of red.png asked after the image's
    // has ended, so has the image's, however many frames the loads took.
    const auto awaitTheImagesRed = [this] {
        Await(R::LoadAsync<Sprite>("Assets/red.png"));
        // Gives back the load made only for waiting, so that the counts compared afterwards show
        // the image's loads alone.
        R::UnloadAsset("Assets/red.png");
    };

    // The first of these must open its bundle, and so ends after the second.
    ResourceMgr::LoadImage(image, "Assets/red.png");
    ResourceMgr::LoadImage(image, "Assets/blue.png");
    awaitTheImagesRed();
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Name, "blue");
    // The overtaken load has ended too, and since its sprite was not shown it must have been given
    // back.
    EXPECT_EQ(Count("Assets/red.png"), 0);

    ResourceMgr::LoadImage(image, "Assets/red.png");
    // An empty path clears the image. It also counts as the latest request, so the red that
    // arrives afterwards must not be shown.
    ResourceMgr::LoadImage(image, "");
    awaitTheImagesRed();
    EXPECT_FALSE(image->GetSprite());

    ResourceMgr::LoadImage(image, "Assets/red.png");
    // The load outlives its image here: when it ends there is nothing to show it on, and the count
    // must still return to zero.
    DestroyImmediate(image->GetNode());
    awaitTheImagesRed();
    EXPECT_EQ(Count("Assets/red.png"), 0);

    const Ref<RawImage> raw = Node::Create("Wall")->AddComponent<RawImage>();
    // With false the texture is expected as soon as the call returns, so nothing is awaited before
    // the next line.
    ResourceMgr::LoadImage(raw, "Assets/wall.png", false);
    EXPECT_EQ(raw->GetTexture()->Name, "wall");
}

TEST_F(LoadingTest, TheConfigurationIsReadOnceForEveryThreadThatHoldsIt)
{
    Bake(kContent);
    // Other threads take the folders' names as the start left them, without a lock.
    const std::string_view cacheDir = R::Cfg().Patch.CacheDir;
    // A copy, because the view could only be compared with itself after the restart.
    const std::string folder(cacheDir);
    ASSERT_TRUE(folder.starts_with(Folders::Persistent())) << folder;
    R::DeInit();
    Await(R::Init());
    EXPECT_EQ(cacheDir, folder);
    // Equal text is not enough: the address must be the same too, or views taken before the
    // restart would point to storage that the configuration no longer uses.
    EXPECT_EQ(R::Cfg().Patch.CacheDir.data(), cacheDir.data());
}

TEST_F(LoadingTest, TheConfigurationPutsTheFoldersInAtEveryPlaceholderAndLeavesAbsentKeysEmpty)
{
    // The content is put together by hand instead of through Bake, so that this configuration is
    // in place before the start reads it. The unknown key must do no harm.
    const test::PackagedContent content(kContent);
    content.Write("assets/asset_system_config.json", R"({
      "AssetSystem": {"BundleSaveName": "bundles", "AssetListFileName": "assetlist.bytes", "Unknown": "x"},
      "BundleManager": {"AutoUnloadBundleTimer": 0.3},
      "Patch": {"CacheDir": "${persistentDataPath}/a|${persistentDataPath}|${streamingAssetsPath}"}})");
    content.Bake();
    test::StartAssets(*this);

    // One value with three placeholders, two of them alike, shows that the replacing does not stop
    // at the first.
    EXPECT_EQ(R::Cfg().Patch.CacheDir,
              Folders::Persistent() + "/a|" + Folders::Persistent() + "|" + Folders::ReadOnly());
    EXPECT_EQ(R::Cfg().AssetSystem.BundleSaveName, "bundles");
    EXPECT_EQ(R::Cfg().Patch.CacheFileDB, "");
    EXPECT_EQ(R::Cfg().AssetSystem.AssetListFileFullNameInStreaming, "");
    EXPECT_EQ(R::Cfg().BundleManager.AccessingBundleWaitTime, 0);
    EXPECT_EQ(R::Load<TextAsset>("Assets/Note.txt")->Text, "hello");
}

TEST_F(LoadingTest, TheStopWatchCountsTicksOfATenMillionthOfASecond)
{
    const int64_t begin = StopWatchEx::Now();
    const int64_t milliseconds = StopWatchEx::Milliseconds();
    TheClock.Advance(TimeSpan::FromTicks(15'000'000));
    // Differences are compared because the starting point is arbitrary: 15,000,000 ticks at ten
    // million a second are 1.5 seconds, or 1500 milliseconds.
    EXPECT_EQ(StopWatchEx::Now() - begin, 15'000'000);
    EXPECT_EQ(StopWatchEx::Used(begin), 1.5F);
    EXPECT_EQ(StopWatchEx::Milliseconds() - milliseconds, 1500);
}

TEST_F(LoadingTest, TheStartFailsWithoutThePackagedListOrTheConfiguration)
{
    // Nothing has been baked yet, so this first start finds no configuration.
    test::ExpectError("asset_system_config is missing");
    EXPECT_THROW(test::StartAssets(*this), std::runtime_error);

    const test::PackagedContent content(kContent);
    content.Bake();
    // The list is damaged after the bake, so the second start gets past the configuration and
    // fails at the list.
    File::WriteText(Folders::ReadOnly() + "/assetlist.bytes", "damaged");
    test::ExpectError("LZ4");
    EXPECT_THROW(test::StartAssets(*this), std::runtime_error);
    EXPECT_FALSE(R::IsInited());
}

} // namespace
} // namespace QEL::AssetSystem
